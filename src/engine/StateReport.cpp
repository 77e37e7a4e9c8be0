/*
 * Gathers JSON from registered providers into one report. Both tables are function-local statics,
 * so they exist as soon as the first registration needs them. Collect asks the single-key
 * providers first and the field providers second, whose keys win on a clash.
 */
#include "engine/StateReport.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, StateReport::Provider>& Providers() {
    static std::map<std::string, StateReport::Provider> p;
    return p;
}
std::map<std::string, StateReport::Provider>& FieldProviders() {
    static std::map<std::string, StateReport::Provider> p;
    return p;
}
}  // namespace

bool StateReport::Add(const std::string& key, Provider provider) {
    // Adding the same key again replaces the earlier provider.
    Providers()[key] = std::move(provider);
    return true;
}

bool StateReport::AddFields(const std::string& name, Provider provider) {
    FieldProviders()[name] = std::move(provider);
    return true;
}

nlohmann::json StateReport::Collect() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, provider] : Providers()) {
        nlohmann::json v = provider();
        if (!v.is_null()) out[key] = std::move(v);
    }
    for (const auto& [name, provider] : FieldProviders()) {
        nlohmann::json v = provider();
        // Anything but an object, null included, contributes nothing.
        if (!v.is_object()) continue;
        for (auto& [key, value] : v.items())
            if (!value.is_null()) out[key] = std::move(value);
    }
    return out;
}

}  // namespace engine
