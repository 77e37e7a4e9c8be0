/*
 * Turns a UIDrawList into one vertex array and draws it with a single shader program that handles
 * solid, sprite and glyph quads alike. Draw decides whether the last build still holds; if not,
 * Rebuild walks the list in order and the Emit functions append four vertices per quad, fetching
 * texture coordinates from the two atlases on the way. World-space quads must lead the list, since
 * Draw treats the front of the array as depth-tested and the rest as laid over the scene. Preview
 * stages are only noted during the build, as positions between quads, and Draw splits its draw
 * calls around them. Init must succeed before the first Draw.
 */
#include "engine/sdl/GlUiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/PreviewView.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {

// aPos.w picks the space per vertex, so world and screen quads can share a buffer and a program: 1
// goes through the camera's matrix, 0 through the pixel projection. Setting z to -w puts a screen
// vertex at depth -1, the near plane. aUv carries two things: texture coordinates in xy and the
// position inside the whole quad in zw, which radial fills measure from.
const char* kVertex = R"(
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in vec4 aFill;
layout(location = 5) in float aPage;
uniform mat4 uScreen;
uniform mat4 uViewProj;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vClip;
out vec4 vFill;
out float vPage;
void main() {
    vPage = aPage;
    if (aPos.w > 0.5) {
        gl_Position = uViewProj * vec4(aPos.xyz, 1.0);
    } else {
        gl_Position = uScreen * vec4(aPos.xy, 0.0, 1.0);
        gl_Position.z = -gl_Position.w;  // in front of everything
    }
    vUv = aUv.xy;
    vLocal = aUv.zw;
    vColor = aColor;
    vClip = aClip;
    vFill = aFill;
}
)";

// The fill code is the origin 0..3, plus 4 when clockwise, hence the 3.5 threshold. Take a
// full-circle fill from the top (origin 2, start 90), clockwise, amount 0.25: a point right of the
// pivot has angle 0, so delta is 90 and it just shows, while one below has delta 180 and is
// discarded. The colour is multiplied by its alpha before the texture comes in, and glyph coverage
// scales all four channels, so the output stays premultiplied as the blend function in Draw
// expects.
const char* kFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vClip;
in vec4 vFill;
in float vPage;
uniform mediump sampler2DArray uSprites;
uniform sampler2D uGlyphs;
out vec4 oColor;

// Radial fills: pivot, the angle where a clockwise fill starts, and the span.
bool RadialShows(vec2 p, float kind, float amount, float code) {
    bool clockwise = code >= 3.5;
    int origin = int(clockwise ? code - 4.0 : code + 0.5);
    vec2 pivot = vec2(0.5);
    float start = 0.0;
    float span = 360.0;
    if (kind < 1.5) {
        span = 90.0;
        if (origin == 0) { pivot = vec2(0.0, 0.0); start = 90.0; }
        else if (origin == 1) { pivot = vec2(0.0, 1.0); start = 0.0; }
        else if (origin == 2) { pivot = vec2(1.0, 1.0); start = -90.0; }
        else { pivot = vec2(1.0, 0.0); start = 180.0; }
    } else if (kind < 2.5) {
        span = 180.0;
        if (origin == 0) { pivot = vec2(0.5, 0.0); start = 180.0; }
        else if (origin == 1) { pivot = vec2(0.0, 0.5); start = 90.0; }
        else if (origin == 2) { pivot = vec2(0.5, 1.0); start = 0.0; }
        else { pivot = vec2(1.0, 0.5); start = -90.0; }
    } else {
        // Origins as Image names them: bottom, left, top, right.
        if (origin == 0) start = -90.0;
        else if (origin == 1) start = 180.0;
        else if (origin == 2) start = 90.0;
        else start = 0.0;
    }
    vec2 d = p - pivot;
    float a = degrees(atan(d.y, d.x));
    float delta = clockwise ? start - a : a - (start - span);
    delta = mod(delta + 720.0, 360.0);
    return delta <= amount * span + 0.01;
}

