/*
 * Keeps one process-wide maker, which Install replaces and Create calls with the caller's options.
 */
#include "engine/PlatformFactory.h"

namespace engine {
namespace {
// Constructed on first use, so Install works even during another source file's static
// initialization.
PlatformFactory::Maker& TheMaker() {
    static PlatformFactory::Maker maker;
    return maker;
}
}  // namespace

void PlatformFactory::Install(Maker maker) { TheMaker() = std::move(maker); }
bool PlatformFactory::Available() { return static_cast<bool>(TheMaker()); }

std::unique_ptr<Platform> PlatformFactory::Create(const PlatformOptions& options, std::string& error) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (!TheMaker()) {
        error = "this build has no window driver (built with GW_WINDOW=OFF); run with --headless";
        return nullptr;
    }
    return TheMaker()(options, error);
}

}  // namespace engine
