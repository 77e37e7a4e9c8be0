/*
 * Converts points between world, viewport and screen pixels for a perspective camera, and finds
 * the scene's main camera. The screen conversions only shift and scale by the pixel viewport; the
 * viewport ones do the perspective, using the transform's position and rotation. Pixel sizes are
 * worked out from Screen on each call, so results follow a change of surface size.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace engine {

float Camera::pixelX() const { return viewportOrigin.x * static_cast<float>(Screen::width); }
float Camera::pixelY() const { return viewportOrigin.y * static_cast<float>(Screen::height); }
float Camera::pixelWidth() const { return viewportSize.x * static_cast<float>(Screen::width); }
float Camera::pixelHeight() const { return viewportSize.y * static_cast<float>(Screen::height); }

float Camera::aspect() const {
    float h = pixelHeight();
    // A viewport without height counts as square, which avoids a division by zero.
    return h > 0.f ? pixelWidth() / h : 1.f;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    Quat inv = t->rotation().Inverse();
    // The inverse of the camera's pose: the world is moved by minus the position first, then
    // turned back. The transform's scale takes no part.
    return Mat4::Rotate(inv) * Mat4::Translate(-t->position());
}

Mat4 Camera::projectionMatrix() const { return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane); }

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    // Half the view's height at distance vp.z: with a 90 degree field and z = 10 it is 10, so
    // viewport y = 1 lies 10 above the axis.
    float halfH = std::tan(fieldOfView * kDeg2Rad * 0.5f) * vp.z;
    float halfW = halfH * aspect();
    Vec3 local{(vp.x * 2.f - 1.f) * halfW, (vp.y * 2.f - 1.f) * halfH, vp.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform* t = transform();
    Vec3 local = t->rotation().Inverse() * (world - t->position());
    float z = local.z;
    // A point on the camera plane has no projection; keep it finite.
    float zs = std::fabs(z) > 1e-6f ? z : (z < 0 ? -1e-6f : 1e-6f);
    // Behind the camera this is negative, so x and y come out mirrored; check the returned z,
    // which keeps its sign.
    float halfH = std::tan(fieldOfView * kDeg2Rad * 0.5f) * zs;
    float halfW = halfH * aspect();
    return {(local.x / halfW + 1.f) * 0.5f, (local.y / halfH + 1.f) * 0.5f, z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    float w = pixelWidth(), h = pixelHeight();
    Vec3 vp{w > 0 ? (s.x - pixelX()) / w : 0.f, h > 0 ? (s.y - pixelY()) / h : 0.f, s.z};
    return ViewportToWorldPoint(vp);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 vp = WorldToViewportPoint(world);
    return {pixelX() + vp.x * pixelWidth(), pixelY() + vp.y * pixelHeight(), vp.z};
}

namespace {
// First active camera below `g` in hierarchy order; `flagged` limits it to isMain ones.
Camera* FindCamera(const GameObject* g, bool flagged) {
    // An inactive object ends the search of its whole branch.
    if (!g->activeInHierarchy()) return nullptr;
    for (const auto& c : g->components())
        if (auto* cam = dynamic_cast<Camera*>(c.get()))
            if (cam->enabled() && !cam->destroyed() && !cam->viewOnly && (!flagged || cam->isMain)) return cam;
    for (const auto& ch : g->children())
        if (Camera* cam = FindCamera(ch.get(), flagged)) return cam;
    return nullptr;
}
}  // namespace

Camera* Camera::main() {
    if (!Scene::HasCurrent()) return nullptr;
    const Scene& scene = Scene::Current();
    // Two passes over all roots, so a flagged camera in the last root beats an unflagged one in
    // the first.
    for (bool flagged : {true, false})
        for (const auto& r : scene.roots())
            if (Camera* cam = FindCamera(r.get(), flagged)) return cam;
    return nullptr;
}

void Camera::Fields(FieldVisitor& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("backgroundColor", backgroundColor);
    v("clearFlags", clearFlags);
    v("depth", depth);
    v("overlay", overlay);
    v("viewportOrigin", viewportOrigin);
    v("viewportSize", viewportSize);
    v("cullingMask", cullingMask);
    v("isMain", isMain);
    v("viewOnly", viewOnly);
}

}  // namespace engine
