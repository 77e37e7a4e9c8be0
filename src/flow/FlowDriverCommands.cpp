/*
 * Adds the tap, touch, ad and find commands to the automation driver, along with the settings and
 * ads state entries. Registration runs during static initialisation, and the driver then calls the
 * handlers with the command's words. The handlers resolve objects through Lookup, queue pointer
 * events through Push or steer the scripted ad service, and answer in JSON. Bad input leaves as a
 * DriverError, except that find treats an absent object as a normal reply.
 */
#include "flow/FlowDriverCommands.h"

#include <charconv>
#include <optional>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/DriverCommands.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/StateReport.h"
#include "engine/ads/AdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "flow/SystemManager.h"

using engine::DriverError;
using nlohmann::json;

namespace {

// The initialiser exists for its side effect: it calls Register before main code needs the
// commands, and the constant itself is not read.
[[maybe_unused]] const bool registered = FlowDriverCommands::Register();

// Callers may use this just for its check and drop the result; it turns a missing scene into a
// driver error before anything touches the scene.
engine::Scene& RunningScene() {
    if (!engine::Scene::HasCurrent()) throw DriverError("no scene is running");
    return engine::Scene::Current();
}

// Succeeds only when the whole word is a number: "12.5" gives 12.5, while "12px" stops at 'p' and
// gives nullopt. A leading plus sign is refused too, as std::from_chars does not accept one.
std::optional<float> Number(const std::string& word) {
    float v = 0.f;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

// Puts back together a name that was split at spaces, so "btn lock" arrives as two words and is
// looked up as one name. The words are joined by single spaces.
std::string Joined(const FlowDriverCommands::Args& args) {
    std::string out;
    for (const auto& a : args) {
        if (!out.empty()) out += ' ';
        out += a;
    }
    return out;
}

// A path, a path suffix or a name (engine::DriverCommands::Lookup).
engine::GameObject* Lookup(const std::string& pathOrName) {
    RunningScene();
    return engine::DriverCommands::Lookup(pathOrName);
}

// Climbs from the object itself to its ancestors and takes the nearest enabled button, so a label
// or icon inside a button resolves to that button. A disabled button component is passed over and
// the climb goes on. Null input gives nullptr.
engine::Button* ButtonOf(engine::GameObject* g) {
    for (; g; g = g->parent())
        if (auto* b = g->GetComponent<engine::Button>(); b && b->enabled()) return b;
    return nullptr;
}

engine::Text* TextOf(engine::GameObject* g) {
    if (auto* t = g->GetComponent<engine::Text>()) return t;
    return g->GetComponentInChildren<engine::Text>();
}

// A button counts as interactable only if its own flag is set and the canvas groups that apply to
// its object allow it.
bool Interactable(const engine::Button* b) {
    return b->interactable && engine::CanvasGroup::EffectiveInteractable(b->gameObject());
}

void Push(engine::PointerEvent::Kind kind, float x, float y) {
    const engine::Vec2 at{x, y};
    // The pointer a person would use on this kind of device.
    if (engine::Input::deviceType() == engine::DeviceType::Handheld)
        engine::InputQueue::Push(engine::PointerEvent::Finger(kind, at));
    else
        engine::InputQueue::Push(engine::PointerEvent::Mouse(kind, at));
}

// Reports what lies under the point and queues a press followed by a release. Nothing is clicked
// here, so "over" and "button" describe the moment of the call; both stay null when there is no
// event system or nothing is hit, and the events are queued all the same.
json TapAt(float x, float y) {
    RunningScene();
    // What is under the point now, to help read a script; the click itself
    // goes to whatever is there when the events are delivered.
    json over = nullptr, button = nullptr;
    if (engine::EventSystem* events = engine::EventSystem::current())
        if (engine::GameObject* hit = events->Raycast({x, y})) {
            over = hit->PathFrom(nullptr);
            if (engine::Button* b = ButtonOf(hit)) button = b->gameObject()->PathFrom(nullptr);
        }
    // Down has to be queued before Up for the pair to form a tap.
    Push(engine::PointerEvent::Kind::Down, x, y);
    Push(engine::PointerEvent::Kind::Up, x, y);
    return {{"queued", "tap"}, {"x", x}, {"y", y}, {"over", over}, {"button", button}};
}

// The ready, complete and fail controls exist only on the scripted service, so with another
// service in use this throws and names it. The cast is repeated on each call and no pointer is
// kept.
engine::ScriptedAdService& Scripted() {
    auto* s = dynamic_cast<engine::ScriptedAdService*>(&engine::AdService::Current());
    if (!s)
        throw DriverError(std::string("the ad service in use (") + engine::AdService::Current().name() +
                          ") is not scripted");
    return *s;
}

}  // namespace

// The state entries are callbacks, so SystemManager is reached when a report is made and not at
// registration, which runs too early to rely on it. The result is constant and lets a static
// initialiser make the call.
bool FlowDriverCommands::Register() {
    engine::DriverCommands::Add("tap", "tap PATH|NAME | tap X Y", Tap);
    engine::DriverCommands::Add("touch", "touch down|move|up X Y", Touch);
    engine::DriverCommands::Add("ad", "ad ready on|off | ad complete | ad fail", Ad);
    engine::DriverCommands::Add("find", "find PATH|NAME", Find);
    engine::StateReport::Add("settings", [] { return SystemManager::Instance().DumpState(); });
    engine::StateReport::Add("ads", AdState);
    return true;
}

json FlowDriverCommands::Tap(const Args& args) {
    if (args.empty()) throw DriverError("usage: tap PATH|NAME | tap X Y");
    // Two words count as a point only if both are numbers: "tap 100 200" queues pointer events,
    // while "tap Shop 2" falls through and looks up the name "Shop 2".
    if (args.size() == 2) {
        auto x = Number(args[0]), y = Number(args[1]);
        if (x && y) return TapAt(*x, *y);
    }
    const std::string what = Joined(args);
    engine::GameObject* g = Lookup(what);
    if (!g) throw DriverError("no object '" + what + "'");
    const std::string path = g->PathFrom(nullptr);
    // Checked before the button search, since this path clicks directly and no raycast would rule
    // out a hidden object.
    if (!g->activeInHierarchy()) throw DriverError("'" + path + "' is hidden");
    engine::Button* button = ButtonOf(g);
    if (!button) throw DriverError("'" + path + "' has no button");
    // The order matters: Click runs only after the interactable test has passed, and a refusal by
    // Click itself gives the same error.
    if (!Interactable(button) || !button->Click()) throw DriverError("'" + path + "' is not interactable");
    return {{"tapped", button->gameObject()->PathFrom(nullptr)}};
}

// Queues a single event and keeps no record of earlier ones, so the script must send down, move
// and up in a sensible order itself.
json FlowDriverCommands::Touch(const Args& args) {
    if (args.size() != 3) throw DriverError("usage: touch down|move|up X Y");
    engine::PointerEvent::Kind kind;
    if (args[0] == "down")
        kind = engine::PointerEvent::Kind::Down;
    else if (args[0] == "move")
        kind = engine::PointerEvent::Kind::Move;
    else if (args[0] == "up")
        kind = engine::PointerEvent::Kind::Up;
    else
        throw DriverError("touch: expected down, move or up, got '" + args[0] + "'");
    auto x = Number(args[1]), y = Number(args[2]);
    if (!x || !y) throw DriverError("touch: X and Y must be numbers");
    Push(kind, *x, *y);
    return {{"queued", args[0]}, {"x", *x}, {"y", *y}};
}

// The service is checked before the subcommand, so with an unscripted service even a misspelt
// subcommand reports the service error. On success the reply is the state after the change.
json FlowDriverCommands::Ad(const Args& args) {
    const std::string usage = "usage: ad ready on|off | ad complete | ad fail";
    if (args.empty()) throw DriverError(usage);
    engine::ScriptedAdService& ads = Scripted();
    if (args[0] == "ready") {
        if (args.size() != 2 || (args[1] != "on" && args[1] != "off")) throw DriverError(usage);
        ads.SetReady(args[1] == "on");
    } else if (args[0] == "complete" || args[0] == "fail") {
        if (args.size() != 1) throw DriverError(usage);
        bool ended = args[0] == "complete" ? ads.Complete() : ads.Fail();
        // Complete and Fail return false when there was no ad to end, which becomes an error so
        // that a script cannot mistake it for success.
        if (!ended) throw DriverError("no ad is showing");
    } else {
        throw DriverError(usage);
    }
    return AdState();
}

json FlowDriverCommands::Find(const Args& args) {
    if (args.empty()) throw DriverError("usage: find PATH|NAME");
    const std::string what = Joined(args);
    engine::GameObject* g = Lookup(what);
    if (!g) return {{"path", what}, {"found", false}};
    json reply = {{"path", g->PathFrom(nullptr)},
                  {"found", true},
                  {"active", g->activeInHierarchy()},
                  {"activeSelf", g->activeSelf()}};
    engine::Text* text = TextOf(g);
    reply["text"] = text ? json(text->text()) : json(nullptr);
    // Looks only at the object itself, unlike tap, which climbs to a parent. A label inside a
    // button therefore reports null here although tapping it works.
    engine::Button* button = g->GetComponent<engine::Button>();
    reply["interactable"] = button ? json(Interactable(button)) : json(nullptr);
    float rect[4];
    bool onScreen = false;
    if (engine::DriverCommands::ScreenRect(g, rect, onScreen)) {
        reply["screen"] = {rect[0], rect[1], rect[2], rect[3]};
        // The rectangle can lie on the screen while the object is hidden, so the active flag is
        // required as well.
        reply["onScreen"] = onScreen && g->activeInHierarchy();
    } else {
        reply["screen"] = nullptr;
        reply["onScreen"] = false;
    }
    return reply;
}

json FlowDriverCommands::AdState() {
    const engine::AdService& ads = engine::AdService::Current();
    return {{"service", ads.name()}, {"ready", ads.IsRewardAdReady()}, {"showing", ads.IsShowing()}};
}
