#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/RgbaImage.h"

namespace engine {

class SpritePainter;

// The game's pictures, drawn in code from vector shapes: icons (coin,
// diamond, gift, clock, lock, ...), button and panel backgrounds, the spin
// wheel. Every name is registered in the SpriteLibrary with its native size
// at start-up, in every build; the window build rasterises them into its
// atlas, at whatever resolution it needs.
class ProceduralSprites {
public:
    struct Recipe {
        const char* name;
        Vec2 size;  // native size in pixels
        // Nine-slice insets in native pixels (left, bottom, right, top); zero: stretch as a whole.
        float border[4];
        void (*paint)(SpritePainter& p, Vec2 size);
    };

    // Registers every name with the SpriteLibrary (idempotent).
    static void RegisterAll();
    static const Recipe* Find(std::string_view name);
    static const std::vector<Recipe>& All();
    // Paints `name` into a `width` x `height` image (straight alpha); false for an unknown name.
    static bool Rasterize(std::string_view name, int width, int height, RgbaImage& out);
    static void Rasterize(const Recipe& recipe, int width, int height, RgbaImage& out);
};

}  // namespace engine
