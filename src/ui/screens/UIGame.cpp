/*
 * Ties the level HUD to the game's shared controllers. Awake publishes the scene anchors, OnEnable
 * subscribes to the global events, and Start builds the first level through InitGame, which the
 * Game_Start event runs again for later ones. Presses arrive in OnBtnClick and go on to GameCtrl.
 * Prop effects and busy flags are switched separately, by the Enable handlers that the events
 * call, and score changes reach the bar and the stars through DataScoreDirty.
 */
#include "ui/screens/UIGame.h"

#include <string>

#include "behaviours/BhvColorAllInOne.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/level/App.h"
#include "game/level/Theme.h"
#include "game/props/BhvParticle.h"
#include "game/props/PropItem.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "services/audio/E_AudioType.h"
#include "services/pool/E_EasyPollType.h"
#include "ui/screens/UIBhvAmn.h"
#include "ui/screens/UILevelList.h"
#include "ui/screens/UIPassLvPopUp.h"
#include "ui/screens/UIPropHint.h"
#include "ui/screens/UITaskTipPopUp.h"
#include "ui/screens/UIUserSetting.h"
#include "data/Lang.h"
#include "ui/widgets/LangText.h"

using namespace engine;
using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;

namespace {

void PlaySound(const char* name) {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(name, 1.f, false);
}

// An empty reference is skipped, so a scene without one of the effect objects still runs.
void SetActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.Get()) g->SetActive(on);
}

// The mIsDie flag of PropItem serves as the busy mark here; OnBtnClick reads it back for the knife
// before passing a press on.
void SetPropBusy(const Ref<GameObject>& go, bool busy) {
    if (GameObject* g = go.Get()) {
        if (auto* prop = g->GetComponent<PropItem>()) prop->mIsDie = busy;
    }
}

}  // namespace

void UIGame::Awake() {
    ::NodeRecordCtrl& nodes = NodeRecordCtrl::I();
    // The anchors are stored before App::Init at the end, so whatever it starts already finds them
    // in place.
    nodes.canvasGame = cvs;
    nodes.uiCupRoot = trsCupRoot;
    nodes.mainCam = mainCamera;
    nodes.effectTopRoot = effectTopRoot;
    nodes.goPropRainbow = goPropRainbow;
    nodes.goPropBomb = goPropBomb;
    if (GameObject* top = effectTopRoot.Get()) TipManager::I().trsRoot = top->transform();
    App::Init();
}

// Each pair of event and method here needs its twin in OnDisable. One missing there would leave a
// disabled HUD reacting to events, and could register it again on the next enable.
void UIGame::OnEnable() {
    GlobalEvent::Addlistener(GlobalEvents::UIProp_Knife_PS, this, &UIGame::EnableKnifePs);
    GlobalEvent::Addlistener(GlobalEvents::UIProp_Rainbow_PS, this, &UIGame::EnableRainbowPs);
    GlobalEvent::Addlistener(GlobalEvents::UIProp_BombCircle_PS, this, &UIGame::EnableBombCircle);
    GlobalEvent::Addlistener(GlobalEvents::Data_Score_Dirty, this, &UIGame::DataScoreDirty);
    GlobalEvent::Addlistener(GlobalEvents::UIPassLvPopUp_Show, this, &UIGame::Handle_ShowPassLvPopUp);
    GlobalEvent::Addlistener(GlobalEvents::Game_Start, this, &UIGame::InitGame);
    GlobalEvent::Addlistener(GlobalEvents::PropData_Dirty, this, &UIGame::RefreshPropData);
}

void UIGame::OnDisable() {
    GlobalEvent::Removelistener(GlobalEvents::UIProp_Knife_PS, this, &UIGame::EnableKnifePs);
    GlobalEvent::Removelistener(GlobalEvents::UIProp_Rainbow_PS, this, &UIGame::EnableRainbowPs);
    GlobalEvent::Removelistener(GlobalEvents::UIProp_BombCircle_PS, this, &UIGame::EnableBombCircle);
    GlobalEvent::Removelistener(GlobalEvents::Data_Score_Dirty, this, &UIGame::DataScoreDirty);
    GlobalEvent::Removelistener(GlobalEvents::UIPassLvPopUp_Show, this, &UIGame::Handle_ShowPassLvPopUp);
    GlobalEvent::Removelistener(GlobalEvents::Game_Start, this, &UIGame::InitGame);
    GlobalEvent::Removelistener(GlobalEvents::PropData_Dirty, this, &UIGame::RefreshPropData);
}

void UIGame::Start() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(E_AudioType::BGM, 1.f, false, 0.5f);
    // The handlers are called directly with false to give a known start: effects hidden and the
    // busy flags of knife and rainbow cleared.
    EnableKnifePs(false);
    EnableRainbowPs(false);
    InitGame();
    UIManager::AddBtnListener(transform());
    // Filled in once by hand, since after this the counts are redrawn only when PropData_Dirty is
    // raised.
    RefreshPropData();
    // Comes after InitGame, which opens the task tip, so the routine has a window to wait for.
    if (GameData::I().dailyGiftGiven) StartRoutine(TellDailyGift());
}

