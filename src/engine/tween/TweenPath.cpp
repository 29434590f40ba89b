/*
 * Turns waypoints into a table of running chord lengths, then uses that table to convert a
 * distance travelled into a point on the line or curve. Build must run before lookups give
 * anything but the origin, and a new call replaces the old path. Sample k of segment s sits at
 * index s * resolution_ + k of cumulative_, and PointAtDistance relies on that layout to get back
 * from an index to a segment.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {

void TweenPath::Build(std::span<const Vector3> waypoints, PathType type, int resolution) {
    // Clamping the resolution to at least 1 keeps the divisions and the modulo by resolution_
    // valid.
    type_ = type;
    // Straight segments are exact with one sample each.
    resolution_ = type == PathType::Linear ? 1 : std::max(1, resolution);
    waypoints_.assign(waypoints.begin(), waypoints.end());
    cumulative_.clear();
    if (waypoints_.empty()) return;
    cumulative_.push_back(0.f);
    const int segments = segmentCount();
    Vector3 prev = waypoints_.front();
    float total = 0.f;
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= resolution_; ++k) {
            const Vector3 p = k == resolution_ ? waypoints_[s + 1]
                                               : SegmentPoint(s, static_cast<float>(k) / resolution_);
            total += glm::length(p - prev);
            cumulative_.push_back(total);
            prev = p;
        }
    }
}

Vector3 TweenPath::SegmentPoint(int segment, float u) const {
    const int n = static_cast<int>(waypoints_.size());
    if (n == 0) return Vector3(0);
    if (n == 1) return waypoints_[0];
    // An out-of-range segment is pulled to the nearest real one, so segment + 1 stays a valid
    // index.
    segment = std::clamp(segment, 0, n - 2);
    const Vector3& p1 = waypoints_[segment];
    const Vector3& p2 = waypoints_[segment + 1];
    if (u <= 0.f) return p1;
    if (u >= 1.f) return p2;
    if (type_ == PathType::Linear) return p1 + (p2 - p1) * u;
    // Uniform Catmull-Rom; the ends get mirrored control points so the curve leaves the first
    // waypoint and enters the last one heading along their segments.
    const Vector3 p0 = segment > 0 ? waypoints_[segment - 1] : 2.f * p1 - p2;
    const Vector3 p3 = segment + 2 < n ? waypoints_[segment + 2] : 2.f * p2 - p1;
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

Vector3 TweenPath::PointAtDistance(float distance) const {
    if (waypoints_.empty()) return Vector3(0);
    // A single waypoint leaves only one table entry, too few for an interval.
    if (cumulative_.size() < 2 || distance <= 0.f) return waypoints_.front();
    if (distance >= length()) return waypoints_.back();
    // The sample interval holding the distance, then the curve parameter inside it.
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    // The checks above keep distance strictly between the first and last entries, so both k and k
    // + 1 exist.
    const int k = static_cast<int>(it - cumulative_.begin()) - 1;
    const float a = cumulative_[k], b = cumulative_[k + 1];
    const float frac = b > a ? (distance - a) / (b - a) : 0.f;
    const int segment = k / resolution_;
    // With resolution 10, k = 23 and frac = 0.5 give segment 2 and u = (3 + 0.5) / 10 = 0.35.
    const float u = (static_cast<float>(k % resolution_) + frac) / resolution_;
    return SegmentPoint(segment, u);
}

float TweenPath::Length(std::span<const Vector3> waypoints, PathType type, int resolution) {
    TweenPath p;
    p.Build(waypoints, type, resolution);
    return p.length();
}

}  // namespace engine
