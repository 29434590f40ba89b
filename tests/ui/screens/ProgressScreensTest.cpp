// Progress, language and clarity on the shipped scenes: every visible text in both languages,
// a language switch redrawing the open screens, the level list starting only reachable levels,
// the passed popup's best and its all-levels-done message, the level number, the task tip's
// how-to, the prop hints and the cup counters' contrast.
#include "ui/screens/ScreenTestSupport.h"

#include <cmath>

#include "content/screens/LoadingScene.h"
#include "data/Lang.h"
#include "data/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/GameCtrl.h"
#include "game/level/GameData.h"
#include "game/level/NodeRecordCtrl.h"
#include "game/level/UICupItem.h"
#include "engine/physics/Physics2D.h"
#include "game/level/FruitItemCtrl.h"
#include "game/props/MsgTip.h"
#include "game/props/PropItem.h"
#include "platform/UITapTapHealthTip.h"
#include "ui/screens/UILevelList.h"
#include "ui/screens/UIPausePopUp.h"
#include "ui/screens/UIPropHint.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/UIFrameIndex.h"

namespace {

using namespace screentest;

// Code points of UTF-8 text with rich-text tags removed.
std::u32string Points(const std::string& s) {
    std::u32string out;
    bool tag = false;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        if (c == '<') tag = true;
        if (!tag) out.push_back(c);
        if (c == '>') tag = false;
    }
    return out;
}

bool IsCjk(char32_t c) { return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF); }

// What is wrong with a text shown in a language: Chinese in English, a Latin word in Chinese
// (key names such as "Esc" excepted), or a table key shown as itself.
std::string Problem(const std::string& text, const std::string& lang) {
    const std::u32string p = Points(text);
    if (lang == Lang::kEnglish) {
        for (char32_t c : p)
            if (IsCjk(c)) return "Chinese in an English screen";
        return "";
    }
    std::string word;
    auto flush = [&]() -> std::string {
        std::string w = std::move(word);
        word.clear();
        if (w.size() >= 2 && w != "Esc") return "the Latin word \"" + w + "\" in a Chinese screen";
        return "";
    };
    for (char32_t c : p) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
            word.push_back(static_cast<char>(c));
        } else if (auto w = flush(); !w.empty()) {
            return w;
        }
    }
    return flush();
}

class ProgressScreensTest : public ScreenTest {
protected:
    // Every text under the active scene's roots, shown or not, checked for lang.
    void WalkTexts(const std::string& lang, const std::string& screen, int& checked) {
        for (GameObject* root : SceneManager::GetActiveScene().roots()) {
            for (Text* t : root->GetComponentsInChildren<Text>(true)) {
                ++checked;
                const std::string where = screen + " " + lang + " " + t->gameObject()->name() + ": \"" + t->text() + "\"";
                if (auto* lt = t->gameObject()->GetComponent<LangText>(); lt && !lt->key.empty()) {
                    EXPECT_TRUE(Lang::I().Has(Lang::kChinese, lt->key)) << "no Chinese entry, " << where;
                    EXPECT_TRUE(Lang::I().Has(Lang::kEnglish, lt->key)) << "no English entry, " << where;
                }
                const std::string why = Problem(t->text(), lang);
                EXPECT_TRUE(why.empty()) << why << ", " << where;
            }
        }
    }
    // Opens every window the game can show so their texts are made.
    void OpenEveryWindow() {
        UIManager* ui = UIManager::Instance.Get();
        GameData::I().mScore = 9000;
        ui->GetWindow<UIPassLvPopUp>(true)->Open();
        ui->GetWindow<UIUserSetting>(true)->Open();
        ui->GetWindow<UILevelList>(true)->Open();
        ui->GetWindow<UIPausePopUp>(true)->Open();
        ui->GetWindow<UITapTapHealthTip>(true)->Open(E_HealthTipType::OverTime);
        TipManager::I().ShowMsg(Lang::I().Tr("hint_knife"));
        Frames(2);
    }
    Text* HudLevel() { return hud->txtLevel.Get(); }
};

