#pragma once
// A spatial index for 2D points: leaves split into four quadrants when they hold more than
// `_maxBodiesPerNode` bodies (down to `_maxLevel`), and queries return the bodies of every leaf
// a circle or a rectangle touches (callers test the exact distance themselves). Nodes come from
// and go back to QuadTreePool. The tree holds bodies by pointer: they must outlive their place
// in it (Clear before they go).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "behaviours/IQuadTreeBody.h"
#include "engine/math/Math.h"

class QuadTreePool;

class QuadTree {
public:
    // A root node.
    QuadTree(const engine::Rect& bounds, std::int32_t maxBodiesPerNode, std::int32_t maxLevel);
    // A child node with the parent's limits, one level deeper.
    QuadTree(const engine::Rect& bounds, QuadTree* parent);
    ~QuadTree();
    QuadTree(const QuadTree&) = delete;
    QuadTree& operator=(const QuadTree&) = delete;

    void AddBody(IQuadTreeBody* body);
    // The child containing the point (on a centre line: the lower-x / lower-y side); nullptr
    // for a leaf.
    QuadTree* GetQuadrant(engine::Vector2 point) const;
    // The leaf containing the point.
    QuadTree* GetLowestChild(engine::Vector2 point);

    // The bodies of every leaf the circle touches. The list belongs to this node and is refilled
    // by its next query: copy what you keep.
    const std::vector<IQuadTreeBody*>& GetBodies(engine::Vector2 point, float radius);
    // A 3D point is taken in its x-z plane.
    const std::vector<IQuadTreeBody*>& GetBodies(const engine::Vector3& point, float radius);
    // The bodies of every leaf the rectangle touches (edges included), in the same list.
    const std::vector<IQuadTreeBody*>& GetBodies(const engine::Rect& rect);

    bool ContainsCircle(engine::Vector2 center, float radius) const;
    // The node's rectangle and rect overlap or touch.
    bool ContainsRect(const engine::Rect& rect) const;

    // Children back to the pool, bodies forgotten.
    void Clear();

    // Every node's outline as four lines in the x-z plane at height 0.1, in cyan.
    using LineSink = std::function<void(const engine::Vector3& from, const engine::Vector3& to, const engine::Color&)>;
    void DrawGizmos(const LineSink& drawLine) const;

    const engine::Rect& bounds() const { return _bounds; }
    std::int32_t level() const { return _curLevel; }
    QuadTree* parent() const { return _parent; }
    bool isLeaf() const { return !_childA; }
    QuadTree* childA() const { return _childA.get(); }
    QuadTree* childB() const { return _childB.get(); }
    QuadTree* childC() const { return _childC.get(); }
    QuadTree* childD() const { return _childD.get(); }
    const std::vector<IQuadTreeBody*>& bodies() const { return _bodies; }

private:
    friend class QuadTreePool;
    QuadTree();
    // Makes this node a fresh child of parent (or a root with the given limits).
    void Reset(const engine::Rect& bounds, QuadTree* parent, std::int32_t maxBodies, std::int32_t maxLevel,
               std::int32_t level);
    void Split();
    void CollectCircle(engine::Vector2 center, float radius, std::vector<IQuadTreeBody*>& out) const;
    void CollectRect(const engine::Rect& rect, std::vector<IQuadTreeBody*>& out) const;
    std::vector<IQuadTreeBody*>& Cache();

    engine::Rect _bounds;
    std::int32_t _maxBodiesPerNode = 6;
    std::int32_t _maxLevel = 6;
    std::int32_t _curLevel = 0;
    QuadTree* _parent = nullptr;
    std::unique_ptr<QuadTree> _childA, _childB, _childC, _childD;
    std::vector<IQuadTreeBody*> _bodies;
    std::vector<IQuadTreeBody*> _entCache;
};

// Spare nodes shared by every tree, so splitting and clearing do not allocate once warm.
class QuadTreePool {
public:
    static constexpr int _maxPoolCount = 1024;
    static constexpr std::int32_t _defaultMaxBodiesPerNode = 6;
    static constexpr std::int32_t _defaultMaxLevel = 6;

    // Fills the pool with _maxPoolCount spare nodes (once).
    static void Init();
    // A node for those bounds under parent, with its limits and level; a new one when the pool
    // is empty.
    static std::unique_ptr<QuadTree> GetQuadTree(const engine::Rect& bounds, QuadTree* parent);
    // Clears the node (its children come back first) and keeps it, unless the pool is full.
    static void PoolQuadTree(std::unique_ptr<QuadTree> tree);
    static std::size_t spareCount();

private:
    struct State;
    static State& state();
};
