#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Platform.h"

namespace engine {

// How the launcher gets a window without depending on SDL: the window build
// installs a maker before the game starts; headless builds have none.
class PlatformFactory {
public:
    using Maker = std::function<std::unique_ptr<Platform>(const PlatformOptions&, std::string& error)>;
    static void Install(Maker maker);
    static bool Available();
    // nullptr with the reason in `error` when there is no maker or it failed.
    static std::unique_ptr<Platform> Create(const PlatformOptions& options, std::string& error);
};

}  // namespace engine
