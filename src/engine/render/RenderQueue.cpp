/*
 * Flattens the scene's object tree into per-frame lists that can be drawn without visiting the
 * tree again. Collect empties the members, lets Walk fill them depth-first while it multiplies
 * transforms down the hierarchy, then orders cameras and meshes. Camera and particle entries are
 * raw pointers into the scene, so they hold only while those components live.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

// Inverse-transpose of the upper 3 x 3 block, so normals stay perpendicular
// to faces under non-uniform scale.
void NormalMatrix(const Mat4& m, float out[9]) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    // A scale of (2, 1, 1) has cofactors (1, 2, 2) and determinant 2, giving normal factors (0.5,
    // 1, 1). A flattened object has no inverse, so its matrix becomes all zeros instead of
    // dividing by zero.
    float s = std::fabs(det) > 1e-30f ? 1.f / det : 0.f;
    // Cofactor matrix / det is the inverse-transpose; store column-major.
    float cof[3][3] = {{A, B, C}, {D, E, F}, {G, H, I}};  // cof[row][col]
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = cof[row][col] * s;
}

}  // namespace

void RenderQueue::Collect(const Scene& scene) {
    cameras_.clear();
    meshes_.clear();
    particles_.clear();
    shadows_.clear();
    // Both are reset so that a scene without an enabled light gets the LightInfo defaults, not
    // last frame's light.
    lightFound_ = false;
    light_ = LightInfo{};
    for (const auto& r : scene.roots()) Walk(r.get(), Mat4::Identity());

    // Insertion sort: a handful of cameras, ties kept in hierarchy order, and
    // unlike std::stable_sort no temporary buffer.
    auto before = [](const Camera* a, const Camera* b) {
        // Overlay outranks depth: an overlay camera of depth -5 still comes after a normal one of
        // depth 10.
        if (a->overlay != b->overlay) return !a->overlay;
        return a->depth < b->depth;
    };
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && before(cameras_[j], cameras_[j - 1]); --j) std::swap(cameras_[j], cameras_[j - 1]);
    // The partition must precede the sort, which covers only the opaque front part. It does not
    // preserve order, so see-through items end up in no particular sequence.
    auto firstTransparent =
        std::partition(meshes_.begin(), meshes_.end(), [](const MeshItem& m) { return !m.transparent; });
    opaqueCount_ = static_cast<size_t>(firstTransparent - meshes_.begin());
    std::sort(meshes_.begin(), firstTransparent, [](const MeshItem& a, const MeshItem& b) {
        if (a.shape != b.shape) return a.shape < b.shape;
        return a.layer < b.layer;
    });
}

// An inactive object ends the descent, so its whole subtree is left out.
void RenderQueue::Walk(const GameObject* g, const Mat4& parent) {
    if (!g->activeInHierarchy()) return;
    const Transform* t = g->transform();
    Mat4 world = parent * Mat4::TRS(t->localPosition, t->localRotation, t->localScale);
    const MeshFilter* filter = nullptr;
    const MeshRenderer* renderer = nullptr;
    for (const auto& c : g->components()) {
        // Skipping here also means a disabled filter or renderer leaves its pointer null, and the
        // object then yields no mesh.
        if (!c->enabled() || c->destroyed()) continue;
        Component* comp = c.get();
        if (auto* cam = comp->As<Camera>()) {
            cameras_.push_back(cam);
        } else if (auto* f = comp->As<MeshFilter>()) {
            filter = f;
        } else if (auto* mr = comp->As<MeshRenderer>()) {
            renderer = mr;
        } else if (auto* ps = comp->As<ParticleSystem>()) {
            if (ps->particleCount() > 0) particles_.push_back(ps);
        } else if (auto* light = comp->As<Light>()) {
            // The first light met in hierarchy order wins; later ones are ignored.
            if (!lightFound_) {
                lightFound_ = true;
                light_.direction = light->direction();
                // Intensity scales only the direct colour; the ambient, fill and rim terms are
                // copied as they are.
                light_.color = {light->color.r * light->intensity, light->color.g * light->intensity,
                                light->color.b * light->intensity, 1.f};
                light_.ambient = light->ambient;
                light_.groundAmbient = light->groundAmbient;
                light_.fillColor = light->fillColor;
                light_.rimColor = light->rimColor;
            }
        } else if (auto* blob = comp->As<BlobShadow>()) {
            if (blob->opacity > 0.f) {
                Vec3 scale = t->lossyScale();
                ShadowItem& s = shadows_.emplace_back();
                s.centre = world.MultiplyPoint3x4({0, 0, 0}) + blob->offset;
                // Size is halved because extents are measured from the centre: size 2 under a
                // scale of -3 gives 3. The absolute value keeps mirrored objects from producing
                // negative extents.
                s.halfSize = {0.5f * blob->size.x * std::fabs(scale.x), 0.5f * blob->size.y * std::fabs(scale.z)};
                s.opacity = std::min(blob->opacity, 1.f);
                s.layer = blob->layer;
                s.source = blob;
            }
        }
    }
    // Tested after the loop, so filter and renderer may be attached in either order.
    if (filter && renderer && renderer->color.a > 0.f) {
        MeshItem& item = meshes_.emplace_back();
        // Applied right to left: size first, then offset, then the object's transform. The offset
        // is therefore not multiplied by the filter's size.
        item.model = world * Mat4::Translate(filter->offset) * Mat4::Scale(filter->size);
        NormalMatrix(item.model, item.normal);
        item.color = renderer->color;
        item.colorTop = renderer->topColor();
        item.gloss = Clamp01(renderer->gloss);
        item.occlusion = Clamp01(renderer->occlusion);
        item.shape = filter->shape.Normalized();
        item.layer = renderer->layer;
        item.unlit = renderer->unlit;
        // One translucent end of the gradient is enough to move the item out of the opaque group.
        item.transparent = renderer->color.a < 1.f || item.colorTop.a < 1.f;
        item.source = renderer;
    }
    // Children inherit world, not item.model, so a filter's offset and size affect only its own
    // mesh.
    for (const auto& ch : g->children()) Walk(ch.get(), world);
}

}  // namespace engine
