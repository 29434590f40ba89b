#pragma once
// The bus events: each declared with its name (the text posted on the bus) and the types of
// its arguments, so a post or a listener of another shape does not compile. Code that names an
// event by data (a string read from somewhere) uses the name overloads of GlobalEvent instead.
#include <array>
#include <string_view>

namespace engine {
class GameObject;
}
// The game's task record, named here only: the board posts it on CupDirty.
struct S_TaskInfo;

namespace VellEvents {

template <class... A>
struct BusEvent {
    std::string_view name;
};

struct GlobalEvents {
    static constexpr BusEvent<> BackHome{"BackHome"};
    // The tapped scene object.
    static constexpr BusEvent<engine::GameObject*> SpriteClick_FruitItem{"SpriteClick_FruitItem"};
    static constexpr BusEvent<engine::GameObject*> SpriteClick_PropItem{"SpriteClick_PropItem"};
    // A copy of the task.
    static constexpr BusEvent<S_TaskInfo> CupDirty{"CupDirty"};
    // True when the prop's effect starts, false when it ends.
    static constexpr BusEvent<bool> UIProp_Knife_PS{"UIProp_Knife_PS"};
    static constexpr BusEvent<bool> UIProp_Rainbow_PS{"UIProp_Rainbow_PS"};
    static constexpr BusEvent<bool> UIProp_BombCircle_PS{"UIProp_BombCircle_PS"};
    // The index of a newly reached star threshold, or -1.
    static constexpr BusEvent<int> Data_Score_Dirty{"Data_Score_Dirty"};
    static constexpr BusEvent<> UIPassLvPopUp_Show{"UIPassLvPopUp_Show"};
    static constexpr BusEvent<> Game_Start{"Game_Start"};
    static constexpr BusEvent<> PropData_Dirty{"PropData_Dirty"};

    static constexpr std::array<std::string_view, 11> All{
        BackHome.name,        SpriteClick_FruitItem.name, SpriteClick_PropItem.name, CupDirty.name,
        UIProp_Knife_PS.name, UIProp_Rainbow_PS.name,     UIProp_BombCircle_PS.name, Data_Score_Dirty.name,
        UIPassLvPopUp_Show.name, Game_Start.name,         PropData_Dirty.name};
};

}  // namespace VellEvents
