#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

// A command of the automation driver failed; the driver answers {"error": what}.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Commands of the automation driver beyond the built-in ones, added by the
// subsystems that provide them (tap, find, ad, ...). A handler gets the words
// after the command name and returns the JSON reply; it throws DriverError
// for bad input.
class DriverCommands {
public:
    using Handler = std::function<nlohmann::json(const std::vector<std::string>& args)>;
    static bool Add(const std::string& name, std::string usage, Handler handler);
    static const Handler* Find(const std::string& name);
    static std::vector<std::string> Usages();

    // The object a script names: a path from a top-level object ("World/Factory1"),
    // a path suffix ("WorkShop1/btn_lock": the first active object named by the
    // last part whose ancestors include the earlier parts in that order, however
    // deep), or a plain name. An active object wins over a hidden one; a hidden
    // one is still returned so that the reply can say so. nullptr: none.
    static GameObject* Lookup(const std::string& pathOrName);
    // Where the object is drawn, in screen pixels (origin bottom-left, as for
    // `tap X Y`): the bounds of its rectangle for interface elements on screen-
    // or world-space canvases, else a small box around its projected position.
    // False when it cannot be placed (no camera for a world object, or behind it).
    // `onScreen`: some of it lies inside the screen.
    static bool ScreenRect(const GameObject* object, float rect[4], bool& onScreen);
};

}  // namespace engine
