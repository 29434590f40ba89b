// The game's side of its web page (browser build only): the frame loop on the page's animation
// frames, a save when the tab goes to the background, and a read-only look at the game's state
// for the page's automated test (what the scene is, where its buttons and a fruit group are).
#ifdef __EMSCRIPTEN__
#include "app/juicejar/WebPage.h"

#include <emscripten.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "content/autoplay/AutoPlayer.h"
#include "content/screens/LoadingScene.h"
#include "data/DataManager.h"
#include "data/E_PropType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/Prefs.h"
#include "engine/render/BrowserFrames.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/level/GameCtrl.h"
#include "game/level/GameData.h"
#include "game/level/NodeRecordCtrl.h"
#include "ui/screens/UILoading.h"

extern "C" void jj_web_runtime();

namespace {

engine::BrowserFrames& Frames() {
    static engine::BrowserFrames frames;
    return frames;
}

// Quitting in a page: the loop stops, what the desktop does on its way out is done (quitting
// handlers, the last save), and the page says the game has ended; a tab cannot close itself.
void EndInPage() {
    emscripten_cancel_main_loop();
    engine::Application::NotifyQuitting();
    engine::Engine::Get().NotifyApplicationQuit();
    engine::Prefs::Close();
    EM_ASM({ if (Module.jjOnQuit) Module.jjOnQuit(); });
}

void OneFrame() {
    if (engine::Application::IsQuitRequested()) return EndInPage();
    Frames().Frame(emscripten_get_now() / 1000.0);
}

engine::GameObject* FindNamed(engine::Transform* t, const std::string& name) {
    if (t->gameObject()->name() == name) return t->gameObject();
    for (int i = 0; i < t->childCount(); ++i) {
        if (engine::GameObject* g = FindNamed(t->GetChild(i), name)) return g;
    }
    return nullptr;
}

// A screen point as fractions of the canvas from its top-left corner, the page's way round.
nlohmann::json Fraction(engine::Vector2 screen) {
    const double w = engine::Screen::width(), h = engine::Screen::height();
    return {screen.x / w, 1.0 - screen.y / h};
}

// The first object named name under t that is shown (inactive branches are skipped).
engine::GameObject* FindShown(engine::Transform* t, const std::string& name) {
    if (!t->gameObject()->activeInHierarchy()) return nullptr;
    if (t->gameObject()->name() == name) return t->gameObject();
    for (int i = 0; i < t->childCount(); ++i) {
        if (engine::GameObject* g = FindShown(t->GetChild(i), name)) return g;
    }
    return nullptr;
}

// The centre of an active button named name under t, if there is one.
void PutButton(nlohmann::json& out, const char* key, engine::Transform* t, const std::string& name) {
    engine::GameObject* g = t ? FindNamed(t, name) : nullptr;
    if (!g || !g->activeInHierarchy()) return;
    if (auto* rect = g->GetComponent<engine::RectTransform>()) out[key] = Fraction(engine::RectTransformUtility::ScreenCenterOf(*rect));
}

// Answers of the page's own requests through the game's HTTP client (jj_http_check).
nlohmann::json& HttpChecks() {
    static nlohmann::json checks = nlohmann::json::array();
    return checks;
}

const char* ResultName(engine::HttpResult r) {
    switch (r) {
        case engine::HttpResult::InProgress: return "InProgress";
        case engine::HttpResult::Success: return "Success";
        case engine::HttpResult::ConnectionError: return "ConnectionError";
        case engine::HttpResult::ProtocolError: return "ProtocolError";
        case engine::HttpResult::DataProcessingError: return "DataProcessingError";
        case engine::HttpResult::Cancelled: return "Cancelled";
    }
    return "?";
}

std::string Probe() {
    nlohmann::json out;
    out["http"] = HttpChecks();
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    out["scene"] = scene.name();
    out["frames"] = Frames().framesRun();
    // The drawable the scene is laid out for, in device pixels.
    out["screen"] = {engine::Screen::width(), engine::Screen::height()};
    if (scene.name() == content::kLoadingScene) {
        for (engine::GameObject* root : scene.roots()) {
            auto* ui = root->GetComponentInChildren<UILoading>();
            if (!ui) continue;
            if (engine::GameObject* pop = ui->loaderPopTips.Get(); pop && pop->activeInHierarchy()) {
                PutButton(out, "agree", pop->transform(), "btnAgree");
                PutButton(out, "agreement", pop->transform(), "btnAgreement");
                PutButton(out, "disagree", pop->transform(), "btnCancel");
            }
            if (engine::GameObject* singin = ui->Singin.Get()) PutButton(out, "signIn", singin->transform(), "btnSingin");
        }
        return out.dump();
    }
    out["level"] = GameData::I().lv + 1;
    out["score"] = GameData::I().score();
    int size = 0;
    if (engine::GameObject* fruit = content::AutoPlayer::LargestGroupFruit(&size)) {
        if (const engine::Camera* cam = engine::Camera::main()) {
            const engine::Vector3 s = cam->WorldToScreenPoint(fruit->transform()->position());
            out["group"] = {{"size", size}, {"at", Fraction({s.x, s.y})}};
        }
    }
    nlohmann::json props = nlohmann::json::object();
    const std::pair<const char*, E_PropType> kinds[] = {{"btnPosition", E_PropType::Position},
                                                         {"btnBomb", E_PropType::Bomb_Circle},
                                                         {"btnRainbow", E_PropType::Rainbow},
                                                         {"btnKnife", E_PropType::Knife}};
    engine::Canvas* canvas = NodeRecordCtrl::I().canvasGame.Get();
    for (const auto& [name, kind] : kinds) {
        nlohmann::json p = {{"count", DataManager::I().GetPropNumByType(kind)}};
        PutButton(p, "at", canvas ? canvas->transform() : nullptr, name);
        props[name] = p;
    }
    out["props"] = props;
    // The settings and level list buttons; the close button of an open popup (settings, level list) and the level
    // passed popup's "Next"; whether the task tip is up and the level's tasks are done.
    PutButton(out, "settings", canvas ? canvas->transform() : nullptr, "btnHeader");
    PutButton(out, "levels", canvas ? canvas->transform() : nullptr, "btnLevels");
    if (canvas) {
        for (const auto& [key, name] : {std::pair{"close", "btnClose"}, std::pair{"next", "btnNext"}}) {
            engine::GameObject* g = FindShown(canvas->transform(), name);
            if (auto* rect = g ? g->GetComponent<engine::RectTransform>() : nullptr) {
                out[key] = Fraction(engine::RectTransformUtility::ScreenCenterOf(*rect));
            }
        }
        out["taskTip"] = FindShown(canvas->transform(), "trsTaskRoot") != nullptr;
    }
    out["tasksDone"] = GameCtrl::I().isTaskComplete;
    out["unsaved"] = engine::Prefs::HasUnsavedChanges();
    return out.dump();
}

}  // namespace

