/*
 * Turns the command line into an Options value and works out default folders. Parse walks the
 * arguments once, checks each value as it goes and stops at the first error, leaving its text in
 * `error`. Rules that join two options are checked after the walk. The folder defaults are not
 * filled in by Parse: an empty folder in the result means the caller should ask for the default.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "engine/Time.h"

#ifndef GW_SOURCE_ASSETS
#define GW_SOURCE_ASSETS ""
#endif

namespace {
// `out` may be written even on failure ("12x" stores 12), so use it only when this returns true.
bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

const char* Options::Usage() {
    return "usage: gildworks [--headless] [--driver] [--frames N] [--data-dir DIR] [--assets DIR] [--seed N]\n"
           "                 [--fixed-step SECONDS] [--debug]\n"
           "  --headless        run without a window (nothing is drawn)\n"
           "  --driver          read automation commands from standard input, one per line\n"
           "  --frames N        run N frames, then exit (headless)\n"
           "  --data-dir DIR    keep the save in DIR (default $XDG_DATA_HOME/gildworks or ~/.local/share/gildworks)\n"
           "  --assets DIR      load tables and templates from DIR\n"
           "  --seed N          seed of the random source\n"
           "  --fixed-step S    frame length of headless runs in seconds (default 1/60, at most 1/3)\n"
           "  --debug           show the development panel (F1 shows and hides it in a window)\n";
}

std::optional<Options> Options::Parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves `i` past it, so the loop does not read it
        // as an option. The text is not inspected: "--data-dir --debug" names a folder "--debug".
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--driver") {
            o.driver = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return std::nullopt;
            // The upper bound keeps the cast to int below in range, and refusing negatives keeps
            // -1 free to mean that no count was given.
            if (!ParseInt(*v, n) || n < 0 || n > 100'000'000) {
                error = "--frames needs a number of frames, got '" + *v + "'";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--assets") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            o.assetsDir = *v;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            // The upper bound is the largest uint32_t, so the cast below loses nothing.
            if (!ParseInt(*v, n) || n < 0 || n > 0xFFFFFFFFLL) {
                error = "--seed needs a number from 0 to 4294967295, got '" + *v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--fixed-step") {
            const std::string* v = value("seconds");
            if (!v) return std::nullopt;
            char* end = nullptr;
            // An empty value parses as 0 and fails the lower bound. The negated comparisons also
            // refuse NaN, for which a plain "s <= 0" would be false. The upper bound is tested on
            // the float, since that is the type stored.
            double s = std::strtod(v->c_str(), &end);
            // A frame never advances game time by more than maximumDeltaTime (1/3 s):
            // a longer step would silently lose time (wait S would run short).
            if (end != v->c_str() + v->size() || !(s > 0.0) ||
                !(static_cast<float>(s) <= engine::Time::maximumDeltaTime)) {
                error = "--fixed-step needs seconds above 0 and at most 0.3333 (a frame advances at most 1/3 s), got '" +
                        *v + "'";
                return std::nullopt;
            }
            o.fixedStep = static_cast<float>(s);
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop so the order of the options does not matter: "--frames 10 --headless"
    // is accepted.
    if (o.frames >= 0 && !o.headless) {
        error = "--frames needs --headless";
        return std::nullopt;
    }
    return o;
}

std::string Options::DefaultDataDir() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/gildworks";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/gildworks";
    // With neither variable, the save goes in a folder relative to the working directory.
    return ".gildworks";
}

std::string Options::DefaultAssetsDir(const std::string& executablePath) {
    std::error_code ec;
    auto exe = std::filesystem::weakly_canonical(executablePath, ec);
    // Climbs from the executable's folder: for /opt/game/bin/gildworks it tries /opt/game/bin,
    // /opt/game, /opt and /. The nearest folder holding assets/Config wins.
    for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "assets" / "Config", ec)) return (dir / "assets").string();
        // The parent of the root is the root itself, so without this break the loop would never
        // end.
        if (dir == dir.root_path()) break;
    }
    return GW_SOURCE_ASSETS;
}