TEST_F(ProgressScreensTest, EveryScreenShowsOneLanguageOnlyAndEveryKeyIsInBothTables) {
    for (const char* lang : {Lang::kChinese, Lang::kEnglish}) {
        // Each language in a run of its own, as a player meets it.
        if (lang == Lang::kEnglish) Restart();
        Lang::I().SetLanguage(lang);
        engine::LogCapture log;
        int checked = 0;
        content::RegisterLoadingContent();
        SceneManager::LoadScene(content::kLoadingScene);
        Frames(2);
        WalkTexts(lang, "loading", checked);
        SceneManager::LoadScene(content::kGameScene);
        Frames(1);
        hud = Find<UIGame>();
        ASSERT_NE(hud, nullptr);
        SkipTaskTip();
        GameCtrl::I().isTaskComplete = false;
        OpenEveryWindow();
        WalkTexts(lang, "game", checked);
        EXPECT_GT(checked, 60) << lang;
        EXPECT_FALSE(log.Contains("Lang: no text", LogLevel::Error)) << lang;
    }
}

TEST_F(ProgressScreensTest, SwitchingLanguageRedrawsTheOpenScreens) {
    Lang::I().SetLanguage(Lang::kEnglish);
    SkipTaskTip();
    EXPECT_EQ(HudLevel()->text(), "Level 1");
    Click(Hud("btnHeader"));
    Frames(1);
    auto* win = UIManager::Instance->GetWindow<UIUserSetting>(true);
    Text* title = win->transform()->Find("content/title")->gameObject()->GetComponent<Text>();
    Text* music = win->transform()->Find("content/lblMusic")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(title->text(), "Settings");
    Click(win->transform()->Find(std::string("content/") + UIUserSetting::kLanguageButton)->gameObject());
    EXPECT_EQ(Lang::I().Language(), "zh");
    EXPECT_EQ(title->text(), "设置");
    EXPECT_EQ(music->text(), "音乐");
    EXPECT_EQ(HudLevel()->text(), "第1关") << "the HUD under the window too";
    EXPECT_EQ(Prefs::GetString(Lang::kLanguageKey), "zh");
    // A window opened later is in the new language as well.
    win->Close();
    RunFor(0.5);
    UIPausePopUp* pause = UIManager::Instance->GetWindow<UIPausePopUp>(true);
    pause->Open();
    EXPECT_EQ(pause->transform()->Find("content/title")->gameObject()->GetComponent<Text>()->text(), "暂停");
    EXPECT_EQ(pause->txtMusic->text(), "音乐：开");
    // The choice is kept for the next run.
    Restart();
    EXPECT_EQ(HudLevel()->text(), "第1关");
}

TEST_F(ProgressScreensTest, TheLevelListStartsOnlyReachableLevelsWithTheirBestStars) {
    SkipTaskTip();
    Click(Hud("btnLevels"));
    Frames(1);
    auto* list = UIManager::Instance->GetWindow<UILevelList>(true);
    ASSERT_NE(list, nullptr);
    auto slot = [&](int k) { return list->trsLevelRoot->transform()->GetChild(k); };
    EXPECT_EQ(list->trsLevelRoot->transform()->childCount(), GameData::kLevelCount);
    EXPECT_FALSE(slot(0)->Find("lock")->gameObject()->activeSelf());
    EXPECT_TRUE(slot(1)->Find("lock")->gameObject()->activeSelf());
    // A locked level does not start.
    Click(slot(2)->gameObject());
    Frames(1);
    EXPECT_EQ(GameData::I().lv, 0);
    EXPECT_EQ(Find<UIGame>(), hud) << "no new scene";

    ProgressManager::I().RecordPass(0, 13000, 3);
    ProgressManager::I().RecordPass(1, 9000, 2);
    list->Refresh();
    auto lit = [&](int k) {
        int n = 0;
        Transform* stars = slot(k)->Find("stars");
        for (int i = 0; i < stars->childCount(); ++i) n += stars->GetChild(i)->gameObject()->GetComponent<UIFrameIndex>()->index();
        return n;
    };
    EXPECT_EQ(lit(0), 3);
    EXPECT_EQ(lit(1), 2);
    EXPECT_EQ(lit(2), 0);
    EXPECT_FALSE(slot(2)->Find("lock")->gameObject()->activeSelf()) << "one past the highest passed";
    EXPECT_TRUE(slot(3)->Find("lock")->gameObject()->activeSelf());
    Click(slot(3)->gameObject());
    EXPECT_EQ(GameData::I().lv, 0);

    engine::LogCapture log;
    Click(slot(2)->gameObject());
    Frames(2);
    EXPECT_EQ(GameData::I().lv, 2);
    hud = Find<UIGame>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(log.Contains("Level 3 starts in theme"));
    EXPECT_TRUE(UIManager::Instance->IsWindowOpen<UITaskTipPopUp>());
    EXPECT_EQ(HudLevel()->text(), Lang::I().Tr("hud_level", {"3"}));
    EXPECT_EQ(ProgressManager::I().BestScore(0), 13000) << "the saved progress came along";
    EXPECT_EQ(DataManager::I().GetPropNumByType(E_PropType::Knife), 3) << "no second daily gift";
}