void main() {
    vec2 f = gl_FragCoord.xy;
    if (f.x < vClip.x || f.y < vClip.y || f.x > vClip.z || f.y > vClip.w) discard;
    if (vFill.y > 0.5 && !RadialShows(vLocal, vFill.y, vFill.z, vFill.w)) discard;
    vec4 c = vec4(vColor.rgb * vColor.a, vColor.a);
    if (vFill.x > 1.5) {
        c *= texture(uGlyphs, vUv).r;
    } else if (vFill.x > 0.5) {
        c *= texture(uSprites, vec3(vUv, vPage));
    }
    oColor = c;
}
)";

// Bounds far outside any framebuffer, so the shader can run its clip test on every quad without a
// separate flag for unclipped ones.
constexpr float kNoClip[4] = {-1e9f, -1e9f, 1e9f, 1e9f};

// Maps fractions of the quad to a point, s running left to right and t bottom to top. The corner
// order is shared with Emit and PixelLength: s = 1, t = 0 has to give c[3], the lower-right one.
Vec3 Bilinear(const Vec3 c[4], float s, float t) {
    // Corners: lower-left, upper-left, upper-right, lower-right.
    Vec3 bottom = Vec3::Lerp(c[0], c[3], s);
    Vec3 top = Vec3::Lerp(c[1], c[2], s);
    return Vec3::Lerp(bottom, top, t);
}

// Clamping comes first because a channel above 1 would wrap in the cast: 1.2 gives 306, which
// would be stored as 50.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f)); }

// Canvas units to the quad's units: screen pixels per unit, or the world
// canvas's scale.
float UnitScale(const UIQuad& q) {
    if (!q.world)
        return Canvas::ScaleFor(static_cast<float>(Screen::width), static_cast<float>(Screen::height),
                                {static_cast<float>(Screen::kReferenceWidth), static_cast<float>(Screen::kReferenceHeight)});
    // The nearest Canvas going up from the quad's own object decides. The absolute value keeps the
    // scale positive on a mirrored canvas; with no canvas found the scale is 1.
    for (const GameObject* g = q.source; g; g = g->parent())
        if (const Canvas* c = g->GetComponent<Canvas>()) return std::fabs(c->transform()->lossyScale().x);
    return 1.f;
}

