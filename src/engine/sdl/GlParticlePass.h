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

// Draws every live particle of the frame as a soft round sprite facing the
// camera: all effects in one buffer and one instanced draw per camera.
class GlParticlePass {
public:
    GlParticlePass() = default;
    ~GlParticlePass();
    GlParticlePass(const GlParticlePass&) = delete;
    GlParticlePass& operator=(const GlParticlePass&) = delete;

    bool Init(bool es, std::string& error);
    void Draw(const RenderQueue& queue, const Camera& camera, const Mat4& viewProj, RenderStats& stats);

private:
    struct Instance {
        float position[3];
        float size;
        float color[4];  // premultiplied
        float style;     // ParticleSystem::style
    };
    GlProgram program_;
    GLint uViewProj_ = -1, uRight_ = -1, uUp_ = -1;
    GLuint vao_ = 0, quadVbo_ = 0, instanceVbo_ = 0;
    size_t instanceBytes_ = 0;
    std::vector<Instance> instances_;
};

}  // namespace engine
