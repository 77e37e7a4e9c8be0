#pragma once
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/TrackedVec.h"

namespace engine {

// Position, rotation and scale of a GameObject relative to its parent. The
// hierarchy itself is kept by GameObject; these are the transform-style views
// of it. The local values count their changes (LayoutWrites): the UI layout
// pass skips its walk while nothing it reads has changed.
class Transform : public Component {
    GW_COMPONENT(Transform)
public:
    TrackedVec3 localPosition{};
    TrackedQuat localRotation{};
    TrackedVec3 localScale{Vec3{1, 1, 1}};

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Descendant at a "/"-separated path of child names; nullptr if absent.
    Transform* Find(std::string_view path) const;

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { localRotation = Quat::Euler(e); }
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());
    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    enum class Space { Self, World };
    // Turns by Euler angles (degrees, z then x then y) about the object's own
    // axes (Self) or the world's axes (World).
    void Rotate(Vec3 eulerAngles, Space relativeTo = Space::Self);

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
