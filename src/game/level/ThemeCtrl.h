#pragma once
// Loads the theme piece of a level under the scene's theme root.
#include <cstdint>

#include "services/Singleton.h"

class Theme;

class ThemeCtrl : public VellUtils::Singleton<ThemeCtrl> {
public:
    static constexpr const char* kThemePath = "Prefab/Theme/theme_";

    // Replaces the current theme with "Prefab/Theme/theme_<index>"; nullptr when there is none.
    Theme* LoadTheme(std::int32_t index);
};
