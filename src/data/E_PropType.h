#pragma once
// Kinds of props: bombs on the board and the four inventory props of the HUD.
#include "engine/core/Fields.h"

enum class E_PropType : int {
    Bomb_line = 0,
    Bomb_cross = 1,
    Position = 2,
    Bomb_Circle = 3,
    Rainbow = 4,
    Knife = 5,
    Bomb_list = 6,
};
JJ_ENUM(E_PropType, Bomb_line, Bomb_cross, Position, Bomb_Circle, Rainbow, Knife, Bomb_list)
