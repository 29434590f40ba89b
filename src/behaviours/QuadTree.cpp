/*
 * Files bodies in the leaves of a four-way tree and answers a query by joining the lists of the
 * leaves it touches. AddBody walks down to a leaf and may Split it, which takes four nodes from
 * QuadTreePool and hands the bodies on to them; Clear sends nodes back. A body is filed by its
 * Position when it is added or its leaf splits, so following later movement takes a Clear and a
 * fresh fill.
 */
#include "behaviours/QuadTree.h"

#include <cmath>
#include <algorithm>
#include <deque>

using engine::Rect;
using engine::Vector2;

namespace {
constexpr std::size_t kCacheCapacity = 64;
}

// Makes a blank spare for the pool; it has no usable bounds until Reset gives it some.
QuadTree::QuadTree() { _bodies.reserve(static_cast<std::size_t>(_maxBodiesPerNode)); }

QuadTree::QuadTree(const Rect& bounds, std::int32_t maxBodiesPerNode, std::int32_t maxLevel) {
    Reset(bounds, nullptr, maxBodiesPerNode, maxLevel, 0);
}

QuadTree::QuadTree(const Rect& bounds, QuadTree* parent) {
    if (parent) Reset(bounds, parent, parent->_maxBodiesPerNode, parent->_maxLevel, parent->_curLevel + 1);
    else Reset(bounds, nullptr, QuadTreePool::_defaultMaxBodiesPerNode, QuadTreePool::_defaultMaxLevel, 0);
}

// A tree going away gives its nodes back like Clear does.
QuadTree::~QuadTree() { Clear(); }

void QuadTree::Reset(const Rect& bounds, QuadTree* parent, std::int32_t maxBodies, std::int32_t maxLevel,
                     std::int32_t level) {
    // Children are not touched here, so the node must have none: new nodes start that way and
    // pooled ones were cleared on return.
    _bounds = bounds;
    _parent = parent;
    _maxBodiesPerNode = maxBodies;
    _maxLevel = maxLevel;
    _curLevel = level;
    _bodies.clear();
    // Room for a full leaf, within reason for odd limits.
    if (maxBodies > 0) _bodies.reserve(static_cast<std::size_t>(std::min<std::int32_t>(maxBodies, 256)) + 1);
}

void QuadTree::AddBody(IQuadTreeBody* body) {
    if (!body) return;
    const Vector2 p = body->Position();
    // Bounds are not checked on the way down. A point outside them still lands in a leaf on its
    // side, and a query on a split tree finds it only by touching that leaf's rectangle.
    QuadTree* leaf = this;
    while (QuadTree* q = leaf->GetQuadrant(p)) leaf = q;
    leaf->_bodies.push_back(body);
    // With a limit of 6 the seventh body causes a split. The level test stops endless splitting
    // when many bodies share one point, so a deepest leaf may exceed the limit. The signed
    // comparison keeps a negative limit from turning into a huge unsigned one.
    if (static_cast<std::int64_t>(leaf->_bodies.size()) > leaf->_maxBodiesPerNode && leaf->_curLevel < leaf->_maxLevel) {
        leaf->Split();
    }
}

void QuadTree::Split() {
    const float hw = _bounds.width / 2, hh = _bounds.height / 2;
    // For bounds 0, 0, 10, 10 the corners are A at 0, 0, B at 5, 0, C at 5, 5 and D at 0, 5.
    // GetQuadrant relies on this layout.
    _childA = QuadTreePool::GetQuadTree({_bounds.x, _bounds.y, hw, hh}, this);
    _childB = QuadTreePool::GetQuadTree({_bounds.x + hw, _bounds.y, hw, hh}, this);
    _childC = QuadTreePool::GetQuadTree({_bounds.x + hw, _bounds.y + hh, hw, hh}, this);
    _childD = QuadTreePool::GetQuadTree({_bounds.x, _bounds.y + hh, hw, hh}, this);
    // Goes from the back so that pop_back drops exactly the body just handed on.
    for (std::size_t i = _bodies.size(); i-- > 0;) {
        IQuadTreeBody* body = _bodies[i];
        // The children exist by now, so GetQuadrant cannot return null. If all bodies fall into
        // one child, its AddBody may split it again.
        GetQuadrant(body->Position())->AddBody(body);
        _bodies.pop_back();
    }
}

QuadTree* QuadTree::GetQuadrant(Vector2 point) const {
    // One child stands for all four, since Split creates them and Clear removes them together.
    if (!_childA) return nullptr;
    const Vector2 c = _bounds.center();
    // Written as one if/else so that every point (NaN too) lands in some quadrant.
    if (point.x > c.x) return point.y > c.y ? _childC.get() : _childB.get();
    return point.y > c.y ? _childD.get() : _childA.get();
}

QuadTree* QuadTree::GetLowestChild(Vector2 point) {
    QuadTree* node = this;
    while (QuadTree* q = node->GetQuadrant(point)) node = q;
    return node;
}

bool QuadTree::ContainsCircle(Vector2 center, float radius) const {
    const Vector2 c = _bounds.center();
    // Absolute distances fold the four corners into one case.
    const float dx = std::fabs(center.x - c.x), dy = std::fabs(center.y - c.y);
    const float hw = _bounds.width / 2, hh = _bounds.height / 2;
    if (dx > hw + radius || dy > hh + radius) return false;
    // Within the half size on one axis and within reach on the other, the circle meets a side or
    // the inside.
    if (dx <= hw || dy <= hh) return true;
    const float cx = dx - hw, cy = dy - hh;
    // Only a corner can be touched now. With half sizes of 5, a centre 8 and 9 away leaves gaps of
    // 3 and 4, so a radius of 5 just reaches it.
    return cx * cx + cy * cy <= radius * radius;
}

