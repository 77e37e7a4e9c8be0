#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/render/AtlasPages.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/sdl/GlAtlasTexture.h"

namespace engine {

struct SpriteDef;

// The procedural sprites as a few texture pages (one array texture). A
// picture is painted the first time it is drawn, at the resolution it shows
// at (a little more, for scale animations) but never larger than the screen
// can show, and painted again larger should it later show bigger. When every
// page is full, the page drawn least recently is emptied for new pictures
// (AtlasPages); what was on it is painted again when next drawn. A picture
// that finds no room this frame (every page holds something on screen) is
// left out of the frame and tried again in the next: it is never drawn as a
// plain rectangle.
class SpriteAtlas {
public:
    struct Entry {
        bool valid = false;
        int page = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates of the lower-left and upper-right corners
        float scale = 0;                      // raster pixels per native pixel
        const ProceduralSprites::Recipe* recipe = nullptr;
    };

    SpriteAtlas();
    // Starts building a frame on a surface of `width` x `height` pixels.
    void BeginFrame(int width, int height);
    // The picture of `def` for showing at `scale` screen pixels per native
    // pixel. Invalid with no recipe: a name no recipe paints (drawn as a plain
    // quad); invalid with a recipe: not painted yet, try next frame.
    const Entry& Get(const SpriteDef* def, float scale, size_t& uploaded);
    // True once after a frame in which some picture could not be painted
    // (or not as large as it shows): that frame must be built again.
    bool TakeRetry();

    GLuint texture() const { return texture_.id(); }
    int rasterized() const { return rasterized_; }
    int pages() const { return pages_.pageCount(); }
    int evictions() const { return pages_.evictions(); }
    // Largest painted side, in pixels, on the current surface.
    int maxSide() const { return maxSide_; }

private:
    bool Paint(Entry& e, float scale, size_t& uploaded);

    GlAtlasTexture texture_;
    AtlasPages pages_;
    std::unordered_map<const SpriteDef*, Entry> entries_;
    RgbaImage scratch_;
    int rasterized_ = 0;
    int maxSide_ = 1024;
    bool retry_ = false;
};

}  // namespace engine
