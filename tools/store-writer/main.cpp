// gw-store-writer STORE [FRAMES]
//
// Opens the preference store STORE and, frame after frame, sets 40 keys to
// values derived from the frame number and commits, printing the frame number
// on stdout once its commit has returned. Frames continue from the "frame"
// key already in the store. Runs FRAMES frames, or until killed.
//
// The values of frame f (key index k = 0..39, key "frame" is index 0):
//   k % 3 == 0  integer   f * 100 + k            (k = 0: f itself)
//   k % 3 == 1  float     f % 100000 + k / 64
//   k % 3 == 2  text      "f<f>k<k>" padded with 'x' to a length that varies
//                         with f, so rows grow and shrink across pages
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/PrefStore.h"

namespace {

constexpr int kKeys = 40;

std::string KeyName(int k) { return k == 0 ? "frame" : "key" + std::to_string(k); }

void WriteFrame(engine::PrefStore& store, long long frame, std::string& text) {
    for (int k = 0; k < kKeys; ++k) {
        const std::string key = KeyName(k);
        switch (k % 3) {
            case 0: store.SetInt(key, k == 0 ? static_cast<int>(frame) : static_cast<int>(frame * 100 + k)); break;
            case 1: store.SetFloat(key, static_cast<float>(frame % 100000) + static_cast<float>(k) / 64.0f); break;
            default:
                text = "f" + std::to_string(frame) + "k" + std::to_string(k);
                text.append(static_cast<std::size_t>((frame * 7 + k) % 300), 'x');
                store.SetString(key, text);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gw-store-writer STORE [FRAMES]\n");
        return 2;
    }
    const long long frames = argc > 2 ? std::atoll(argv[2]) : -1;

    engine::PrefStore store;
    if (!store.Open(argv[1])) return 1;

    std::string text;
    long long frame = store.GetInt("frame", 0);
    for (long long n = 0; frames < 0 || n < frames; ++n) {
        ++frame;
        WriteFrame(store, frame, text);
        if (!store.Commit()) return 1;
        std::printf("%lld\n", frame);
        std::fflush(stdout);
    }
    return 0;
}