// Length in screen pixels of the quad's edge from corner a to corner b.
float PixelLength(const UIQuad& q, int a, int b, const Mat4* viewProj, int width, int height) {
    // Corners of screen quads are already in pixels, so their distance is the answer.
    if (!q.world) return Vec3::Distance(q.corners[a], q.corners[b]);
    if (!viewProj) return 0.f;
    // Projected coordinates run from -1 to 1, two units across the viewport, hence the half: a
    // difference of 0.5 in x on a 1920-pixel width is 480 pixels.
    Vec3 pa = viewProj->MultiplyPoint(q.corners[a]), pb = viewProj->MultiplyPoint(q.corners[b]);
    float dx = (pb.x - pa.x) * 0.5f * static_cast<float>(width), dy = (pb.y - pa.y) * 0.5f * static_cast<float>(height);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

GlUiPass::GlUiPass(TtfFont& font) : font_(font), glyphs_(font) {}

// Needs the GL context still current. The handles stay 0 until Init gets past building the
// program, so a pass that never got there deletes nothing.
GlUiPass::~GlUiPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlUiPass::Init(bool es, std::string& error) {
    if (!program_.Build(es, kVertex, kFragment, error)) return false;
    uScreen_ = program_.Uniform("uScreen");
    uViewProj_ = program_.Uniform("uViewProj");
    uSprites_ = program_.Uniform("uSprites");
    uGlyphs_ = program_.Uniform("uGlyphs");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer binding and, for each attribute, the vertex buffer
    // bound at the time of the pointer call. Both buffers must therefore be bound before the
    // attributes are set up; later draws bind only the vertex array. Attribute numbers and
    // component counts must match the layout lines in kVertex.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: bytes 0..255 reach the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, clip)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, fill)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, page)));
    glBindVertexArray(0);
    return true;
}

// Appends exactly four vertices, which the index pattern in Rebuild and every count of vertices
// divided by 4 rely on. The atlas page comes from page_, not from a parameter, so the caller sets
// it beforehand.
void GlUiPass::Emit(const UIQuad& q, float kind, float s0, float t0, float s1, float t1, float u0, float v0,
                    float u1, float v1) {
    const float radialKind = static_cast<float>(static_cast<int>(q.radial));
    // Packs origin and direction in one float: origin 2 clockwise becomes 6, and the shader takes
    // the 4 off again.
    const float code = static_cast<float>(q.fillOrigin + (q.fillClockwise ? 4 : 0));
    const float w = q.world ? 1.f : 0.f;
    // Lower-left, upper-left, upper-right, lower-right, the same order as the quad's own corners;
    // each row is position s, t and then texture u, v.
    const float corners[4][4] = {{s0, t0, u0, v0}, {s0, t1, u0, v1}, {s1, t1, u1, v1}, {s1, t0, u1, v0}};
    for (const auto& k : corners) {
        Vertex& v = vertices_.emplace_back();
        Vec3 p = Bilinear(q.corners, k[0], k[1]);
        v.pos[0] = p.x;
        v.pos[1] = p.y;
        v.pos[2] = p.z;
        v.pos[3] = w;
        v.uv[0] = k[2];
        v.uv[1] = k[3];
        v.uv[2] = k[0];
        v.uv[3] = k[1];
        v.color[0] = Byte(q.color.r);
        v.color[1] = Byte(q.color.g);
        v.color[2] = Byte(q.color.b);
        v.color[3] = Byte(q.color.a);
        if (q.clipped) {
            v.clip[0] = q.clip.xMin();
            v.clip[1] = q.clip.yMin();
            v.clip[2] = q.clip.xMax();
            v.clip[3] = q.clip.yMax();
        } else {
            std::copy(kNoClip, kNoClip + 4, v.clip);
        }
        v.fill[0] = kind;
        v.fill[1] = radialKind;
        v.fill[2] = q.fillAmount;
        v.fill[3] = code;
        v.page = page_;
    }
}

// First works out how large the picture appears on screen, so the atlas can supply a fitting size,
// then emits one quad or up to nine slices.
void GlUiPass::EmitSprite(const UIQuad& q, const Mat4* viewProj, int width, int height, RenderStats& stats) {
    if (q.world && !viewProj) return;
    // How many screen pixels one native pixel of the picture covers.
    const float unit = UnitScale(q);
    float shown = 1.f;
    if (const SpriteDef* def = q.sprite; def && def->size.x > 0 && def->size.y > 0) {
        float w = PixelLength(q, 0, 3, viewProj, width, height), h = PixelLength(q, 0, 1, viewProj, width, height);
        // The larger of the two ratios wins, so a picture stretched one way is still sharp along
        // that direction.
        shown = std::max(w / def->size.x, h / def->size.y);
        // A sliced picture's corners show at the canvas scale whatever the size.
        if (const auto* r = ProceduralSprites::Find(def->name); r && (r->border[0] > 0 || r->border[1] > 0)) {
            // Screen pixels per world unit, measured along the bottom edge; the lower bound on the
            // length avoids dividing by zero on a collapsed quad.
            float pixelsPerUnit = q.world ? PixelLength(q, 0, 3, viewProj, width, height) /
                                                std::max(Vec3::Distance(q.corners[0], q.corners[3]), 1e-6f)
                                          : 1.f;
            // A 100x100 sliced picture on a 400x100 screen quad asks for 4 by its width, but at a
            // canvas scale of 1 its corners need only 1, so 1 is used.
            shown = std::min(shown, unit * pixelsPerUnit);
        }
        // On the interface, never below the canvas scale: a picture that grows
        // in (a pop-in animation) is then painted once, not at every step.
        if (!q.world) shown = std::max(shown, unit);
    }
    const SpriteAtlas::Entry& e = sprites_.Get(q.sprite, shown, stats.uploadBytes);
    if (!e.valid) {
        // Not painted yet (no room this frame): left out, and the next frame builds again.
        if (e.recipe) {
            ++stats.spritesDeferred;
            return;
        }
        // No recipe exists for this sprite, so waiting would not help: the quad is drawn as a
        // plain rectangle in its own colour.
        ++stats.spritesUntextured;
        Emit(q, 0.f, 0, 0, 1, 1, 0, 0, 0, 0);
        return;
    }
    ++stats.spritesDrawn;
    // Puts page_ back to 0 on each way out below, so glyph and solid quads emitted later do not
    // inherit this sprite's page.
    struct PageScope {
        float& page;
        ~PageScope() { page = 0.f; }
    } scope{page_};
    page_ = static_cast<float>(e.page);
    auto U = [&](float pu) { return e.u0 + (e.u1 - e.u0) * pu; };
    auto V = [&](float pv) { return e.v0 + (e.v1 - e.v0) * pv; };
    const float* b = e.recipe->border;
    // Slicing computes its own texture coordinates over the full picture, so it applies only when
    // the quad shows all of it and has no radial fill. Borders are ordered left, bottom, right,
    // top.
    const bool whole = q.uvMin == Vec2{0, 0} && q.uvMax == Vec2{1, 1};
    const bool sliced = whole && q.radial == UIQuad::Radial::None && (b[0] > 0 || b[1] > 0 || b[2] > 0 || b[3] > 0);
    if (!sliced) {
        Emit(q, 1.f, 0, 0, 1, 1, U(q.uvMin.x), V(q.uvMin.y), U(q.uvMax.x), V(q.uvMax.y));
        return;
    }
    // Nine slices: the corners keep the picture's own proportions in canvas
    // units, the edges stretch one way, the middle both.
    const float qw = Vec3::Distance(q.corners[0], q.corners[3]);
    const float qh = Vec3::Distance(q.corners[0], q.corners[1]);
    // The border fractions below divide by both lengths.
    if (qw <= 0.f || qh <= 0.f) return;
    // Borders become fractions of the quad: a border of 20 at a canvas scale of 2 on a quad 200
    // wide takes 0.2 of it.
    float l = b[0] * unit / qw, r = b[2] * unit / qw;
    float bo = b[1] * unit / qh, t = b[3] * unit / qh;
    // Borders wider than the quad shrink together and keep their ratio: 0.75 and 0.75 become 0.5
    // each, which leaves no middle column.
    if (l + r > 1.f) {
        float k = 1.f / (l + r);
        l *= k;
        r *= k;
    }
    if (bo + t > 1.f) {
        float k = 1.f / (bo + t);
        bo *= k;
        t *= k;
    }
    const Vec2 size = e.recipe->size;
    // Cut lines on the quad here, the matching ones on the picture below. A picture 64 wide with
    // side borders of 16 is cut at 0, 0.25, 0.75 and 1.
    const float s[4] = {0, l, 1 - r, 1}, tt[4] = {0, bo, 1 - t, 1};
    float pu[4] = {0, b[0] / size.x, 1 - b[2] / size.x, 1}, pv[4] = {0, b[1] / size.y, 1 - b[3] / size.y, 1};
    // A middle squeezed below its picture's size would be drawn from a much
    // smaller mip level and blur into the edges; the middle of a sliced
    // picture is uniform, so its central line alone stands for it.
    if ((s[2] - s[1]) * qw < (pu[2] - pu[1]) * size.x * unit) pu[1] = pu[2] = (pu[1] + pu[2]) * 0.5f;
    if ((tt[2] - tt[1]) * qh < (pv[2] - pv[1]) * size.y * unit) pv[1] = pv[2] = (pv[1] + pv[2]) * 0.5f;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A side without a border, or a middle squeezed out, has no area and would only cost
            // vertices.
            if (s[i + 1] <= s[i] || tt[j + 1] <= tt[j]) continue;
            Emit(q, 1.f, s[i], tt[j], s[i + 1], tt[j + 1], U(pu[i]), V(pv[j]), U(pu[i + 1]), V(pv[j + 1]));
        }
}

