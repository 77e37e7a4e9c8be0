#include "engine/input/Keys.h"

#include "engine/Time.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

struct Pending {
    bool pressed = false;
    long frame = 0;  // Time::frameCount when it was pressed
};
Pending g_pending[Keys::kCount];

}  // namespace

bool Keys::FromName(std::string_view name, Key& key) {
    if (name == "back" || name == "escape") key = Key::Back;
    else if (name == "f1") key = Key::F1;
    else return false;
    return true;
}

const char* Keys::Name(Key key) { return key == Key::F1 ? "f1" : "back"; }

void Keys::Press(Key key) {
    Pending& p = g_pending[static_cast<int>(key)];
    p.pressed = true;
    p.frame = Time::frameCount;
    Input::NoteActivity();
}

bool Keys::TakePress(Key key) {
    Pending& p = g_pending[static_cast<int>(key)];
    if (!p.pressed) return false;
    p.pressed = false;
    // A press nobody read for a whole frame is stale: it must not fire later
    // on a screen the player no longer looks at.
    return Time::frameCount - p.frame <= 1;
}

void Keys::Reset() {
    for (Pending& p : g_pending) p = Pending{};
}

}  // namespace engine
