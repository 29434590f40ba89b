#pragma once
// The loading scene "UILoading", the first scene of the game: the title picture, the consent
// popup over the sign-in group, the loading group with its bar and dots, and the login
// dispatcher YSDKLoom, laid out for a 9:16 portrait canvas of 1080 x 1920 reference pixels.
//
// When the game scene has replaced it, the play-time limits start (StartPlayTimeLimits).
#include "engine/core/Scene.h"

namespace content {

constexpr const char* kLoadingScene = "UILoading";
// The atlases the loading scene shows from its first frame: a windowed start decodes them while
// its window opens (engine::SpriteAtlas::Warm).
inline constexpr const char* kLoadingArt[] = {"atlas/LoadingBg", "atlas/Loading", "atlas/UI"};

// Registers the loading scene (and, through RegisterGameContent, the game scene it loads).
void RegisterLoadingContent();
void BuildLoadingScene(engine::Scene& scene);
// Starts the anti-addiction kit for the player, once the game scene and its window manager exist.
void StartPlayTimeLimits();

}  // namespace content
