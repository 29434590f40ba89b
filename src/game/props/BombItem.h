#pragma once
// A bomb prop with its blast areas: two rectangles (half extents) and a circle around it. Two
// live line bombs that touch merge into a cross bomb.
#include "engine/math/Math.h"
#include "engine/physics/ContactListener2D.h"
#include "game/props/PropItem.h"

class BombItem : public PropItem, public engine::ContactListener2D {
public:
    JJ_COPYABLE(BombItem)
    std::string TypeName() const override { return "BombItem"; }

    engine::Vector2 bombArea_line{1, 1};
    engine::Vector2 bombArea_list{1, 1};
    float bombArea_radius = 1;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void MoveAct(engine::Transform* trsTarget, engine::Vector3 posTarget, bool isGenerate);
};
