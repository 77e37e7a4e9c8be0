/*
 * Produces readable, dot-separated class names from runtime type information. Each type is
 * demangled and rewritten on first request, then served from a static map; ShortTypeName cuts its
 * result from that cached name.
 */
#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

namespace engine {

const std::string& TypeNameOf(const std::type_info& type) {
    static std::map<std::type_index, std::string> cache;
    auto it = cache.find(type);
    if (it != cache.end()) return it->second;
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // File-local classes log under their plain name.
    for (std::string anon = "(anonymous namespace)::"; ;) {
        auto at = name.find(anon);
        if (at == std::string::npos) break;
        name.erase(at, anon.size());
    }
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // "engine::Foo" becomes "engine.Foo"; the extra increment skips the second colon.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    // The returned reference stays valid, since map insertions never move existing entries and
    // none are erased.
    return cache.emplace(type, std::move(out)).first->second;
}

std::string ShortTypeName(const std::type_info& type) {
    const std::string& full = TypeNameOf(type);
    auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace engine