// Relies on the glyph's quad being one advance wide and one line high; the bitmap's box is placed
// inside it from the pen position and the baseline.
void GlUiPass::EmitGlyph(const UIQuad& q, const Mat4* viewProj, int width, int height, RenderStats& stats) {
    const FontFace face = static_cast<FontFace>(q.face < kFontFaceCount ? q.face : 0);
    const FontMetrics& m = FontMetrics::Active().Face(face);
    const float advance = m.Advance(q.codepoint, q.fontSize);
    const float line = m.LineHeight(q.fontSize);
    // Also keeps the divisions below away from zero.
    if (advance <= 0.f || line <= 0.f || q.fontSize <= 0.f) return;
    // The size the glyph shows at on screen picks the bitmap it is drawn from.
    float pixels = q.fontSize;
    if (q.world) {
        if (!viewProj) return;
        // The quad's height on screen stands for a whole line, so it is scaled back to the font
        // size: size 40 with a line of 50, shown 100 pixels tall, gives 80.
        pixels = PixelLength(q, 0, 1, viewProj, width, height) * q.fontSize / line;
    }
    // A rim is given in the quad's units; the atlas wants it in pixels of the size drawn.
    const float rimPixels = q.outline > 0.f ? q.outline * pixels / q.fontSize : 0.f;
    // This call can start the atlas over, which invalidates the coordinates of glyphs already
    // emitted in this build; Draw notices through TakeReset and builds again.
    const GlyphAtlas::Entry& g = glyphs_.Get(q.codepoint, face, rimPixels, pixels, stats.uploadBytes);
    if (!g.valid) return;
    // The bitmap comes in one of a few fixed sizes: a request for 80 pixels gets the one of 100,
    // so a font size of 40 gives k = 0.4.
    const float k = q.fontSize / static_cast<float>(g.pixelSize);  // bitmap pixels to the quad's units
    const float ascent = m.Ascent(q.fontSize);
    const float s0 = g.left * k / advance, s1 = (g.left + g.width) * k / advance;
    const float fromTop = ascent - g.top * k;
    const float t1 = 1.f - fromTop / line, t0 = t1 - g.height * k / line;
    Emit(q, 2.f, s0, t0, s1, t1, g.u0, g.v0, g.u1, g.v1);
}

