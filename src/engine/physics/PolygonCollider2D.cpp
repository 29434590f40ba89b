/*
 * Cuts a polygon outline into convex pieces and hands them to physics as shapes. The constructor
 * and SetPoints run DecomposePolygon once and cache its result in pieces_; CollectShapes only
 * reads that cache and adds the offset. Code that changes points_ must therefore rebuild pieces_
 * before it calls GeometryChanged.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: twice the area, positive for counter-clockwise order. The default unit square
// gives 2.
float SignedArea2(const std::vector<Vector2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
    return a;
}

// Expects counter-clockwise order and looks for a right turn. Points along a straight edge pass,
// since their cross product is 0.
bool IsConvexCcw(const std::vector<Vector2>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (Cross(b - a, c - b) < 0) return false;
    }
    return true;
}

// Needs a, b, c counter-clockwise; a point on an edge counts as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

}  // namespace

bool DecomposePolygon(const std::vector<Vector2>& outline, std::vector<std::vector<Vector2>>& pieces) {
    float extent = 0;
    for (const Vector2& p : outline) extent = std::max(extent, std::max(std::fabs(p.x), std::fabs(p.y)));
    // The tolerance grows with the largest coordinate: an outline reaching out to 500 treats
    // points within 0.0005 as duplicates.
    const float eps = 1e-6f * std::max(1.f, extent);

    std::vector<Vector2> pts;
    for (const Vector2& p : outline) {
        if (pts.empty() || glm::length(p - pts.back()) > eps) pts.push_back(p);
    }
    while (pts.size() > 1 && glm::length(pts.front() - pts.back()) <= eps) pts.pop_back();
    if (pts.size() < 3) return false;
    const float area2 = SignedArea2(pts);
    // No net area: the points lie on one line, or loops of opposite winding cancel out.
    if (std::fabs(area2) <= eps * eps) return false;
    // The convexity test and the ear tests below rely on counter-clockwise order.
    if (area2 < 0) std::reverse(pts.begin(), pts.end());
    // 8 is the capacity of Shape2D::points, so a larger convex outline is cut up as well.
    if (pts.size() <= 8 && IsConvexCcw(pts)) {
        pieces.push_back(pts);
        return true;
    }

    // Ear clipping: cut off convex corners that hold no other vertex until a triangle is left.
    std::vector<std::size_t> idx(pts.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Compared with cross products, which are areas, so the length tolerance is scaled by the
    // extent once more.
    const float flat = eps * std::max(1.f, extent);
    while (idx.size() > 3) {
        bool cut = false;
        const std::size_t m = idx.size();
        for (std::size_t i = 0; i < m && !cut; ++i) {
            const std::size_t ip = idx[(i + m - 1) % m], ic = idx[i], in = idx[(i + 1) % m];
            const Vector2 a = pts[ip], b = pts[ic], c = pts[in];
            const float turn = Cross(b - a, c - b);
            if (std::fabs(turn) <= flat) {  // a straight run or a spike: the corner adds nothing
                // No piece comes out of this, but the outline shrinks by one vertex, which is the
                // progress the loop needs to end.
                idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
                cut = true;
                break;
            }
            // A right turn is a reflex corner; its triangle would lie outside the outline.
            if (turn < 0) continue;
            bool blocked = false;
            for (std::size_t j : idx) {
                if (j == ip || j == ic || j == in) continue;
                // Another vertex at the same place as a corner would count as inside, because
                // InTriangle includes the border, and would block a valid ear.
                if (pts[j] == a || pts[j] == b || pts[j] == c) continue;
                if (InTriangle(pts[j], a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            pieces.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        // A whole pass without a cut means that no ear is left; the pieces found so far stay in
        // the output.
        if (!cut) return false;
    }
    const Vector2 a = pts[idx[0]], b = pts[idx[1]], c = pts[idx[2]];
    if (Cross(b - a, c - b) > flat) pieces.push_back({a, b, c});
    return true;
}

PolygonCollider2D::PolygonCollider2D() { DecomposePolygon(points_, pieces_); }

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    // One bad point rejects the whole call, so the old outline and its pieces stay in use.
    for (const Vector2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            Log::Warning("PolygonCollider2D points must be finite; ignored on " + name());
            return;
        }
    }
    points_ = std::move(points);
    pieces_.clear();
    // A failed outline is still stored and returned by points(), even when it yields no piece.
    if (!DecomposePolygon(points_, pieces_)) {
        Log::Warning("PolygonCollider2D outline of " + name() +
                     " is not a simple polygon with area; it keeps " + std::to_string(pieces_.size()) + " piece(s)");
    }
    GeometryChanged();
}

void PolygonCollider2D::CollectShapes(detail::ShapeList& out) const {
    const Vector2 o = offset();
    for (const auto& piece : pieces_) {
        detail::Shape2D s;
        s.kind = detail::Shape2D::Kind::Polygon;
        s.count = static_cast<int>(std::min<std::size_t>(piece.size(), s.points.size()));
        for (int i = 0; i < s.count; ++i) s.points[static_cast<std::size_t>(i)] = piece[static_cast<std::size_t>(i)] + o;
        out.push_back(s);
    }
}

}  // namespace engine
