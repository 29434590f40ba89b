#pragma once
// The companion app's scene run headless with tables given by the test (or the shipped ones).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/EpConfigManager.h"
#include "companion/EpGameManager.h"
#include "content/companion/CompanionScene.h"
#include "data/CsvHelper.h"
#include "data/URLConfig.h"
#include "engine/core/Prefab.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "services/ColorExtend.h"
#include "services/MyRandom.h"
#include "support/EngineFixture.h"

namespace companiontest {

using VellUtils::EasyCSV::CSVQuesion;
using VellUtils::EasyCSV::CSVTypeData;

class CompanionTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ForgetTables();
        engine::Screen::SetResolution(1080, 1920);
        content::RegisterCompanionContent();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ForgetTables();
    }
    // A fresh process: the engine, the loaded tables, the build settings and the random seed.
    static void Forget() {
        engine::ResetProcessState();
        ForgetTables();
    }
    static void ForgetTables() {
        // LoadWith fills the tables by hand, so no load registered their reset.
        Empty::EpConfigManager::Reset();
        VellUtils::EasyCSV::CsvHelper::Clear();
        engine::Prefabs::ForgetLoaded();
        VellUtils::MyRandom::ResetSeed();
    }

    // The scene with these tables in place of the shipped ones.
    void LoadWith(std::vector<CSVTypeData> rows, std::vector<CSVQuesion> questions = {}) {
        Empty::EpConfigManager::epCSVTypeDataList = std::move(rows);
        Empty::EpConfigManager::epCSVQuesionList = std::move(questions);
        Empty::EpConfigManager::hasLoaded = true;
        Load();
    }
    void Load() {
        engine::SceneManager::LoadScene(content::kCompanionScene);
        Frames(2);
    }

    static Empty::EpGameManager& M() { return *Empty::EpGameManager::Instance.Get(); }
    template <class T>
    static T* Find() {
        for (engine::GameObject* g : engine::SceneManager::GetActiveScene().roots())
            if (T* t = g->GetComponentInChildren<T>(true)) return t;
        return nullptr;
    }
    // A click as the button reports it (the end-to-end test clicks through the window).
    static void Click(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        auto* b = go->GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << go->name();
        b->onClick.Invoke();
    }
    static engine::GameObject* Child(const engine::Component* c, const char* path) {
        engine::Transform* t = c->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
};

inline CSVTypeData Row(int id, const std::string& type, int code, const std::string& name, const std::string& text = "") {
    CSVTypeData r;
    r.id = id;
    r.type = type;
    r.typeId = code;
    r.name = name;
    r.description = text.empty() ? name + " text" : text;
    return r;
}

inline std::vector<CSVQuesion> Questions(int n) {
    std::vector<CSVQuesion> qs;
    for (int i = 0; i < n; ++i) qs.push_back({i, "Q" + std::to_string(i), "right" + std::to_string(i), "wrong" + std::to_string(i)});
    return qs;
}

}  // namespace companiontest
