#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/sdl/GlAtlasTexture.h"
#include "engine/sdl/TtfFont.h"

namespace engine {

// Glyph bitmaps of the interface fonts, drawn on demand at a few pixel sizes
// and shared by every label; a glyph is drawn from the next size up and
// scaled down a little. Each face and each outline width has bitmaps of its own.
class GlyphAtlas {
public:
    struct Entry {
        bool valid = false;  // false: nothing to draw (space, missing glyph)
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // lower-left and upper-right texture coordinates
        float left = 0, top = 0, width = 0, height = 0;  // box around the pen, in pixels of `pixelSize`
        int pixelSize = 0;
    };

    explicit GlyphAtlas(TtfFont& font);
    const Entry& Get(char32_t codepoint, float pixelSize, size_t& uploaded) {
        return Get(codepoint, FontFace::Body, 0.f, pixelSize, uploaded);
    }
    // `outlinePixels` > 0: the glyph's rim that many screen pixels wide (at
    // `pixelSize`), drawn to the same box as the glyph grown by the rim.
    const Entry& Get(char32_t codepoint, FontFace face, float outlinePixels, float pixelSize, size_t& uploaded);
    // Rim width in pixels of a bitmap drawn at `bucket` for a rim of `outlinePixels` at `pixelSize`.
    static int OutlineFor(float outlinePixels, float pixelSize, int bucket);
    GLuint texture() const { return texture_.id(); }
    // True once after the atlas ran full and started over: everything drawn
    // from it must be rebuilt.
    bool TakeReset();
    static int BucketFor(float pixelSize);

private:
    TtfFont& font_;
    GlAtlasTexture texture_;
    std::unordered_map<uint64_t, Entry> entries_;
    TtfFont::Bitmap scratch_;
    bool reset_ = false;
    bool warmingDigits_ = false;
};

}  // namespace engine
