#pragma once
// A bomb prop with its blast areas: two rectangles (half extents) and a circle around it. Two
// live line bombs that touch merge into a cross bomb.
#include "engine/math/Math.h"
#include "engine/physics/ContactListener2D.h"
#include "game/props/PropItem.h"
#include "services/pool/BhvEasyPool.h"

class BombItem : public PropItem, public engine::ContactListener2D, public BhvEasyPool::IPoolRecycle {
public:
    JJ_COPYABLE(BombItem)

    // Half extents of a rectangle centred on the bomb; used when x > 0.
    engine::Vector2 bombArea_line{1, 1};
    engine::Vector2 bombArea_list{1, 1};
    // A circle centred on the bomb; used when > 0.
    float bombArea_radius = 1;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    // Slides trsTarget to posTarget while shrinking it, then recycles its prop; with isGenerate a
    // cross bomb is placed there first.
    void MoveAct(engine::Transform* trsTarget, engine::Vector3 posTarget, bool isGenerate);

    void OnRecycleGet() override {}
    // A bomb going back to its pool gives back the pooled effects still playing on it (the
    // synthesis flash of a bomb set off at once): deactivated with it they would never finish.
    void OnRecyclePut() override;
};
