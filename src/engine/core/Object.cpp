/*
 * Gives each object an increasing id, starting at 1, and an anchor that its destructor empties.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
int NextInstanceId() {
    static int next = 0;
    return ++next;
}
}  // namespace

Object::Object() : instanceId_(NextInstanceId()), anchor_(std::make_shared<ObjectAnchor>()) {
    anchor_->self = this;
}

Object::~Object() { anchor_->self = nullptr; }

}  // namespace engine
