/*
 * Reads text commands, runs them against the game and answers each with a line of JSON. Run feeds
 * lines to Execute, which splits them into words and picks a built-in command or a registered
 * handler. The commands report bad arguments by throwing, and Execute turns whatever is thrown
 * into an error reply. Game time moves only through the frames that step and wait run, so between
 * commands the game stands still.
 */
#include "app/Driver.h"

#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

#include "app/GameApp.h"
#include "engine/Clock.h"
#include "engine/DriverCommands.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/render/Renderer.h"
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

// Accepts the text only if the number uses all of it: "12x", "+5" and values too large for long
// long are refused.
long long WholeNumber(const std::string& s, const char* what) {
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) throw engine::DriverError(std::string(what) + ": '" + s + "' is not a whole number");
    return v;
}

// The empty check is needed because strtod leaves `end` at the start of an empty text, which is
// also its end. The finite check refuses "inf", "nan" and overflow such as 1e999.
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
    // quit_ is tested before getline, so a quit ends the loop without waiting for another line.
    // End of input ends it too, also with code 0.
    for (std::string line; !quit_ && std::getline(in_, line);) {
        // Blank lines get no reply, so a caller must not wait for one.
        if (Words(line).empty()) continue;
        json reply = Execute(line);
        // A start-up that failed (bad tables or templates) ends the run as it
        // does without the driver.
        const bool failed = app_.startFailed();
        // The failure replaces the command's own reply, and is written out before Run returns.
        if (failed) reply = json{{"error", "start-up failed: " + app_.startError()}};
        // endl flushes, so a caller waiting on a pipe sees the reply before it sends the next
        // command.
        out_ << Reply(reply) << std::endl;
        if (failed) return 1;
    }
    return 0;
}

std::string Driver::Reply(const json& reply) {
    // Texts that are not UTF-8 (a command line echoed back, a label) are
    // written with replacement characters: every reply stays valid JSON.
    try {
        // An indent of -1 keeps the reply on one line, and line breaks inside texts are escaped,
        // so one line stays one reply.
        return reply.dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (const std::exception& e) {
        return json{{"error", std::string("the reply could not be written: ") + e.what()}}.dump(
            -1, ' ', false, json::error_handler_t::replace);
    }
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
            json report = engine::StateReport::Collect();
            // The frame counts appear only when the run has a window.
            if (const engine::Platform* platform = app_.platform())
                report["frames"] = {{"presented", platform->framesPresented()},
                                    {"skipped", platform->framesSkipped()}};
            return report;
        }
        if (cmd == "restart") return Restart();
        if (cmd == "screenshot") return Screenshot(args);
        if (cmd == "pixels") return Pixels(args);
        if (cmd == "quit") {
            // Only sets the flag: Run still writes this reply and then leaves its loop.
            quit_ = true;
            return Ok();
        }
        // Looked up last, so a registered handler cannot replace a built-in command of the same
        // name.
        if (const auto* handler = engine::DriverCommands::Find(cmd)) return (*handler)(args);
        return json{{"error", "unknown command '" + cmd + "'"}};
    } catch (const std::exception& e) {
        return json{{"error", e.what()}};
    } catch (...) {
        return json{{"error", "unexpected error of an unknown kind"}};
    }
}

json Driver::Step(const std::vector<std::string>& args) {
    if (args.size() > 1) throw engine::DriverError("usage: step N");
    // A bare "step" runs one frame; "step 0" runs none and just reports the time.
    long long n = args.empty() ? 1 : WholeNumber(args[0], "step");
    if (n < 0 || n > 10'000'000) throw engine::DriverError("step: N must be between 0 and 10000000");
    for (long long i = 0; i < n; ++i) app_.Frame();
    return json{{"ok", true}, {"frames", n}, {"time", engine::Time::time}};
}

