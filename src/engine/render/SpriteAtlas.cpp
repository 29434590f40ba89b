/*
 * Reads atlas descriptions and hands out their sprites by name. Load tries the live atlases, then
 * the remembered failures, and only then reads the file and gives its text to Parse, which opens
 * the image and builds the sprites. A failure inside Load yields a placeholder, whereas Parse
 * called directly returns nullptr. Both caches are keyed by the path as given and have no lock, so
 * calls belong on one thread. GetSprite returns pointers that own the whole atlas, which keeps its
 * entry in the weak cache alive.
 */
#include "engine/render/SpriteAtlas.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Loaded atlases are only remembered, not held: their users hold them.
std::unordered_map<std::string, std::weak_ptr<SpriteAtlas>>& Cache() {
    static std::unordered_map<std::string, std::weak_ptr<SpriteAtlas>> cache;
    return cache;
}

// Placeholders for atlases that failed stay, so a failure is logged and read once.
std::unordered_map<std::string, std::shared_ptr<SpriteAtlas>>& Failed() {
    static std::unordered_map<std::string, std::shared_ptr<SpriteAtlas>> failed;
    return failed;
}

// Writes out as it goes, so a false result may leave the first values already replaced; callers
// with defaults must set them again. The count has to match exactly: three numbers are no rect.
bool ReadNumbers(const nlohmann::json& j, std::size_t count, float* out) {
    if (!j.is_array() || j.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        // Pixel coordinates; anything beyond float range (undefined to narrow) is no rect.
        const double v = j[i].get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 1e9) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Placeholder(std::string name) {
    // Magenta and black squares: plainly not art, so a missing atlas is seen, not guessed at.
    constexpr int kSide = 64, kCell = 16;
    auto texture = Texture::Create(kSide, kSide, "placeholder");
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name_ = std::move(name);
    atlas->placeholder_ = true;
    if (!texture) return atlas;
    SDL_Surface* surface = texture->surface();
    for (int y = 0; y < kSide; ++y) {
        // Rows are found through pitch, since a surface may pad them beyond four bytes per pixel.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kSide; ++x) {
            // Cells are 16 pixels wide: (20, 5) lies in cell 1 + 0, odd, so black; (20, 20) lies
            // in 1 + 1, even, so magenta.
            const bool on = ((x / kCell) + (y / kCell)) % 2 == 0;
            row[x] = on ? SDL_MapRGBA(surface->format, 255, 0, 255, 255) : SDL_MapRGBA(surface->format, 0, 0, 0, 255);
        }
    }
    texture->MarkDirty();
    atlas->texture_ = texture;
    // 64 pixels at 64 per unit show as one world unit, whatever the size of the sprite it stands
    // for.
    auto sprite = Sprite::Create(texture, Rect{0, 0, kSide, kSide}, {0.5f, 0.5f}, kSide, {0, 0, 0, 0}, "placeholder");
    if (sprite) atlas->sprites_.push_back(std::move(sprite));
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view path) {
    const std::string key(path);
    if (auto it = Cache().find(key); it != Cache().end()) {
        // An expired entry falls through, and a successful reload below overwrites it.
        if (auto alive = it->second.lock()) return alive;
    }
    if (auto it = Failed().find(key); it != Failed().end()) return it->second;
    const std::string stem = std::filesystem::path(key).filename().string();
    // Remembered like a loaded one, so the failure is logged and the file read once per atlas.
    auto fail = [&](const std::string& why) {
        Log::Error("SpriteAtlas: " + why + "; its sprites show a placeholder");
        auto placeholder = Placeholder(stem);
        Failed()[key] = placeholder;
        return placeholder;
    };
    auto file = Resources::Resolve(std::string(path) + ".atlas.json");
    if (!file) return fail("no atlas at " + key);
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (!in && !in.eof()) return fail("cannot read " + file->string());
    auto atlas = Parse(ss.str(), file->parent_path().string(), stem);
    if (!atlas) return fail("atlas " + key + " is damaged");
    Cache()[key] = atlas;
    if (RenderSystem* rs = RenderSystem::Find()) rs->Preload(atlas->texture_);
    return atlas;
}

std::vector<std::shared_ptr<SpriteAtlas>> SpriteAtlas::Warm(std::span<const char* const> paths) {
    std::vector<std::shared_ptr<SpriteAtlas>> held;
    for (const char* path : paths) {
        auto atlas = Load(path);
        if (!atlas) continue;
        // Load may have started no decode, for instance without a render system; if one is already
        // running, Prefetch returns at once.
        if (atlas->texture_) atlas->texture_->Prefetch();
        held.push_back(std::move(atlas));
    }
    return held;
}

bool SpriteAtlas::IsLoaded(std::string_view path) {
    auto it = Cache().find(std::string(path));
    // A remembered failure does not count, as placeholders live in Failed. The entry of an atlas
    // that is gone stays in the map, hence the expired test.
    return it != Cache().end() && !it->second.expired();
}

