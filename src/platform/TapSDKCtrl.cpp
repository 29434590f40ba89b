/*
 * Connects the anti-addiction kit to the game. Init hands the kit its settings and callbacks and
 * then starts it with the stored identifier; from then on the pump system asks the controller each
 * frame to deliver queued results. OnKitResult turns each code into a login, a logout with quit,
 * or a health tip, while a kit failure also ends the game. The kit is created on first use, so a
 * replacement has to be set before Init.
 */
#include "platform/TapSDKCtrl.h"

#include <ctime>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "platform/UITapTapHealthTip.h"
#include "ui/framework/UIManager.h"

using namespace engine;

namespace {

// Delivers the kit's results on the main thread, at the start of each frame.
class TapSDKPumpSystem : public EngineSystem {
public:
    static constexpr int kOrder = 60;
    void OnInput() override {
        // Checks for an instance first, so the pump leaves a controller that does not exist alone.
        if (TapSDKCtrl::HasInstance()) TapSDKCtrl::I().Pump();
    }
};

// If the window cannot be found, a Tip is only logged, while OverTime goes straight to the logout
// its button would have led to.
void ShowHealthTip(E_HealthTipType type) {
    UIManager* manager = UIManager::Instance.Get();
    UITapTapHealthTip* tip = manager ? manager->GetWindow<UITapTapHealthTip>(true) : nullptr;
    if (tip) {
        tip->Open(type);
        return;
    }
    Log::Error(std::string("TapSDKCtrl: no health tip window") + (manager ? "" : " (no window manager)"));
    // Without the window a minor outside the allowed hours could not be told to stop: end the game.
    if (type == E_HealthTipType::OverTime) TapSDKCtrl::I().LogoutGame();
}

}  // namespace

TapSDKCtrl::~TapSDKCtrl() {
    if (quittingHandler_) Application::RemoveQuittingHandler(quittingHandler_);
}

// The public settings are copied into the kit's configuration here, so changing them later does
// not alter that configuration. The quitting handler and the pump are in place before the kit
// starts.
void TapSDKCtrl::Init(std::function<void()> callback) {
    Log::Info("TapSDKCtrl Init -------");
    succCall = std::move(callback);
    // A second Init replaces the first one's quitting handler rather than adding another.
    if (quittingHandler_) Application::RemoveQuittingHandler(quittingHandler_);
    quittingHandler_ = Application::AddQuittingHandler([] {
        if (TapSDKCtrl::HasInstance()) TapSDKCtrl::I().LogoutGame();
    });
    Engine::Get().System<TapSDKPumpSystem>();
    AntiAddictionConfig config;
    config.gameIdentifier = gameIdentifier;
    config.useTimeLimit = useTimeLimit;
    config.usePaymentLimit = usePaymentLimit;
    config.showSwitchAccount = showSwitchAccount;
    Kit().Init(
        config, [](const AntiAddictionResult& r) { TapSDKCtrl::I().OnKitResult(r); },
        [](const std::string& message) { TapSDKCtrl::I().OnKitFailure(message); });
    StartUp();
}

// The identifier is created once and stored, so later launches present the same player to the kit.
// Losing the stored value makes the device a new player.
void TapSDKCtrl::StartUp() {
    Log::Info("TapSDKCtrl StartUp -------");
    std::string guid = Prefs::GetString(kGuidKey, "");
    if (guid.empty()) {
        guid = NewGuid();
        Prefs::SetString(kGuidKey, guid);
    }
    Kit().StartUp(false, guid);
}

void TapSDKCtrl::LoginGame() {
    Log::Info("TapSDKCtrl LoginGame -------");
    // Play time is being counted before the callback lets the player in.
    StartReportGameTime();
    if (succCall) succCall();
}

void TapSDKCtrl::StartReportGameTime() {
    Log::Info("TapSDKCtrl StartReportGameTime -------");
    Kit().EnterGame();
}

void TapSDKCtrl::StopReportGameTime() {
    Log::Info("TapSDKCtrl StopReportGameTime -------");
    Kit().LeaveGame();
}

// Play time stops before the logout, and quitting comes last. The quitting handler leads here too,
// so closing the game also logs the player out.
void TapSDKCtrl::LogoutGame() {
    Log::Info("TapSDKCtrl LogoutGame -------");
    StopReportGameTime();
    Kit().Logout();
    Application::Quit();
}

int TapSDKCtrl::GetAge() {
    Log::Info("TapSDKCtrl GetAge -------");
    return Kit().CurrentUserAgeLimit();
}

void TapSDKCtrl::OnKitResult(const AntiAddictionResult& result) {
    Log::Info("TapSDKCtrl init call = code = " + Json::ToJson(result));
    // A code without an enumerator is still a valid value of the enum, as its underlying type is
    // fixed; it falls to default and is only logged.
    switch (static_cast<E_CODETYPE>(result.code)) {
        case E_CODETYPE::Callback_Code_Login_Success:
            LoginGame();
            break;
        case E_CODETYPE::Callback_Code_Logout:
        case E_CODETYPE::Callback_Code_Switch_Account:
        case E_CODETYPE::Callback_Code_Real_Name_Stop:
            LogoutGame();
            break;
        case E_CODETYPE::Callback_Code_Night_Strict:
            ShowHealthTip(E_HealthTipType::OverTime);
            break;
        case E_CODETYPE::Callback_Code_Open_Alert_Tip:
            ShowHealthTip(E_HealthTipType::Tip);
            break;
        default:
            break;
    }
}

void TapSDKCtrl::OnKitFailure(const std::string& message) {
    Log::Error("TapSDKCtrl init call exception = " + message);
    LogoutGame();
}

// Uses kit_ rather than Kit(), so pumping does not create a kit.
void TapSDKCtrl::Pump() {
    if (kit_) kit_->Pump();
}

IAntiAddictionKit& TapSDKCtrl::Kit() {
    if (!kit_) kit_ = MakeDesktopKit();
    return *kit_;
}

// A kit set after Init has been given neither configuration nor callbacks. Passing null makes the
// next Kit() call create the desktop kit.
void TapSDKCtrl::UseKit(std::unique_ptr<IAntiAddictionKit> kit) { kit_ = std::move(kit); }

std::unique_ptr<IAntiAddictionKit> TapSDKCtrl::MakeDesktopKit(DesktopAntiAddictionKit::Settings settings) {
    if (!settings.clock) {
        // The milliseconds are already shifted to local time, so gmtime_r only splits them into
        // fields; localtime_r would add the zone offset again. With an offset of +8 hours, 13:00
        // UTC reads as 21:00.
        settings.clock = [] {
            // The local wall-clock reading, broken down as a calendar time.
            const std::time_t local = static_cast<std::time_t>(Clock::ToLocalMs(Clock::NowUtcMs()) / 1000);
            std::tm out{};
            gmtime_r(&local, &out);
            return out;
        };
    }
    return std::make_unique<DesktopAntiAddictionKit>(std::move(settings));
}

std::string TapSDKCtrl::NewGuid() {
    // Drawn from the system's entropy, not the game's seeded random: identifiers must differ
    // between installations.
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 32; ++i) {
        // Hyphens go before digits 8, 12, 16 and 20, which makes 32 digits plus 4 hyphens, the 36
        // characters reserved.
        if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
        int v = nibble(device);
        if (i == 12) v = 4;                 // version 4: random
        // Keeps the two low random bits and sets the top bits to 10, so the digit is 8, 9, a or b:
        // 14 becomes 8 | 2 = 10, written 'a'.
        if (i == 16) v = 8 | (v & 3);       // the standard variant
        out += kHex[v];
    }
    return out;
}
