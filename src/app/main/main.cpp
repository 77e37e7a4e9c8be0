/*
 * Starts the process: reads the arguments, installs the platform factory and world loader, then
 * hands over to GameApp and returns its exit code. Both installs come before the app runs, because
 * opening the window already asks the factory for a platform.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/PlatformFactory.h"
#include "world/WorldLoader.h"
#ifdef GW_HAS_WINDOW
#include "engine/sdl/SdlPlatform.h"
#endif

namespace {
int Launch(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for before parsing, so it is shown even beside an invalid option.
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << Options::Usage();
            return 0;
        }
    std::string error;
    auto options = Options::Parse(args, error);
    if (!options) {
        std::cerr << "gildworks: " << error << "\n" << Options::Usage();
        // Code 2 marks a bad command line; failures in the run itself give 1.
        return 2;
    }
#ifdef GW_HAS_WINDOW
    engine::PlatformFactory::Install([](const engine::PlatformOptions& o, std::string& err)
                                         -> std::unique_ptr<engine::Platform> { return engine::SdlPlatform::Create(o, err); });
#endif
    WorldLoader::InstallAsDefault();
    GameApp app(*options, argc > 0 ? argv[0] : "gildworks");
    return app.Run();
}
}  // namespace

int main(int argc, char** argv) {
    // The game guards its own calls; whatever still gets here is logged and
    // ends the process with an error code, never with an abort.
    try {
        return Launch(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "gildworks: unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "gildworks: unexpected error of an unknown kind\n";
    }
    return 1;
}
