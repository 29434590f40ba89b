/*
 * Assembles UI controls from small objects. Each builder creates a root through CreateRect or
 * CreateImage, hangs its child parts below it, then adds the control component and points it at
 * those parts. Sizes passed in also set proportions such as font sizes and handle widths, computed
 * once at creation. The returned pointers are to components that live on the created objects, so
 * callers adjust a control through them afterwards.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LoopScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::UIFactory {

namespace {
// The RectTransform is installed before components are added, so RectOf and the components that
// follow work with the final transform.
GameObject* NewUIObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->UseTransform<RectTransform>();
    return go;
}
// Gives null for an object with a plain Transform, so use it on objects made by NewUIObject.
RectTransform* RectOf(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }
}  // namespace

// The null parent makes the canvas a root object. Without a camera, its render mode stays at the
// Canvas default.
Canvas* CreateCanvas(const std::string& name, Camera* camera, int sortingOrder) {
    GameObject* go = NewUIObject(name, nullptr);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    if (camera) {
        canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
    }
    go->AddComponent<CanvasScaler>();
    go->AddComponent<GraphicRaycaster>();
    return canvas;
}

RectTransform* CreateRect(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    RectTransform* rt = RectOf(NewUIObject(name, parent));
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Image* CreateImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size, Color color,
                   std::shared_ptr<Sprite> sprite) {
    RectTransform* rt = CreateRect(name, parent, position, size);
    auto* img = rt->gameObject()->AddComponent<Image>(std::move(sprite));
    img->SetColor(color);
    // Reads the image's own sprite because the parameter has been moved from. A sprite with a
    // border is drawn sliced, so its edges keep their size when the image is stretched.
    if (img->sprite && img->sprite->hasBorder()) img->type = Image::Type::Sliced;
    return img;
}

Text* CreateText(const std::string& name, Transform* parent, const std::string& text, Vector2 position, Vector2 size,
                 int fontSize, Color color) {
    RectTransform* rt = CreateRect(name, parent, position, size);
    auto* t = rt->gameObject()->AddComponent<Text>(text);
    t->fontSize = fontSize;
    t->SetColor(color);
    // Labels ignore pointer hits, which lets the control graphic behind them receive the press.
    t->raycastTarget = false;
    return t;
}

Button* CreateButton(const std::string& name, Transform* parent, const std::string& label, Vector2 position,
                     Vector2 size, Color color) {
    Image* bg = CreateImage(name, parent, position, size, color);
    auto* button = bg->gameObject()->AddComponent<Button>();
    button->targetGraphic = bg;
    // The font size is 45 % of the height, cut to a whole number: a height of 90 gives 40. It is
    // not updated if the button is resized later, although the label's rectangle stretches with
    // it.
    Text* t = CreateText("Text", bg->transform(), label, {0, 0}, size, static_cast<int>(size.y * 0.45f));
    t->rectTransform()->Stretch();
    t->alignment = TextAnchor::MiddleCenter;
    return button;
}

Slider* CreateSlider(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    RectTransform* root = CreateRect(name, parent, position, size);
    Image* bg = CreateImage("Background", root, {0, 0}, size, Color::FromBytes(200, 200, 200));
    // The anchors span the middle half of the height, so a slider 40 high gets a track 20 high.
    // The size delta is added to the anchored span, so it has to go back to zero after CreateImage
    // set it to the full size.
    bg->rectTransform()->SetAnchors({0, 0.25f}, {1, 0.75f});
    bg->rectTransform()->SetSizeDelta({0, 0});
    RectTransform* fillArea = CreateRect("Fill Area", root, {0, 0}, {0, 0});
    // Same band as the background, so the fill lies exactly over the track.
    fillArea->SetAnchors({0, 0.25f}, {1, 0.75f});
    fillArea->SetSizeDelta({0, 0});
    Image* fill = CreateImage("Fill", fillArea, {0, 0}, {0, 0}, Color::FromBytes(80, 160, 255));
    fill->rectTransform()->Stretch();
    RectTransform* handleArea = CreateRect("Handle Slide Area", root, {0, 0}, {0, 0});
    handleArea->Stretch();
    Image* handle = CreateImage("Handle", handleArea, {0, 0}, {size.y, 0}, Color::White());
    // Anchored to the left edge over the full height; the width of size.y makes the handle square.
    handle->rectTransform()->SetAnchors({0, 0}, {0, 1});
    handle->rectTransform()->SetSizeDelta({size.y, 0});
    auto* slider = root->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill->rectTransform();
    slider->handleRect = handle->rectTransform();
    slider->targetGraphic = handle;
    // Called once both rectangles are assigned, so that the fill and handle match the slider's
    // value from the start.
    slider->UpdateVisuals();
    return slider;
}

Toggle* CreateToggle(const std::string& name, Transform* parent, const std::string& label, Vector2 position,
                     Vector2 size) {
    RectTransform* root = CreateRect(name, parent, position, size);
    Image* box = CreateImage("Background", root, {0, 0}, {size.y, size.y}, Color::White());
    box->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    // Anchored to the root's left edge and moved in by half its width, so the box's left side
    // meets that edge.
    box->rectTransform()->SetAnchoredPosition({size.y / 2, 0});
    Image* check = CreateImage("Checkmark", box->transform(), {0, 0}, {size.y * 0.6f, size.y * 0.6f},
                               Color::FromBytes(40, 160, 80));
    // The box is the toggle's target graphic, so the mark on top of it must not take the hits.
    check->raycastTarget = false;
    // Leaves a gap of 0.2 of the height after the box: at 300 x 50 the label is 240 wide and
    // centred 30 right of the middle, so it runs from 60 to the right edge.
    Text* t = CreateText("Label", root, label, {size.y * 0.6f, 0}, {size.x - size.y * 1.2f, size.y},
                         static_cast<int>(size.y * 0.5f));
    t->alignment = TextAnchor::MiddleLeft;
    auto* toggle = root->gameObject()->AddComponent<Toggle>();
    toggle->targetGraphic = box;
    toggle->checkGraphic = check;
    return toggle;
}

namespace {
// Shared by the plain and the recycling scroll views; T needs content, viewport and horizontal
// members.
template <class T>
T* BuildScroll(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    Image* bg = CreateImage(name, parent, position, size, Color(1, 1, 1, 0.6f));
    RectTransform* viewport = CreateRect("Viewport", bg->transform(), {0, 0}, {0, 0});
    viewport->Stretch();
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = CreateRect("Content", viewport, {0, 0}, {0, size.y});
    // Anchors and pivot at the top keep the content's upper edge in place, so a taller content
    // grows downwards. Its width follows the viewport, because the horizontal size delta is 0.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, size.y});
    content->SetAnchoredPosition({0, 0});
    auto* scroll = bg->gameObject()->AddComponent<T>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    return scroll;
}
}  // namespace

ScrollRect* CreateScrollView(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    return BuildScroll<ScrollRect>(name, parent, position, size);
}

LoopScrollRect* CreateLoopList(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                               float rowHeight) {
    auto* list = BuildScroll<LoopScrollRect>(name, parent, position, size);
    // The template hangs from the list itself, not from the content, which keeps it outside the
    // masked, scrolling area.
    Image* row = CreateImage("Row", list->transform(), {0, 0}, {size.x, rowHeight}, Color::FromBytes(245, 245, 245));
    Text* label = CreateText("Text", row->transform(), "", {0, 0}, {size.x, rowHeight}, static_cast<int>(rowHeight * 0.45f));
    label->rectTransform()->Stretch();
    // Insets the left side by 24 units, so the label does not touch the row's edge.
    label->rectTransform()->SetOffsetMin({24, 0});
    label->alignment = TextAnchor::MiddleLeft;
    // Deactivated once fully built, so the template itself does not show. Code that copies it has
    // to activate the copy.
    row->gameObject()->SetActive(false);
    list->cellTemplate = row->gameObject();
    list->spacing = 4;
    return list;
}

// Placeholder and text share the same inset, alignment and font size, so typed text appears where
// the placeholder stood. Both are children of the background, which takes the pointer hits.
InputField* CreateInputField(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                             int fontSize) {
    Image* bg = CreateImage(name, parent, position, size, Color::White());
    Text* placeholder = CreateText("Placeholder", bg->transform(), "...", {0, 0}, size, fontSize,
                                   Color(0.5f, 0.5f, 0.5f, 0.8f));
    placeholder->rectTransform()->Stretch();
    placeholder->rectTransform()->SetOffsetMin({16, 0});
    placeholder->alignment = TextAnchor::MiddleLeft;
    Text* text = CreateText("Text", bg->transform(), "", {0, 0}, size, fontSize);
    text->rectTransform()->Stretch();
    text->rectTransform()->SetOffsetMin({16, 0});
    text->alignment = TextAnchor::MiddleLeft;
    // Keeps long input on one line; with the default wrapping it would move to further lines.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    auto* field = bg->gameObject()->AddComponent<InputField>();
    field->targetGraphic = bg;
    field->textComponent = text;
    field->placeholder = placeholder;
    return field;
}

}  // namespace engine::UIFactory
