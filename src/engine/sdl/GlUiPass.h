#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Mat4.h"
#include "engine/ui/Rect.h"
#include "engine/render/RenderStats.h"
#include "engine/sdl/GlProgram.h"
#include "engine/sdl/GlyphAtlas.h"
#include "engine/sdl/SpriteAtlas.h"

namespace engine {

class Camera;
class UIDrawList;
struct UIQuad;

// Draws a preview stage's camera into a rectangle of the interface (screen
// pixels, origin bottom-left), clipped to `clip` when there is one.
class PreviewDrawer {
public:
    virtual ~PreviewDrawer() = default;
    virtual void DrawPreview(const std::string& stage, const Rect& rect, const Rect* clip) = 0;
};

// Draws the interface's quads in one draw call: solid rectangles, sprites
// (nine-sliced where their picture has borders) and glyphs share one vertex
// buffer; clip rectangles and radial fills are cut in the fragment shader.
// The buffer is rebuilt and sent only when the draw list changed (a new
// version, or another list) or the window size or the font did; an unchanged
// interface costs its draw calls and nothing else.
class GlUiPass {
public:
    explicit GlUiPass(TtfFont& font);
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    bool Init(bool es, std::string& error);
    const SpriteAtlas& sprites() const { return sprites_; }
    // The last build left pictures out for want of atlas room: the next frame must be built again.
    bool retryPending() const { return spriteRetry_; }
    // Who draws the PreviewViews' stages (nullptr: they show nothing).
    void SetPreviewDrawer(PreviewDrawer* drawer) { previewDrawer_ = drawer; }
    // `viewProj` places the quads of world-space canvases; nullptr: no camera, they are not drawn.
    void Draw(const UIDrawList& list, const Mat4* viewProj, int width, int height, RenderStats& stats);

private:
    struct Vertex {
        float pos[4];   // xyz; w = 1 for world-space points
        float uv[4];    // texture coordinates, then the position inside the quad (0..1)
        uint8_t color[4];
        float clip[4];  // pixels: x min, y min, x max, y max
        float fill[4];  // kind (0 solid, 1 sprite, 2 glyph), radial kind, amount, origin + 4 if clockwise
        float page;     // sprites: the atlas page
    };
    // Part (s0, t0)-(s1, t1) of the quad, in its own fractions, showing texture coordinates (u0, v0)-(u1, v1).
    void Emit(const UIQuad& q, float kind, float s0, float t0, float s1, float t1, float u0, float v0, float u1,
              float v1);
    void Rebuild(const UIDrawList& list, const Mat4* viewProj, int width, int height, RenderStats& stats);
    void EmitSprite(const UIQuad& q, const Mat4* viewProj, int width, int height, RenderStats& stats);
    void EmitGlyph(const UIQuad& q, const Mat4* viewProj, int width, int height, RenderStats& stats);
    void AddPreview(const UIQuad& q);

    TtfFont& font_;
    GlProgram program_;
    GLint uScreen_ = -1, uViewProj_ = -1, uSprites_ = -1, uGlyphs_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboBytes_ = 0;
    size_t iboQuads_ = 0;
    std::vector<Vertex> vertices_;
    // Quads of world-space canvases come first in the list; they alone are depth-tested.
    size_t worldQuads_ = 0;
    std::vector<uint32_t> indexScratch_;
    SpriteAtlas sprites_;
    // Preview stages of the current build, in drawing order; `at` is the
    // number of quads drawn before each.
    struct Preview {
        size_t at = 0;
        std::string stage;
        Rect rect, clip;
        bool clipped = false;
    };
    std::vector<Preview> previews_;
    size_t previewCount_ = 0;
    PreviewDrawer* previewDrawer_ = nullptr;
    float page_ = 0.f;  // the atlas page of the sprite being emitted
    // Some sprite found no room in the atlas: the next frame builds again.
    bool spriteRetry_ = false;
    GlyphAtlas glyphs_;
    const UIDrawList* builtList_ = nullptr;
    uint64_t builtVersion_ = 0;
    bool built_ = false;
    int builtWidth_ = 0, builtHeight_ = 0;
    unsigned builtFontGeneration_ = 0;
};

}  // namespace engine
