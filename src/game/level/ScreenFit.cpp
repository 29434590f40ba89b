/*
 * Measures the screen's width over height and manages the size listener a Refit holds. The
 * listener's id links Start to Stop, with 0 meaning that none is registered.
 */
#include "game/level/ScreenFit.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace ScreenFit {

float MeasureAndLog() {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    // With no height to divide by, the 9:16 value stands in, which SpriteAutoFIt turns into a
    // scale of 1.
    const float a = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : kReferenceAspect;
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(a));
    engine::Log::Info("canvasScaler = " + std::string(text) + "  screenW = " + std::to_string(w) +
                      "   screenH = " + std::to_string(h));
    return a;
}

void Refit::Start(std::function<void()> fit) {
    // Drops an earlier listener first, so a repeated Start replaces it instead of adding a second.
    Stop();
    id_ = engine::Screen::AddSizeListener([fit = std::move(fit)](int, int) { fit(); });
}

void Refit::Stop() {
    if (id_ != 0) engine::Screen::RemoveSizeListener(id_);
    id_ = 0;
}

}  // namespace ScreenFit