extern "C" {

// The state as JSON; the text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* jj_probe() {
    static std::string text;
    text = Probe();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void jj_save_now() { engine::Prefs::Save(); }

// Fetches url through the game's HTTP client with a body cap (0: the default); the answer shows
// in the probe's "http" list. The page's test uses it to check the client in a real browser.
// With a file name the body is downloaded there instead, confined to the saved-data folder's
// "downloads"; the answer then gives the file's size.
EMSCRIPTEN_KEEPALIVE void jj_http_check(const char* url, int cap, const char* file) {
    engine::HttpOptions options;
    if (cap > 0) options.maxBodyBytes = static_cast<std::size_t>(cap);
    const std::string address = url ? url : "";
    const std::string target = file ? file : "";
    auto done = [address, target](const engine::HttpResponse& r) {
        nlohmann::json answer = {{"url", address}, {"result", ResultName(r.result)}, {"status", r.status},
                                 {"bytes", r.body.size()}, {"type", r.contentType}, {"error", r.error}};
        if (!target.empty()) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(target, ec);
            answer["file"] = ec ? -1 : static_cast<long long>(size);
        }
        HttpChecks().push_back(answer);
    };
    if (target.empty()) {
        engine::Http::Get(address, done, options);
    } else {
        options.confineTo = engine::Prefs::Folder() / "downloads";
        engine::Http::Download(address, target, done, options);
    }
}

}  // extern "C"

namespace app {

void RunInBrowser() {
    jj_web_runtime();
    // 0: the browser's animation frames set the pace. Never returns: main hands over to the page.
    emscripten_set_main_loop(OneFrame, 0, 1);
}

}  // namespace app
#endif