Routine UIGame::TellDailyGift() {
    co_await Until([] {
        // A missing UI manager also ends the wait; otherwise the routine would never finish.
        const UIManager* ui = UIManager::Instance.Get();
        return !ui || !ui->IsWindowOpen<UITaskTipPopUp>();
    });
    // Cleared before the message is shown, so a later Start does not announce the same gift again.
    GameData::I().dailyGiftGiven = false;
    TipManager::I().ShowMsg(Lang::I().Tr("tip_daily_gift"));
}

void UIGame::InitGame() {
    ::GameCtrl& game = GameCtrl::I();
    // Must come first: the theme index read on the next line belongs to the level set up here.
    game.InitGame(GameData::I().lv);
    ThemeCtrl::I().LoadTheme(game.themeIndex);
    // The fruits are set up by a routine that can spread over frames, while the cups are done
    // within this call. Code placed after this line cannot count on all the fruits being there.
    StartRoutine(game.InitAllFruits());
    game.InitAllCups();
    InitTaskProgress();
    // The stored level counts from zero, so lv 0 is shown as level 1.
    LangText::Show(txtLevel.Get(), "hud_level", {std::to_string(GameData::I().lv + 1)});
    Log::Info("Level " + std::to_string(GameData::I().lv + 1) + " starts in theme " +
              std::to_string(game.themeIndex));
    OpenTaskTip();
}

void UIGame::OpenTaskTip() {
    UIManager* ui = UIManager::Instance.Get();
    UITaskTipPopUp* tip = ui ? ui->GetWindow<UITaskTipPopUp>(true) : nullptr;
    if (!tip) {
        Log::Error("UIGame: no task tip popup to open");
        return;
    }
    tip->Open();
}

// Each child of the star root is a slot whose first child is the lit mark. The marks are hidden
// here and shown again one by one by DataScoreDirty; a slot without children is passed over.
void UIGame::InitTaskProgress() {
    if (Image* bar = imgScorePg.Get()) bar->SetFillAmount(0);
    if (GameObject* root = trsScoreStarRoot.Get()) {
        for (Transform* star : root->transform()->children()) {
            if (star->childCount() > 0) star->GetChild(0)->gameObject()->SetActive(false);
        }
    }
}

void UIGame::RefreshPropData() {
    // This order has to match the slots of txtPropArr, or a count would appear under the wrong
    // button.
    static constexpr E_PropType kOrder[4] = {E_PropType::Position, E_PropType::Bomb_Circle, E_PropType::Rainbow,
                                             E_PropType::Knife};
    for (int i = 0; i < 4; ++i) {
        if (Text* t = txtPropArr[static_cast<std::size_t>(i)].Get())
            t->SetText(std::to_string(DataManager::I().GetPropNumByType(kOrder[i])));
    }
}

// Buttons are told apart by object name, so renaming one in the scene makes its press fall through
// to the last branch, which does nothing. Prop branches choose a sound and share the PlaySound at
// the end; the two window buttons play their click and return early. Once the task is complete no
// button reacts, the window buttons included.
void UIGame::OnBtnClick(GameObject* trsTarget) {
    if (!trsTarget) return;
    ::GameCtrl& game = GameCtrl::I();
    if (game.isTaskComplete) return;
    ::DataManager& data = DataManager::I();
    const std::string& btn = trsTarget->name();
    // A held prop button has shown its hint: that press uses nothing.
    auto* hint = trsTarget->GetComponent<UIPropHint>();
    if (hint && hint->ConsumeHold()) return;
    const auto firstPress = [hint] {
        if (hint) hint->OnPress();
    };
    const char* sound = nullptr;
    if (btn == "btnPosition") {
        // As in the other prop branches, the check precedes everything else, so a refused press
        // causes no hint, effect or sound.
        if (!data.IsCanUseProp(E_PropType::Position)) return;
        firstPress();
        game.HandleClick_propItem(this, trsTarget);
        if (GameObject* ps = goPsPosition_front.Get()) {
            if (auto* p = ps->GetComponent<BhvParticle>()) p->Play("");
        }
        sound = E_AudioType::PropPosition;
    } else if (btn == "btnBomb") {
        if (!data.IsCanUseProp(E_PropType::Bomb_Circle)) return;
        firstPress();
        game.HandleClick_propItem(this, trsTarget);
        sound = E_AudioType::PropBombCircle;
    } else if (btn == "btnRainbow") {
        if (!data.IsCanUseProp(E_PropType::Rainbow)) return;
        firstPress();
        game.HandleClick_propItem(this, trsTarget);
        sound = E_AudioType::PropRainbow;
    } else if (btn == "btnKnife") {
        if (!data.IsCanUseProp(E_PropType::Knife)) return;
        firstPress();
        auto* knife = goKnife.Get() ? goKnife->GetComponent<PropItem>() : nullptr;
        // A knife marked busy by EnableKnifePs is not started a second time. Without a PropItem on
        // the knife there is no mark to read and the press is passed on.
        if (!knife || !knife->mIsDie) game.HandleClick_propItem(this, trsTarget);
        sound = E_AudioType::PropKnife;
    } else if (btn == "btnLevels") {
        UIManager* ui = UIManager::Instance.Get();
        if (UILevelList* list = ui ? ui->GetWindow<UILevelList>(true) : nullptr) list->Open();
        else Log::Error("UIGame: no level list to open");
        PlaySound(E_AudioType::Click);
        return;
    } else if (btn == "btnHeader") {
        UIManager* ui = UIManager::Instance.Get();
        if (UIUserSetting* settings = ui ? ui->GetWindow<UIUserSetting>(true) : nullptr) settings->Open();
        else Log::Error("UIGame: no settings window to open");
        PlaySound(E_AudioType::Click);
        return;
    } else {
        return;
    }
    PlaySound(sound);
}

