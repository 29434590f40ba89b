/*
 * Runs the quiz as a loop: Refresh fills in question curIndex and slides the buttons in,
 * ClickAnswerBtn shows the result and moves curIndex on, and DoNext waits before the next Refresh.
 * Between a press and that Refresh, answered_ keeps further presses out. Awake has to record the
 * resting places before the first Refresh moves the buttons away from them.
 */
#include "companion/UIDati.h"

#include "companion/EpConfigManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenShortcuts.h"
#include "services/MyRandom.h"

namespace Empty {

void UIDati::Awake() {
    EpPopup::Awake();
    v3List.clear();
    // A missing item still adds an entry, so that v3List keeps the same indexes as answerItemList.
    for (const auto& item : answerItemList) v3List.push_back(item ? item->transform()->localPosition() : engine::Vector3(0));
}

void UIDati::Start() {
    engine::Ref<UIDati> self(this);
    for (std::size_t i = 0; i < answerItemList.size(); ++i) {
        AanswerItem* item = answerItemList[i].Get();
        if (!item || !item->button) continue;
        const int index = static_cast<int>(i);
        item->button->onClick.AddListener([self, index] {
            if (self) self->ClickAnswerBtn(index);
        });
    }
}

void UIDati::Init() {
    PopStart();
    Refresh();
}

void UIDati::Refresh() {
    const int count = static_cast<int>(EpConfigManager::epCSVQuesionList.size());
    // With 3 questions, index 3 wraps to 0. An empty table also gives 0; the lookup then fails and
    // the texts are blank.
    if (curIndex >= count) curIndex = 0;
    if (questionCount) questionCount->SetText("第" + std::to_string(curIndex + 1) + "题");
    levelDataByCsv = QuesionLevelData{};
    levelDataByCsv.id = curIndex;
    // The lookup goes by record id, not by position, so the ids have to run from 0 without gaps.
    if (const auto* q = EpConfigManager::GetCSVQuesion(curIndex)) {
        levelDataByCsv.question = q->description;
        levelDataByCsv.rightAnswer = q->rightAnswer;
        levelDataByCsv.wrongAnswer = q->wrongAnswer;
    } else {
        engine::Log::Warning("UIDati: no question " + std::to_string(curIndex));
    }
    if (question) question->SetText(levelDataByCsv.question);
    if (VellUtils::MyRandom::Range(0, 2) == 1) {
        if (answerAText) answerAText->SetText(levelDataByCsv.rightAnswer);
        if (answerBText) answerBText->SetText(levelDataByCsv.wrongAnswer);
        // rightIndex is compared with the pressed button's index, so items 0 and 1 of
        // answerItemList must be the buttons that carry texts A and B.
        rightIndex = 0;
    } else {
        if (answerAText) answerAText->SetText(levelDataByCsv.wrongAnswer);
        if (answerBText) answerBText->SetText(levelDataByCsv.rightAnswer);
        rightIndex = 1;
    }
    answered_ = false;
    if (btnNext) btnNext->SetActive(false);
    for (std::size_t i = 0; i < answerItemList.size(); ++i) {
        AanswerItem* item = answerItemList[i].Get();
        if (!item) continue;
        if (item->swichBg) item->swichBg->gameObject()->SetActive(false);
        engine::Transform* t = item->transform();
        // A slide still running would pull the button away from its new start.
        engine::DOKill(t, false);
        // The start is a world position, so the marker may have another parent than the button;
        // the end is the local position taken in Awake.
        if (i < posList.size() && posList[i]) t->SetPosition(posList[i]->transform()->position());
        if (i < v3List.size()) engine::DOLocalMove(t, v3List[i], kSlideSeconds).SetId(t);
    }
}

void UIDati::ClickAnswerBtn(int index) {
    // One answer per question: a second press would count the question twice.
    if (answered_) return;
    if (index < 0 || static_cast<std::size_t>(index) >= answerItemList.size() || !answerItemList[static_cast<std::size_t>(index)]) {
        engine::Log::Warning("UIDati: no answer " + std::to_string(index));
        return;
    }
    answered_ = true;
    AanswerItem* pressed = answerItemList[static_cast<std::size_t>(index)].Get();
    auto show = [](AanswerItem* item, int look) {
        if (!item || !item->swichBg) return;
        item->swichBg->gameObject()->SetActive(true);
        item->swichBg->SetIndex(look);
    };
    if (index != rightIndex) {
        show(pressed, AanswerItem::kWrongLook);
        if (static_cast<std::size_t>(rightIndex) < answerItemList.size())
            show(answerItemList[static_cast<std::size_t>(rightIndex)].Get(), AanswerItem::kRightLook);
    } else {
        show(pressed, AanswerItem::kRightLook);
    }
    // Moved on at the press, so opening the quiz again through Init shows the next question, not
    // the one just answered.
    curIndex += 1;
    if (btnNext) btnNext->SetActive(true);
}

void UIDati::DoNext() {
    // Hidden at once, so that a second press cannot start a second wait.
    if (btnNext) btnNext->SetActive(false);
    StartRoutine(NextAfter(kNextDelay));
}

engine::Routine UIDati::NextAfter(float seconds) {
    // The answered question stays on screen during the wait, with its buttons still shut by
    // answered_.
    co_await engine::Wait(seconds);
    Refresh();
}

void UIDati::OnButton(const std::string& name) {
    if (name == "btnNext") DoNext();
}

}  // namespace Empty
