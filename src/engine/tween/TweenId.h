#pragma once
// What a tween is known by: nothing, a number, a text, or a scene object (a GameObject or a
// component). An object id is held weakly; it reads as gone once the object is destroyed.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class TweenId {
public:
    enum class Kind : std::uint8_t { None, Number, Text, Object };

    TweenId() = default;
    TweenId(std::nullptr_t) {}  // NOLINT: ids read like values
    template <std::integral I>
    TweenId(I number) : kind_(Kind::Number), number_(static_cast<std::int64_t>(number)) {}  // NOLINT
    template <class E>
        requires std::is_enum_v<E>
    TweenId(E value) : TweenId(static_cast<std::int64_t>(value)) {}  // NOLINT
    TweenId(const char* text) : TweenId(std::string_view(text ? text : "")) {}  // NOLINT
    TweenId(std::string_view text) : kind_(Kind::Text), text_(text) {}            // NOLINT
    TweenId(const std::string& text) : kind_(Kind::Text), text_(text) {}          // NOLINT
    TweenId(const Object* object);                                                // NOLINT
    template <class T>
    TweenId(const Ref<T>& ref) : TweenId(static_cast<const Object*>(ref.Get())) {}  // NOLINT

    Kind kind() const { return kind_; }
    bool empty() const { return kind_ == Kind::None; }
    bool isObject() const { return kind_ == Kind::Object; }
    // For an object id: the object, while it lives and is not being destroyed.
    Object* object() const;
    // An object id whose object (or its GameObject) has been destroyed or is being destroyed.
    // Checked for every tween every frame, hence inline.
    bool objectGone() const {
        if (kind_ != Kind::Object) return false;
        if (!anchor_->self || anchor_->self->IsDestroying()) return true;
        return owner_ != anchor_ && (!owner_->self || owner_->self->IsDestroying());
    }

    bool operator==(const TweenId& o) const;
    // True when this id names `key` or, for a GameObject key, one of that object's components.
    bool BelongsTo(const TweenId& key) const;

private:
    Kind kind_ = Kind::None;
    std::shared_ptr<ObjectAnchor> anchor_;  // the object
    std::shared_ptr<ObjectAnchor> owner_;   // its GameObject (itself for a GameObject)
    std::int64_t number_ = 0;
    std::string text_;
};

}  // namespace engine
