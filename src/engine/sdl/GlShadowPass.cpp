/*
 * Draws the queue's shadows as flat, soft-edged ellipses blended over what the target already
 * holds. Init builds the program and a vertex array that pairs one shared quad with a buffer of
 * per-shadow data. For each camera, Draw gathers the shadows on its layers, uploads them and
 * issues one instanced call. It relies on the depth of the opaque shapes being in place, and Init
 * must have succeeded first.
 */
#include "engine/sdl/GlShadowPass.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/Camera.h"

namespace engine {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre;  // xyz, opacity
layout(location = 2) in vec2 iHalf;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vOpacity;
void main() {
    // A hair above the ground, so the floor under it does not flicker through.
    vec3 p = iCentre.xyz + vec3(aCorner.x * iHalf.x, 0.02, aCorner.y * iHalf.y);
    gl_Position = uViewProj * vec4(p, 1.0);
    vCorner = aCorner;
    vOpacity = iCentre.w;
}
)";

// 0.0498 is about exp(-3), the falloff's value at the rim, so opacity runs from 1 in the middle
// through about 0.18 at d2 = 0.5 to 0. The colour is multiplied by alpha here, which the blend
// function in Draw counts on.
const char* kFragment = R"(
in vec2 vCorner;
in float vOpacity;
out vec4 oColor;
void main() {
    float d2 = dot(vCorner, vCorner);
    if (d2 >= 1.0) discard;
    // A gaussian falloff brought to zero at the rim.
    float a = (exp(-3.0 * d2) - 0.0498) / 0.9502 * vOpacity;
    // A cool dark, as shade under a blue sky reads.
    oColor = vec4(vec3(0.04, 0.05, 0.12) * a, a);
}
)";

}  // namespace

GlShadowPass::~GlShadowPass() {
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlShadowPass::Init(bool es, std::string& error) {
    if (!program_.Build(es, kVertex, kFragment, error)) return false;
    uViewProj_ = program_.Uniform("uViewProj");
    // Ordered around the edge, since the quad is drawn as a triangle fan.
    const float corners[8] = {-1.f, -1.f, 1.f, -1.f, 1.f, 1.f, -1.f, 1.f};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, centre)));
    // A divisor of 1 advances the attribute once per shadow, while the corners advance per vertex.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, halfSize)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

void GlShadowPass::Draw(const RenderQueue& queue, const Camera& camera, const Mat4& viewProj, RenderStats& stats) {
    instances_.clear();
    for (const auto& s : queue.shadows()) {
        if (!camera.DrawsLayer(s.layer)) continue;
        Instance& in = instances_.emplace_back();
        in.centre[0] = s.centre.x;
        in.centre[1] = s.centre.y;
        in.centre[2] = s.centre.z;
        in.opacity = s.opacity;
        in.halfSize[0] = s.halfSize.x;
        in.halfSize[1] = s.halfSize.y;
    }
    if (instances_.empty()) return;
    const size_t bytes = instances_.size() * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Grows at least twofold to keep reallocations rare: at 24 bytes each, 10 shadows fill 240
    // bytes, and an eleventh raises the buffer to 480, not 264. It never shrinks.
    if (bytes > instanceBytes_) {
        instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    stats.uploadBytes += bytes;

    program_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Shadows are tested against depth but do not write it, so overlapping ones both darken the
    // ground and later see-through shapes are not hidden by them.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the discs towards the viewer in depth, on top of the small lift in the
    // vertex shader.
    glPolygonOffset(-1.f, -4.f);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(instances_.size()));
    glBindVertexArray(0);
    // The passes that follow should not inherit the offset, the blending or the closed depth mask.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
}

}  // namespace engine
