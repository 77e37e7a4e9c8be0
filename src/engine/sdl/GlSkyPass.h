#pragma once
#include <GLES3/gl3.h>

#include <string>

#include "engine/Mat4.h"
#include "engine/render/RenderStats.h"
#include "engine/sdl/GlProgram.h"

namespace engine {

class Camera;
class Sky;

// Fills a camera's viewport with its Sky: one triangle over the viewport,
// each pixel coloured by the direction it looks in (the shader matches
// Sky::ColorToward, with soft clouds on top). Writes no depth.
class GlSkyPass {
public:
    GlSkyPass() = default;
    ~GlSkyPass();
    GlSkyPass(const GlSkyPass&) = delete;
    GlSkyPass& operator=(const GlSkyPass&) = delete;

    bool Init(bool es, std::string& error);
    // `x, y, w, h`: the viewport in pixels.
    void Draw(const Sky& sky, const Camera& camera, const Mat4& viewProj, int x, int y, int w, int h,
              RenderStats& stats);

private:
    GlProgram program_;
    GLint uInverse_ = -1, uEye_ = -1, uViewport_ = -1, uTop_ = -1, uHorizon_ = -1, uGround_ = -1, uShape_ = -1;
    GLuint vao_ = 0;
};

}  // namespace engine
