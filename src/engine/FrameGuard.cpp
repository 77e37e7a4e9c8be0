/*
 * Turns an exception escaping game code into one log line and one notifier message, so the caller
 * gets a bool and carries on. Call and both ReportCurrent overloads end in Emit, which reads the
 * exception by rethrowing it, so the reporting half works only while a catch block is handling
 * one. The notifier is a single function shared by all callers.
 */
#include "engine/FrameGuard.h"

#include <exception>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/TypeName.h"

namespace engine {
namespace {

FrameGuard::Notifier& TheNotifier() {
    static FrameGuard::Notifier n;
    return n;
}

// The bare throw recovers the type of the exception being handled; with none being handled it
// would terminate the program.
std::string MessageOfCurrent() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void Emit(const std::string& prefix, std::string_view stepName) noexcept {
    try {
        Log::Error(prefix + "发送错误:" + FrameGuard::DescribeCurrent() + " (in " + std::string(stepName) + ")");
    } catch (...) {
        // Out of memory while logging: nothing sensible is left to do.
    }
    // A separate try, so a failed log write does not keep the notifier from hearing of the error.
    try {
        if (const auto& n = TheNotifier()) n("游戏发生错误:" + MessageOfCurrent());
    } catch (...) {
        try {
            Log::Error(prefix + "the error notifier failed as well");
        } catch (...) {
        }
    }
}

}  // namespace

void FrameGuard::SetNotifier(Notifier notifier) { TheNotifier() = std::move(notifier); }
const FrameGuard::Notifier& FrameGuard::notifier() { return TheNotifier(); }

bool FrameGuard::Call(Component* c, void (Component::*step)(), const char* stepName) noexcept {
    try {
        (c->*step)();
        return true;
    } catch (...) {
        ReportCurrent(c, stepName);
        return false;
    }
}

std::string FrameGuard::DescribeCurrent() {
    try {
        throw;
    } catch (const std::exception& e) {
        return TypeNameOf(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "unknown error";
    }
}

void FrameGuard::ReportCurrent(const Component* c, std::string_view stepName) noexcept {
    // If building the prefix throws, it stays empty and the error is still reported.
    std::string prefix;
    try {
        if (c)
            prefix = "[" + TypeNameOf(typeid(*c)) + "],[" + c->name() + "]:";
        else
            prefix = "[engine]:";
    } catch (...) {
    }
    Emit(prefix, stepName);
}

void FrameGuard::ReportCurrent(std::string_view where, std::string_view stepName) noexcept {
    std::string prefix;
    try {
        prefix = "[" + std::string(where) + "]:";
    } catch (...) {
    }
    Emit(prefix, stepName);
}

}  // namespace engine