bool QuadTree::ContainsRect(const Rect& rect) const {
    return rect.xMax() >= _bounds.xMin() && rect.xMin() <= _bounds.xMax() && rect.yMax() >= _bounds.yMin() &&
           rect.yMin() <= _bounds.yMax();
}

std::vector<IQuadTreeBody*>& QuadTree::Cache() {
    // Reserved on the first query, so nodes that are never queried hold no result buffer; clearing
    // keeps the capacity for later ones.
    if (_entCache.capacity() == 0) _entCache.reserve(kCacheCapacity);
    _entCache.clear();
    return _entCache;
}

void QuadTree::CollectCircle(Vector2 center, float radius, std::vector<IQuadTreeBody*>& out) const {
    // A leaf hands over its whole list untested, so a root that has not split returns all its
    // bodies even for a distant circle.
    if (!_childA) {
        out.insert(out.end(), _bodies.begin(), _bodies.end());
        return;
    }
    for (const QuadTree* child : {_childA.get(), _childB.get(), _childC.get(), _childD.get()}) {
        if (child->ContainsCircle(center, radius)) child->CollectCircle(center, radius, out);
    }
}

void QuadTree::CollectRect(const Rect& rect, std::vector<IQuadTreeBody*>& out) const {
    if (!_childA) {
        out.insert(out.end(), _bodies.begin(), _bodies.end());
        return;
    }
    for (const QuadTree* child : {_childA.get(), _childB.get(), _childC.get(), _childD.get()}) {
        if (child->ContainsRect(rect)) child->CollectRect(rect, out);
    }
}

const std::vector<IQuadTreeBody*>& QuadTree::GetBodies(Vector2 point, float radius) {
    std::vector<IQuadTreeBody*>& out = Cache();
    CollectCircle(point, radius, out);
    return out;
}

const std::vector<IQuadTreeBody*>& QuadTree::GetBodies(const engine::Vector3& point, float radius) {
    return GetBodies(Vector2(point.x, point.z), radius);
}

const std::vector<IQuadTreeBody*>& QuadTree::GetBodies(const Rect& rect) {
    std::vector<IQuadTreeBody*>& out = Cache();
    CollectRect(rect, out);
    return out;
}

void QuadTree::Clear() {
    for (auto* child : {&_childA, &_childB, &_childC, &_childD}) {
        // The pool clears each child before keeping it, so this works down through the whole
        // subtree.
        if (*child) QuadTreePool::PoolQuadTree(std::move(*child));
        child->reset();
    }
    // The capacity stays for reuse, and the last query's list is left alone until the next query.
    _bodies.clear();
}

void QuadTree::DrawGizmos(const LineSink& drawLine) const {
    if (!drawLine) return;
    constexpr float kHeight = 0.1f;
    const engine::Color cyan(0, 1, 1, 1);
    const engine::Vector3 a(_bounds.xMin(), kHeight, _bounds.yMin()), b(_bounds.xMax(), kHeight, _bounds.yMin()),
        c(_bounds.xMax(), kHeight, _bounds.yMax()), d(_bounds.xMin(), kHeight, _bounds.yMax());
    drawLine(a, b, cyan);
    drawLine(b, c, cyan);
    drawLine(c, d, cyan);
    drawLine(d, a, cyan);
    for (const QuadTree* child : {_childA.get(), _childB.get(), _childC.get(), _childD.get()}) {
        // Leaves have null children, which ends the recursion.
        if (child) child->DrawGizmos(drawLine);
    }
}

// ---- pool ----

struct QuadTreePool::State {
    std::deque<std::unique_ptr<QuadTree>> pool;
    bool filled = false;
};

QuadTreePool::State& QuadTreePool::state() {
    // Never destroyed, so trees that outlive static destruction can still give nodes back.
    static State* s = new State;
    return *s;
}

void QuadTreePool::Init() {
    State& s = state();
    // A flag, not a test for emptiness: a pool that has been used up is not refilled, and
    // GetQuadTree makes new nodes instead.
    if (s.filled) return;
    s.filled = true;
    for (int i = 0; i < _maxPoolCount; ++i) s.pool.push_back(std::unique_ptr<QuadTree>(new QuadTree()));
}

std::unique_ptr<QuadTree> QuadTreePool::GetQuadTree(const Rect& bounds, QuadTree* parent) {
    Init();
    State& s = state();
    if (s.pool.empty()) return std::make_unique<QuadTree>(bounds, parent);
    std::unique_ptr<QuadTree> tree = std::move(s.pool.front());
    s.pool.pop_front();
    // Sets the same limits and level as the constructor used for an empty pool, so both routes
    // give equal nodes.
    if (parent) tree->Reset(bounds, parent, parent->_maxBodiesPerNode, parent->_maxLevel, parent->_curLevel + 1);
    else tree->Reset(bounds, nullptr, _defaultMaxBodiesPerNode, _defaultMaxLevel, 0);
    return tree;
}

void QuadTreePool::PoolQuadTree(std::unique_ptr<QuadTree> tree) {
    if (!tree) return;
    // Must come before storing, because Reset expects a node without children.
    tree->Clear();
    tree->_parent = nullptr;
    State& s = state();
    if (s.pool.size() > static_cast<std::size_t>(_maxPoolCount)) return;
    s.pool.push_back(std::move(tree));
}

std::size_t QuadTreePool::spareCount() {
    // Filling first makes a count taken before any tree exists report the full stock, not 0.
    Init();
    return state().pool.size();
}
