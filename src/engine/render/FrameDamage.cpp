#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {

// Pixels added round every mark: edge smoothing and multisampling reach a
// little past a shape's exact outline, and rounding to whole pixels.
constexpr int kPad = 2;
// Two marks are drawn as one rectangle when that wastes at most this many pixels.
constexpr long kMergeSlack = 48L * 48L;

// Accumulates the pixel bounds of points seen through one view.
struct Bounds {
    float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
    bool behind = false;  // a point at or behind the eye: its place on screen is unknown

    void Add(const Mat4& viewProj, Vec3 p, float vx, float vy, float vw, float vh) {
        const Vec4 c = viewProj * Vec4(p.x, p.y, p.z, 1.f);
        if (c.w <= 1e-4f) {
            behind = true;
            return;
        }
        const float sx = vx + (c.x / c.w * 0.5f + 0.5f) * vw;
        const float sy = vy + (c.y / c.w * 0.5f + 0.5f) * vh;
        x0 = std::min(x0, sx);
        y0 = std::min(y0, sy);
        x1 = std::max(x1, sx);
        y1 = std::max(y1, sy);
    }
    bool any() const { return behind || x1 >= x0; }
    // The pixels covered, inside the viewport (the whole viewport when a point was behind the eye).
    PixelRect Pixels(float vx, float vy, float vw, float vh) const {
        const float fx0 = behind ? vx : std::max(x0, vx), fy0 = behind ? vy : std::max(y0, vy);
        const float fx1 = behind ? vx + vw : std::min(x1, vx + vw), fy1 = behind ? vy + vh : std::min(y1, vy + vh);
        if (fx1 < fx0 || fy1 < fy0) return {};
        return {static_cast<int>(std::floor(fx0)) - kPad, static_cast<int>(std::floor(fy0)) - kPad,
                static_cast<int>(std::ceil(fx1)) + kPad, static_cast<int>(std::ceil(fy1)) + kPad};
    }
};

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool SameMesh(const RenderQueue::MeshItem& a, const RenderQueue::MeshItem& b) {
    // The normal matrix follows from the model matrix.
    return std::memcmp(a.model.m, b.model.m, sizeof a.model.m) == 0 && a.color == b.color &&
           a.colorTop == b.colorTop && a.gloss == b.gloss && a.occlusion == b.occlusion && a.shape == b.shape &&
           a.layer == b.layer && a.unlit == b.unlit && a.transparent == b.transparent;
}

bool SameShadow(const RenderQueue::ShadowItem& a, const RenderQueue::ShadowItem& b) {
    return a.centre == b.centre && a.halfSize == b.halfSize && a.opacity == b.opacity && a.layer == b.layer;
}

template <class Entry>
bool BySource(const Entry& a, const Entry& b) {
    if (a.source != b.source) return std::less<const void*>()(a.source, b.source);
    return a.index < b.index;
}

// Keys of items that know their source, sorted by source (then list order).
template <class Item, class Entry>
void KeysOf(const std::vector<Item>& items, std::vector<Entry>& keys) {
    keys.clear();
    for (size_t i = 0; i < items.size(); ++i) keys.push_back({items[i].source, static_cast<uint32_t>(i)});
    std::sort(keys.begin(), keys.end(), BySource<Entry>);
}

// Walks two key lists sorted by source side by side: `gone` for an entry
// only in the old list, `came` for one only in the new, `both` for a pair.
template <class Entry, class Less, class Gone, class Came, class Both>
void MergeWalk(const std::vector<Entry>& old, const std::vector<Entry>& now, Less less, Gone gone, Came came,
               Both both) {
    size_t i = 0, j = 0;
    while (i < old.size() || j < now.size()) {
        if (j == now.size() || (i < old.size() && less(old[i], now[j]))) {
            gone(old[i++]);
        } else if (i == old.size() || less(now[j], old[i])) {
            came(now[j++]);
        } else {
            both(old[i++], now[j++]);
        }
    }
}

}  // namespace

void FrameDamage::Mark(const PixelRect& r) {
    PixelRect c{std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width_), std::min(r.y1, height_)};
    if (!c.empty()) marks_.push_back(c);
}