void SpriteAtlas::ClearCache() {
    // Clearing Failed as well lets a path that failed be read again. An atlas still held elsewhere
    // is no longer found, so the next Load of its path builds a second one beside it.
    Cache().clear();
    Failed().clear();
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string_view text, const std::string& imageFolder,
                                                std::string name) {
    // The false turns off exceptions, so bad text arrives as a discarded value and is reported
    // below.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("SpriteAtlas: " + name + " is not valid JSON");
        return nullptr;
    }
    if (!doc.contains("image") || !doc["image"].is_string()) {
        Log::Warning("SpriteAtlas: " + name + " names no image");
        return nullptr;
    }
    const std::string image = doc["image"].get<std::string>();
    // The image must sit beside the description: no folders, no way out of the assets.
    if (image.empty() || image.find('/') != std::string::npos || image.find('\\') != std::string::npos ||
        image == "." || image == "..") {
        Log::Warning("SpriteAtlas: " + name + " has a bad image name " + image);
        return nullptr;
    }
    float ppu = 100.f;
    if (doc.contains("pixelsPerUnit")) {
        const auto& given = doc["pixelsPerUnit"];
        // The upper bound keeps the double within float range before it is narrowed.
        if (given.is_number() && given.get<double>() > 0 && given.get<double>() < 1e9) {
            ppu = static_cast<float>(given.get<double>());
        } else {
            Log::Warning("SpriteAtlas: " + name + " has a bad pixelsPerUnit, using 100");
        }
    }
    auto texture = Texture::LoadFile((std::filesystem::path(imageFolder) / image).string());
    if (!texture) return nullptr;

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name_ = std::move(name);
    atlas->texture_ = texture;
    const auto& list = doc.contains("sprites") ? doc["sprites"] : nlohmann::json::array();
    // The image is usable even so: Load caches this atlas as loaded with zero sprites, not as a
    // failure.
    if (!list.is_array()) {
        Log::Warning("SpriteAtlas: " + atlas->name_ + " has no sprite list");
        return atlas;
    }
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            Log::Warning("SpriteAtlas: " + atlas->name_ + " has a sprite without a name, skipped");
            continue;
        }
        const std::string spriteName = entry["name"].get<std::string>();
        float r[4], p[2] = {0.5f, 0.5f}, b[4] = {0, 0, 0, 0}, spritePpu = ppu;
        if (!entry.contains("rect") || !ReadNumbers(entry["rect"], 4, r)) {
            Log::Warning("SpriteAtlas: " + atlas->name_ + "/" + spriteName + " has no valid rect, skipped");
            continue;
        }
        if (entry.contains("pivot") && !ReadNumbers(entry["pivot"], 2, p)) {
            Log::Warning("SpriteAtlas: " + atlas->name_ + "/" + spriteName + " has a bad pivot, centred");
            p[0] = p[1] = 0.5f;
        }
        if (entry.contains("border") && !ReadNumbers(entry["border"], 4, b)) {
            Log::Warning("SpriteAtlas: " + atlas->name_ + "/" + spriteName + " has a bad border, ignored");
            b[0] = b[1] = b[2] = b[3] = 0;
        }
        if (entry.contains("pixelsPerUnit")) {
            const auto& given = entry["pixelsPerUnit"];
            if (given.is_number() && given.get<double>() > 0 && given.get<double>() < 1e9) {
                spritePpu = static_cast<float>(given.get<double>());
            } else {
                Log::Warning("SpriteAtlas: " + atlas->name_ + "/" + spriteName + " has a bad pixelsPerUnit, using the atlas's");
            }
        }
        // Checked before Create, so a repeat costs no sprite. An entry that was skipped is not in
        // byName_, so a later one of the same name can still take its place.
        if (atlas->byName_.count(spriteName)) {
            Log::Warning("SpriteAtlas: " + atlas->name_ + " repeats sprite " + spriteName + ", first kept");
            continue;
        }
        auto sprite = Sprite::Create(texture, Rect{r[0], r[1], r[2], r[3]}, {p[0], p[1]}, spritePpu,
                                     {b[0], b[1], b[2], b[3]}, spriteName);
        if (!sprite) continue;
        // The index is taken before push_back, so it equals the position the sprite is about to
        // get: 0 for the first.
        atlas->byName_[spriteName] = atlas->sprites_.size();
        atlas->sprites_.push_back(std::move(sprite));
    }
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::Shared(std::size_t index) const {
    // Shares the atlas's ownership, so the atlas (and its texture) lives as long as the sprite.
    if (auto self = std::const_pointer_cast<SpriteAtlas>(weak_from_this().lock())) {
        // The aliasing constructor: the pointer leads to the sprite while the count is the
        // atlas's. sprites_ holds ordinary owners instead, because storing these there would form
        // a cycle and the atlas would never be freed.
        return std::shared_ptr<Sprite>(std::move(self), sprites_[index].get());
    }
    // Reached only when no shared_ptr owns the atlas; the sprite then lives by its own count.
    return sprites_[index];
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    // Any name gives sprite 0. The list is empty if the placeholder's texture could not be
    // created.
    if (placeholder_) return sprites_.empty() ? nullptr : Shared(0);
    auto it = byName_.find(std::string(spriteName));
    if (it == byName_.end()) {
        Log::Warning("SpriteAtlas: " + name_ + " has no sprite " + std::string(spriteName));
        return nullptr;
    }
    return Shared(it->second);
}

}  // namespace engine
