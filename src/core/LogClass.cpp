/*
 * Formats messages with a bracketed origin and hands them to the engine log at three levels. The
 * static calls take the class name from the caller, while the member calls supply the object's
 * run-time type name and go through the static two-part form.
 */
#include "core/LogClass.h"

#include "engine/Log.h"
#include "engine/TypeName.h"

// The message "full" with "Shop" and "Panel" gives "[Shop],[Panel]:full"; the 6 reserved extra
// characters are the punctuation.
std::string LogClass::LogMessage(std::string_view message, std::string_view className,
                                 std::string_view transformName) {
    std::string s;
    s.reserve(message.size() + className.size() + transformName.size() + 6);
    s += '[';
    s += className;
    s += "],[";
    s += transformName;
    s += "]:";
    s += message;
    return s;
}

std::string LogClass::LogMessage(std::string_view message, std::string_view className) {
    std::string s;
    s.reserve(message.size() + className.size() + 3);
    s += '[';
    s += className;
    s += "]:";
    s += message;
    return s;
}

void LogClass::Log(std::string_view m, std::string_view c, std::string_view t) {
    // The gate is tested before formatting, so muted information messages build no string.
    if (isShowLog) engine::Log::Info(LogMessage(m, c, t));
}
void LogClass::Log(std::string_view m, std::string_view c) {
    if (isShowLog) engine::Log::Info(LogMessage(m, c));
}
void LogClass::WarnLog(std::string_view m, std::string_view c, std::string_view t) {
    engine::Log::Warning(LogMessage(m, c, t));
}
void LogClass::WarnLog(std::string_view m, std::string_view c) { engine::Log::Warning(LogMessage(m, c)); }
void LogClass::ErrLog(std::string_view m, std::string_view c, std::string_view t) {
    engine::Log::Error(LogMessage(m, c, t));
}
void LogClass::ErrLog(std::string_view m, std::string_view c) { engine::Log::Error(LogMessage(m, c)); }

// The class has virtual functions, so typeid gives the derived class. Inside a base constructor it
// gives only the class built so far.
const std::string& LogClass::FullTypeName() const { return engine::TypeNameOf(typeid(*this)); }
void LogClass::Log(std::string_view m) const { Log(m, FullTypeName()); }
void LogClass::WarnLog(std::string_view m) const { WarnLog(m, FullTypeName()); }
void LogClass::ErrLog(std::string_view m) const { ErrLog(m, FullTypeName()); }
