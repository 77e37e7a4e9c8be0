#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/FieldVisitor.h"

// Names of enumeration values, as tables, persistence keys and the driver
// write them. Each enumeration specialises EnumTraits with the list of its
// named values; the helpers below then convert both ways.
template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <class E>
struct EnumTraits;  // static constexpr std::array<EnumEntry<E>, N> entries

// The value's name; a value without a name is written as its number, so a
// stray value still shows up readably in logs.
template <class E>
    requires std::is_enum_v<E>
std::string EnumName(E value) {
    for (const auto& entry : EnumTraits<E>::entries)
        if (entry.value == value) return std::string(entry.name);
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

// Exact, case-sensitive match on a name; nullopt when no value has it.
template <class E>
    requires std::is_enum_v<E>
std::optional<E> EnumParse(std::string_view name) {
    for (const auto& entry : EnumTraits<E>::entries)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// "None, Earnings, Gold, Diamond": what a table may write for this enumeration.
template <class E>
    requires std::is_enum_v<E>
std::string EnumChoices() {
    std::string out;
    for (const auto& entry : EnumTraits<E>::entries) {
        if (!out.empty()) out += ", ";
        out += entry.name;
    }
    return out;
}

// Every enumeration with names here may be written by name in templates too
// (the template loader also takes its number).
namespace engine {
template <class E>
    requires std::is_enum_v<E> && requires { ::EnumTraits<E>::entries; }
struct TemplateEnumNames<E> {
    static std::span<const EnumValueName> Get() {
        static constexpr auto names = [] {
            std::array<EnumValueName, ::EnumTraits<E>::entries.size()> out{};
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = {static_cast<int>(::EnumTraits<E>::entries[i].value), ::EnumTraits<E>::entries[i].name};
            return out;
        }();
        return names;
    }
};
}  // namespace engine
