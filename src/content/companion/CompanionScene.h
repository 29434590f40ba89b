#pragma once
// The companion app's scene "Orvello", laid out for a 9:16 portrait canvas of 1080 x 1920
// reference pixels: the configuration loader (run before any window fills), the window manager
// with the home window (title bar in the theme colour, four panels, the tab bar) and the popup
// templates (entry list, full text, recommendations, one recommendation, the quiz).
#include "engine/core/Scene.h"
#include "engine/render/Window.h"

namespace content {

constexpr const char* kCompanionScene = "Orvello";

constexpr const char* kShowDetailsPrefab = "Prefab/Companion/UIShowDetails";
constexpr const char* kShowSignDetailPrefab = "Prefab/Companion/UIShowSignDetail";
constexpr const char* kRecommendPrefab = "Prefab/Companion/UIRecommend";
constexpr const char* kShowRecommendDetailPrefab = "Prefab/Companion/UIShowRecommendDetail";
constexpr const char* kDatiPrefab = "Prefab/Companion/UIDati";
constexpr const char* kCellHomePrefab = "Prefab/Companion/CellHome";
constexpr const char* kCellThemePrefab = "Prefab/Companion/CellTheme";
constexpr const char* kCellRecommendPrefab = "Prefab/Companion/CellRecommend";
constexpr const char* kCellDetailPrefab = "Prefab/Companion/CellDetail";

// The app's window: the game's portrait window, titled with URLConfig::gameName.
engine::WindowOptions CompanionWindowOptions();

// Registers the templates and the scene; safe to call again.
void RegisterCompanionContent();
void BuildCompanionScene(engine::Scene& scene);

}  // namespace content
