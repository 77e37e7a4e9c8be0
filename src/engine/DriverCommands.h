#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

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
};

}  // namespace engine
