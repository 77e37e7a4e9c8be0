#pragma once
#include <map>

#include "engine/render/Mesh.h"

namespace engine {

// Meshes by shape: each distinct shape is built the first time it is asked
// for and kept. A renderer owns one.
class MeshCache {
public:
    const Mesh& Get(const MeshShape& shape);
    int builds() const { return builds_; }
    size_t size() const { return meshes_.size(); }
    void Clear() { meshes_.clear(); }

private:
    std::map<MeshShape, Mesh> meshes_;
    int builds_ = 0;
};

}  // namespace engine
