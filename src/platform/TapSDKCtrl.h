#pragma once
// The game's side of the anti-addiction kit for minors' play time: starts the kit for an
// anonymous player identifier kept on the device, counts play time while logged in, quits when the
// kit says so and shows the health tip window for the two tip codes.
//
// Start it with one call once the game scene (and its window manager) exists:
//     TapSDKCtrl::I().Init([] { /* the player may play */ });
// The game does so as the game scene replaces the loading scene (content::StartPlayTimeLimits).
// The kit's results are delivered once a frame by an engine system that Init installs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/platform/AntiAddictionKit.h"
#include "services/Singleton.h"

// The kit's result codes as the game names them.
enum class E_CODETYPE : std::int32_t {
    Callback_Code_Login_Success = 500,
    Callback_Code_Logout = 1000,
    Callback_Code_Switch_Account = 1001,
    Callback_Code_Night_Strict = 1030,
    Callback_Code_Open_Alert_Tip = 1095,
    Callback_Code_Real_Name_Stop = 9002,
};
JJ_ENUM(E_CODETYPE, Callback_Code_Login_Success, Callback_Code_Logout, Callback_Code_Switch_Account,
        Callback_Code_Night_Strict, Callback_Code_Open_Alert_Tip, Callback_Code_Real_Name_Stop)

class TapSDKCtrl : public VellUtils::Singleton<TapSDKCtrl> {
public:
    static constexpr const char* kGuidKey = "GUID_TAPTAP";


    // The game's identifier at the kit's service (a deployment setting).
    std::string gameIdentifier = "q7m3rtx0bvpa9zuc6e";
    bool useTimeLimit = true;
    bool usePaymentLimit = false;
    bool showSwitchAccount = false;
    // Runs each time the kit reports a successful login.
    std::function<void()> succCall;

    void Init(std::function<void()> callback);
    void StartUp();
    void LoginGame();
    void StartReportGameTime();
    void StopReportGameTime();
    void LogoutGame();
    int GetAge();

    // What the kit calls back with; public so the kit (or a test) can deliver results.
    void OnKitResult(const engine::AntiAddictionResult& result);
    void OnKitFailure(const std::string& message);
    // Hands queued kit results to the handlers; the installed engine system calls it each frame.
    void Pump();

    // The kit in use; made on first need (the desktop kit on the game's clock) unless one is set.
    engine::IAntiAddictionKit& Kit();
    // Replaces the kit (before Init; for other platforms and tests).
    void UseKit(std::unique_ptr<engine::IAntiAddictionKit> kit);
    // The desktop kit reading local time from engine::Clock, so tests can move it.
    static std::unique_ptr<engine::IAntiAddictionKit> MakeDesktopKit(
        engine::DesktopAntiAddictionKit::Settings settings = {});
    // A new random identifier: 8-4-4-4-12 lower-case hexadecimal digits.
    static std::string NewGuid();

private:
    friend class VellUtils::Singleton<TapSDKCtrl>;
    friend struct std::default_delete<TapSDKCtrl>;
    TapSDKCtrl() = default;
    ~TapSDKCtrl();

    std::unique_ptr<engine::IAntiAddictionKit> kit_;
    int quittingHandler_ = 0;
};
