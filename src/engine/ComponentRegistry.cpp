#include "engine/ComponentRegistry.h"

#include <map>

#include "engine/Component.h"

namespace engine {
namespace {
std::map<std::string, ComponentRegistry::Factory>& Table() {
    static std::map<std::string, ComponentRegistry::Factory> table;
    return table;
}
}  // namespace

bool ComponentRegistry::Add(const std::string& name, Factory factory) {
    Table()[name] = std::move(factory);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return Table().count(name) > 0; }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [n, f] : Table()) out.push_back(n);
    return out;
}

}  // namespace engine