void UIGame::EnableKnifePs(bool isEnable) {
    SetActive(goPsKnife_back, isEnable);
    SetActive(goPsKnife_front, isEnable);
    SetPropBusy(goKnife, isEnable);
}

void UIGame::EnableRainbowPs(bool isEnable) {
    SetActive(goPsRainbow_front, isEnable);
    SetPropBusy(goPropRainbow, isEnable);
}

void UIGame::EnableBombCircle(bool isEnable) {
    // The glow shows over the button, wherever this screen's shape put the prop bar.
    GameObject* glow = goPsBombCircle_front.Get();
    GameObject* button = goPropBomb.Get();
    const engine::Camera* cam = engine::Camera::main();
    // Placed before it is activated below, so the glow does not first appear at its old spot. If
    // any part is missing, it is shown where it last was.
    if (isEnable && glow && button && cam) {
        if (const auto* rect = dynamic_cast<const engine::RectTransform*>(button->transform())) {
            const engine::Vector2 at = engine::RectTransformUtility::ScreenCenterOf(*rect);
            const engine::Vector3 world = cam->ScreenToWorldPoint({at.x, at.y, 0});
            // Only x and y follow the button; the glow keeps its own z and with it its depth in
            // the scene.
            glow->transform()->SetPosition({world.x, world.y, glow->transform()->position().z});
        }
    }
    SetActive(goPsBombCircle_front, isEnable);
    if (GameObject* img = goPropBombImg.Get()) {
        if (auto* blink = img->GetComponent<BhvColorAllInOne>()) {
            blink->isEnable = isEnable;
            if (!isEnable) blink->Reset();
        }
    }
    SetPropBusy(goPropBomb, isEnable);
}

// An index of -1 means that only the bar changed. Otherwise it picks a star slot from zero: with
// three slots, 2 lights the last one and 3 only logs a warning. The bar is updated in each case.
void UIGame::DataScoreDirty(int starIndex) {
    if (Image* bar = imgScorePg.Get()) DOFillAmount(bar, GameData::I().scorePg, 0.5f);
    if (starIndex == -1) return;
    GameObject* root = trsScoreStarRoot.Get();
    if (!root || starIndex < 0 || starIndex >= root->transform()->childCount()) {
        Log::Warning("UIGame: no star mark " + std::to_string(starIndex));
        return;
    }
    Transform* slot = root->transform()->GetChild(starIndex);
    if (slot->childCount() == 0) return;
    GameObject* mark = slot->GetChild(0)->gameObject();
    mark->SetActive(true);
    auto* amn = mark->GetComponent<UIBhvAmn>();
    // A mark without a step player just stays visible, with no particle effect.
    if (!amn) return;
    // The callback runs when the star's tweens end, and the mark may be gone by then. It therefore
    // holds a Ref and checks it instead of keeping the raw pointer.
    Ref<GameObject> markRef(mark);
    amn->Act([markRef] {
        GameObject* m = markRef.Get();
        if (!m) return;
        EffectCtrl::I().PlayAndAutoRecycle(m->transform(), E_EasyPollType::Particle_StarCircle,
                                             m->transform()->position());
    });
}

void UIGame::Handle_ShowPassLvPopUp() {
    UIManager* ui = UIManager::Instance.Get();
    UIPassLvPopUp* pop = ui ? ui->GetWindow<UIPassLvPopUp>(true) : nullptr;
    if (!pop) {
        Log::Error("UIGame: no level passed popup to open");
        return;
    }
    pop->Open();
}

void UIGame::EditorBtnPop() { OpenTaskTip(); }

void UIGame::EditorPassLv() { Handle_ShowPassLvPopUp(); }

void UIGame::EditorGenerateBombs() {
    // The routine is started on the theme object rather than on this HUD, so without a current
    // theme nothing happens.
    if (Theme* theme = NodeRecordCtrl::I().theme.Get()) theme->StartRoutine(GameCtrl::I().GenerateBombsAfterPassLv());
}
