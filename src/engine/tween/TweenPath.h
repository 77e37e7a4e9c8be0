#pragma once
#include <cstddef>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class PathType {
    Linear,      // straight segments between the points
    CatmullRom,  // a smooth curve through every point
};

// A path through points, walked at constant speed: Evaluate(f) is the point
// at fraction f of the path's length. Curved segments are measured by
// `resolution` chords each.
class TweenPath {
public:
    // Room for a path of `points` points, so that Build allocates nothing.
    void Reserve(size_t points, int resolution);
    // The path from `start` through `waypoints`.
    void Build(Vec3 start, const std::vector<Vec3>& waypoints, PathType type, int resolution);
    void Clear();

    Vec3 Evaluate(float fraction) const;
    // Point at parameter u (0..1) of segment i, which runs from point i to point i + 1.
    Vec3 SegmentPoint(size_t segment, float u) const;
    float length() const { return lengths_.empty() ? 0.f : lengths_.back(); }

private:
    int SamplesPerSegment() const { return type_ == PathType::Linear ? 1 : resolution_; }

    std::vector<Vec3> points_;
    std::vector<float> lengths_;  // length from the start to each sample
    PathType type_ = PathType::Linear;
    int resolution_ = 10;
};

}  // namespace engine
