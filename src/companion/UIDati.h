#pragma once
// The two-answer quiz. The right answer's button is picked by a coin flip for each question; a
// press shows the pressed answer's look (and, when it was wrong, the right one's too). The next
// question comes with DoNext, bound to the "btnNext" button shown once an answer is pressed.
#include <string>
#include <vector>

#include "companion/AanswerItem.h"
#include "companion/EpPopup.h"
#include "companion/QuesionLevelData.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"

namespace Empty {

class UIDati : public EpPopup {
public:
    static constexpr float kSlideSeconds = 0.6f;
    static constexpr float kNextDelay = 0.5f;

    engine::Ref<engine::Text> question;
    engine::Ref<engine::Text> questionCount;
    engine::Ref<engine::Text> answerAText;
    engine::Ref<engine::Text> answerBText;
    engine::Ref<engine::Text> answerCText;
    engine::Ref<engine::Text> answerDText;
    std::vector<engine::Ref<AanswerItem>> answerItemList;
    // Where each answer starts its slide.
    std::vector<engine::Ref<engine::GameObject>> posList;
    // Each answer's resting place, recorded when the window is created.
    std::vector<engine::Vector3> v3List;
    // Shown once the current question is answered; pressing it runs DoNext.
    engine::Ref<engine::GameObject> btnNext;
    int rightIndex = 0;
    int curIndex = 0;
    QuesionLevelData levelDataByCsv;

    void Init();
    // Shows question curIndex (the first after the last) and slides the answers in.
    void Refresh();
    void ClickAnswerBtn(int index);
    // Refresh after 0.5 s.
    void DoNext();
    // Whether the current question has been answered.
    bool answered() const { return answered_; }

    void Awake() override;
    void Start() override;

protected:
    void OnButton(const std::string& name) override;

private:
    engine::Routine NextAfter(float seconds);
    bool answered_ = false;
};

}  // namespace Empty
