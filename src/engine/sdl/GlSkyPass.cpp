/*
 * Fills the part of a view that no opaque shape covers with a sky gradient, optional clouds and a
 * ground colour. A single triangle covers the viewport at the far plane, and the fragment shader
 * turns each pixel back into a view direction through the inverse matrix and picks the colour by
 * its height. Init must succeed before Draw, and Draw belongs after the opaque shapes, whose depth
 * keeps the sky behind them.
 */
#include "engine/sdl/GlSkyPass.h"

#include <cmath>

#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sky.h"

namespace engine {
namespace {

// Vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), which encloses the whole -1 to 1
// square. With z equal to w, the depth comes out as 1.0.
const char* kVertex = R"(
void main() {
    // One triangle that covers the viewport.
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// `e` is the height above the horizon, as a sine. With a haze band of 0.02 the top colour is
// reached at e = 0.52 and the ground colour at e = -0.02; a wider band softens both. The three
// noise weights add up to 1, and more clouds lower the threshold from 0.55 towards 0.30.
const char* kFragment = R"(
uniform mat4 uInverse;
uniform vec3 uEye;
uniform vec4 uViewport;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec4 uShape;  // sin(horizon angle), haze band, clouds, unused
out vec4 oColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

void main() {
    vec2 ndc = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
    vec4 far = uInverse * vec4(ndc, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - uEye);
    float e = d.y - uShape.x;
    float band = uShape.y;
    vec3 c;
    if (e >= 0.0) {
        c = mix(uHorizon, uTop, pow(smoothstep(0.0, 1.0, e / (band + 0.5)), 0.7));
        if (uShape.z > 0.0) {
            // Soft clouds on a dome over the eye, thinning towards the horizon.
            vec2 q = d.xz / (d.y + 0.25) * 1.6 + vec2(0.0, d.x * 0.3);
            float n = Noise(q) * 0.55 + Noise(q * 2.1 + 7.3) * 0.3 + Noise(q * 4.3 + 1.7) * 0.15;
            float cover = smoothstep(0.55 - 0.25 * uShape.z, 0.85, n) * smoothstep(0.0, 0.15, e) * uShape.z;
            c = mix(c, vec3(1.0), cover * 0.85);
        }
    } else {
        c = mix(uHorizon, uGround, smoothstep(0.0, band, -e));
        // Gentle darkening towards the viewer's feet grounds the scene.
        c *= 1.0 - 0.18 * smoothstep(0.2, 1.0, -e);
    }
    oColor = vec4(c, 1.0);
}
)";

}  // namespace

GlSkyPass::~GlSkyPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlSkyPass::Init(bool es, std::string& error) {
    if (!program_.Build(es, kVertex, kFragment, error)) return false;
    uInverse_ = program_.Uniform("uInverse");
    uEye_ = program_.Uniform("uEye");
    uViewport_ = program_.Uniform("uViewport");
    uTop_ = program_.Uniform("uTop");
    uHorizon_ = program_.Uniform("uHorizon");
    uGround_ = program_.Uniform("uGround");
    uShape_ = program_.Uniform("uShape");
    // The vertex array stays empty because positions come from gl_VertexID, but desktop core GL
    // refuses to draw without one bound.
    glGenVertexArrays(1, &vao_);
    return true;
}

void GlSkyPass::Draw(const Sky& sky, const Camera& camera, const Mat4& viewProj, int x, int y, int w, int h,
                     RenderStats& stats) {
    program_.Use();
    Mat4 inverse = viewProj.Inverse();
    glUniformMatrix4fv(uInverse_, 1, GL_FALSE, inverse.m);
    Vec3 eye = camera.transform()->position();
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
    // gl_FragCoord counts from the framebuffer's corner, so the shader needs the viewport's
    // origin: at x = 100 and w = 200, pixel 200 is the middle, 0 in device coordinates.
    glUniform4f(uViewport_, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    glUniform3f(uTop_, sky.topColor.r, sky.topColor.g, sky.topColor.b);
    glUniform3f(uHorizon_, sky.horizonColor.r, sky.horizonColor.g, sky.horizonColor.b);
    glUniform3f(uGround_, sky.groundColor.r, sky.groundColor.g, sky.groundColor.b);
    // The shader compares the angle with the y of a unit vector, hence the sine: 30 degrees
    // becomes 0.5. Haze from 0 to 1 gives a band of 0.02 to 0.32, never 0, which keeps the
    // smoothstep edges apart.
    glUniform4f(uShape_, std::sin(sky.horizonAngle * kDeg2Rad), 0.02f + 0.3f * Clamp01(sky.haze), Clamp01(sky.clouds),
                0.f);
    // Drawn after the opaque shapes, on the far plane: only where nothing
    // stands in front is the sky worked out at all.
    glEnable(GL_DEPTH_TEST);
    // The triangle's depth equals the cleared depth of 1.0, so GL_LESS would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Puts back the stricter test and depth writing for whatever is drawn next.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

}  // namespace engine
