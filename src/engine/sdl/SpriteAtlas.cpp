#include "engine/sdl/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace engine {
namespace {
constexpr int kAtlasSize = 2048;
constexpr int kMaxSide = 1024;
// Headroom over the size a picture shows at: pop-in animations overshoot.
constexpr float kHeadroom = 1.3f;
}  // namespace

// Padding wide enough for the mip levels not to mix neighbours.
SpriteAtlas::SpriteAtlas() : texture_(kAtlasSize, false, 8, 3) {}

bool SpriteAtlas::Paint(Entry& e, float scale, size_t& uploaded) {
    float longest = std::max(e.recipe->size.x, e.recipe->size.y);
    scale = std::clamp(scale, 0.25f, static_cast<float>(kMaxSide) / longest);
    int w = std::max(1, static_cast<int>(std::ceil(e.recipe->size.x * scale)));
    int h = std::max(1, static_cast<int>(std::ceil(e.recipe->size.y * scale)));
    ProceduralSprites::Rasterize(*e.recipe, w, h, scratch_);
    // Premultiplied, so that filtering and blending never darken edges.
    for (size_t i = 0; i < scratch_.pixels.size(); i += 4) {
        unsigned a = scratch_.pixels[i + 3];
        for (int c = 0; c < 3; ++c) scratch_.pixels[i + c] = static_cast<uint8_t>((scratch_.pixels[i + c] * a + 127) / 255);
    }
    AtlasPacker::Slot slot;
    if (!texture_.Add(scratch_.pixels.data(), w, h, slot, uploaded)) return false;
    const float s = static_cast<float>(texture_.size());
    e.valid = true;
    e.scale = scale;
    e.u0 = static_cast<float>(slot.x) / s;
    e.u1 = static_cast<float>(slot.x + w) / s;
    e.v0 = static_cast<float>(slot.y + h) / s;  // rows are stored from the top
    e.v1 = static_cast<float>(slot.y) / s;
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
    if (!e.recipe || e.full) return e;
    // Painted too small for how it shows now: paint it again (the old slot is left unused).
    const float longest = std::max(e.recipe->size.x, e.recipe->size.y);
    const bool atMost = e.valid && e.scale >= static_cast<float>(kMaxSide) / longest;
    if (!e.valid || (scale > e.scale * 1.05f && !atMost)) {
        Entry fresh = e;
        if (Paint(fresh, std::max(scale * kHeadroom, e.scale), uploaded)) {
            e = fresh;
        } else {
            // Said once; the picture keeps what it has (or shows as a plain rectangle).
            e.full = true;
            Log::Warning("sprite atlas full: '" + def->name + "' is not painted larger");
        }
    }
    return e;
}

}  // namespace engine
