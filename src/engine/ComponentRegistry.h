#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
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

// What a lookup by type needs to know about one concrete component class:
// for every type asked about so far (by its ComponentTypeId), whether an
// object of the class is one, and where that part of it sits. The answer is
// worked out once per (class, type) pair with a dynamic_cast; every later
// GetComponent<T> is an index and a compare, no string or RTTI walk.
class ComponentCasts {
public:
    static constexpr std::ptrdiff_t kUnknown = static_cast<std::ptrdiff_t>(~(~std::size_t{0} >> 1));
    static constexpr std::ptrdiff_t kNotOne = kUnknown + 1;

    std::ptrdiff_t Offset(int typeId) const {
        return static_cast<std::size_t>(typeId) < offsets_.size() ? offsets_[static_cast<std::size_t>(typeId)]
                                                                   : kUnknown;
    }
    void Remember(int typeId, std::ptrdiff_t offset);

    // The table of the concrete class `type` (one per class, kept for the run).
    static ComponentCasts& Of(const std::type_info& type);
    // A new id for a type components are looked up by.
    static int NextTypeId();

private:
    std::vector<std::ptrdiff_t> offsets_;
};

// The id GetComponent<T> looks T up by: small, dense, fixed for the run.
template <class T>
int ComponentTypeId() {
    static const int id = ComponentCasts::NextTypeId();
    return id;
}

}  // namespace engine
