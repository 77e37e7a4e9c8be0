#pragma once
#include "engine/Component.h"
#include "engine/Mat4.h"

namespace engine {

// A perspective view of the world. Screen points are in pixels of the
// surface with the origin at the bottom-left and y up; their z is the
// distance in front of the camera, along its forward (+z) axis.
class Camera : public Component {
    GW_COMPONENT(Camera)
public:
    enum class ClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Color backgroundColor{0.10f, 0.14f, 0.22f, 1.f};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    // Cameras draw in increasing depth; overlay cameras after the interface.
    float depth = 0.f;
    bool overlay = false;
    // Part of the surface the camera draws into, as fractions (x, y from the bottom-left).
    Vec2 viewportOrigin{0.f, 0.f};
    Vec2 viewportSize{1.f, 1.f};
    // Bit n set: renderers on layer n are drawn.
    int cullingMask = -1;
    // The camera Camera::main() prefers.
    bool isMain = false;
    // Draws only into the interface's PreviewViews that name its object
    // (preview stages), never on its own; Camera::main() passes it over.
    bool viewOnly = false;

    // Viewport in pixels of the current surface.
    float pixelX() const;
    float pixelY() const;
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Viewport points: (0, 0) bottom-left, (1, 1) top-right of the camera's viewport.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1) != 0; }

    // The first active camera flagged isMain in the current scene (hierarchy
    // order), else the first active camera; nullptr when there is none.
    static Camera* main();

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
