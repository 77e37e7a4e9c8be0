/*
 * Sends each log line to the registered captures and then, while echo is on, to stderr. A
 * LogCapture enters the list in its constructor and leaves it in its destructor, so the list holds
 * plain pointers it does not own.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
// Being local to the function, the list is constructed before its first use, even by a capture
// created during static initialisation.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
bool g_echo = true;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // Each capture gets its own copy of the text, so the caller's view need not outlive the call.
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text)});
    if (!g_echo) return;
    const char* tag = level == LogLevel::Info ? "I" : level == LogLevel::Warning ? "W" : "E";
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "%s %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

void Log::SetEcho(bool echo) { g_echo = echo; }
bool Log::Echo() { return g_echo; }

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

int LogCapture::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine
