#pragma once
#include <unordered_map>

#include "engine/render/ProceduralSprites.h"
#include "engine/sdl/GlAtlasTexture.h"

namespace engine {

struct SpriteDef;

// The procedural sprites as one texture. A picture is painted the first time
// it is drawn, at the resolution it shows at (a little more, for scale
// animations), and painted again larger should it later show bigger.
class SpriteAtlas {
public:
    struct Entry {
        bool valid = false;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates of the lower-left and upper-right corners
        float scale = 0;                      // raster pixels per native pixel
        bool full = false;                    // the atlas had no room for a larger one
        const ProceduralSprites::Recipe* recipe = nullptr;
    };

    SpriteAtlas();
    // The picture of `def` for showing at `scale` screen pixels per native
    // pixel; an invalid entry (drawn as a plain quad) for a name no recipe paints.
    const Entry& Get(const SpriteDef* def, float scale, size_t& uploaded);
    GLuint texture() const { return texture_.id(); }
    int rasterized() const { return rasterized_; }

private:
    bool Paint(Entry& e, float scale, size_t& uploaded);

    GlAtlasTexture texture_;
    std::unordered_map<const SpriteDef*, Entry> entries_;
    RgbaImage scratch_;
    int rasterized_ = 0;
};

}  // namespace engine
