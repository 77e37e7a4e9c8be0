/*
 * Turns a scene's canvases into the flat quad list that the renderer draws. Build first brings the
 * layout up to date, then walks each root canvas and lets every element emit its image, its text
 * and its preview, in that order, so a label lies over its own background. The emitters share
 * AddQuad, which transforms a local rectangle, drops it if it misses the clip, and fills in the
 * common fields. The emitter then sets the kind and its own details on the returned quad.
 */
#include "engine/ui/UIRenderCollector.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PreviewView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {

// Screen-space bounds of a quad, for clip culling.
bool OutsideClip(const UIElement& e, const Vec3 c[4]) {
    // This only culls. A quad that partly overlaps the clip stays whole and carries the clip
    // rectangle along. The test uses the bounding box, so a rotated quad may be kept although its
    // own shape misses the clip.
    if (!e.clipped) return false;
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return !Rect::MinMax(x0, y0, x1, y1).Overlaps(e.clip);
}

// Returns nullptr when the quad is culled, so callers must check. The pointer goes into the draw
// list's storage and must be used before the next quad is added.
UIQuad* AddQuad(const UIElement& e, const Rect& local, Color color, UIDrawList& out) {
    Vec3 c[4];
    e.Corners(local, c);
    if (OutsideClip(e, c)) return nullptr;
    UIQuad& q = out.Add();
    for (int i = 0; i < 4; ++i) q.corners[i] = c[i];
    q.world = e.worldSpace;
    q.clipped = e.clipped;
    if (e.clipped) q.clip = e.clip;
    q.color = color;
    q.source = e.object;
    return &q;
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// The part of `rect` a horizontal or vertical fill shows, with its uv range.
void ApplyLinearFill(const Image& image, float amount, Rect& rect, Vec2& uvMin, Vec2& uvMax) {
    // The uv range shrinks by the same fraction as the rectangle, so the picture is cropped, not
    // squeezed. For a width of 200 and an amount of 0.25 from the end, x moves right by 150, the
    // width becomes 50 and uvMin.x becomes 0.75. The far edge is read before the size changes,
    // since it depends on it.
    bool horizontal = image.fillMethod == Image::FillMethod::Horizontal;
    bool fromEnd = image.fillOrigin == 1;
    if (horizontal) {
        float w = rect.width * amount;
        if (fromEnd) {
            rect.x = rect.xMax() - w;
            uvMin.x = 1.f - amount;
        } else {
            uvMax.x = amount;
        }
        rect.width = w;
    } else {
        float h = rect.height * amount;
        if (fromEnd) {
            rect.y = rect.yMax() - h;
            uvMin.y = 1.f - amount;
        } else {
            uvMax.y = amount;
        }
        rect.height = h;
    }
}

}  // namespace

void UIRenderCollector::EmitImage(const UIElement& e, UIDrawList& out) {
    auto* image = e.object->GetComponent<Image>();
    if (!image || !image->enabled()) return;
    Color tint = image->color;
    if (auto* button = e.object->GetComponent<Button>(); button && button->enabled()) {
        // A button counts as disabled if either its own flag or a canvas group says so.
        bool interactable = button->interactable && CanvasGroup::EffectiveInteractable(e.object);
        Color b = interactable ? button->CurrentTint() : button->disabledColor;
        tint = tint * b;
    }
    Color color = WithAlpha(tint, e.alpha);
    if (color.a <= 0.f) return;
    float amount = Clamp01(image->fillAmount);
    if (amount <= 0.f) return;

    Rect local = e.rect;
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    UIQuad::Radial radial = UIQuad::Radial::None;
    // A full image skips the fill method altogether. Linear fills change the geometry here, while
    // radial ones leave the rectangle and uv range whole for the renderer to cut.
    if (amount < 1.f) {
        switch (image->fillMethod) {
            case Image::FillMethod::Horizontal:
            case Image::FillMethod::Vertical: ApplyLinearFill(*image, amount, local, uvMin, uvMax); break;
            case Image::FillMethod::Radial90: radial = UIQuad::Radial::Radial90; break;
            case Image::FillMethod::Radial180: radial = UIQuad::Radial::Radial180; break;
            case Image::FillMethod::Radial360: radial = UIQuad::Radial::Radial360; break;
        }
    }
    UIQuad* q = AddQuad(e, local, color, out);
    if (!q) return;
    const SpriteDef* sprite = image->sprite.empty() ? nullptr : SpriteLibrary::Find(image->sprite);
    // An image with no sprite name, or a name the library does not find, is drawn as a plain
    // rectangle in its tint.
    q->kind = sprite ? UIQuad::Kind::Sprite : UIQuad::Kind::Solid;
    q->sprite = sprite;
    q->uvMin = uvMin;
    q->uvMax = uvMax;
    q->radial = radial;
    if (radial != UIQuad::Radial::None) {
        q->fillAmount = amount;
        q->fillOrigin = image->fillOrigin;
        q->fillClockwise = image->fillClockwise;
    }
}

