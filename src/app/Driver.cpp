#include "app/Driver.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "app/GameApp.h"
#include "engine/Clock.h"
#include "engine/DriverCommands.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/StateReport.h"
#include "engine/Time.h"

using nlohmann::json;

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream s(line);
    std::vector<std::string> out;
    for (std::string w; s >> w;) out.push_back(w);
    return out;
}

long long WholeNumber(const std::string& s, const char* what) {
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) throw engine::DriverError(std::string(what) + ": '" + s + "' is not a whole number");
    return v;
}

double Seconds(const std::string& s, const char* what) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
        throw engine::DriverError(std::string(what) + ": '" + s + "' is not a number of seconds");
    return v;
}

json Ok() { return json{{"ok", true}}; }

}  // namespace

Driver::Driver(GameApp& app, std::istream& in, std::ostream& out) : app_(app), in_(in), out_(out) {}

int Driver::Run() {
    for (std::string line; !quit_ && std::getline(in_, line);) {
        if (Words(line).empty()) continue;
        out_ << Execute(line).dump() << std::endl;
    }
    return 0;
}

json Driver::Execute(const std::string& line) {
    auto words = Words(line);
    if (words.empty()) return json{{"error", "empty command"}};
    std::string cmd = words[0];
    std::vector<std::string> args(words.begin() + 1, words.end());
    try {
        if (cmd == "step") return Step(args);
        if (cmd == "wait") return Wait(args);
        if (cmd == "clock") return MoveClock(args);
        if (cmd == "state") {
            if (!args.empty()) throw engine::DriverError("state takes no arguments");
            return engine::StateReport::Collect();
        }
        if (cmd == "restart") return Restart();
        if (cmd == "screenshot") return Screenshot(args);
        if (cmd == "quit") {
            quit_ = true;
            return Ok();
        }
        if (const auto* handler = engine::DriverCommands::Find(cmd)) return (*handler)(args);
        return json{{"error", "unknown command '" + cmd + "'"}};
    } catch (const std::exception& e) {
        return json{{"error", e.what()}};
    }
}

json Driver::Step(const std::vector<std::string>& args) {
    if (args.size() > 1) throw engine::DriverError("usage: step N");
    long long n = args.empty() ? 1 : WholeNumber(args[0], "step");
    if (n < 0 || n > 10'000'000) throw engine::DriverError("step: N must be between 0 and 10000000");
    for (long long i = 0; i < n; ++i) app_.Frame();
    return json{{"ok", true}, {"frames", n}, {"time", engine::Time::time}};
}

json Driver::Wait(const std::vector<std::string>& args) {
    if (args.size() != 1) throw engine::DriverError("usage: wait S");
    double s = Seconds(args[0], "wait");
    if (s < 0 || s > 1'000'000) throw engine::DriverError("wait: S must be between 0 and 1000000");
    long long n = static_cast<long long>(std::ceil(s / app_.fixedStep() - 1e-6));
    for (long long i = 0; i < n; ++i) app_.Frame();
    return json{{"ok", true}, {"frames", n}, {"time", engine::Time::time}};
}

json Driver::MoveClock(const std::vector<std::string>& args) {
    if (args.size() != 1) throw engine::DriverError("usage: clock +S | clock -S");
    engine::ManualClock* clock = app_.manualClock();
    if (!clock) throw engine::DriverError("clock: the wall clock is the system's in this run");
    std::string v = args[0];
    if (!v.empty() && v[0] == '+') v = v.substr(1);
    double s = Seconds(v, "clock");
    clock->AdvanceSeconds(s);
    return json{{"ok", true}, {"ticks", clock->NowTicks()}};
}

json Driver::Screenshot(const std::vector<std::string>& args) {
    if (args.size() != 1) throw engine::DriverError("usage: screenshot FILE");
    engine::Platform* platform = app_.platform();
    if (!platform) throw engine::DriverError("screenshot: this run has no window (start without --headless)");
    std::string error;
    if (!platform->Screenshot(args[0], &error)) throw engine::DriverError("screenshot: " + error);
    return json{{"ok", true}, {"file", args[0]}};
}

json Driver::Restart() {
    app_.StopGame();
    app_.StartGame();
    return Ok();
}
