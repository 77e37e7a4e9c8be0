/*
 * Converts between an object's local values and world space by recursing up the parent chain; a
 * root's local values are its world values. The tree itself belongs to GameObject, so hierarchy
 * calls are forwarded there. World setters convert into the parent's space and write the local
 * fields, which counts as a layout change when the bits differ.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject()->SetParent(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& c = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return c[index]->transform();
}

int Transform::GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { gameObject()->SetSiblingIndex(index); }
void Transform::SetAsLastSibling() { gameObject()->SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = gameObject()->FindChild(path);
    return g ? g->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Order matters: scale, rotate, then move. Local (1,0,0) with scale 2, no rotation and
    // localPosition (5,0,0) gives (7,0,0) in the parent's space.
    Vec3 p = localRotation * Vec3::Scale(localScale, local) + localPosition;
    Transform* pt = parent();
    return pt ? pt->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Transform* pt = parent();
    // Ancestors are undone first, outermost to innermost, the reverse of TransformPoint.
    Vec3 inParent = pt ? pt->InverseTransformPoint(world) : world;
    Vec3 q = localRotation.Inverse() * (inParent - localPosition);
    // An axis scaled to zero yields 0 instead of a division by zero that would spread infinities
    // or NaN.
    auto safe = [](float s) { return std::fabs(s) < 1e-12f ? 0.f : 1.f / s; };
    return {q.x * safe(localScale.x), q.y * safe(localScale.y), q.z * safe(localScale.z)};
}

Vec3 Transform::position() const {
    Transform* pt = parent();
    return pt ? pt->TransformPoint(localPosition) : localPosition.get();
}

void Transform::SetPosition(Vec3 world) {
    Transform* pt = parent();
    localPosition = pt ? pt->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    Transform* pt = parent();
    return pt ? pt->rotation() * localRotation : localRotation.get();
}

void Transform::SetRotation(Quat world) {
    Transform* pt = parent();
    localRotation = pt ? pt->rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    Transform* pt = parent();
    return pt ? Vec3::Scale(pt->lossyScale(), localScale) : localScale.get();
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    SetRotation(Quat::LookRotation(worldTarget - position(), up));
}

void Transform::Rotate(Vec3 eulerAngles, Space relativeTo) {
    const Quat turn = Quat::Euler(eulerAngles);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        localRotation = localRotation * turn;
    else
        SetRotation(turn * rotation());
}

void Transform::Fields(FieldVisitor& v) {
    v("localPosition", localPosition);
    Vec3 e = localRotation.EulerAngles();
    Vec3 before = e;
    v("localEulerAngles", e);
    // Writes back only if the visitor changed the angles: a round trip through Euler angles can
    // alter the quaternion's bits, and a mere read would then count as a layout change.
    if (!(e == before)) localRotation = Quat::Euler(e);
    v("localScale", localScale);
}

}  // namespace engine
