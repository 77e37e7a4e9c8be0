#include "engine/sdl/GlMeshPass.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/Transform.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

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
layout(location = 10) in float iUnlit;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out float vUnlit;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProj * (model * vec4(aPos, 1.0));
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
    vUnlit = iUnlit;
}
)";

const char* kFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in float vUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    // A little sky light from above keeps the shaded sides from going flat.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 base = vColor.a > 0.0 ? vColor.rgb / vColor.a : vColor.rgb;
    vec3 lit = base * (ambient + uLightColor * diffuse);
    vec3 rgb = mix(lit, base, vUnlit);
    oColor = vec4(rgb * vColor.a, vColor.a);
}
)";

}  // namespace

GlMeshPass::~GlMeshPass() {
    for (auto& [shape, m] : gpu_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool GlMeshPass::Init(bool es, std::string& error) {
    if (!program_.Build(es, kVertex, kFragment, error)) return false;
    uViewProj_ = program_.Uniform("uViewProj");
    uLightDir_ = program_.Uniform("uLightDir");
    uLightColor_ = program_.Uniform("uLightColor");
    uAmbient_ = program_.Uniform("uAmbient");
    glGenBuffers(1, &instanceVbo_);
    return true;
}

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
    for (GLuint a = 2; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return gpu_.emplace(shape, g).first->second;
}

void GlMeshPass::PointInstances(size_t first) {
    // ES 3.0 has no base instance: the instance attributes start at the run's first item.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const size_t base = first * sizeof(Instance);
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, normal) + c * 3 * sizeof(float)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(10, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, unlit)));
}

void GlMeshPass::Upload(const RenderQueue& queue, RenderStats& stats) {
    const auto& items = queue.meshes();
    instances_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        Instance& in = instances_[i];
        std::memcpy(in.model, it.model.m, sizeof(in.model));
        std::memcpy(in.normal, it.normal, sizeof(in.normal));
        in.color[0] = it.color.r * it.color.a;
        in.color[1] = it.color.g * it.color.a;
        in.color[2] = it.color.b * it.color.a;
        in.color[3] = it.color.a;
        in.unlit = it.unlit ? 1.f : 0.f;
    }
    const size_t bytes = instances_.size() * sizeof(Instance);
    // A world that did not move costs no transfer.
    if (instances_.size() == uploaded_.size() &&
        (bytes == 0 || std::memcmp(instances_.data(), uploaded_.data(), bytes) == 0))
        return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (bytes > instanceBytes_) {
        instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    stats.uploadBytes += bytes;
    uploaded_ = instances_;
}

void GlMeshPass::DrawRange(const RenderQueue& queue, size_t from, size_t to, RenderStats& stats) {
    const auto& items = queue.meshes();
    GpuMesh& g = MeshFor(items[from].shape, stats);
    glBindVertexArray(g.vao);
    PointInstances(from);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(to - from));
    ++stats.drawCalls;
    stats.meshInstances += static_cast<int>(to - from);
}

void GlMeshPass::Draw(const RenderQueue& queue, const Camera& camera, const Mat4& viewProj, RenderStats& stats) {
    const auto& items = queue.meshes();
    if (items.empty()) return;
    program_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    const auto& light = queue.light();
    glUniform3f(uLightDir_, light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(uLightColor_, light.color.r, light.color.g, light.color.b);
    glUniform3f(uAmbient_, light.ambient.r, light.ambient.g, light.ambient.b);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Opaque runs: consecutive items of one shape, on layers this camera draws.
    const size_t opaque = queue.opaqueCount();
    for (size_t i = 0; i < opaque;) {
        if (!camera.DrawsLayer(items[i].layer)) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < opaque && items[j].shape == items[i].shape && camera.DrawsLayer(items[j].layer)) ++j;
        DrawRange(queue, i, j, stats);
        i = j;
    }
    if (opaque == items.size()) {
        glBindVertexArray(0);
        return;
    }
    // See-through items one by one, farthest first, without writing depth.
    Vec3 eye = camera.transform()->position();
    order_.clear();
    depth_.resize(items.size());
    for (size_t i = opaque; i < items.size(); ++i) {
        if (!camera.DrawsLayer(items[i].layer)) continue;
        Vec3 c{items[i].model.at(0, 3), items[i].model.at(1, 3), items[i].model.at(2, 3)};
        depth_[i] = Vec3::Distance(c, eye);
        order_.push_back(i);
    }
    std::sort(order_.begin(), order_.end(), [this](size_t a, size_t b) { return depth_[a] > depth_[b]; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (size_t i : order_) DrawRange(queue, i, i + 1, stats);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
