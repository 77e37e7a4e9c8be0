/*
 * Turns text recipes into 16-bit samples and keeps the results. Find looks in the shared library
 * first, then among the built-in names, and otherwise treats the text as a recipe. Synthesize
 * splits a recipe at ';', has ParseVoice check each part and Render add it to a common float mix,
 * and converts the mix to integers at the end. The limits ParseVoice enforces are what Render's
 * arithmetic relies on.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>

#include "engine/Log.h"
#include "engine/Math.h"

namespace engine {
namespace {

struct BuiltIn {
    const char* name;
    const char* recipe;
};

// The game's sounds. Short, bright and soft enough to repeat all day.
constexpr BuiltIn kBuiltIns[] = {
    {"click", "square f=1800-900 d=0.03 v=0.18; noise f=6000 d=0.012 v=0.08"},
    {"button", "sine f=660-990 d=0.07 v=0.4"},
    {"open", "sine f=520-780 d=0.09 v=0.3"},
    {"close", "sine f=780-520 d=0.09 v=0.3"},
    {"coin", "square f=988 d=0.07 v=0.16; square f=1319 d=0.22 t=0.07 v=0.16"},
    {"collect", "sine f=880 d=0.08 v=0.35; sine f=1175 d=0.08 t=0.07 v=0.35; sine f=1568 d=0.2 t=0.14 v=0.35"},
    {"levelup", "triangle f=440-880 d=0.18 v=0.45; square f=880-1760 d=0.12 t=0.1 v=0.1"},
    {"unlock",
     "triangle f=523 d=0.1 v=0.4; triangle f=659 d=0.1 t=0.09 v=0.4; triangle f=784 d=0.1 t=0.18 v=0.4; "
     "triangle f=1047 d=0.32 t=0.27 v=0.4"},
    {"reward",
     "sine f=784 d=0.12 v=0.35; sine f=988 d=0.12 t=0.1 v=0.35; sine f=1175 d=0.12 t=0.2 v=0.35; "
     "sine f=1568 d=0.4 t=0.3 v=0.35 c=3; triangle f=392 d=0.5 t=0.3 v=0.2"},
    {"ding", "sine f=1760 d=0.45 v=0.3 c=3; sine f=2637 d=0.3 v=0.1 c=4"},
    {"pop", "sine f=300-1200 d=0.06 v=0.5"},
    {"whoosh", "noise f=5000-700 d=0.35 v=0.25 a=0.12 c=1"},
    {"boost", "saw f=220-880 d=0.4 v=0.16 c=1; sine f=440-1760 d=0.4 v=0.2 c=1"},
    {"spin", "square f=1400 d=0.018 v=0.15 c=3"},
    {"error", "square f=220-180 d=0.16 v=0.16; square f=160 d=0.2 t=0.12 v=0.16"},
    {"ship", "triangle f=196-262 d=0.25 v=0.35 c=1; noise f=1500 d=0.2 v=0.08"},
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Voice {
    Wave wave = Wave::Sine;
    float f0 = 440.f, f1 = 440.f;
    // Negative means not given yet; ParseVoice refuses a voice that still has it, which makes d=
    // compulsory.
    float duration = -1.f;
    float start = 0.f;
    float volume = 0.5f;
    float attack = 0.005f;
    float curve = 2.f;
};

// Succeeds only if the whole text is a number, so "0.2s" fails instead of being read as 0.2.
bool ParseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Reads space-separated tokens: the wave name first, then settings in any order. A repeated
// setting overwrites the earlier one, and settings left out keep the defaults in Voice.
bool ParseVoice(std::string_view text, Voice& v, std::string& error) {
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view tok = text.substr(pos, end - pos);
        pos = end;
        // Trailing spaces leave an empty last token, which is not an error.
        if (tok.empty()) continue;
        if (first) {
            first = false;
            if (tok == "sine") v.wave = Wave::Sine;
            else if (tok == "square") v.wave = Wave::Square;
            else if (tok == "triangle") v.wave = Wave::Triangle;
            else if (tok == "saw") v.wave = Wave::Saw;
            else if (tok == "noise") v.wave = Wave::Noise;
            else {
                error = "unknown wave '" + std::string(tok) + "' (expected sine, square, triangle, saw or noise)";
                return false;
            }
            continue;
        }
        size_t eq = tok.find('=');
        // Keys are a single letter, so '=' must be the second character: "v=0.4" passes, "vol=0.4"
        // and "=5" do not.
        if (eq == std::string_view::npos || eq != 1) {
            error = "expected key=value, got '" + std::string(tok) + "'";
            return false;
        }
        char key = tok[0];
        std::string_view val = tok.substr(2);
        bool ok = true;
        switch (key) {
            case 'f': {
                // "1800-900" gives f0 = 1800 and f1 = 900, while "660" sets both to 660. A leading
                // minus leaves the first half empty and so fails.
                size_t dash = val.find('-');
                if (dash == std::string_view::npos) {
                    ok = ParseFloat(val, v.f0);
                    v.f1 = v.f0;
                } else {
                    ok = ParseFloat(val.substr(0, dash), v.f0) && ParseFloat(val.substr(dash + 1), v.f1);
                }
                // Render divides by f0, so zero must not get through. The upper bound keeps each
                // sample's phase step below half a period (20000 / 44100 is about 0.45).
                ok = ok && v.f0 > 0.f && v.f1 > 0.f && v.f0 < 20000.f && v.f1 < 20000.f;
                break;
            }
            case 'd': ok = ParseFloat(val, v.duration) && v.duration > 0.f && v.duration <= 10.f; break;
            case 't': ok = ParseFloat(val, v.start) && v.start >= 0.f && v.start <= 10.f; break;
            case 'v': ok = ParseFloat(val, v.volume) && v.volume >= 0.f && v.volume <= 1.f; break;
            case 'a': ok = ParseFloat(val, v.attack) && v.attack >= 0.f; break;
            case 'c': ok = ParseFloat(val, v.curve) && v.curve >= 0.f; break;
            default:
                error = "unknown setting '" + std::string(1, key) + "'";
                return false;
        }
        if (!ok) {
            error = "bad value in '" + std::string(tok) + "'";
            return false;
        }
    }
    if (first) {
        error = "empty voice";
        return false;
    }
    if (v.duration <= 0.f) {
        error = "a voice needs a duration (d=...)";
        return false;
    }
    return true;
}

// Adds one voice to the mix, lengthening it where needed, so voices may overlap and come in any
// order. With t=0.5 and d=0.25 the voice fills 11025 samples from index 22050, and the mix holds
// at least 33075. The noise state belongs to the caller and carries on from voice to voice.
void Render(const Voice& v, std::vector<float>& mix, uint32_t& noise) {
    const float sr = static_cast<float>(AudioClip::kSampleRate);
    auto first = static_cast<size_t>(v.start * sr);
    auto count = static_cast<size_t>(v.duration * sr);
    if (mix.size() < first + count) mix.resize(first + count, 0.f);
    double phase = 0.0;
    float held = 0.f;
    // For f=440-1760 the ratio is 4, so halfway through the frequency is 440 * 4^0.5 = 880, one
    // octave up from the start and one below the end.
    const float ratio = v.f1 / v.f0;
    // The attack takes at most half the voice, so a very short sound still has a decay: with
    // d=0.008 the default 0.005 becomes 0.004.
    const float attack = std::min(v.attack, v.duration * 0.5f);
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / sr;
        float u = t / v.duration;
        // Exponential sweep sounds even across octaves.
        float f = v.f0 * std::pow(ratio, u);
        double prev = phase;
        // Phase counts periods and is kept in 0 to 1. Adding it up sample by sample keeps the wave
        // continuous while the frequency sweeps.
        phase += f / sr;
        phase -= std::floor(phase);
        float x = static_cast<float>(phase);
        float s = 0.f;
        switch (v.wave) {
            case Wave::Sine: s = std::sin(2.f * kPi * x); break;
            case Wave::Square: s = x < 0.5f ? 1.f : -1.f; break;
            case Wave::Triangle: s = 4.f * std::fabs(x - 0.5f) - 1.f; break;
            case Wave::Saw: s = 2.f * x - 1.f; break;
            case Wave::Noise:
                // A new random value each period: the frequency sets the noise's colour.
                if (phase < prev) {
                    // An xorshift step: a state of zero would stay zero for good, so the seed must
                    // be non-zero.
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    // The top 24 bits, divided by 2^23 and lowered by 1, give a value from -1 up
                    // to just below 1.
                    held = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.f;
                }
                s = held;
                break;
        }
        float env;
        if (t < attack) {
            env = attack > 0.f ? t / attack : 1.f;
        } else {
            // The decay runs from 1 to 0 over what is left after the attack. With d=0.1, a=0.02
            // and c=2, at t=0.06 rest is 0.5 and the envelope 0.25.
            float rest = (t - attack) / std::max(v.duration - attack, 1e-6f);
            env = std::pow(std::max(0.f, 1.f - rest), v.curve);
        }
        // The sum may go beyond 1 where voices overlap; Synthesize clamps it after the last voice.
        mix[first + i] += s * env * v.volume;
    }
}

struct Library {
    // A null clip marks a recipe that failed. Entries are never removed, so the pointers Find
    // hands out stay valid.
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    // Starts at 1, so 0 remains the id of a clip that did not come from Find.
    uint32_t nextId = 1;
};
Library& TheLibrary() {
    static Library lib;
    return lib;
}

}  // namespace

bool AudioClip::Synthesize(std::string_view recipe, AudioClip& out, std::string* error) {
    std::vector<float> mix;
    // A fixed seed makes the same recipe produce the same samples every time.
    uint32_t noise = 0x9E3779B9u;
    size_t pos = 0;
    int voices = 0;
    // The last part sets pos to size + 1, which ends the loop. Blank parts are skipped, so a
    // trailing ';' is harmless.
    while (pos <= recipe.size()) {
        size_t end = recipe.find(';', pos);
        if (end == std::string_view::npos) end = recipe.size();
        std::string_view part = recipe.substr(pos, end - pos);
        pos = end + 1;
        if (part.find_first_not_of(' ') == std::string_view::npos) continue;
        Voice v;
        std::string why;
        if (!ParseVoice(part, v, why)) {
            if (error) *error = "sound recipe '" + std::string(recipe) + "': " + why;
            return false;
        }
        Render(v, mix, noise);
        ++voices;
    }
    if (voices == 0) {
        if (error) *error = "sound recipe '" + std::string(recipe) + "': no voice";
        return false;
    }
    // The output is written only after every voice has parsed, so a bad recipe leaves its samples
    // as they were.
    out.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out.samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.f, 1.f) * 32767.f));
    return true;
}

const AudioClip* AudioClip::Find(std::string_view nameOrRecipe) {
    Library& lib = TheLibrary();
    // A remembered failure is found here too and returns nullptr without another parse.
    if (auto it = lib.clips.find(nameOrRecipe); it != lib.clips.end()) return it->second.get();
    std::string_view recipe;
    for (const BuiltIn& b : kBuiltIns)
        if (nameOrRecipe == b.name) recipe = b.recipe;
    // A plain word that is no built-in name is an unknown sound, not a broken recipe.
    if (recipe.empty() && nameOrRecipe.find('=') == std::string_view::npos) return nullptr;
    if (recipe.empty()) recipe = nameOrRecipe;
    auto clip = std::make_unique<AudioClip>();
    std::string error;
    if (!Synthesize(recipe, *clip, &error)) {
        // Remember the failure so that the error is written once.
        Log::Error(error);
        lib.clips.emplace(std::string(nameOrRecipe), nullptr);
        return nullptr;
    }
    clip->name = std::string(nameOrRecipe);
    clip->id = lib.nextId++;
    // The clip is on the heap, so its name can still be read as the key while ownership moves into
    // the map.
    return lib.clips.emplace(clip->name, std::move(clip)).first->second.get();
}

std::vector<std::string> AudioClip::BuiltInNames() {
    std::vector<std::string> out;
    for (const BuiltIn& b : kBuiltIns) out.emplace_back(b.name);
    return out;
}

}  // namespace engine