json Driver::Wait(const std::vector<std::string>& args) {
    if (args.size() != 1) throw engine::DriverError("usage: wait S");
    double s = Seconds(args[0], "wait");
    if (s < 0 || s > 1'000'000) throw engine::DriverError("wait: S must be between 0 and 1000000");
    // Rounds up to whole frames: with a step of 0.25, "wait 1" runs 4 frames and "wait 1.1" gives
    // 4.4 and runs 5. Taking off a millionth of a frame stops a tiny excess from the division
    // adding a frame.
    long long n = static_cast<long long>(std::ceil(s / app_.fixedStep() - 1e-6));
    for (long long i = 0; i < n; ++i) app_.Frame();
    return json{{"ok", true}, {"frames", n}, {"time", engine::Time::time}};
}

json Driver::MoveClock(const std::vector<std::string>& args) {
    if (args.size() != 1) throw engine::DriverError("usage: clock +S | clock -S");
    // GameApp creates the manual clock only for runs started with the driver option, so this may
    // be null.
    engine::ManualClock* clock = app_.manualClock();
    if (!clock) throw engine::DriverError("clock: the wall clock is the system's in this run");
    std::string v = args[0];
    if (!v.empty() && v[0] == '+') v = v.substr(1);
    double s = Seconds(v, "clock");
    if (!clock->TryAdvanceSeconds(s))
        throw engine::DriverError("clock: moving by " + args[0] +
                                  " s leaves the calendar (years 1 to 9999); the clock is unchanged");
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

json Driver::Pixels(const std::vector<std::string>& args) {
    if (args.size() != 4) throw engine::DriverError("usage: pixels X0 Y0 X1 Y1 (fractions of the frame, from the top left)");
    engine::Platform* platform = app_.platform();
    if (!platform) throw engine::DriverError("pixels: this run has no window (start without --headless)");
    double f[4];
    for (int i = 0; i < 4; ++i) {
        // Seconds serves here as the general parser for finite numbers.
        f[i] = Seconds(args[i], "pixels");
        if (f[i] < 0 || f[i] > 1) throw engine::DriverError("pixels: coordinates are fractions from 0 to 1");
    }
    // Corners given in the wrong order are refused here too, so the loops below can count upwards.
    if (f[2] <= f[0] || f[3] <= f[1]) throw engine::DriverError("pixels: the region is empty");
    engine::RgbaImage image;
    if (!platform->renderer().ReadPixels(image) || image.width == 0)
        throw engine::DriverError("pixels: the frame could not be read");
    // The far edges are exclusive: on a frame 100 pixels wide, 0.25 to 0.5 covers columns 25 to
    // 49, and 1 maps to 100, one past the last column. A very thin region can truncate to no
    // pixels at all, which is why the results below check n before dividing.
    int x0 = static_cast<int>(f[0] * image.width), x1 = static_cast<int>(f[2] * image.width);
    int y0 = static_cast<int>(f[1] * image.height), y1 = static_cast<int>(f[3] * image.height);
    std::set<uint32_t> colours;
    double sum[3] = {0, 0, 0};
    long bright = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = image.at(x, y);
            // Packs the three channels into one number, so the size of the set is the count of
            // distinct colours.
            colours.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
            // Bright means a channel average above 200: 200, 200, 200 is not counted, but 201,
            // 200, 200 is.
            if (p[0] + p[1] + p[2] > 3 * 200) ++bright;
            ++n;
        }
    return json{{"ok", true},
                {"distinctColors", colours.size()},
                {"brightFraction", n ? static_cast<double>(bright) / n : 0.0},
                {"mean", {n ? sum[0] / n : 0, n ? sum[1] / n : 0, n ? sum[2] / n : 0}}};
}

json Driver::Restart() {
    // StopGame commits the save and resets the singletons before the new scene is built. The
    // store, clock and window are kept, so time moved by "clock" stays moved.
    app_.StopGame();
    app_.StartGame();
    return Ok();
}
