/*
 * Keeps a process-wide table of sprite names and native sizes, created on first use. Registering a
 * name again overwrites its entry in place, so pointers handed out by Find then show the new size.
 */
#include "engine/Sprite.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, SpriteDef>& Table() {
    static std::map<std::string, SpriteDef> t;
    return t;
}
}  // namespace

void SpriteLibrary::Register(const std::string& name, Vec2 nativeSize) { Table()[name] = {name, nativeSize}; }

const SpriteDef* SpriteLibrary::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [n, d] : Table()) out.push_back(n);
    return out;
}

}  // namespace engine
