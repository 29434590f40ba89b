/*
 * Checks and builds sprites. The whole-texture Create and the plain-image branch of Load pass
 * through the full Create, which refuses a missing texture or a bad rect but repairs a bad scale,
 * pivot or border. Load sends atlas paths to SpriteAtlas instead.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border, std::string name) {
    if (!texture) {
        Log::Warning("Sprite: " + name + " has no texture");
        return nullptr;
    }
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
                        std::isfinite(rect.height);
    // Finiteness is tested apart because comparisons with NaN are false and would let such a rect
    // through. Touching the far edge is allowed: x 96 with width 32 fits a texture 128 pixels
    // wide.
    if (!finite || rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.xMax() > texture->width() || rect.yMax() > texture->height()) {
        Log::Warning("Sprite: " + name + " rect lies outside its texture " + texture->name());
        return nullptr;
    }
    // Written as a negation so that NaN fails it too.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
        Log::Warning("Sprite: " + name + " has a bad pixelsPerUnit, using 100");
        pixelsPerUnit = 100.f;
    }
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) pivot = {0.5f, 0.5f};
    // A border wider than the rect cannot be sliced; drop it rather than draw garbage.
    if (border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0 || border.x + border.z > rect.width ||
        border.y + border.w > rect.height) {
        Log::Warning("Sprite: " + name + " border does not fit its rect, ignored");
        border = {0, 0, 0, 0};
    }
    auto s = std::shared_ptr<Sprite>(new Sprite());
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    s->border_ = border;
    s->name_ = std::move(name);
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) {
        Log::Warning("Sprite: no texture");
        return nullptr;
    }
    const Rect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // Copied before the call, since texture is moved from in the same argument list.
    std::string name = texture->name();
    return Create(std::move(texture), r, {0.5f, 0.5f}, pixelsPerUnit, {0, 0, 0, 0}, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
    if (path.starts_with("atlas/")) {
        const auto slash = path.rfind('/');
        // The prefix's own slash is at index 5, so atlas/x has no atlas name and falls through to
        // a plain image; atlas/A/x has its last slash at 7.
        if (slash != std::string_view::npos && slash > 6) {
            if (auto atlas = SpriteAtlas::Load(path.substr(0, slash))) {
                return atlas->GetSprite(path.substr(slash + 1));
            }
            return nullptr;
        }
    }
    return Create(Texture::Load(path));
}

Rect Sprite::uvRect() const {
    // For example, x 64 and width 32 in a texture 256 wide give 0.25 and 0.125.
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