void GlUiPass::AddPreview(const UIQuad& q) {
    const auto* view = q.source ? q.source->GetComponent<PreviewView>() : nullptr;
    // Only previews on screen canvases are recorded; a world-space one leaves no trace in the
    // build.
    if (!view || q.world) return;
    // previewCount_ is the number in use, and previews_ itself never shrinks, so old slots are
    // filled again. Loop to the count, not to the vector's size.
    if (previewCount_ == previews_.size()) previews_.emplace_back();
    Preview& p = previews_[previewCount_++];
    // With 12 vertices emitted so far this is 3: quads 0 to 2 go under the preview, the rest over
    // it.
    p.at = vertices_.size() / 4;
    p.stage.assign(view->stage);  // reuses the string's storage from earlier builds
    p.rect = q.Bounds();
    p.clipped = q.clipped;
    p.clip = q.clip;
}

void GlUiPass::Rebuild(const UIDrawList& list, const Mat4* viewProj, int width, int height, RenderStats& stats) {
    vertices_.clear();
    previewCount_ = 0;
    sprites_.BeginFrame(width, height);
    worldQuads_ = 0;
    for (const UIQuad& q : list.quads()) {
        switch (q.kind) {
            case UIQuad::Kind::Solid: Emit(q, 0.f, 0, 0, 1, 1, 0, 0, 0, 0); break;
            case UIQuad::Kind::Sprite: EmitSprite(q, viewProj, width, height, stats); break;
            case UIQuad::Kind::Glyph: EmitGlyph(q, viewProj, width, height, stats); break;
            case UIQuad::Kind::Preview: AddPreview(q); break;
        }
        // Marks the end of the last world quad, not a tally: any screen quad listed before it
        // would be depth-tested as well.
        if (q.world) worldQuads_ = vertices_.size() / 4;
    }
    const size_t quads = vertices_.size() / 4;
    if (quads > iboQuads_) {
        // Indices only ever grow; one buffer serves every later frame.
        size_t n = std::max(quads, iboQuads_ * 2);
        indexScratch_.resize(n * 6);
        for (size_t i = 0; i < n; ++i) {
            auto b = static_cast<uint32_t>(i * 4);
            uint32_t* d = &indexScratch_[i * 6];
            // Two triangles sharing the diagonal from corner 0 to corner 2. The second quad gets
            // 4, 5, 6 and 4, 6, 7.
            d[0] = b;
            d[1] = b + 1;
            d[2] = b + 2;
            d[3] = b;
            d[4] = b + 2;
            d[5] = b + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(uint32_t)),
                     indexScratch_.data(), GL_STATIC_DRAW);
        stats.uploadBytes += indexScratch_.size() * sizeof(uint32_t);
        iboQuads_ = n;
    }
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Allocates without data when the buffer is too small; the vertices are then written in the
    // same way whether or not it grew.
    if (bytes > vboBytes_) {
        vboBytes_ = std::max(bytes, vboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    stats.uploadBytes += bytes;
    stats.uiUploads = 1;
}

void GlUiPass::Draw(const UIDrawList& list, const Mat4* viewProj, int width, int height, RenderStats& stats) {
    const bool stale = !built_ || &list != builtList_ || list.version() != builtVersion_ || width != builtWidth_ || height != builtHeight_ ||
                       FontMetrics::generation() != builtFontGeneration_ || glyphs_.TakeReset() || spriteRetry_;
    if (stale) {
        Rebuild(list, viewProj, width, height, stats);
        // A rebuild that filled the glyph atlas is redone on a fresh one.
        if (glyphs_.TakeReset()) Rebuild(list, viewProj, width, height, stats);
        // Read after the last rebuild, so it describes the vertices about to be drawn; when set,
        // the next Draw counts them as stale even if the list is unchanged.
        spriteRetry_ = sprites_.TakeRetry();
        built_ = true;
        builtList_ = &list;
        builtVersion_ = list.version();
        builtWidth_ = width;
        builtHeight_ = height;
        builtFontGeneration_ = FontMetrics::generation();
    }
    const size_t quads = vertices_.size() / 4;
    stats.uiQuads = static_cast<int>(quads);
    // A list holding nothing but previews has no quads yet still has to be drawn.
    if (quads == 0 && previewCount_ == 0) return;

    // Sets all the state the quads need. It is a lambda because drawing a preview can change any
    // of it, so it runs again after each one.
    auto bind = [&] {
        program_.Use();
        Mat4 screen = Mat4::Ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
        glUniformMatrix4fv(uScreen_, 1, GL_FALSE, screen.m);
        Mat4 none;
        std::fill(std::begin(none.m), std::end(none.m), 0.f);  // collapses world quads when no camera sees them
        // World vertices are stored in world space, so a moving camera only changes this uniform.
        glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj ? viewProj->m : none.m);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, sprites_.texture());
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, glyphs_.texture());
        glUniform1i(uSprites_, 0);
        glUniform1i(uGlyphs_, 1);
        glEnable(GL_BLEND);
        // Matches the premultiplied colour the fragment shader writes.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The quads are blended and overlap in list order, so they must not hide one another
        // through the depth buffer.
        glDepthMask(GL_FALSE);
        glBindVertexArray(vao_);
    };
    // Takes a half-open range of quads. The offset is in bytes of the index buffer: starting at
    // quad 3 means 3 * 6 * 4 = 72.
    auto drawQuads = [&](size_t from, size_t to) {
        if (to <= from) return;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((to - from) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(from * 6 * sizeof(uint32_t)));
        ++stats.drawCalls;
    };
    bind();
    // World-space quads hide behind the world's geometry; screen quads sit in
    // front of everything and skip the depth test.
    if (worldQuads_ > 0) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        drawQuads(0, worldQuads_);
    }
    glDisable(GL_DEPTH_TEST);
    // Preview stages draw where their element stands in the order: over
    // what came before, under what comes after.
    size_t next = worldQuads_;
    for (size_t i = 0; i < previewCount_; ++i) {
        const Preview& p = previews_[i];
        // Without a drawer the remaining quads all go out in the one call after the loop.
        if (!previewDrawer_) break;
        drawQuads(next, p.at);
        // Never moves backwards, so a preview recorded ahead of the last world quad cannot cause
        // quads to be drawn twice.
        next = std::max(next, p.at);
        previewDrawer_->DrawPreview(p.stage, p.rect, p.clipped ? &p.clip : nullptr);
        bind();
        glDisable(GL_DEPTH_TEST);
    }
    // With 10 quads, 2 of them in the world, and a preview at 5, the calls cover 0-2, 2-5, then
    // the preview, then 5-10.
    drawQuads(next, quads);
    glBindVertexArray(0);
    // bind leaves unit 1 active; code that binds a texture without choosing a unit would otherwise
    // replace the glyph atlas binding.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