template <class Fn>
void FrameDamage::ForEachViewOf(int layer, Fn&& fn) {
    for (const View& v : *views_) {
        if (!v.DrawsLayer(layer)) continue;
        // A stage camera draws into the preview quads, whatever it sees.
        if (v.viewOnly)
            previewsTouched_ = true;
        else
            fn(v);
    }
}

void FrameDamage::MarkMesh(const RenderQueue::MeshItem& item) {
    ForEachViewOf(item.layer, [&](const View& v) { Mark(MeshPixels(v, item)); });
}

PixelRect FrameDamage::MeshPixels(const View& v, const RenderQueue::MeshItem& item) {
    // Every shape fills the unit box round its origin.
    Bounds b;
    const Mat4 m = v.viewProj * item.model;
    for (int k = 0; k < 8; ++k)
        b.Add(m, {(k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f}, v.x, v.y, v.w, v.h);
    return b.Pixels(v.x, v.y, v.w, v.h);
}

void FrameDamage::MarkShadow(const RenderQueue::ShadowItem& item) {
    ForEachViewOf(item.layer, [&](const View& v) {
        Bounds b;
        // The soft edge reaches a little past the half size.
        const float hx = item.halfSize.x * 1.25f, hz = item.halfSize.y * 1.25f;
        for (int k = 0; k < 8; ++k)
            b.Add(v.viewProj,
                  item.centre + Vec3{(k & 1) ? hx : -hx, (k & 4) ? 0.05f : -0.05f, (k & 2) ? hz : -hz}, v.x, v.y,
                  v.w, v.h);
        Mark(b.Pixels(v.x, v.y, v.w, v.h));
    });
}

void FrameDamage::MarkQuad(const UIQuad& q, const Mat4* worldViewProj) {
    PixelRect r;
    if (q.world) {
        if (!worldViewProj) return;
        Bounds b;
        for (const Vec3& c : q.corners) b.Add(*worldViewProj, c, 0.f, 0.f, float(width_), float(height_));
        r = b.Pixels(0.f, 0.f, float(width_), float(height_));
    } else {
        const Rect b = q.Bounds();
        // A glyph's rim reaches its width past the cell.
        const float grow = q.kind == UIQuad::Kind::Glyph ? q.outline + q.fontSize * 0.25f : 0.f;
        r = {static_cast<int>(std::floor(b.xMin() - grow)) - kPad, static_cast<int>(std::floor(b.yMin() - grow)) - kPad,
             static_cast<int>(std::ceil(b.xMax() + grow)) + kPad, static_cast<int>(std::ceil(b.yMax() + grow)) + kPad};
    }
    if (q.clipped)
        r = {std::max(r.x0, static_cast<int>(std::floor(q.clip.xMin())) - kPad),
             std::max(r.y0, static_cast<int>(std::floor(q.clip.yMin())) - kPad),
             std::min(r.x1, static_cast<int>(std::ceil(q.clip.xMax())) + kPad),
             std::min(r.y1, static_cast<int>(std::ceil(q.clip.yMax())) + kPad)};
    Mark(r);
}

void FrameDamage::MarkParticles(const RenderQueue& queue) {
    particles_.clear();
    for (const ParticleSystem* ps : queue.particleSystems()) {
        ForEachViewOf(ps->layer, [&](const View& v) {
            Bounds b;
            for (int i = 0; i < ps->particleCount(); ++i) {
                const ParticleSystem::Particle& p = ps->particles()[i];
                // A billboard of the particle's size faces the camera.
                const float s = ps->SizeOf(p);
                for (int k = 0; k < 8; ++k)
                    b.Add(v.viewProj, p.position + Vec3{(k & 1) ? s : -s, (k & 2) ? s : -s, (k & 4) ? s : -s}, v.x,
                          v.y, v.w, v.h);
            }
            if (b.any()) particles_.push_back(b.Pixels(v.x, v.y, v.w, v.h));
        });
    }
    // Where particles were, and where they are now.
    for (const PixelRect& r : lastParticles_) Mark(r);
    for (const PixelRect& r : particles_) Mark(r);
    lastParticles_.swap(particles_);
}

void FrameDamage::MarkPreviews() {
    for (const PixelRect& r : previews_) Mark(r);
}

void FrameDamage::CompareMeshes(const RenderQueue& queue) {
    const auto& meshes = queue.meshes();
    KeysOf(meshes, meshKeys_);
    MergeWalk(
        lastMeshKeys_, meshKeys_, [](const MeshEntry& a, const MeshEntry& b) { return std::less<const void*>()(a.source, b.source); },
        [&](const MeshEntry& e) { MarkMesh(lastMeshes_[e.index]); },
        [&](const MeshEntry& e) { MarkMesh(meshes[e.index]); },
        [&](const MeshEntry& o, const MeshEntry& n) {
            if (SameMesh(lastMeshes_[o.index], meshes[n.index])) return;
            MarkMesh(lastMeshes_[o.index]);
            MarkMesh(meshes[n.index]);
        });
}

void FrameDamage::CompareShadows(const RenderQueue& queue) {
    const auto& shadows = queue.shadows();
    KeysOf(shadows, shadowKeys_);
    MergeWalk(
        lastShadowKeys_, shadowKeys_,
        [](const ShadowEntry& a, const ShadowEntry& b) { return std::less<const void*>()(a.source, b.source); },
        [&](const ShadowEntry& e) { MarkShadow(lastShadows_[e.index]); },
        [&](const ShadowEntry& e) { MarkShadow(shadows[e.index]); },
        [&](const ShadowEntry& o, const ShadowEntry& n) {
            if (SameShadow(lastShadows_[o.index], shadows[n.index])) return;
            MarkShadow(lastShadows_[o.index]);
            MarkShadow(shadows[n.index]);
        });
}

void FrameDamage::QuadKeysOf(const std::vector<UIQuad>& quads, std::vector<QuadEntry>& keys) {
    keys.clear();
    for (size_t i = 0; i < quads.size(); ++i) {
        // A source's quads come one after another (a label's glyphs, say).
        const uint32_t ordinal = i > 0 && quads[i - 1].source == quads[i].source ? keys.back().ordinal + 1 : 0;
        keys.push_back({quads[i].source, ordinal, static_cast<uint32_t>(i)});
    }
    std::sort(keys.begin(), keys.end(), [](const QuadEntry& a, const QuadEntry& b) {
        if (a.source != b.source) return std::less<const void*>()(a.source, b.source);
        if (a.ordinal != b.ordinal) return a.ordinal < b.ordinal;
        return a.index < b.index;
    });
}

bool FrameDamage::CompareQuads(const UIDrawList& ui, const Mat4* worldViewProj) {
    const auto& quads = ui.quads();
    QuadKeysOf(quads, quadKeys_);
    auto key = [](const QuadEntry& a, const QuadEntry& b) {
        if (a.source != b.source) return std::less<const void*>()(a.source, b.source);
        return a.ordinal < b.ordinal;
    };
    // For each quad of this frame kept unchanged, where it stood in the last one.
    keptFrom_.assign(quads.size(), -1);
    MergeWalk(
        lastQuadKeys_, quadKeys_, key, [&](const QuadEntry& e) { MarkQuad(lastQuads_[e.index], worldViewProj); },
        [&](const QuadEntry& e) { MarkQuad(quads[e.index], worldViewProj); },
        [&](const QuadEntry& o, const QuadEntry& n) {
            if (lastQuads_[o.index] == quads[n.index]) {
                keptFrom_[n.index] = static_cast<int32_t>(o.index);
                return;
            }
            MarkQuad(lastQuads_[o.index], worldViewProj);
            MarkQuad(quads[n.index], worldViewProj);
        });
    // Quads blend over each other in list order: kept quads that swapped
    // places may now cover each other the other way round.
    int32_t last = -1;
    for (int32_t from : keptFrom_) {
        if (from < 0) continue;
        if (from < last) return false;
        last = from;
    }
    return true;
}

void FrameDamage::Gather() {
    rects_.clear();
    for (const PixelRect& m : marks_) {
        // Into the rectangle that grows least by it, when that wastes little.
        int best = -1;
        long bestWaste = kMergeSlack;
        for (size_t k = 0; k < rects_.size(); ++k) {
            const long waste = Union(rects_[k], m).area() - rects_[k].area() - m.area();
            if (waste <= bestWaste) {
                bestWaste = waste;
                best = static_cast<int>(k);
            }
        }
        if (best >= 0)
            rects_[static_cast<size_t>(best)] = Union(rects_[static_cast<size_t>(best)], m);
        else
            rects_.push_back(m);
        if (rects_.size() > static_cast<size_t>(kMostRects)) {
            // Too many: the two that join at the least cost become one.
            size_t a = 0, b = 1;
            long least = std::numeric_limits<long>::max();
            for (size_t i = 0; i < rects_.size(); ++i)
                for (size_t j = i + 1; j < rects_.size(); ++j) {
                    const long cost = Union(rects_[i], rects_[j]).area() - rects_[i].area() - rects_[j].area();
                    if (cost < least) {
                        least = cost;
                        a = i;
                        b = j;
                    }
                }
            rects_[a] = Union(rects_[a], rects_[b]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(b));
        }
    }
    long area = 0;
    for (const PixelRect& r : rects_) area += r.area();
    if (static_cast<double>(area) > kMostShare * static_cast<double>(width_) * static_cast<double>(height_)) {
        whole_ = true;
        rects_.clear();
    }
}

void FrameDamage::Remember(const RenderQueue& queue, const UIDrawList* ui) {
    remembered_ = true;
    lastMeshes_.assign(queue.meshes().begin(), queue.meshes().end());
    lastShadows_.assign(queue.shadows().begin(), queue.shadows().end());
    // Keys of the whole-frame path were never built: build them now.
    if (meshKeys_.size() != lastMeshes_.size() || whole_) KeysOf(lastMeshes_, meshKeys_);
    lastMeshKeys_.swap(meshKeys_);
    if (shadowKeys_.size() != lastShadows_.size() || whole_) KeysOf(lastShadows_, shadowKeys_);
    lastShadowKeys_.swap(shadowKeys_);
    if (ui != lastUi_ || (ui && ui->version() != lastUiVersion_)) {
        if (ui) {
            lastQuads_.assign(ui->quads().begin(), ui->quads().end());
            if (quadKeys_.size() != lastQuads_.size() || whole_) QuadKeysOf(lastQuads_, quadKeys_);
            lastQuadKeys_.swap(quadKeys_);
        } else {
            lastQuads_.clear();
            lastQuadKeys_.clear();
        }
    }
    lastUi_ = ui;
    lastUiVersion_ = ui ? ui->version() : 0;
}

void FrameDamage::Compare(const RenderQueue& queue, const std::vector<View>& views, const UIDrawList* ui,
                          const Mat4* worldViewProj, int width, int height, bool everything) {
    views_ = &views;
    marks_.clear();
    rects_.clear();
    previewsTouched_ = false;
    whole_ = everything || !remembered_ || width != width_ || height != height_ || ui != lastUi_;
    width_ = width;
    height_ = height;
    // Preview quads, where stage cameras draw: those of the last frame and this one.
    previews_.clear();
    for (const UIQuad& q : lastQuads_)
        if (q.kind == UIQuad::Kind::Preview) {
            const size_t before = marks_.size();
            MarkQuad(q, worldViewProj);
            if (marks_.size() > before) {
                previews_.push_back(marks_.back());
                marks_.pop_back();
            }
        }
    if (ui)
        for (const UIQuad& q : ui->quads())
            if (q.kind == UIQuad::Kind::Preview) {
                const size_t before = marks_.size();
                MarkQuad(q, worldViewProj);
                if (marks_.size() > before) {
                    previews_.push_back(marks_.back());
                    marks_.pop_back();
                }
            }
    if (!whole_) {
        CompareMeshes(queue);
        CompareShadows(queue);
        MarkParticles(queue);
        if (ui && ui->version() != lastUiVersion_ && !CompareQuads(*ui, worldViewProj)) whole_ = true;
        if (previewsTouched_) MarkPreviews();
        if (!whole_) Gather();
    } else {
        // Particles of this frame are where the next one must look.
        MarkParticles(queue);
        marks_.clear();
    }
    if (whole_) rects_.clear();
    Remember(queue, ui);
}

}  // namespace engine
