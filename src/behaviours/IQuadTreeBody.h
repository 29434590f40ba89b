#pragma once
// Anything a QuadTree can index: a 2D position (and a flag for callers; the tree ignores it).
#include "engine/math/Math.h"

class IQuadTreeBody {
public:
    virtual ~IQuadTreeBody() = default;
    virtual engine::Vector2 Position() const = 0;
    virtual bool QuadTreeIgnore() const { return false; }
};