// A level chosen while a prop's effect runs starts on a clean board.
TEST_F(ProgressScreensTest, ALevelChosenDuringAPropEffectStartsClean) {
    SkipTaskTip();
    Click(Hud("btnKnife"));
    Frames(2);
    engine::LogCapture log;
    Click(Hud("btnLevels"));
    Frames(1);
    UIManager::Instance->GetWindow<UILevelList>(true)->StartLevel(0);
    Frames(2);
    hud = Find<UIGame>();
    ASSERT_NE(hud, nullptr);
    SkipTaskTip();
    RunFor(3);
    EXPECT_FALSE(log.Contains("", LogLevel::Error));
    EXPECT_GT(FruitItemCtrl::I().fruitNum, 20);
    EXPECT_FALSE(hud->goKnife->GetComponent<PropItem>()->mIsDie);
    EXPECT_TRUE(engine::Physics2D::autoSimulation());
}

TEST_F(ProgressScreensTest, ThePassedPopupShowsTheBestAndAfterTheLastLevelSaysAllAreDone) {
    SkipTaskTip();
    UIManager* ui = UIManager::Instance.Get();
    GameData::I().lv = GameData::kLevelCount - 1;
    ProgressManager::I().RecordPass(GameData::kLevelCount - 1, 9000, 2);
    GameData::I().mScore = 7000;
    GlobalEvent::Dispatcher(GlobalEvents::UIPassLvPopUp_Show);
    auto* pop = ui->GetWindow<UIPassLvPopUp>(true);
    EXPECT_EQ(pop->txtBest->text(), Lang::I().Tr("pass_best", {"9000"}));
    EXPECT_FALSE(pop->goNewBest->activeSelf()) << "7000 is below the best";
    EXPECT_TRUE(pop->goAllDone->activeSelf());
    EXPECT_EQ(ProgressManager::I().BestScore(GameData::kLevelCount - 1), 9000) << "never lowered";
    Click(pop->transform()->Find("content/btnNext")->gameObject());
    RunFor(0.6);
    EXPECT_EQ(GameData::I().lv, 0) << "level 1 follows";
    EXPECT_EQ(HudLevel()->text(), Lang::I().Tr("hud_level", {"1"}));

    // Level 1 passed next: a new best, and no all-done message.
    SkipTaskTip();
    GameData::I().mScore = 12500;
    GlobalEvent::Dispatcher(GlobalEvents::UIPassLvPopUp_Show);
    pop = ui->GetWindow<UIPassLvPopUp>(true);
    EXPECT_TRUE(pop->goNewBest->activeSelf());
    EXPECT_FALSE(pop->goAllDone->activeSelf());
    EXPECT_EQ(pop->txtBest->text(), Lang::I().Tr("pass_best", {"12500"}));
    EXPECT_EQ(ProgressManager::I().BestStars(0), 3);

    // What was achieved is there after a restart, which starts at level 1 again.
    Restart();
    EXPECT_EQ(GameData::I().lv, 0);
    EXPECT_EQ(ProgressManager::I().BestScore(0), 12500);
    EXPECT_EQ(ProgressManager::I().MaxPassedLv(), GameData::kLevelCount - 1);
}

TEST_F(ProgressScreensTest, TheTaskTipSaysHowToPlayOnTheFirstLevelsOnly) {
    Lang::I().SetLanguage(Lang::kEnglish);
    auto* tip = UIManager::Instance->GetWindow<UITaskTipPopUp>(true);
    EXPECT_NE(tip->txtHint->text().find("Tap a group of touching fruits of one kind"), std::string::npos);
    SkipTaskTip();
    GameData::I().lv = UITaskTipPopUp::kHowToLevels;
    GameCtrl::I().Reset();
    GlobalEvent::Dispatcher(GlobalEvents::Game_Start);
    EXPECT_EQ(tip->txtHint->text(), Lang::I().Tr("task_hint"));
}

