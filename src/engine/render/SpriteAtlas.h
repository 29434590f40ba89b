#pragma once
// Sprites packed into one image, looked up by name. Resource path "atlas/<Name>" means the
// description "atlas/<Name>.atlas.json" beside its image:
//   {"image":"<Name>.png","pixelsPerUnit":100,
//    "sprites":[{"name":"fruit_1","rect":[x,y,w,h],"pivot":[0.5,0.5],"border":[l,b,r,t]}]}
// rect in pixels from the image's top-left, pivot normalised from the bottom-left, border optional;
// a sprite's own "pixelsPerUnit" overrides the atlas's.
//
// An atlas stays loaded while it or any sprite it handed out is held (the sprites share its
// ownership), so a theme's art leaves memory with the last object that shows it, and the
// renderer drops its upload with the texture.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteAtlas : public std::enable_shared_from_this<SpriteAtlas> {
public:
    // Loads (or returns the loaded) atlas. Bad sprite entries are skipped with a log line; the rest
    // still load. A missing or unreadable atlas is one error line, then a placeholder atlas that
    // answers every sprite name with the same visible placeholder (and is not read again).
    // Beside a backend that draws pixels, the image starts decoding on a worker thread at once
    // and is uploaded as soon as it is ready, so the first frame that shows it does not wait.
    static std::shared_ptr<SpriteAtlas> Load(std::string_view path);
    // Loads the atlases and starts decoding their images on worker threads now, with or without
    // a backend: a windowed start gets the first scene's art decoded while the video start and
    // the window take their time. They stay loaded while the returned list is held.
    static std::vector<std::shared_ptr<SpriteAtlas>> Warm(std::span<const char* const> paths);
    // Whether the atlas at path is loaded now (held by someone).
    static bool IsLoaded(std::string_view path);
    // From a description text; the image is looked up in imageFolder (absolute path).
    static std::shared_ptr<SpriteAtlas> Parse(std::string_view json, const std::string& imageFolder,
                                              std::string name = {});
    // Forgets loaded atlases (sprites already handed out stay valid).
    static void ClearCache();

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // nullptr (and a warning) when the atlas has no sprite of that name. The sprite keeps the
    // atlas loaded.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    bool HasSprite(std::string_view name) const { return placeholder_ || byName_.count(std::string(name)) > 0; }
    // Stands in for an atlas that could not be loaded.
    bool isPlaceholder() const { return placeholder_; }
    std::size_t spriteCount() const { return sprites_.size(); }
    // The atlas's own list: these do not keep the atlas loaded; hold the atlas while using them.
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return sprites_; }

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
    std::unordered_map<std::string, std::size_t> byName_;
    bool placeholder_ = false;
    static std::shared_ptr<SpriteAtlas> Placeholder(std::string name);
    std::shared_ptr<Sprite> Shared(std::size_t index) const;
};

}  // namespace engine
