#include "content/level/ThemePrefabs.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/level/BoardPrefabs.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/SpriteAutoFIt.h"
#include "game/level/Theme.h"

using namespace engine;

namespace content {
namespace {

std::shared_ptr<Sprite> AtlasSprite(const std::string& atlasPath, const std::string& name) {
    auto atlas = SpriteAtlas::Load(atlasPath);
    return atlas && atlas->HasSprite(name) ? atlas->GetSprite(name) : nullptr;
}

// The spawn marker stands this far over the rim; fruits appear within a unit of it.
constexpr float kMaskOverRim = 1.2f;
constexpr float kGuardHeight = kMaskOverRim + 1.6f;

// Cup slot x positions for 1, 2 and 3 tasks.
const std::vector<std::vector<float>> kCupSlots = {{0.f}, {-1.7f, 1.7f}, {-3.f, 0.f, 3.f}};

// A thin edge lets a fruit through once the pile presses its centre past the line; a solid band
// behind each segment pushes it back in from any depth a pile can reach.
void AddWallBacking(GameObject& border, const std::vector<Vector2>& walls) {
    constexpr float kThickness = 0.8f;
    for (std::size_t i = 0; i + 1 < walls.size(); ++i) {
        const Vector2 a = walls[i], b = walls[i + 1];
        const Vector2 d = b - a;
        if (glm::length(d) < 1e-4f) continue;
        // The outline runs down the left side, along the floor and up the right: outward is its right.
        const Vector2 out = glm::normalize(Vector2(d.y, -d.x)) * kThickness;
        auto* band = GameObject::Create("wallBack" + std::to_string(i), border.transform());
        auto* quad = band->AddComponent<PolygonCollider2D>();
        quad->SetPoints({a, b, b + out, a + out});
        quad->SetFriction(0.1f);
    }
}

std::string LayoutPath(int number, int cups) { return ThemePath(number) + "/cups_" + std::to_string(cups); }

void BuildTheme(GameObject& root, const ThemeSettings& cfg) {
    root.SetName("theme_" + std::to_string(cfg.number));
    auto* theme = root.AddComponent<Theme>();
    theme->initFruitNum = cfg.initFruitNum;
    theme->maxItemNum = cfg.maxItemNum;

    auto* bg = GameObject::Create("background", root.transform());
    const std::string atlas = ThemeAtlasPath(cfg.number);
    bg->AddComponent<SpriteRenderer>(AtlasSprite(atlas, "bg_" + std::to_string(cfg.number)))->sortingOrder =
        kBackgroundOrder;
    bg->AddComponent<SpriteAutoFIt>();

    // The border: the jar's picture and walls, with the knife's corners at the cavity's extremes.
    const Vector3 centre(0, cfg.jarY, 0);
    auto* border = GameObject::Create("border", root.transform());
    border->transform()->SetLocalPosition(centre);
    border->AddComponent<SpriteRenderer>(AtlasSprite(atlas, "jar_" + std::to_string(cfg.number)))->sortingOrder =
        kJarOrder;
    const std::vector<Vector2> walls = JarWalls(cfg.number);
    if (!walls.empty()) {
        // Invisible guards rise from both lips past the spawn zone, so a fruit landing on a full
        // pile rolls back in instead of over the rim.
        std::vector<Vector2> guarded;
        guarded.push_back(walls.front() + Vector2(0, kGuardHeight));
        guarded.insert(guarded.end(), walls.begin(), walls.end());
        guarded.push_back(walls.back() + Vector2(0, kGuardHeight));
        auto* edge = border->AddComponent<EdgeCollider2D>();
        edge->SetPoints(guarded);
        edge->SetFriction(0.1f);
        AddWallBacking(*border, walls);
    }
    Vector2 lo(-4, -4), hi(4, 4);
    if (!walls.empty()) {
        lo = hi = walls.front();
        for (const Vector2& p : walls) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    const std::pair<const char*, Vector3> corners[] = {
        {"pointLD", {lo.x, lo.y, 0}}, {"pointLU", {lo.x, hi.y, 0}}, {"pointRD", {hi.x, lo.y, 0}}, {"pointRU", {hi.x, hi.y, 0}}};
    for (const auto& [name, at] : corners) GameObject::Create(name, border->transform())->transform()->SetLocalPosition(at);

    auto* container = GameObject::Create("fruitContainer", root.transform());
    container->transform()->SetLocalPosition(centre);
    // Invisible: new fruits appear within a unit of it, just over the opening.
    auto* mask = GameObject::Create("fruitMask", root.transform());
    mask->transform()->SetLocalPosition(centre + Vector3(0, hi.y + kMaskOverRim, 0));

    auto* barriers = GameObject::Create("barrierContainer", root.transform());
    barriers->transform()->SetLocalPosition(centre);
    for (const IceSpot& spot : cfg.ice) MakeIceBarrier(barriers->transform(), spot.at, spot.angle);

    auto* points = GameObject::Create("curPointRoot", root.transform());
    theme->fruitContainer = container;
    theme->fruitMask = mask;
    theme->barrierContainer = barriers;
    theme->borderRoot = border;
    theme->curPointRoot = points;
    for (int cups = 1; cups <= 3; ++cups) theme->cupPointList.emplace_back(Prefabs::Load(LayoutPath(cfg.number, cups)));
}

}  // namespace

const std::vector<ThemeSettings>& ThemeSettingsList() {
    // initFruitNum: what the jar holds below its rim with room for a few bombs; the ice slabs
    // take their share. The slabs stand free with two fruits' room on either side, so the pile
    // flows round them instead of arching over a gap.
    static const std::vector<ThemeSettings> list = {
        {1, "Kitchen", -3.0f, 44, 55, {}},
        {2, "Orchard", -3.3f, 44, 55, {}},
        {3, "Glacier", -2.5f, 38, 55, {{{0.f, -2.3f, 0}, 8.f}, {{0.f, 0.8f, 0}, -8.f}}},
        {4, "Night market", -2.5f, 44, 55, {{{0.f, -3.0f, 0}, -10.f}, {{0.f, -0.4f, 0}, 10.f}}},
    };
    return list;
}

std::string ThemePath(int number) { return "Prefab/Theme/theme_" + std::to_string(number); }

std::string ThemeAtlasPath(int number) { return "atlas/Theme_" + std::to_string(number); }

std::vector<Vector2> JarWalls(int number) {
    const std::string path = "art/src/Theme_" + std::to_string(number) + "/jar_" + std::to_string(number) + ".meta.json";
    const auto text = Resources::LoadText(path);
    std::vector<Vector2> walls;
    if (text) {
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_object() && json.contains("walls") && json["walls"].is_array()) {
            for (const auto& p : json["walls"]) {
                if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                    walls.emplace_back(p[0].get<float>(), p[1].get<float>());
            }
        }
    }
    if (walls.size() < 2) {
        Log::Error("Theme " + std::to_string(number) + ": no jar walls in " + path);
        walls.clear();
    }
    return walls;
}

void RegisterThemePrefabs() {
    for (const ThemeSettings& cfg : ThemeSettingsList()) {
        for (int cups = 1; cups <= 3; ++cups) {
            Prefabs::Register(LayoutPath(cfg.number, cups), [cups](GameObject& layout) {
                const auto& xs = kCupSlots[static_cast<std::size_t>(cups - 1)];
                for (std::size_t i = 0; i < xs.size(); ++i) {
                    auto* slot = GameObject::Create("cupPoint" + std::to_string(i), layout.transform());
                    slot->transform()->SetLocalPosition({xs[i], kCupSlotY, 0});
                }
            });
        }
        Prefabs::Register(ThemePath(cfg.number), [cfg](GameObject& root) { BuildTheme(root, cfg); });
        // A theme's art is its own atlas: loaded ahead of the level that needs it.
        Prefabs::SetWarmer(ThemePath(cfg.number), [number = cfg.number] {
            return std::shared_ptr<const void>(SpriteAtlas::Load(ThemeAtlasPath(number)));
        });
    }
}

}  // namespace content
