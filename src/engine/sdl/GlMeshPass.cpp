/*
 * Draws the queue's meshes with instancing and lights them in the fragment shader. Upload writes
 * one record per item in list order, so an item's index is also its place in the instance buffer;
 * the draw calls rely on that and must follow an Upload of the same queue. DrawOpaque joins
 * neighbouring items of equal shape into runs, and DrawSeeThrough blends the remaining items one
 * at a time by distance. Both end in DrawRange, which gets the geometry from MeshFor and points
 * the instance attributes at the first item.
 */
#include "engine/sdl/GlMeshPass.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/Transform.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// There is no #version line, since GlProgram puts one in front. The locations must match those set
// in MeshFor and PointInstances. The gradient expects y to run from -0.5 to 0.5, so y = 0 gives an
// even mix of both colours. With an occlusion of 0.4 the foot factor is 0.6 at y = -0.5 and rises
// to 1 at y = 0.2.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iColorTop;
layout(location = 11) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec3 vParams;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    // The two-colour gradient runs up the unit shape.
    vColor = mix(iColor, iColorTop, clamp(aPos.y + 0.5, 0.0, 1.0));
    // Darker towards the shape's foot: a cheap stand-in for the light the ground takes away.
    float foot = 1.0 - iParams.z * (1.0 - smoothstep(-0.5, 0.2, aPos.y));
    vParams = vec3(iParams.xy, foot);
}
)";

// Key light with a soft wrap, sky/ground hemisphere ambient, a fill from the
// viewer, a rim on grazing edges and an optional highlight.
const char* kFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec3 vParams;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFill;
uniform vec3 uRim;
uniform vec3 uEye;
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorld);
    vec3 l = -uLightDir;
    float facing = max(dot(n, v), 0.0);
    float key = clamp((dot(n, l) + 0.2) / 1.2, 0.0, 1.0);
    vec3 hemi = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    vec3 base = vColor.rgb;
    vec3 lit = base * (hemi + uLightColor * key + uFill * facing) * vParams.z;
    float rim = pow(1.0 - facing, 3.0);
    lit += uRim * rim * (0.4 + 0.6 * base);
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 40.0);
    lit += uLightColor * highlight * vParams.y * 0.6;
    // A soft shoulder instead of a hard clip: lit pale colours keep their shape.
    vec3 over = max(lit - 0.78, 0.0);
    lit = min(lit, 0.78) + over / (1.0 + over * 2.2);
    vec3 rgb = mix(lit, base, vParams.x);
    oColor = vec4(rgb * vColor.a, vColor.a);
}
)";

}  // namespace

GlMeshPass::~GlMeshPass() {
    // The GL context that made these objects has to be current here. The program is released
    // afterwards by the destructor of program_.
    for (auto& [shape, m] : gpu_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool GlMeshPass::Init(bool es, std::string& error) {
    if (!program_.Build(es, kVertex, kFragment, error)) return false;
    // Locations stay fixed once a program is linked, so they are looked up once here and not on
    // each draw.
    uViewProj_ = program_.Uniform("uViewProj");
    uLightDir_ = program_.Uniform("uLightDir");
    uLightColor_ = program_.Uniform("uLightColor");
    uAmbient_ = program_.Uniform("uAmbient");
    uGroundAmbient_ = program_.Uniform("uGroundAmbient");
    uFill_ = program_.Uniform("uFill");
    uRim_ = program_.Uniform("uRim");
    uEye_ = program_.Uniform("uEye");
    glGenBuffers(1, &instanceVbo_);
    return true;
}

// Builds the vertex array and buffers of a shape on first use and returns the stored entry from
// then on, so the upload is counted in the stats once per shape. The reference stays valid when
// further shapes are added, because a std::map does not move its elements.
GlMeshPass::GpuMesh& GlMeshPass::MeshFor(const MeshShape& shape, RenderStats& stats) {
    auto it = gpu_.find(shape);
    if (it != gpu_.end()) return it->second;
    const Mesh& mesh = cache_.Get(shape);
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while g.vao is bound. DrawRange
    // then needs no index buffer binding of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    stats.uploadBytes += mesh.vertices.size() * sizeof(MeshVertex) + mesh.indices.size() * sizeof(uint16_t);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // Attributes 2 to 11 step once per instance instead of once per vertex. Their pointers are
    // left to PointInstances, because the starting item differs from run to run.
    for (GLuint a = 2; a <= 11; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return gpu_.emplace(shape, g).first->second;
}

// Needs the shape's vertex array bound, since the pointers are stored in it. Each pointer also
// captures the buffer bound to GL_ARRAY_BUFFER at the time of the call, hence the bind before
// them.
void GlMeshPass::PointInstances(size_t first) {
    // ES 3.0 has no base instance: the instance attributes start at the run's first item.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // An Instance is 37 floats, or 148 bytes. For first = 3 the base is 444, and the third model
    // column (c = 2) starts at 444 + 32 = 476.
    const size_t base = first * sizeof(Instance);
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, normal) + c * 3 * sizeof(float)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, colorTop)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, params)));
}

