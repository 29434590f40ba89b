#pragma once
// Loads the theme piece of a level under the scene's theme root.
#include <cstdint>
#include <memory>

#include "services/Singleton.h"

class Theme;

class ThemeCtrl : public VellUtils::Singleton<ThemeCtrl> {
public:
    static constexpr const char* kThemePath = "Prefab/Theme/theme_";

    // Replaces the current theme with "Prefab/Theme/theme_<index>"; nullptr when there is none.
    // The replaced theme's art leaves memory with it.
    Theme* LoadTheme(std::int32_t index);
    // Starts loading a theme's art ahead of the LoadTheme that needs it (the next level's while
    // the passed popup shows), so the level switch does not wait for the decoding. Held until the
    // next LoadTheme.
    void PreloadTheme(std::int32_t index);

private:
    std::shared_ptr<const void> preloaded_;
};
