#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;

// Game code called by the engine (lifecycle steps, frame steps, frame hooks,
// click listeners, touch handlers) must never end the game: an error stops at
// the call that raised it, is logged with the component and the object it
// belongs to, is handed to the error notifier (the chat robot) and the frame
// goes on with everything else.
class FrameGuard {
public:
    using Notifier = std::function<void(const std::string& message)>;
    // Who hears about errors ("游戏发生错误:" + message); nullptr: nobody.
    static void SetNotifier(Notifier notifier);
    static const Notifier& notifier();

    // Calls `(c->*step)()`; an error is reported as raised by `stepName` of `c`.
    static bool Call(Component* c, void (Component::*step)(), const char* stepName) noexcept;

    // Runs `fn`; an error is reported for `c` (may be null: then `where`
    // stands for the class in the log line) and `stepName`.
    template <class F>
    static bool Run(const Component* c, const char* stepName, F&& fn) noexcept {
        try {
            fn();
            return true;
        } catch (...) {
            ReportCurrent(c, stepName);
            return false;
        }
    }
    template <class F>
    static bool Run(std::string_view where, const char* stepName, F&& fn) noexcept {
        try {
            fn();
            return true;
        } catch (...) {
            ReportCurrent(where, stepName);
            return false;
        }
    }

    // Reports the exception being handled; call only from inside a catch block.
    static void ReportCurrent(const Component* c, std::string_view stepName) noexcept;
    static void ReportCurrent(std::string_view where, std::string_view stepName) noexcept;
    // The kind and text of the exception being handled ("std::runtime_error: boom").
    static std::string DescribeCurrent();
};

}  // namespace engine
