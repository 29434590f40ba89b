#pragma once
// A simpler dialog opener that counts open dialogs through the window manager. Its object's
// first child carries the backdrop image, the second is the dialog's container with its own
// canvas group. Open(0) fades the backdrop to 0.6 and grows the container from 0.8 of its
// recorded scale; Close shrinks and fades it away and, once no dialog is left open, posts
// "BackHome" on the event bus.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class Image;
class Transform;
}  // namespace engine

class UIAlertOpen : public engine::Component {
public:
    JJ_COPYABLE(UIAlertOpen)
    UIAlertOpen() = default;
    UIAlertOpen(const UIAlertOpen& o) : Component(o), IsShowNativeAd(o.IsShowNativeAd) {}

    // Dialogs that count towards the native-ad dialog count.
    bool IsShowNativeAd = true;
    // Open dialogs of that kind, over every UIAlertOpen.
    static inline std::int32_t mNavativeAdDialogNums = 0;

    engine::Ref<engine::Image> imgBg;
    engine::Ref<engine::Transform> trsContainer;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::int32_t mOpenType = 0;

    // Only type 0 animates.
    void Open(int inOpenType);
    // `call` runs when the container has shrunk, before the dialogs are counted again.
    void Close(std::function<void()> call = {});

    void Awake() override;

    static constexpr float kBgAlpha = 0.6f;
};
