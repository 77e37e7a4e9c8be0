/*
 * Holds two process-wide tables: component factories by template name, and cast offsets by
 * concrete class. The component macro fills the first during static initialization, while the
 * second grows as lookups by type meet new pairs.
 */
#include "engine/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/Component.h"

namespace engine {
namespace {
std::map<std::string, ComponentRegistry::Factory>& Table() {
    // Built on first use, so an Add from another file's static initializer finds it whatever the
    // initialization order.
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

void ComponentCasts::Remember(int typeId, std::ptrdiff_t offset) {
    const auto at = static_cast<std::size_t>(typeId);
    // Ids are shared by all classes, so gaps are normal: remembering id 5 in an empty table leaves
    // 0 to 4 kUnknown.
    if (at >= offsets_.size()) offsets_.resize(at + 1, kUnknown);
    offsets_[at] = offset;
}

ComponentCasts& ComponentCasts::Of(const std::type_info& type) {
    // Keyed by the type_info's address: one lookup per component, when it is
    // first asked for a type. Nodes never move, so the tables stay put.
    static std::unordered_map<const std::type_info*, ComponentCasts> tables;
    return tables[&type];
}

int ComponentCasts::NextTypeId() {
    static int next = 0;
    return next++;
}

ComponentCasts& Component::ResolveCasts() const {
    // typeid on the object yields its most derived class, even through a base pointer.
    casts_ = &ComponentCasts::Of(typeid(*this));
    return *casts_;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [n, f] : Table()) out.push_back(n);
    return out;
}

}  // namespace engine