// Rebuilds the whole instance list from the queue, then compares it with the list last sent and
// touches the buffer only if they differ. Items on every layer are included; the cameras filter
// later, so one buffer serves them all.
void GlMeshPass::Upload(const RenderQueue& queue, RenderStats& stats) {
    const auto& items = queue.meshes();
    instances_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        Instance& in = instances_[i];
        std::memcpy(in.model, it.model.m, sizeof(in.model));
        std::memcpy(in.normal, it.normal, sizeof(in.normal));
        // Straight colours: the shader lights them, then premultiplies.
        in.color[0] = it.color.r;
        in.color[1] = it.color.g;
        in.color[2] = it.color.b;
        in.color[3] = it.color.a;
        in.colorTop[0] = it.colorTop.r;
        in.colorTop[1] = it.colorTop.g;
        in.colorTop[2] = it.colorTop.b;
        in.colorTop[3] = it.colorTop.a;
        in.params[0] = it.unlit ? 1.f : 0.f;
        in.params[1] = it.gloss;
        in.params[2] = it.occlusion;
        in.params[3] = 0.f;
    }
    // The byte comparison below works because Instance holds nothing but floats and so has no
    // padding. A member that brought padding in could make equal records look different.
    const size_t bytes = instances_.size() * sizeof(Instance);
    // A world that did not move costs no transfer.
    if (instances_.size() == uploaded_.size() &&
        (bytes == 0 || std::memcmp(instances_.data(), uploaded_.data(), bytes) == 0))
        return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Growth at least doubles the room, so a slowly growing world does not reallocate each frame:
    // with room for 1000 bytes, a need of 1100 makes it 2000. The null data leaves the new storage
    // undefined until the next call fills the part in use.
    if (bytes > instanceBytes_) {
        instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    stats.uploadBytes += bytes;
    uploaded_ = instances_;
}

// Draws the items from `from` up to but not including `to`, all with the mesh of the first, so
// callers must pass a run of equal shapes. The vertex array is bound before PointInstances, which
// writes into it.
void GlMeshPass::DrawRange(const RenderQueue& queue, size_t from, size_t to, RenderStats& stats) {
    const auto& items = queue.meshes();
    GpuMesh& g = MeshFor(items[from].shape, stats);
    glBindVertexArray(g.vao);
    PointInstances(from);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(to - from));
    ++stats.drawCalls;
    stats.meshInstances += static_cast<int>(to - from);
}

// With no list set, or an item beyond its end, the answer is true, so an item without a known
// rectangle is still drawn. Rectangles that merely touch do not meet: one with x1 = 10 is outside
// a part with x0 = 10.
bool GlMeshPass::InPart(size_t item) const {
    if (!itemPixels_ || item >= itemPixels_->size()) return true;
    const PixelRect& r = (*itemPixels_)[item];
    return r.x1 > part_.x0 && r.x0 < part_.x1 && r.y1 > part_.y0 && r.y0 < part_.y1;
}

// The program must be in use first, as glUniform calls write to the current one. The eye is a
// world position because the shader subtracts the world position of the fragment from it.
void GlMeshPass::UseProgram(const RenderQueue& queue, const Camera& camera, const Mat4& viewProj) {
    program_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    const auto& light = queue.light();
    glUniform3f(uLightDir_, light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(uLightColor_, light.color.r, light.color.g, light.color.b);
    glUniform3f(uAmbient_, light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform3f(uGroundAmbient_, light.groundAmbient.r, light.groundAmbient.g, light.groundAmbient.b);
    glUniform3f(uFill_, light.fillColor.r, light.fillColor.g, light.fillColor.b);
    glUniform3f(uRim_, light.rimColor.r, light.rimColor.g, light.rimColor.b);
    Vec3 eye = camera.transform()->position();
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
}

void GlMeshPass::DrawOpaque(const RenderQueue& queue, const Camera& camera, const Mat4& viewProj, RenderStats& stats) {
    const auto& items = queue.meshes();
    // This count splits the list: items before it are opaque, and DrawSeeThrough starts at it.
    const size_t opaque = queue.opaqueCount();
    if (opaque == 0) return;
    UseProgram(queue, camera, viewProj);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The depth written here is what later hides see-through shapes lying behind opaque ones.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Runs of consecutive items of one shape, on layers this camera draws.
    for (size_t i = 0; i < opaque;) {
        if (!camera.DrawsLayer(items[i].layer) || !InPart(i)) {
            ++i;
            continue;
        }
        // An instanced draw reads consecutive records, so a skipped item ends a run just as a new
        // shape does. Shapes A A B A take three draws.
        size_t j = i + 1;
        while (j < opaque && items[j].shape == items[i].shape && camera.DrawsLayer(items[j].layer) && InPart(j)) ++j;
        DrawRange(queue, i, j, stats);
        i = j;
    }
    glBindVertexArray(0);
}

void GlMeshPass::DrawSeeThrough(const RenderQueue& queue, const Camera& camera, const Mat4& viewProj,
                                RenderStats& stats) {
    const auto& items = queue.meshes();
    const size_t opaque = queue.opaqueCount();
    if (opaque == items.size()) return;
    // One by one, farthest first, without writing depth.
    Vec3 eye = camera.transform()->position();
    order_.clear();
    // Indexed by queue position, like the items. Skipped entries may hold values from an earlier
    // call, but the sort reads only those listed in order_.
    depth_.resize(items.size());
    for (size_t i = opaque; i < items.size(); ++i) {
        if (!camera.DrawsLayer(items[i].layer) || !InPart(i)) continue;
        // The translation column of the model matrix, which is the shape's origin in the world.
        // Sorting uses the distance to that point, not to the nearest surface.
        Vec3 c{items[i].model.at(0, 3), items[i].model.at(1, 3), items[i].model.at(2, 3)};
        depth_[i] = Vec3::Distance(c, eye);
        order_.push_back(i);
    }
    if (order_.empty()) return;
    // Ties keep list order, so a frame drawn again in parts draws them as before.
    std::sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
        return depth_[a] > depth_[b] || (depth_[a] == depth_[b] && a < b);
    });
    UseProgram(queue, camera, viewProj);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
    // The shader has already multiplied the colour by alpha, so the source factor is one. At alpha
    // 0.25, three quarters of what lies behind remains.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (size_t i : order_) DrawRange(queue, i, i + 1, stats);
    // Depth writes are turned back on because the mask also governs glClear: left off, a later
    // clear of the depth buffer would do nothing.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
