/*
 * Keeps the companion's window manager apart from the game's and answers lookups from static data:
 * tab names from the loaded catalogue, the theme colour from the configuration, and sprites by
 * entry code. TabNames gives an empty list until the tables are loaded.
 */
#include "companion/EpGameManager.h"

#include <algorithm>

#include "companion/EpConfigManager.h"
#include "data/URLConfig.h"
#include "engine/core/GameObject.h"
#include "services/ColorExtend.h"

namespace Empty {

void EpGameManager::Awake() {
    // The game's manager slot stays the game's: this one is reached through its own Instance.
    UIManager* before = UIManager::Instance.Get();
    // The base Awake works on the shared slot, so the value saved before it is put back
    // afterwards.
    UIManager::Awake();
    UIManager::Instance = before;
    Instance = this;
}

engine::GameObject* EpGameManager::GetWindowByName(const std::string& name) const {
    for (engine::Transform* child : transform()->children())
        if (child->gameObject()->name() == name) return child->gameObject();
    return nullptr;
}

std::vector<std::string> EpGameManager::TabNames() {
    std::vector<std::string> names;
    for (const auto& r : EpConfigManager::epCSVTypeDataList)
        if (std::find(names.begin(), names.end(), r.type) == names.end()) names.push_back(r.type);
    return names;
}

engine::Color EpGameManager::ChangeColor() {
    const char* hex = "#FE9160";
    switch (URLConfig::colorId) {
        case 0: hex = "#E7665F"; break;
        case 2: hex = "#FF5D7D"; break;
        case 3: hex = "#EF5975"; break;
        case 4: hex = "#E77887"; break;
        // Id 1 and unlisted ids keep the colour set at the top.
        default: break;
    }
    return VellUtils::ColorExtend::FromHex(engine::Color::White(), hex + 1);
}

int PlaceOf(int code, std::size_t count) {
    // Code 203 gives 3 - 1 = 2, while 200 gives -1 and so has no place. A negative code also ends
    // below zero and is refused.
    const int k = code % 100 - 1;
    return k >= 0 && static_cast<std::size_t>(k) < count ? k : -1;
}

std::shared_ptr<engine::Sprite> IconOf(const std::vector<std::shared_ptr<engine::Sprite>>& list, int code) {
    const int k = PlaceOf(code, list.size());
    return k < 0 ? nullptr : list[static_cast<std::size_t>(k)];
}

}  // namespace Empty
