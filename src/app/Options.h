#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Command-line options of the game.
struct Options {
    bool headless = false;
    bool driver = false;
    int frames = -1;          // headless: run this many frames, then exit (-1: until quit)
    std::string dataDir;      // where the save lives
    std::string assetsDir;    // where the tables and templates live
    std::optional<uint32_t> seed;
    float fixedStep = 1.f / 60.f;
    bool debug = false;       // show the development panel (F1 toggles it in a window)

    // Parses argv; on a bad option returns nullopt and fills `error`.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
    // The save folder when none is given: $XDG_DATA_HOME/gildworks, else ~/.local/share/gildworks.
    static std::string DefaultDataDir();
    // The assets folder when none is given: next to the executable, else the source tree.
    static std::string DefaultAssetsDir(const std::string& executablePath);
};
