/*
 * Runs the tween shortcuts against real UI components and checks the values they end on. Five
 * tweens start together, each on a different property, and play for longer than their 0.5 second
 * duration before anything is read. A separate fade of the image follows.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/UITestSupport.h"

using namespace engine;

namespace {

class UITweenTest : public jjtest::UITest {};

// The tween shortcuts find the UI's accessors: fades, fills, sizes and texts run on them.
TEST_F(UITweenTest, ShortcutsDriveTheUIComponents) {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    Image* bar = UIFactory::CreateImage("Bar", canvas->transform(), {0, 0}, {400, 40});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0);
    auto* group = bar->gameObject()->AddComponent<CanvasGroup>();
    Text* label = UIFactory::CreateText("Label", canvas->transform(), "", {0, 100}, {400, 60});

    DOFillAmount(bar, 0.9f, 0.5f);
    DOFade(group, 0.25f, 0.5f);
    DOColor(label, Color::Red(), 0.5f);
    DOSizeDelta(bar->rectTransform(), {600, 50}, 0.5f);
    DOText(label, "道具次数已用完", 0.5f);
    RunFor(0.6);
    EXPECT_NEAR(bar->fillAmount(), 0.9f, 1e-4f);
    EXPECT_NEAR(group->alpha(), 0.25f, 1e-4f);
    EXPECT_EQ(label->color(), Color::Red());
    EXPECT_EQ(bar->rectTransform()->sizeDelta(), Vector2(600, 50));
    EXPECT_EQ(label->text(), "道具次数已用完");
    // The image and its CanvasGroup each have their own alpha, so the group's earlier fade to 0.25
    // does not count here. The exact comparison below needs the tween to land precisely on its end
    // value.
    DOFade(bar, 0.f, 0.2f);  // a graphic fades its colour's alpha
    RunFor(0.3);
    EXPECT_EQ(bar->alpha(), 0.f);
}

}  // namespace
