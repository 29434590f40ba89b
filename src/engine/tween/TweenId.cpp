/*
 * Builds object ids and compares them through the objects' shared anchors, so an id can still be
 * tested after its object is gone; the owner kept beside the anchor lets a GameObject key find its
 * components' tweens.
 */
#include "engine/tween/TweenId.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

TweenId::TweenId(const Object* object) {
    // Without an object, or with its anchor already cleared, the id stays empty.
    if (!object || !object->Anchor()->self) return;
    kind_ = Kind::Object;
    anchor_ = object->Anchor();
    if (const auto* c = dynamic_cast<const Component*>(object); c && c->gameObject())
        owner_ = c->gameObject()->Anchor();
    else
        owner_ = anchor_;
}

Object* TweenId::object() const {
    if (kind_ != Kind::Object || !anchor_->self || anchor_->self->IsDestroying()) return nullptr;
    return anchor_->self;
}

bool TweenId::operator==(const TweenId& o) const {
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case Kind::None: return true;
        case Kind::Number: return number_ == o.number_;
        case Kind::Text: return text_ == o.text_;
        case Kind::Object: return anchor_ == o.anchor_;
    }
    return false;
}

bool TweenId::BelongsTo(const TweenId& key) const {
    // An empty key matches nothing, or it would name each tween that has no id.
    if (key.kind_ == Kind::None) return false;
    if (*this == key) return true;
    // A GameObject key (its own owner) also names the tweens of its components.
    return kind_ == Kind::Object && key.kind_ == Kind::Object && key.owner_ == key.anchor_ &&
           owner_ == key.anchor_;
}

}  // namespace engine
