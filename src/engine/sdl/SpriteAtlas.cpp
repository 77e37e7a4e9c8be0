#include "engine/sdl/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace engine {
namespace {
constexpr int kPageSize = 2048;
constexpr int kPages = 4;
constexpr int kMaxSide = 1024;
constexpr int kPadding = 8;
constexpr int kMipLevels = 3;
// Headroom over the size a picture shows at: pop-in animations overshoot.
constexpr float kHeadroom = 1.3f;
}  // namespace

// Padding wide enough for the mip levels not to mix neighbours.
SpriteAtlas::SpriteAtlas()
    : texture_(kPageSize, false, kPadding, kMipLevels, kPages), pages_(kPageSize, kPages, kPadding, 1 << kMipLevels) {}

void SpriteAtlas::BeginFrame(int width, int height) {
    pages_.BeginFrame();
    // A picture larger than the screen shows nothing more than one as large as the screen.
    maxSide_ = std::clamp(std::max(width, height), 16, kMaxSide);
}

bool SpriteAtlas::TakeRetry() {
    bool r = retry_;
    retry_ = false;
    return r;
}

bool SpriteAtlas::Paint(Entry& e, float scale, size_t& uploaded) {
    int w = std::max(1, static_cast<int>(std::ceil(e.recipe->size.x * scale)));
    int h = std::max(1, static_cast<int>(std::ceil(e.recipe->size.y * scale)));
    AtlasPages::Placement at;
    int evicted = -1;
    if (!pages_.Place(w, h, at, evicted)) return false;
    if (evicted >= 0)
        for (auto& [def, other] : entries_)
            if (other.valid && other.page == evicted) other.valid = false;
    ProceduralSprites::Rasterize(*e.recipe, w, h, scratch_);
    // Premultiplied, so that filtering and blending never darken edges.
    for (size_t i = 0; i < scratch_.pixels.size(); i += 4) {
        unsigned a = scratch_.pixels[i + 3];
        for (int c = 0; c < 3; ++c) scratch_.pixels[i + c] = static_cast<uint8_t>((scratch_.pixels[i + c] * a + 127) / 255);
    }
    texture_.Upload(at.page, at.slot, scratch_.pixels.data(), uploaded);
    const float s = static_cast<float>(kPageSize);
    e.valid = true;
    e.page = at.page;
    e.scale = scale;
    e.u0 = static_cast<float>(at.slot.x) / s;
    e.u1 = static_cast<float>(at.slot.x + w) / s;
    e.v0 = static_cast<float>(at.slot.y + h) / s;  // rows are stored from the top
    e.v1 = static_cast<float>(at.slot.y) / s;
    ++rasterized_;
    return true;
}

const SpriteAtlas::Entry& SpriteAtlas::Get(const SpriteDef* def, float scale, size_t& uploaded) {
    auto it = entries_.find(def);
    if (it == entries_.end()) {
        Entry e;
        e.recipe = def ? ProceduralSprites::Find(def->name) : nullptr;
        if (!e.recipe)
            Log::Warning("sprite '" + (def ? def->name : std::string("?")) +
                         "' has no picture; drawn as a plain rectangle");
        it = entries_.emplace(def, e).first;
    }
    Entry& e = it->second;
    if (!e.recipe) return e;
    const float longest = std::max(std::max(e.recipe->size.x, e.recipe->size.y), 1.f);
    const float most = static_cast<float>(maxSide_) / longest;
    const float want = std::clamp(scale, 0.25f, most);
    // Painted too small for how it shows now: paint it again (its old slot
    // goes when its page is next emptied).
    if (!e.valid || (want > e.scale * 1.05f && e.scale < most * 0.99f)) {
        Entry fresh = e;
        const float target = std::min(std::max(want * kHeadroom, e.valid ? e.scale : 0.f), most);
        if (Paint(fresh, target, uploaded)) {
            e = fresh;
        } else {
            // No room this frame: what it has (if anything) stands in, and the next frame tries again.
            retry_ = true;
        }
    }
    if (e.valid) pages_.Touch(e.page);
    return e;
}

}  // namespace engine