void UIRenderCollector::EmitText(const UIElement& e, UIDrawList& out) {
    auto* text = e.object->GetComponent<Text>();
    if (!text || !text->enabled() || text->text().empty()) return;
    Color base = WithAlpha(text->color, e.alpha);
    if (base.a <= 0.f) return;
    const TextLayout& layout = text->Layout(e.rect.size());
    // Pixels per canvas unit along the element's vertical axis.
    const float* m = e.world.m;
    // Length of the transformed vertical unit vector, which rotation does not affect: (0, 2, 0)
    // and (-2, 0, 0) both give 2. Font size and rim width need it because the corners are already
    // transformed.
    const float scale = std::sqrt(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]);
    const float top = e.rect.yMax();
    const uint8_t face = static_cast<uint8_t>(text->face());
    // The rim of every glyph goes first, so no rim covers a neighbour's fill.
    if (text->outline > 0.f) {
        Color rim = WithAlpha(text->outlineColor, e.alpha);
        if (rim.a > 0.f)
            for (const TextGlyph& g : layout.glyphs()) {
                if (g.sprite >= 0) continue;
                // Layout y grows downwards from the top while the rectangle's y grows upwards.
                // With the top at 100, a cell at y 10 and 30 tall has its lower edge at 60.
                Rect cell{e.rect.xMin() + g.x, top - g.y - g.height, g.width, g.height};
                UIQuad* q = AddQuad(e, cell, rim, out);
                if (!q) continue;
                q->kind = UIQuad::Kind::Glyph;
                q->codepoint = g.codepoint;
                q->fontSize = static_cast<float>(text->fontSize) * scale;
                q->face = face;
                q->outline = text->outline * scale;
            }
    }
    for (const TextGlyph& g : layout.glyphs()) {
        Rect cell{e.rect.xMin() + g.x, top - g.y - g.height, g.width, g.height};
        // A colour tag replaces the label's red, green and blue, but its alpha is multiplied by
        // the label's: 0.5 in a label at 0.8 gives 0.4, so tagged text fades along with the rest.
        Color color = g.colored ? Color{g.color.r, g.color.g, g.color.b, g.color.a * base.a} : base;
        if (g.sprite >= 0) {
            const char* name = Text::InlineSpriteName(g.sprite);
            const SpriteDef* sprite = name ? SpriteLibrary::Find(name) : nullptr;
            // An index with no sprite name draws nothing but leaves its gap in the line. A name
            // missing from the library still gets a solid square.
            if (!name) continue;
            // An icon keeps its own colours unless a colour tag tints it.
            Color iconColor = g.colored ? color : Color{1, 1, 1, base.a};
            UIQuad* q = AddQuad(e, cell, iconColor, out);
            if (!q) continue;
            q->kind = sprite ? UIQuad::Kind::Sprite : UIQuad::Kind::Solid;
            q->sprite = sprite;
            continue;
        }
        UIQuad* q = AddQuad(e, cell, color, out);
        if (!q) continue;
        q->kind = UIQuad::Kind::Glyph;
        q->codepoint = g.codepoint;
        q->fontSize = static_cast<float>(text->fontSize) * scale;
        q->face = face;
    }
}

void UIRenderCollector::EmitPreview(const UIElement& e, UIDrawList& out) {
    auto* view = e.object->GetComponent<PreviewView>();
    // Previews are emitted only on screen-space canvases and only when a stage is named.
    if (!view || !view->enabled() || view->stage.empty() || e.worldSpace || e.alpha <= 0.f) return;
    if (UIQuad* q = AddQuad(e, e.rect, {1, 1, 1, e.alpha}, out)) q->kind = UIQuad::Kind::Preview;
}

void UIRenderCollector::Build(const Scene& scene, UIDrawList& out) {
    // Layout must run before the walk, because the emitters read the rectangles it settles and
    // text wraps to their width.
    const std::vector<Canvas*>& roots = LayoutRebuilder::RebuildScene(&scene);
    out.BeginBuild();
    for (Canvas* canvas : roots)
        CanvasWalker::Walk(*canvas, [&](const UIElement& e) {
            EmitImage(e, out);
            EmitText(e, out);
            EmitPreview(e, out);
            return true;
        });
    // Publishes the finished list; until this call, readers of the draw list still see the
    // previous build.
    out.EndBuild();
}

}  // namespace engine
