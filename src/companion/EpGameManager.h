#pragma once
// The companion app's window manager: the game's window manager (windows by class from
// templates, touch blocker, click wiring, queries) for the app's own scene, plus its sprites and
// texts, its tab names and its theme colour.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "ui/framework/UIManager.h"

namespace Empty {

class EpGameManager : public UIManager {
public:

    static inline engine::InstanceSlot<EpGameManager> Instance;

    // Indexed by an entry code's last two digits minus one.
    std::vector<std::shared_ptr<engine::Sprite>> icon;
    std::vector<std::shared_ptr<engine::Sprite>> iconTheme;
    std::vector<std::shared_ptr<engine::Sprite>> iconRecommend;
    std::string recommendDatiTips;
    std::string recommendTips;
    std::string recommendTitleTips;

    // The first direct child named `name`, or nullptr.
    engine::GameObject* GetWindowByName(const std::string& name) const;
    // The catalogue's distinct `type` values in order of first appearance.
    static std::vector<std::string> TabNames();
    // The theme colour chosen by URLConfig::colorId.
    static engine::Color ChangeColor();

    void Awake() override;
};

// The sprite at an entry code's place (its last two digits, 1-based) in a list; nullptr when the
// code has no place there.
std::shared_ptr<engine::Sprite> IconOf(const std::vector<std::shared_ptr<engine::Sprite>>& list, int code);
// The 0-based place an entry code names, or -1 when it names none in a list of `count`.
int PlaceOf(int code, std::size_t count);

}  // namespace Empty
