#pragma once
// Stand-ins with the accessors the render and UI components offer, so the component shortcuts
// are exercised before those components exist; and a fixture that ticks at a fixed 10 ms.
#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "support/EngineFixture.h"

namespace jjtest {

struct FakeGraphic : engine::Component {  // sprite, image, text colour
    engine::Color c = engine::Color::White();
    engine::Color color() const { return c; }
    void SetColor(const engine::Color& v) { c = v; }
};

struct FakeGroup : engine::Component {  // canvas group
    float a = 1.f;
    float alpha() const { return a; }
    void SetAlpha(float v) { a = v; }
};

struct FakeImage : FakeGraphic {  // filled image
    float fill = 0.f;
    float fillAmount() const { return fill; }
    void SetFillAmount(float v) { fill = v; }
};

struct FakeRect : engine::Component {  // UI rectangle
    engine::Vector2 size{100, 40};
    engine::Vector2 sizeDelta() const { return size; }
    void SetSizeDelta(const engine::Vector2& v) { size = v; }
};

struct FakeText : FakeGraphic {
    std::string s;
    int writes = 0;
    std::string text() const { return s; }
    void SetText(const std::string& v) {
        s = v;
        ++writes;
    }
};

class TweenTest : public EngineTest {
protected:
    static constexpr double kDt = 0.01;
    // Frames of 10 ms until `seconds` more have passed.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
    double Now() const { return engine::Time::time(); }
};

}  // namespace jjtest
