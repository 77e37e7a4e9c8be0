#pragma once
#include <cstdint>
#include <vector>

#include "engine/Mat4.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

// A rectangle of the frame in pixels, origin at the bottom-left (as GL
// counts them), x0/y0 inclusive, x1/y1 exclusive.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    long area() const { return static_cast<long>(width()) * height(); }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelRect&) const = default;
};

// Where the next frame differs from the last one drawn, so that only those
// parts are drawn again. Everything a frame shows is compared item by item
// with the last frame's, each item known by where it comes from (its
// renderer, its shadow, the interface object a quad belongs to): an item that
// moved, changed, came or went marks the pixels it covered before and
// covers now. The marks are gathered into a few rectangles; drawing the whole
// frame again inside each of them (scissored) gives exactly the pixels a full
// redraw would.
//
// Compare() is told by the caller whether something frame-wide changed (the
// cameras, the light, the surface, the font...): then the whole frame is
// drawn. Everything here runs on reused storage: no allocation once the lists
// have grown to the scene's size.
class FrameDamage {
public:
    // How a camera of the frame maps the world onto the surface.
    struct View {
        Mat4 viewProj;
        float x = 0, y = 0, w = 0, h = 0;  // viewport in pixels
        int cullingMask = -1;
        // Draws only into the interface's preview quads (Camera::viewOnly).
        bool viewOnly = false;
        bool DrawsLayer(int layer) const { return (cullingMask & (1 << layer)) != 0; }
    };

    // At most this many rectangles a frame; more are merged.
    static constexpr int kMostRects = 6;
    // When the rectangles cover more than this share of the surface, one
    // whole frame costs less than drawing them one by one.
    static constexpr float kMostShare = 0.5f;

    // Compares what the frame shows with the last frame and works out what
    // to draw. `everything`: something frame-wide changed (or nothing was
    // drawn yet). `worldViewProj`: the camera world-space quads of the
    // interface are drawn through (null: none). Also remembers this frame as
    // the one to compare the next with.
    void Compare(const RenderQueue& queue, const std::vector<View>& views, const UIDrawList* ui,
                 const Mat4* worldViewProj, int width, int height, bool everything);

    // The pixels `item` covers as `view` sees it (padded; the whole
    // viewport when part of it lies behind the eye; empty when it is out of view).
    static PixelRect MeshPixels(const View& view, const RenderQueue::MeshItem& item);

    // The whole frame is to be drawn.
    bool whole() const { return whole_; }
    // Otherwise the parts to draw (none: the frame looks like the last one).
    const std::vector<PixelRect>& rects() const { return rects_; }
    bool unchanged() const { return !whole_ && rects_.empty(); }
    // The frame is to be drawn whole after all (something drawn over all of
    // it changed); what it shows is still remembered for the next Compare.
    void MakeWhole() {
        whole_ = true;
        rects_.clear();
    }

private:
    struct MeshEntry {
        const void* source;
        uint32_t index;
    };
    struct QuadEntry {
        const void* source;
        uint32_t ordinal;  // among the quads of the same source, in order
        uint32_t index;
    };
    struct ShadowEntry {
        const void* source;
        uint32_t index;
    };

    void Mark(const PixelRect& r);
    // Calls `fn` with each view that draws `layer` onto the frame; a stage
    // camera that draws it touches the preview quads instead.
    template <class Fn>
    void ForEachViewOf(int layer, Fn&& fn);
    void MarkMesh(const RenderQueue::MeshItem& item);
    void MarkShadow(const RenderQueue::ShadowItem& item);
    void MarkQuad(const UIQuad& quad, const Mat4* worldViewProj);
    void MarkPreviews();
    void MarkParticles(const RenderQueue& queue);
    void CompareMeshes(const RenderQueue& queue);
    void CompareShadows(const RenderQueue& queue);
    // False when quads kept from the last frame changed their drawing order.
    bool CompareQuads(const UIDrawList& ui, const Mat4* worldViewProj);
    static void QuadKeysOf(const std::vector<UIQuad>& quads, std::vector<QuadEntry>& keys);
    void Remember(const RenderQueue& queue, const UIDrawList* ui);
    void Gather();

    // This frame's setting.
    const std::vector<View>* views_ = nullptr;
    int width_ = 0, height_ = 0;
    bool previewsTouched_ = false;

    bool whole_ = true;
    std::vector<PixelRect> marks_, rects_;

    // The last frame.
    bool remembered_ = false;
    std::vector<RenderQueue::MeshItem> lastMeshes_;
    std::vector<MeshEntry> lastMeshKeys_, meshKeys_;
    std::vector<RenderQueue::ShadowItem> lastShadows_;
    std::vector<ShadowEntry> lastShadowKeys_, shadowKeys_;
    std::vector<UIQuad> lastQuads_;
    std::vector<QuadEntry> lastQuadKeys_, quadKeys_;
    std::vector<int32_t> keptFrom_;
    std::vector<PixelRect> lastParticles_, particles_;
    std::vector<PixelRect> previews_;
    const UIDrawList* lastUi_ = nullptr;
    uint64_t lastUiVersion_ = 0;
};

}  // namespace engine
