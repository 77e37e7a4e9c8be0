#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;
struct SpriteDef;

// One quad of the interface, ready to draw.
struct UIQuad {
    enum class Kind : uint8_t {
        Solid,   // a plain coloured rectangle
        Sprite,  // the picture `sprite` (by name), the part uvMin..uvMax of it
        Glyph,   // the glyph `codepoint` of the UI font at `fontSize`
        Preview,  // the PreviewView on `source`: its stage camera draws into the quad
    };
    // A radial fill the renderer cuts (horizontal and vertical fills are
    // already applied to the corners and uv range).
    enum class Radial : uint8_t { None, Radial90, Radial180, Radial360 };

    Kind kind = Kind::Solid;
    // Corners are world-space points of a world-space canvas (draw them with
    // the camera) instead of screen pixels (origin bottom-left, y up).
    bool world = false;
    bool clipped = false;
    Radial radial = Radial::None;
    // Lower-left, upper-left, upper-right, lower-right.
    Vec3 corners[4]{};
    Vec2 uvMin{0, 0}, uvMax{1, 1};  // (0, 0) is the picture's lower-left corner
    Color color{};                  // tint with every group alpha folded in
    const SpriteDef* sprite = nullptr;
    // Glyph: the cell is the glyph's advance wide and one font line tall; the
    // baseline sits `ascent` (FontMetrics) below the top. fontSize is the font
    // size in the corners' units: pixels on screen-space canvases.
    char32_t codepoint = 0;
    float fontSize = 0;
    uint8_t face = 0;    // FontFace
    float outline = 0;   // > 0: this quad is the glyph's rim of that width (same units), in `color`
    // Radial fills: shown fraction, start (Image::fillOrigin) and direction.
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    Rect clip;  // screen pixels; only when `clipped`
    // The object the quad belongs to (identity only: do not keep it past the frame).
    const GameObject* source = nullptr;

    bool operator==(const UIQuad&) const = default;
    // The smallest rectangle round the corners, in x and y (pixels on screen-space canvases).
    Rect Bounds() const;
};

// The interface of one frame as quads in draw order: world-space canvases,
// then screen-space canvases by sorting order. Rebuilt every frame into
// reused storage; `version` changes only when the quads differ from the
// previous frame's, so a renderer uploads only after a change.
class UIDrawList {
public:
    void BeginBuild();
    UIQuad& Add();
    void EndBuild();

    const std::vector<UIQuad>& quads() const { return front_; }
    size_t size() const { return front_.size(); }
    uint64_t version() const { return version_; }
    // Storage reserved for the next build (steady state: it stops growing).
    size_t capacity() const { return std::min(front_.capacity(), back_.capacity()); }

    // Quads drawn for `root` or anything below it.
    size_t CountUnder(const GameObject* root) const;
    void Clear();

private:
    std::vector<UIQuad> front_, back_;
    uint64_t version_ = 0;
};

}  // namespace engine
