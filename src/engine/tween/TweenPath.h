#pragma once
// A path through waypoints for path tweens: straight segments or a Catmull-Rom curve, sampled
// `resolution` times per segment so that travel along it can keep a constant speed.
#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };
// How the path is followed: all three axes move (the only mode; nothing orients along paths).
enum class PathMode { Full3D };

class TweenPath {
public:
    // Waypoints in order; fewer than two make a path of length 0 at the first (or no) point.
    void Build(std::span<const Vector3> waypoints, PathType type, int resolution);

    // Length of the sampled path (the sum of its sample chords).
    float length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }
    int segmentCount() const { return waypoints_.size() < 2 ? 0 : static_cast<int>(waypoints_.size()) - 1; }
    const std::vector<Vector3>& waypoints() const { return waypoints_; }

    // The point `distance` along the path (clamped to the ends).
    Vector3 PointAtDistance(float distance) const;
    // The point at a share 0..1 of the length: equal shares are equal distances.
    Vector3 PointAtPercent(float percent) const { return PointAtDistance(percent * length()); }
    // The curve itself on segment `segment` at parameter u in 0..1 (u = 0 and 1 are its waypoints).
    Vector3 SegmentPoint(int segment, float u) const;

    static float Length(std::span<const Vector3> waypoints, PathType type, int resolution);

private:
    std::vector<Vector3> waypoints_;
    std::vector<float> cumulative_;  // length at every sample, first 0
    PathType type_ = PathType::CatmullRom;
    int resolution_ = 1;
};

}  // namespace engine
