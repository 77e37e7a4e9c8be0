/*
 * Normalizes before the lookup, so shapes differing only in ignored fields share one mesh;
 * returned references last until Clear.
 */
#include "engine/render/MeshCache.h"

namespace engine {

const Mesh& MeshCache::Get(const MeshShape& shape) {
    MeshShape key = shape.Normalized();
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    ++builds_;
    return meshes_.emplace(key, Mesh::Build(key)).first->second;
}

}  // namespace engine
