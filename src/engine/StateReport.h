#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// What the automation driver's `state` command reports. Each subsystem adds
// its own keys; a provider returning null is left out.
class StateReport {
public:
    using Provider = std::function<nlohmann::json()>;
    static bool Add(const std::string& key, Provider provider);
    // A provider of several top-level keys at once: each key of the object it
    // returns goes to the top level of the report.
    static bool AddFields(const std::string& name, Provider provider);
    static nlohmann::json Collect();
};

}  // namespace engine
