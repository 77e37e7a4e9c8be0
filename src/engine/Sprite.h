#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A picture known by name. The game's pictures are drawn procedurally by the
// renderer; here they are only names with a native pixel size.
struct SpriteDef {
    std::string name;
    Vec2 size{64, 64};
};

class SpriteLibrary {
public:
    static void Register(const std::string& name, Vec2 nativeSize);
    // nullptr for a name nobody registered.
    static const SpriteDef* Find(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace engine
