#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A short sound the game makes itself: 16-bit mono PCM synthesised from a
// recipe, so the repository needs no sound files.
//
// A recipe is one or more voices separated by ';', mixed together. A voice is
// a wave name (sine, square, triangle, saw, noise) followed by settings:
//   f=880 or f=880-1320   frequency in Hz, swept from the first to the second
//   d=0.12                duration in seconds (required)
//   t=0.05                start time in the clip (default 0)
//   v=0.4                 volume 0 ... 1 (default 0.5)
//   a=0.005               attack time (default 5 ms)
//   c=2                   decay curve after the attack: 0 flat, 1 linear, higher fades faster (default 2)
// e.g. "square f=988 d=0.07 v=0.2; square f=1319 d=0.2 t=0.07 v=0.2" (a coin).
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    std::string name;
    std::vector<int16_t> samples;
    // Distinguishes clips for device-side caches.
    uint32_t id = 0;

    float length() const { return static_cast<float>(samples.size()) / static_cast<float>(kSampleRate); }

    // Builds a clip from a recipe; false, with the reason in `error` when given, for a bad recipe.
    static bool Synthesize(std::string_view recipe, AudioClip& out, std::string* error = nullptr);
    // A built-in sound by name ("click", "coin", ...) or, failing that, a recipe
    // text; synthesised on first use and kept. nullptr when it is neither.
    static const AudioClip* Find(std::string_view nameOrRecipe);
    static std::vector<std::string> BuiltInNames();
};

}  // namespace engine
