#pragma once
// What the four screen-fitting components share: the screen's aspect against the 9:16 layout,
// the line each logs about the screen it saw, and the hook that fits them again when the screen
// changes (a resized or fullscreen desktop window is a new screen).
#include <functional>

namespace ScreenFit {

constexpr float kReferenceAspect = 0.5625f;

// Screen width / height; logs "canvasScaler = <a>  screenW = <w>   screenH = <h>".
float MeasureAndLog();

// Calls fit whenever the screen's size changes, until Stop (or destruction).
class Refit {
public:
    Refit() = default;
    Refit(const Refit&) {}  // a copied component listens for itself once enabled
    Refit& operator=(const Refit&) { return *this; }
    ~Refit() { Stop(); }
    void Start(std::function<void()> fit);
    void Stop();

private:
    int id_ = 0;
};

}  // namespace ScreenFit
