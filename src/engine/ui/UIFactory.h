#pragma once
// Builders for UI objects in code (scene and prefab builders, tests, tools): each makes an object
// with a RectTransform under `parent`, with the parts a control needs wired together.
#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class Button;
class Camera;
class Canvas;
class GameObject;
class Image;
class InputField;
class LoopScrollRect;
class RectTransform;
class ScrollRect;
class Slider;
class Sprite;
class Text;
class Toggle;
class Transform;

namespace UIFactory {

// A root canvas with a 1080 x 1920 scaler and a raycaster; camera mode when a camera is given.
Canvas* CreateCanvas(const std::string& name, Camera* camera = nullptr, int sortingOrder = 0);
// A rectangle at `position` (anchored, from the parent's centre) of `size`.
RectTransform* CreateRect(const std::string& name, Transform* parent, Vector2 position = {0, 0},
                          Vector2 size = {100, 100});
Image* CreateImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                   Color color = Color::White(), std::shared_ptr<Sprite> sprite = nullptr);
Text* CreateText(const std::string& name, Transform* parent, const std::string& text, Vector2 position, Vector2 size,
                 int fontSize = 36, Color color = Color::Black());
// A button with a background image and a centred label child named "Text".
Button* CreateButton(const std::string& name, Transform* parent, const std::string& label, Vector2 position,
                     Vector2 size, Color color = Color::White());
// Background, "Fill Area/Fill" and "Handle Slide Area/Handle", left to right.
Slider* CreateSlider(const std::string& name, Transform* parent, Vector2 position, Vector2 size);
Toggle* CreateToggle(const std::string& name, Transform* parent, const std::string& label, Vector2 position,
                     Vector2 size);
// A vertical scroll view: "Viewport" (masked) holding "Content" (top-anchored).
ScrollRect* CreateScrollView(const std::string& name, Transform* parent, Vector2 position, Vector2 size);
// The same as a recycling list with a row template (a "Row" image with a "Text" label).
LoopScrollRect* CreateLoopList(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                               float rowHeight);
InputField* CreateInputField(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                             int fontSize = 36);

}  // namespace UIFactory
}  // namespace engine
