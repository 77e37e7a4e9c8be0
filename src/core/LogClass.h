#pragma once
#include <string>
#include <string_view>

// Message formats shared by the whole program, and the base of plain classes
// that want to log under their own class name.
class LogClass {
public:
    virtual ~LogClass() = default;

    // Gates information messages only; warnings and errors are always written.
    static inline bool isShowLog = true;

    static std::string LogMessage(std::string_view message, std::string_view className,
                                  std::string_view transformName);
    static std::string LogMessage(std::string_view message, std::string_view className);

    static void Log(std::string_view message, std::string_view className, std::string_view transformName);
    static void Log(std::string_view message, std::string_view className);
    static void WarnLog(std::string_view message, std::string_view className, std::string_view transformName);
    static void WarnLog(std::string_view message, std::string_view className);
    static void ErrLog(std::string_view message, std::string_view className, std::string_view transformName);
    static void ErrLog(std::string_view message, std::string_view className);

    // Two-part format under the run-time class's full type name.
    void Log(std::string_view message) const;
    void WarnLog(std::string_view message) const;
    void ErrLog(std::string_view message) const;

    const std::string& FullTypeName() const;
};
