#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

// Component types by the name templates use.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Add(const std::string& name, Factory factory);
    // nullptr when no type has that name.
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace engine
