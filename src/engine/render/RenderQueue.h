#pragma once
#include <vector>

#include "engine/Mat4.h"
#include "engine/render/MeshShape.h"

namespace engine {

class Camera;
class GameObject;
class ParticleSystem;
class Scene;

// What one frame draws, gathered from the scene in one walk of the
// hierarchy: the cameras in drawing order, the light, every visible mesh with
// its world matrix, and the particle effects that show particles. The lists
// are reused from frame to frame, so collecting allocates nothing once they
// have grown to the scene's size.
class RenderQueue {
public:
    struct MeshItem {
        Mat4 model;
        float normal[9];  // inverse-transpose of the model's 3 x 3 part, column-major
        Color color;     // bottom of the gradient
        Color colorTop;  // top of the gradient (= color without one)
        float gloss = 0.f;
        float occlusion = 0.f;
        MeshShape shape;
        int layer = 0;
        bool unlit = false;
        bool transparent = false;
        // The renderer it comes from (identity only: do not keep it past the frame).
        const void* source = nullptr;
    };
    struct ShadowItem {
        Vec3 centre;     // on the ground, world space
        Vec2 halfSize;   // along world x and z
        float opacity = 0.f;
        int layer = 0;
        const void* source = nullptr;  // the BlobShadow (identity only)
    };
    // The Light's terms (see Light for what each does).
    struct LightInfo {
        Vec3 direction{0.35f, -0.8f, 0.5f};  // travel direction, unit length
        Color color{1.f, 0.97f, 0.92f, 1.f};
        Color ambient{0.42f, 0.44f, 0.5f, 1.f};
        Color groundAmbient{0.3f, 0.27f, 0.25f, 1.f};
        Color fillColor{0.16f, 0.18f, 0.24f, 1.f};
        Color rimColor{0.35f, 0.38f, 0.45f, 1.f};
    };

    void Collect(const Scene& scene);

    // Cameras that draw before the interface, by depth, then the overlay ones.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // Opaque items first, grouped by shape and layer; then the see-through ones.
    const std::vector<MeshItem>& meshes() const { return meshes_; }
    size_t opaqueCount() const { return opaqueCount_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    // Blob shadows under objects, drawn on the ground after the opaque shapes.
    const std::vector<ShadowItem>& shadows() const { return shadows_; }
    const LightInfo& light() const { return light_; }

private:
    void Walk(const GameObject* g, const Mat4& parent);

    std::vector<Camera*> cameras_;
    std::vector<MeshItem> meshes_;
    std::vector<ParticleSystem*> particles_;
    std::vector<ShadowItem> shadows_;
    LightInfo light_;
    bool lightFound_ = false;
    size_t opaqueCount_ = 0;
};

}  // namespace engine
