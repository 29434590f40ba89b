#pragma once
// The four themes, registered as "Prefab/Theme/theme_1" .. "theme_4": Kitchen (a round glass
// jar), Orchard (a wide crate), Glacier (a tall jar with two ice slabs) and Night market (a
// bottle-jar with a narrowing neck and three ice slabs). Each holds its background, its jar with
// walls from the art's cavity outline, the spawn marker over the opening, the border with the
// knife's four corners, the barrier layer, the cup layouts for 1, 2 and 3 tasks and its caps.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace content {

struct IceSpot {
    engine::Vector3 at;  // from the jar's centre
    float angle = 0;     // degrees, counter-clockwise
};

struct ThemeSettings {
    int number = 1;
    const char* title = "";
    float jarY = 0;  // the jar's centre (world y)
    int initFruitNum = 0;
    int maxItemNum = 55;
    std::vector<IceSpot> ice;
};

constexpr int kThemeCount = 4;
// Cup slots stand above the jars, readable under the HUD's top bar.
constexpr float kCupSlotY = 4.9f;

const std::vector<ThemeSettings>& ThemeSettingsList();
std::string ThemePath(int number);
// "atlas/Theme_<n>": the theme's background and jar, one atlas per theme.
std::string ThemeAtlasPath(int number);
// The jar's cavity as a chain of points from its centre, read from the art's sidecar
// ("art/src/Theme_<n>/jar_<n>.meta.json"); empty (and logged) when it cannot be read.
std::vector<engine::Vector2> JarWalls(int number);

void RegisterThemePrefabs();

}  // namespace content
