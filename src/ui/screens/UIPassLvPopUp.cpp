/*
 * Presents the result of a passed level and leads on to the next. Open calls Init, which records
 * the pass, fills in the texts and starts two routines side by side: ScoreCountUp runs the number
 * up and StarShow reveals the stars one after another. The "btnNext" button calls Close, which
 * advances GameData to the next level and sends Game_Start, after the closing animation if there
 * is one.
 */
#include "ui/screens/UIPassLvPopUp.h"

#include <cmath>
#include <string>

#include "data/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tween.h"
#include "game/level/GameCtrl.h"
#include "game/level/GameData.h"
#include "game/props/BhvParticle.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"
#include "ui/framework/UIPopAnimate.h"
#include "ui/screens/UIBhvAmn.h"
#include "ui/widgets/LangText.h"

using namespace engine;

namespace {
void PlaySound(const char* name) {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(name, 1.f, false);
}
}  // namespace

// Uses entries 1 and 2 of the score table as lower bounds, both inclusive. If they were 100 and
// 200, a score of 99 would give 1 star, 100 and 199 would give 2, and 200 would give 3; no score
// gives 0.
std::int32_t UIPassLvPopUp::StarsForScore(std::int32_t score) {
    const auto& stage = GameData::I().scoreStage;
    if (score >= stage[2]) return 3;
    if (score < stage[1]) return 1;
    return 2;
}

void UIPassLvPopUp::Awake() { UIManager::AddBtnListener(transform()); }

void UIPassLvPopUp::Open() {
    closing_ = false;
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->OnPlayAnimationIn();
    Init();
    GameCtrl::I().Reset();
}

void UIPassLvPopUp::Init() {
    if (Text* t = txtScore.Get()) t->SetText("0");
    const std::int32_t score = GameData::I().mScore;
    // A re-opening starts both sequences over.
    if (countUp_) StopRoutine(countUp_);
    if (starShow_) StopRoutine(starShow_);
    // Stopping the routine does not stop a count-up tween it has already started, so that is
    // killed by its id; otherwise two tweens would write the same text.
    Tweens::Kill(TweenId(this));
    countUp_ = StartRoutine(ScoreCountUp(score));
    starShow_ = StartRoutine(StarShow());

    for (const auto* go : {&goThreeStarShow, &goTwoStarShow, &goOneStarShow}) {
        if (GameObject* g = go->Get()) g->SetActive(false);
    }
    // StarShow reads this only after its 0.5 s wait, so setting it after the routine has started
    // is in time.
    scoreShowNum = StarsForScore(score);
    const std::int32_t lv = GameData::I().lv;
    // Must happen before Close, which moves GameData on to another level.
    const ProgressManager::PassResult best = ProgressManager::I().RecordPass(lv, score, scoreShowNum);
    LangText::Show(txtBest.Get(), "pass_best", {std::to_string(best.best)});
    if (GameObject* g = goNewBest.Get()) g->SetActive(best.newBest);
    if (GameObject* g = goAllDone.Get()) {
        g->SetActive(GameData::I().IsLastLv());
        if (auto* t = g->GetComponent<Text>()) LangText::Show(t, "pass_all_done", {std::to_string(GameData::kLevelCount)});
    }
    const Ref<GameObject>& shown = scoreShowNum == 3 ? goThreeStarShow : scoreShowNum == 1 ? goOneStarShow : goTwoStarShow;
    if (GameObject* g = shown.Get()) g->SetActive(true);
    if (GameObject* fw = trsFireworkRoot.Get()) fw->SetActive(false);
}

Routine UIPassLvPopUp::ScoreCountUp(std::int32_t score) {
    co_await Wait(0.5);
    Ref<Text> txt = txtScore;
    Tweens::Float(0.f, static_cast<float>(score), 1.f, [txt](float v) {
        // Rounds down, so the full score appears only when the tween reaches its end: 119.9 still
        // shows 119.
        if (Text* t = txt.Get()) t->SetText(std::to_string(static_cast<long>(std::floor(v))));
    }).SetId(TweenId(this));
}

Routine UIPassLvPopUp::StarShow() {
    GameObject* stars = trsStarShowRoot.Get();
    GameObject* ripples = trsRippleRoot.Get();
    // Children come in pairs, the star at 2k and its particle effect at 2k + 1, so six children
    // make three stars.
    const int starCount = stars ? stars->transform()->childCount() / 2 : 0;
    for (int k = 0; k < starCount; ++k) stars->transform()->GetChild(2 * k)->gameObject()->SetActive(false);
    if (ripples) {
        for (Transform* r : ripples->transform()->children()) r->gameObject()->SetActive(false);
    }
    co_await Wait(0.5);
    for (int k = 0; k < scoreShowNum; ++k) {
        // The roots are fetched again after each wait, since the popup's objects may be destroyed
        // while the routine sleeps.
        stars = trsStarShowRoot.Get();
        if (!stars || k >= starCount) break;
        GameObject* star = stars->transform()->GetChild(2 * k)->gameObject();
        star->SetActive(true);
        float wait = 0;
        // Act returns how long to wait, so the sound and particles come after the star's own
        // animation; a star without one goes straight on.
        if (auto* amn = star->GetComponent<UIBhvAmn>()) wait = amn->Act(nullptr);
        co_await Wait(wait);
        PlaySound(E_AudioType::StarOk);
        co_await Wait(0.1);
        stars = trsStarShowRoot.Get();
        if (!stars) break;
        if (auto* ps = stars->transform()->GetChild(2 * k + 1)->gameObject()->GetComponent<BhvParticle>()) ps->Play("");
        ripples = trsRippleRoot.Get();
        if (ripples && k < ripples->transform()->childCount())
            ripples->transform()->GetChild(k)->gameObject()->SetActive(true);
    }
    // Reached also when the loop broke off early, so the fireworks do not depend on the stars
    // being there.
    if (GameObject* fw = trsFireworkRoot.Get()) fw->SetActive(true);
}

void UIPassLvPopUp::OnBtnClick(GameObject* trsTarget) {
    if (!trsTarget || trsTarget->name() != "btnNext") return;
    PlaySound(E_AudioType::Click);
    Close();
}

void UIPassLvPopUp::Close() {
    auto* pop = gameObject()->GetComponent<UIPopAnimate>();
    // A second press while the popup is already leaving must not skip a level.
    if (pop && closing_) return;
    closing_ = true;
    // Advances before Game_Start is sent, so its listeners already find the new level.
    GameData::I().NextLv();
    if (!closeAction_) {
        closeAction_ = [] { VellEvents::GlobalEvent::Dispatcher(VellEvents::GlobalEvents::Game_Start); };
    }
    if (!pop) {
        Log::Warning("UIPassLvPopUp: no popup animation; the next level starts now");
        // With no animation to wait for, the guard is released at once and the popup is hidden
        // before the event goes out.
        closing_ = false;
        gameObject()->SetActive(false);
        closeAction_();
        return;
    }
    // Set before the animation starts, so the action is in place whenever the animation ends.
    // closing_ stays true until the next Open.
    pop->callbackAction = closeAction_;
    pop->OnPlayAnimationOut();
}
