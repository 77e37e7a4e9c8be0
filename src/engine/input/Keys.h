#pragma once
#include <string_view>

namespace engine {

// The few keys the game reads, by name. The window driver reports presses
// (Escape and the Android back key are both "back"; F1 is "f1"), the
// automation driver makes them up with `key NAME`. A press waits for the
// next frame's reader and is forgotten if nobody took it by the frame after.
class Keys {
public:
    enum class Key { Back = 0, F1 = 1 };
    static constexpr int kCount = 2;

    // "back" (also "escape"), "f1"; false for any other name.
    static bool FromName(std::string_view name, Key& key);
    static const char* Name(Key key);

    static void Press(Key key);
    // True once per press, for the first reader in this frame or the next.
    static bool TakePress(Key key);
    // Forgets pending presses (restart, tests).
    static void Reset();
};

}  // namespace engine
