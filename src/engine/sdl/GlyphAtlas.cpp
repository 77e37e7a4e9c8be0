#include "engine/sdl/GlyphAtlas.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {
namespace {
constexpr int kBuckets[] = {12, 16, 20, 26, 34, 44, 58, 76, 100, 130};
constexpr int kAtlasSize = 2048;
}  // namespace

GlyphAtlas::GlyphAtlas(TtfFont& font) : font_(font), texture_(kAtlasSize, true, 2, 0) {}

int GlyphAtlas::BucketFor(float pixelSize) {
    for (int b : kBuckets)
        if (pixelSize <= static_cast<float>(b) * 1.05f) return b;
    return kBuckets[sizeof(kBuckets) / sizeof(kBuckets[0]) - 1];
}

bool GlyphAtlas::TakeReset() {
    bool r = reset_;
    reset_ = false;
    return r;
}

int GlyphAtlas::OutlineFor(float outlinePixels, float pixelSize, int bucket) {
    if (outlinePixels <= 0.f || pixelSize <= 0.f) return 0;
    // A thin rim still shows; a fat one stops short of swallowing the glyph.
    const float px = outlinePixels * static_cast<float>(bucket) / pixelSize;
    return std::clamp(static_cast<int>(px + 0.5f), 1, std::max(1, bucket / 6));
}

const GlyphAtlas::Entry& GlyphAtlas::Get(char32_t c, FontFace face, float outlinePixels, float pixelSize,
                                         size_t& uploaded) {
    const int bucket = BucketFor(pixelSize);
    const int outline = OutlineFor(outlinePixels, pixelSize, bucket);
    const uint64_t key = (static_cast<uint64_t>(c) << 24) | (static_cast<uint64_t>(face) << 20) |
                         (static_cast<uint64_t>(outline) << 8) | static_cast<uint64_t>(bucket);
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second;
    // Counters tick through every digit: the first digit drawn in a style
    // brings its nine siblings along, so a counter reaching a new digit
    // later costs nothing.
    if (c >= U'0' && c <= U'9' && !warmingDigits_) {
        warmingDigits_ = true;
        for (char32_t d = U'0'; d <= U'9'; ++d)
            if (d != c) Get(d, face, outlinePixels, pixelSize, uploaded);
        warmingDigits_ = false;
    }
    Entry e;
    e.pixelSize = bucket;
    if (font_.Render(c, face, bucket, outline, scratch_)) {
        AtlasPacker::Slot slot;
        if (!texture_.Add(scratch_.coverage.data(), scratch_.width, scratch_.height, slot, uploaded)) {
            // Full: start over. Labels drawn so far are rebuilt from a fresh atlas.
            Log::Warning("glyph atlas full: starting it over");
            entries_.clear();
            texture_.Reset();
            reset_ = true;
            if (!texture_.Add(scratch_.coverage.data(), scratch_.width, scratch_.height, slot, uploaded))
                return entries_.emplace(key, e).first->second;
        }
        const float s = static_cast<float>(texture_.size());
        e.valid = true;
        e.u0 = static_cast<float>(slot.x) / s;
        e.u1 = static_cast<float>(slot.x + scratch_.width) / s;
        e.v0 = static_cast<float>(slot.y + scratch_.height) / s;
        e.v1 = static_cast<float>(slot.y) / s;
        e.left = static_cast<float>(scratch_.left);
        e.top = static_cast<float>(scratch_.top);
        e.width = static_cast<float>(scratch_.width);
        e.height = static_cast<float>(scratch_.height);
    }
    return entries_.emplace(key, e).first->second;
}

}  // namespace engine
