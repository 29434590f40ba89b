#pragma once
// Makes the UI image on its object blink: the glow colour first, then its own colour, switching
// every `interval` seconds while `isEnable` is on. Turning it off freezes the colour shown.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

class BhvColorAllInOne : public engine::Component {
public:
    JJ_COPYABLE(BhvColorAllInOne)

    bool isEnable = true;
    engine::Color colorGlow = engine::Color::White();
    float interval = 1.f;
    // Scene data only: the blink writes the image's colour.
    std::shared_ptr<engine::Material> mat;
    int propertyShaderID = 0;

    float currValue = 0.f;
    engine::Color mColorInit = engine::Color::White();
    engine::Ref<engine::Image> img;
    std::int32_t mIndex = 0;

    // The image gets its first colour back.
    void Reset();

    void Awake() override;
    void Start() override;
    void Update() override;
};
