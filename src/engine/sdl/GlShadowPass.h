#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "engine/Mat4.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderStats.h"
#include "engine/sdl/GlProgram.h"

namespace engine {

class Camera;

// Draws the frame's blob shadows: soft dark discs lying on the ground, all
// in one instanced draw per camera, after the opaque shapes (so they darken
// what they lie on) and before the see-through ones.
class GlShadowPass {
public:
    GlShadowPass() = default;
    ~GlShadowPass();
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;

    bool Init(bool es, std::string& error);
    void Draw(const RenderQueue& queue, const Camera& camera, const Mat4& viewProj, RenderStats& stats);

private:
    struct Instance {
        float centre[3];
        float opacity;
        float halfSize[2];
    };
    GlProgram program_;
    GLint uViewProj_ = -1;
    GLuint vao_ = 0, quadVbo_ = 0, instanceVbo_ = 0;
    size_t instanceBytes_ = 0;
    std::vector<Instance> instances_;
};

}  // namespace engine