TEST_F(ProgressScreensTest, APropHintShowsOnTheFirstPressOfARunAndOnAHold) {
    SkipTaskTip();
    RunFor(4);  // the daily gift's tip goes
    auto tips = [&] {
        std::vector<std::string> out;
        for (MsgTip* t : hud->effectTopRoot->GetComponentsInChildren<MsgTip>(false)) out.push_back(t->txtInfo->text());
        return out;
    };
    const std::string knife = Lang::I().Tr("hint_knife");
    const int knives = Props(E_PropType::Knife);
    GameObject* btn = Hud("btnKnife");
    Click(btn);
    EXPECT_EQ(tips(), std::vector<std::string>{knife});
    EXPECT_EQ(Props(E_PropType::Knife), knives - 1) << "the first press still uses the prop";
    RunFor(4);
    Click(btn);
    EXPECT_TRUE(tips().empty()) << "once a run";
    RunFor(4);
    // A hold shows the hint and the click that ends it uses nothing.
    auto* hint = btn->GetComponent<UIPropHint>();
    engine::PointerEventData press;
    const int before = Props(E_PropType::Knife);
    hint->OnPointerDown(press);
    RunFor(UIPropHint::kHoldSeconds + 0.1);
    hint->OnPointerUp(press);
    EXPECT_EQ(tips(), std::vector<std::string>{knife});
    Click(btn);
    EXPECT_EQ(Props(E_PropType::Knife), before);
    // A short press is a plain click again.
    hint->OnPointerDown(press);
    RunFor(0.1);
    hint->OnPointerUp(press);
    EXPECT_FALSE(hint->ConsumeHold());
}

// The daily gift is told once, when it is given, after the task tip has gone.
TEST_F(ProgressScreensTest, TheDailyGiftIsToldOnceWhenGiven) {
    const std::string gift = Lang::I().Tr("tip_daily_gift");
    // Frames of the next `seconds` in which the gift's tip is up, and whether the task tip was too.
    auto watch = [&](double seconds, bool& overTaskTip) {
        int shown = 0;
        overTaskTip = false;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            Frames(1);
            bool up = false;
            for (MsgTip* t : hud->effectTopRoot->GetComponentsInChildren<MsgTip>(false)) up |= t->txtInfo->text() == gift;
            if (!up) continue;
            ++shown;
            overTaskTip |= UIManager::Instance->IsWindowOpen<UITaskTipPopUp>();
        }
        return shown;
    };
    bool over = false;
    EXPECT_GT(watch(6, over), 0);
    EXPECT_FALSE(over) << "not over the task tip";
    GlobalEvent::Dispatcher(GlobalEvents::Game_Start);
    EXPECT_EQ(watch(6, over), 0) << "once";
    Restart();  // the same day: no gift, no word of one
    EXPECT_EQ(watch(6, over), 0);
}

// WCAG relative luminance and contrast.
double Luminance(const Color& c) {
    auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * ch(c.r) + 0.7152 * ch(c.g) + 0.0722 * ch(c.b);
}
double Contrast(const Color& a, const Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(ProgressScreensTest, CupCountersStayReadableOverAnyBackground) {
    SkipTaskTip();
    GameObject* root = NodeRecordCtrl::I().uiCupRoot.Get();
    ASSERT_NE(root, nullptr);
    int counters = 0;
    for (Transform* counter : root->transform()->children()) {
        Transform* plateT = counter->Find(content::kCounterPlateName);
        ASSERT_NE(plateT, nullptr) << counter->gameObject()->name();
        Image* plate = plateT->gameObject()->GetComponent<Image>();
        Text* num = counter->gameObject()->GetComponent<UICupItem>()->txtNum.Get();
        ASSERT_TRUE(plate && num);
        EXPECT_LT(plateT->GetSiblingIndex(), num->transform()->GetSiblingIndex()) << "the plate is drawn first";
        // The plate's colour over the lightest and the darkest wall a theme can have.
        for (const Color& wall : {Color::White(), Color(0, 0, 0, 1), Color::FromBytes(255, 236, 200)}) {
            const Color pc = plate->color();
            const Color seen(pc.r * pc.a + wall.r * (1 - pc.a), pc.g * pc.a + wall.g * (1 - pc.a), pc.b * pc.a + wall.b * (1 - pc.a), 1);
            EXPECT_GE(Contrast(num->color(), seen), 4.5) << counter->gameObject()->name();
        }
        ++counters;
    }
    EXPECT_EQ(counters, GameCtrl::MAX_CUP_NUM);
}

}  // namespace
