#pragma once
#include <string>
#include <typeinfo>

namespace engine {

// The full name of a type as the game logs it: namespaces joined with "."
// (for example "BufferPool.NodePoolManager"). Cached per type.
const std::string& TypeNameOf(const std::type_info& type);
// The last component of the full name ("NodePoolManager").
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& TypeNameOf() {
    return TypeNameOf(typeid(T));
}

}  // namespace engine
