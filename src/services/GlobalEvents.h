#pragma once
// Names of the bus events; each value is its own name. Arguments per event:
//   BackHome, UIPassLvPopUp_Show, Game_Start, PropData_Dirty: none
//   SpriteClick_FruitItem, SpriteClick_PropItem: the tapped scene object
//   CupDirty: S_TaskInfo (a copy of the task)
//   UIProp_Knife_PS, UIProp_Rainbow_PS, UIProp_BombCircle_PS: bool (true at start, false at end)
//   Data_Score_Dirty: int32 (index of a newly reached star threshold, or -1)
#include <array>
#include <string_view>

namespace VellEvents {

struct GlobalEvents {
    static constexpr std::string_view BackHome = "BackHome";
    static constexpr std::string_view SpriteClick_FruitItem = "SpriteClick_FruitItem";
    static constexpr std::string_view SpriteClick_PropItem = "SpriteClick_PropItem";
    static constexpr std::string_view CupDirty = "CupDirty";
    static constexpr std::string_view UIProp_Knife_PS = "UIProp_Knife_PS";
    static constexpr std::string_view UIProp_Rainbow_PS = "UIProp_Rainbow_PS";
    static constexpr std::string_view UIProp_BombCircle_PS = "UIProp_BombCircle_PS";
    static constexpr std::string_view Data_Score_Dirty = "Data_Score_Dirty";
    static constexpr std::string_view UIPassLvPopUp_Show = "UIPassLvPopUp_Show";
    static constexpr std::string_view Game_Start = "Game_Start";
    static constexpr std::string_view PropData_Dirty = "PropData_Dirty";

    static constexpr std::array<std::string_view, 11> All{
        BackHome,        SpriteClick_FruitItem, SpriteClick_PropItem, CupDirty,
        UIProp_Knife_PS, UIProp_Rainbow_PS,     UIProp_BombCircle_PS, Data_Score_Dirty,
        UIPassLvPopUp_Show, Game_Start,         PropData_Dirty};
};

}  // namespace VellEvents
