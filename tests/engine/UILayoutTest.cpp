#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/UITestSupport.h"

using namespace engine;

namespace {

class UILayoutTest : public jjtest::UITest {};

void ExpectRect(const Rect& got, const Rect& want, float tol = 0.05f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

// One layout, three screens: the canvas matches width on tall screens and height on wide ones,
// as the game's screen fitting sets it; anchored pieces stay at their edges.
struct ScreenCase {
    int width, height;
    float match;
    float scale;  // screen pixels per canvas unit
};

class UILayoutScreens : public UILayoutTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(UILayoutScreens, AnchoredRectanglesFollowTheScreen) {
    const ScreenCase sc = GetParam();
    Screen::SetResolution(sc.width, sc.height);
    for (Camera* cam : {static_cast<Camera*>(nullptr), MakeCamera()}) {
        SCOPED_TRACE(cam ? "camera canvas" : "overlay canvas");
        Canvas* canvas = UIFactory::CreateCanvas("Canvas", cam);
        canvas->gameObject()->GetComponent<CanvasScaler>()->matchWidthOrHeight = sc.match;
        canvas->UpdateRootPlacement();
        EXPECT_NEAR(canvas->scaleFactor(), sc.scale, 1e-4f);
        RectTransform* root = canvas->rectTransform();
        EXPECT_NEAR(root->rect().width * sc.scale, sc.width, 0.01f);
        EXPECT_NEAR(root->rect().height * sc.scale, sc.height, 0.01f);

        // A full-screen panel, a 200 x 100 button 20 units in from the top-right corner, a
        // bottom bar spanning the width, 150 high, and a centred 400 x 400 box.
        RectTransform* panel = UIFactory::CreateRect("Panel", root);
        panel->Stretch();
        RectTransform* corner = UIFactory::CreateRect("Corner", panel, {0, 0}, {200, 100});
        corner->SetAnchors({1, 1}, {1, 1});
        corner->SetPivot({1, 1});
        corner->SetAnchoredPosition({-20, -20});
        RectTransform* bar = UIFactory::CreateRect("Bar", panel);
        bar->SetAnchors({0, 0}, {1, 0});
        bar->SetPivot({0.5f, 0});
        bar->SetSizeDelta({0, 150});
        bar->SetAnchoredPosition({0, 0});
        RectTransform* box = UIFactory::CreateRect("Box", panel, {0, 0}, {400, 400});

        const float W = static_cast<float>(sc.width), H = static_cast<float>(sc.height), s = sc.scale;
        ExpectRect(ScreenRect(*panel), {0, 0, W, H});
        ExpectRect(ScreenRect(*corner), {W - 220 * s, H - 120 * s, 200 * s, 100 * s});
        ExpectRect(ScreenRect(*bar), {0, 0, W, 150 * s});
        ExpectRect(ScreenRect(*box), {W / 2 - 200 * s, H / 2 - 200 * s, 400 * s, 400 * s});
        DestroyImmediate(canvas->gameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, UILayoutScreens,
                         ::testing::Values(ScreenCase{1080, 1920, 0.f, 1.f},        // 9:16 reference
                                           ScreenCase{1080, 2160, 0.f, 1.f},        // 9:18, match width
                                           ScreenCase{1440, 1920, 1.f, 1.f},        // 3:4, match height
                                           ScreenCase{540, 1080, 0.f, 0.5f},        // 9:18 small
                                           ScreenCase{768, 1024, 1.f, 1024.f / 1920.f}));

TEST_F(UILayoutTest, ScalerBlendsWidthAndHeightOnALogScale) {
    CanvasScaler s;
    s.matchWidthOrHeight = 0.5f;
    // Twice as wide, same height: halfway in log terms is sqrt(2).
    EXPECT_NEAR(s.ComputeScaleFactor({2160, 1920}), std::sqrt(2.f), 1e-5f);
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2.f;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor({100, 100}), 2.f);
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {0, 0};
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor({1080, 1920}), 1.f);  // a broken reference does not divide by zero
}

TEST_F(UILayoutTest, ParentResizeMovesChildrenAtOnceAndEdgeOffsetsResize) {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    RectTransform* parent = UIFactory::CreateRect("Parent", canvas->transform(), {0, 0}, {400, 200});
    RectTransform* child = UIFactory::CreateRect("Child", parent, {10, 0}, {50, 50});
    child->SetAnchors({1, 0.5f}, {1, 0.5f});
    child->SetAnchoredPosition({-30, 0});
    EXPECT_NEAR(child->localPosition().x, 170, 1e-4f);
    const Vector3 before = child->position();

    parent->SetSizeDelta({600, 200});  // right edge moves 100 further out
    EXPECT_NEAR(child->localPosition().x, 270, 1e-4f);
    EXPECT_NEAR(child->position().x - before.x, 100, 1e-3f);
    EXPECT_EQ(child->anchoredPosition(), Vector2(-30, 0));

    // Stretched: edge offsets give the size.
    RectTransform* fill = UIFactory::CreateRect("Fill", parent);
    fill->Stretch();
    fill->SetOffsetMin({10, 20});
    fill->SetOffsetMax({-30, -40});
    EXPECT_EQ(fill->rect().width, 600 - 40);
    EXPECT_EQ(fill->rect().height, 200 - 60);
    EXPECT_EQ(fill->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(fill->offsetMax(), Vector2(-30, -40));

    RectTransform* top = UIFactory::CreateRect("Top", parent);
    top->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 30);
    top->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 0, 600);
    EXPECT_NEAR(top->localPosition().y + top->rect().yMax(), 100 - 5, 1e-4f);
    EXPECT_NEAR(top->localPosition().x + top->rect().xMin(), -300, 1e-4f);

    // Moving the transform directly rewrites the anchored position.
    child->SetLocalPosition({0, 12, 0});
    EXPECT_NEAR(child->anchoredPosition().x, -300, 1e-4f);
    EXPECT_NEAR(child->anchoredPosition().y, 12, 1e-4f);
}

TEST_F(UILayoutTest, CopiesKeepTheirAnchoredPlaceUnderANewParent) {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    RectTransform* small = UIFactory::CreateRect("Small", canvas->transform(), {-300, 0}, {200, 200});
    RectTransform* big = UIFactory::CreateRect("Big", canvas->transform(), {200, 0}, {600, 800});
    // A template stretched over its parent, with a child pinned to the parent's top edge.
    RectTransform* window = UIFactory::CreateRect("Window", small);
    window->Stretch();
    window->SetOffsetMin({10, 10});
    RectTransform* title = UIFactory::CreateRect("Title", window, {0, -25}, {100, 50});
    title->SetAnchors({0.5f, 1}, {0.5f, 1});
    title->SetAnchoredPosition({0, -25});
    window->gameObject()->AddComponent<Image>();

    GameObject* copy = Instantiate(window->gameObject(), big, false);
    auto* cw = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(cw, nullptr);
    EXPECT_EQ(cw->offsetMin(), Vector2(10, 10));
    EXPECT_EQ(cw->rect().width, 590);
    EXPECT_EQ(cw->rect().height, 790);
    auto* ct = dynamic_cast<RectTransform*>(cw->Find("Title"));
    ASSERT_NE(ct, nullptr);
    EXPECT_EQ(ct->anchoredPosition(), Vector2(0, -25));
    // The title sits 25 below the copy's top edge, wherever that is now.
    EXPECT_NEAR(ct->localPosition().y, cw->rect().yMax() - 25, 1e-3f);
    EXPECT_NE(copy->GetComponent<Image>(), nullptr);
}

TEST_F(UILayoutTest, WorldPointsMapOntoTheCanvasAndBack) {
    Camera* game = MakeCamera();
    Screen::SetResolution(1080, 2160);  // a 9:18 screen: the canvas is matched by width
    game->orthographicSize = 10.8f;
    Canvas* canvas = UIFactory::CreateCanvas("HUD", game);
    canvas->UpdateRootPlacement();
    const Vector3 cup{2.5f, -4.f, 0};
    const Vector3 onCanvas = RectTransformUtility::WorldToCanvasPosition(cup, game, *canvas);
    // A counter put there shows exactly over the cup.
    RectTransform* counter = UIFactory::CreateRect("Counter", canvas->transform());
    counter->SetPosition(onCanvas);
    const Vector2 a = RectTransformUtility::WorldToScreenPoint(game, cup);
    const Vector2 b = RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), counter->position());
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
    EXPECT_NEAR(a.x, 540 + 2.5f * 100, 0.01f);  // 100 pixels per unit at orthographic size 10.8
    const Vector3 back = RectTransformUtility::CanvasToWorldPosition(counter->position(), *canvas, game, 0.f);
    EXPECT_NEAR(back.x, cup.x, 1e-3f);
    EXPECT_NEAR(back.y, cup.y, 1e-3f);

    // An overlay canvas (its own pixels) places the same way.
    Canvas* overlay = UIFactory::CreateCanvas("Overlay");
    const Vector3 p = RectTransformUtility::WorldToCanvasPosition(cup, game, *overlay);
    EXPECT_NEAR(p.x, a.x, 0.01f);
    EXPECT_NEAR(p.y, a.y, 0.01f);
}

}  // namespace
