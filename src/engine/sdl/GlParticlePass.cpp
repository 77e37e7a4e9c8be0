/*
 * Draws the particles of the queue as quads turned to the camera, in a single instanced draw. Init
 * builds the program, the unit quad and a vertex array with the fixed attribute layout, and must
 * succeed before Draw is called. Draw gathers the particles from systems on the camera's layers,
 * sends them and draws them tested against depth. The gathered list depends on the camera, so the
 * buffer is refilled on each call, and the particles blend in queue order without sorting.
 */
#include "engine/sdl/GlParticlePass.h"

#include <algorithm>
#include <cstddef>

#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

// Corners run from -0.5 to 0.5, so iPosSize.w is the full width of the quad: a size of 2 puts each
// corner one unit along the right axis and one along the up axis from the centre.
const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iStyle;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out float vStyle;
void main() {
    vStyle = iStyle;
    vec3 p = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w;
    gl_Position = uViewProj * vec4(p, 1.0);
    vCorner = aCorner;
    vColor = iColor;
}
)";

// Here p runs from -1 to 1 across the quad. A round particle is full out to radius 0.55, at half
// strength at 0.775 and gone at 1, so the quad's corners are discarded. A sparkle writes its
// colour in full but only half its alpha, so under the premultiplied blend it hides at most half
// of what is behind it.
const char* kFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vStyle;
out vec4 oColor;
void main() {
    vec2 p = vCorner * 2.0;
    if (vStyle > 0.5) {
        // A sparkle: a hot core and four soft rays.
        vec2 q = abs(p);
        float rays = max(exp(-q.x * 9.0) * (1.0 - q.y), exp(-q.y * 9.0) * (1.0 - q.x));
        float core = exp(-dot(p, p) * 7.0);
        float a = clamp(rays + core, 0.0, 1.0);
        if (a <= 0.003) discard;
        vec4 c = vColor;
        c.rgb = mix(c.rgb, vec3(c.a), core * 0.6);  // premultiplied white
        // Half of it added on top of what is behind: sparkles glow.
        oColor = vec4(c.rgb * a, c.a * a * 0.5);
        return;
    }
    float r = length(p);
    float a = 1.0 - smoothstep(0.55, 1.0, r);
    if (a <= 0.0) discard;
    oColor = vColor * a;
}
)";

}  // namespace

GlParticlePass::~GlParticlePass() {
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlParticlePass::Init(bool es, std::string& error) {
    if (!program_.Build(es, kVertex, kFragment, error)) return false;
    uViewProj_ = program_.Uniform("uViewProj");
    uRight_ = program_.Uniform("uRight");
    uUp_ = program_.Uniform("uUp");
    // Listed counter-clockwise around the quad, as the triangle fan in Draw needs: it forms the
    // triangles 0-1-2 and 0-2-3.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // The pointers below remember this buffer by name. Draw may give it new storage, but the name
    // stays the same, so the vertex array needs no second setup.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, position)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, style)));
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);
    return true;
}

void GlParticlePass::Draw(const RenderQueue& queue, const Camera& camera, const Mat4& viewProj, RenderStats& stats) {
    instances_.clear();
    for (const ParticleSystem* ps : queue.particleSystems()) {
        if (!camera.DrawsLayer(ps->layer)) continue;
        for (int i = 0; i < ps->particleCount(); ++i) {
            const auto& p = ps->particles()[i];
            Color c = ps->ColorOf(p);
            Instance& in = instances_.emplace_back();
            in.position[0] = p.position.x;
            in.position[1] = p.position.y;
            in.position[2] = p.position.z;
            in.size = ps->SizeOf(p);
            // Colour is multiplied by alpha here, as the shader and the blend function expect: red
            // 0.8 at alpha 0.5 is sent as 0.4.
            in.color[0] = c.r * c.a;
            in.color[1] = c.g * c.a;
            in.color[2] = c.b * c.a;
            in.color[3] = c.a;
            in.style = static_cast<float>(ps->style);
        }
    }
    // With nothing to draw, the GL state and the stats are left untouched.
    if (instances_.empty()) return;
    const size_t bytes = instances_.size() * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The buffer only grows, and at least doubles when it does. At 36 bytes each, 100 particles
    // need 3600 bytes, and a buffer of 3200 becomes 6400.
    if (bytes > instanceBytes_) {
        instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    stats.uploadBytes += bytes;

    program_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    Quat r = camera.transform()->rotation();
    // The camera's own x and y axes in world space. Spanning the quads with them keeps each one
    // parallel to the image plane.
    Vec3 right = r * Vec3{1, 0, 0}, up = r * Vec3{0, 1, 0};
    glUniform3f(uRight_, right.x, right.y, right.z);
    glUniform3f(uUp_, up.x, up.y, up.z);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Particles are tested against depth but do not write it. Otherwise the soft edge of one
    // sprite would cut away those drawn later behind it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(instances_.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.particles += static_cast<int>(instances_.size());
}

}  // namespace engine
