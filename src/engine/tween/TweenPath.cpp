/*
 * Turns a list of points into a path that can be walked by distance. Build samples each segment
 * and stores the running length at each sample; Evaluate searches that table for the wanted
 * distance and turns the hit back into a segment and a parameter for SegmentPoint. Build must come
 * before SegmentPoint, which reads the points unchecked.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {

void TweenPath::Reserve(size_t points, int resolution) {
    points_.reserve(points);
    size_t segments = points > 1 ? points - 1 : 0;
    // One entry per chord plus the leading zero: 4 points at resolution 10 need 3 * 10 + 1 = 31.
    lengths_.reserve(segments * static_cast<size_t>(std::max(resolution, 1)) + 1);
}

void TweenPath::Build(Vec3 start, const std::vector<Vec3>& waypoints, PathType type, int resolution) {
    type_ = type;
    resolution_ = std::max(resolution, 1);
    points_.clear();
    points_.push_back(start);
    points_.insert(points_.end(), waypoints.begin(), waypoints.end());

    lengths_.clear();
    lengths_.push_back(0.f);
    // Depends on type_ and resolution_, so both must be set before this; a linear segment needs a
    // single sample.
    const int samples = SamplesPerSegment();
    float total = 0.f;
    for (size_t s = 0; s + 1 < points_.size(); ++s) {
        Vec3 prev = points_[s];
        for (int k = 1; k <= samples; ++k) {
            Vec3 p = SegmentPoint(s, static_cast<float>(k) / static_cast<float>(samples));
            total += Vec3::Distance(prev, p);
            lengths_.push_back(total);
            prev = p;
        }
    }
}

void TweenPath::Clear() {
    points_.clear();
    lengths_.clear();
}

Vec3 TweenPath::SegmentPoint(size_t s, float u) const {
    const Vec3 a = points_[s];
    const Vec3 b = points_[s + 1];
    if (type_ == PathType::Linear) return Vec3::Lerp(a, b, u);
    // The ends have no outer neighbour: mirror the inner one, so the curve
    // leaves the first point and reaches the last one heading straight on.
    const Vec3 before = s > 0 ? points_[s - 1] : a * 2.f - b;
    const Vec3 after = s + 2 < points_.size() ? points_[s + 2] : b * 2.f - a;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // The uniform Catmull-Rom polynomial: u = 0 leaves a and u = 1 leaves b, so neighbouring
    // segments meet exactly at the points.
    return (a * 2.f + (b - before) * u + (before * 2.f - a * 5.f + b * 4.f - after) * u2 +
            (a * 3.f - before - b * 3.f + after) * u3) *
           0.5f;
}

Vec3 TweenPath::Evaluate(float fraction) const {
    if (points_.empty()) return {};
    if (points_.size() == 1 || fraction <= 0.f) return points_.front();
    const float total = lengths_.back();
    // A path whose points all coincide has no length to divide, so it counts as finished.
    if (fraction >= 1.f || total <= 0.f) return points_.back();

    const float wanted = fraction * total;
    const size_t samples = lengths_.size() - 1;
    size_t i = static_cast<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), wanted) - lengths_.begin());
    // Steps back to the chord that holds the distance; the clamp keeps i + 1 inside the table.
    // With linear lengths 0, 3, 7 and fraction 0.5, wanted is 3.5, i is 1 and within is 0.5 / 4 =
    // 0.125, a point one eighth along the second segment.
    i = std::clamp<size_t>(i, 1, samples) - 1;
    const float span = lengths_[i + 1] - lengths_[i];
    const float within = span > 0.f ? (wanted - lengths_[i]) / span : 0.f;
    const size_t perSegment = static_cast<size_t>(SamplesPerSegment());
    const size_t segment = i / perSegment;
    const float u = (static_cast<float>(i % perSegment) + within) / static_cast<float>(perSegment);
    return SegmentPoint(segment, u);
}

}  // namespace engine
