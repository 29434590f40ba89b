#pragma once
// The drawing target's size in pixels: the window's drawable, the offscreen image, or the null
// backend's size. Without any backend it reads the 1080 x 1920 reference.
#include <functional>

namespace engine {

class Screen {
public:
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;
    static int width();
    static int height();
    static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
    // Resizes the window or the headless target; with no backend, makes a null one of this size.
    static void SetResolution(int width, int height);

    // Heard in the input phase of the first frame that sees a new size (a resized or fullscreen
    // window, a headless target resized), after the window's events of that frame.
    static int AddSizeListener(std::function<void(int width, int height)> listener);
    static void RemoveSizeListener(int id);
};

}  // namespace engine
