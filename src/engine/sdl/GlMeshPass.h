#pragma once
#include <GLES3/gl3.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Mat4.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/MeshCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderStats.h"
#include "engine/sdl/GlProgram.h"

namespace engine {

class Camera;

// Draws the world's shapes: one instanced draw per run of equal shapes on a
// layer, the colour and matrices per instance. Each shape's vertices go to
// the device once; the per-instance data only when it changed since the
// previous frame.
class GlMeshPass {
public:
    GlMeshPass() = default;
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    bool Init(bool es, std::string& error);
    // Sends this frame's instances (once per frame, before the cameras draw).
    void Upload(const RenderQueue& queue, RenderStats& stats);
    // The opaque shapes; then, once whatever lies on them is drawn, the see-through ones.
    void DrawOpaque(const RenderQueue& queue, const Camera& camera, const Mat4& viewProj, RenderStats& stats);
    void DrawSeeThrough(const RenderQueue& queue, const Camera& camera, const Mat4& viewProj, RenderStats& stats);
    // While set, only items whose pixels (one rectangle per item of the
    // queue, as this camera sees them) meet `part` are drawn: the frame is
    // being drawn again in parts, and the rest cannot show in this one.
    void SetPart(const std::vector<PixelRect>* itemPixels, const PixelRect& part) {
        itemPixels_ = itemPixels;
        part_ = part;
    }
    void ClearPart() { itemPixels_ = nullptr; }

private:
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];     // gradient bottom, straight alpha
        float colorTop[4];  // gradient top
        float params[4];    // unlit, gloss, occlusion
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    GpuMesh& MeshFor(const MeshShape& shape, RenderStats& stats);
    void UseProgram(const RenderQueue& queue, const Camera& camera, const Mat4& viewProj);
    void PointInstances(size_t first);
    void DrawRange(const RenderQueue& queue, size_t from, size_t to, RenderStats& stats);
    bool InPart(size_t item) const;

    GlProgram program_;
    GLint uViewProj_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uGroundAmbient_ = -1, uFill_ = -1, uRim_ = -1,
          uEye_ = -1;
    GLuint instanceVbo_ = 0;
    size_t instanceBytes_ = 0;
    MeshCache cache_;
    std::map<MeshShape, GpuMesh> gpu_;
    std::vector<Instance> instances_, uploaded_;
    std::vector<size_t> order_;  // see-through items, far to near
    std::vector<float> depth_;
    const std::vector<PixelRect>* itemPixels_ = nullptr;
    PixelRect part_;
};

}  // namespace engine
