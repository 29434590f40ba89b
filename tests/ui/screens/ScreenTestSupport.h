#pragma once
// The shipped game scene "UIGame" for the screen tests: saved data in a fresh folder, silent
// audio, seeded randomness. Helpers find the HUD, its buttons and the popups, click a button
// the way its wiring does, and list the sounds played since a mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/level/GameScene.h"
#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "data/TimeRecord.h"
#include "engine/audio/Audio.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "game/level/App.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "services/MyRandom.h"
#include "support/EngineFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/UIGame.h"
#include "ui/screens/UIPassLvPopUp.h"
#include "ui/screens/UITaskTipPopUp.h"
#include "ui/screens/UIUserSetting.h"

namespace screentest {

using namespace engine;
using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;

class ScreenTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("jj-screens-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        Boot();
    }
    void Boot() {
        ASSERT_TRUE(Prefs::Open(dir));
        Audio::Init(AudioMode::Silent);
        VellUtils::MyRandom::SetSeed(7);
        content::RegisterGameContent();
        SceneManager::LoadScene(content::kGameScene);
        Frames(1);
        hud = Find<UIGame>();
        ASSERT_NE(hud, nullptr);
    }
    // A new run of the game on the same saved data.
    void Restart() {
        Frames(1);  // the per-frame saves
        Prefs::Save();
        engine::ResetProcessState();
        Audio::Shutdown();
        Prefs::Close();
        Prefabs::ForgetLoaded();
        Boot();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Audio::Shutdown();
        Prefs::Close();
        std::filesystem::remove_all(dir);
        Prefabs::ForgetLoaded();
    }

    template <class T>
    T* Find() {
        for (GameObject* g : SceneManager::GetActiveScene().roots()) {
            if (T* t = g->GetComponentInChildren<T>(true)) return t;
        }
        return nullptr;
    }
    GameObject* Hud(const std::string& path) {
        Transform* t = hud->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    // A click as the button's own listener delivers it.
    static void Click(GameObject* button) {
        ASSERT_NE(button, nullptr);
        button->GetComponent<Button>()->onClick.Invoke();
    }
    std::size_t Mark() const { return Audio::PlayHistory().size(); }
    static std::vector<std::string> SoundsSince(std::size_t mark) {
        std::vector<std::string> out;
        const auto h = Audio::PlayHistory();
        for (std::size_t i = mark; i < h.size(); ++i) out.push_back(h[i].clip);
        return out;
    }
    static int Props(E_PropType t) { return DataManager::I().GetPropNumByType(t); }
    // Lets the task tip run out so the board takes taps.
    void SkipTaskTip() { RunFor(3.5); }

    std::filesystem::path dir;
    UIGame* hud = nullptr;
};

}  // namespace screentest
