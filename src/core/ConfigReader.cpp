/*
 * Turns the members of one JSON object into typed C++ values and keeps the first problem as a
 * one-line error. Each typed overload goes through Field(), which notes the name as claimed and
 * yields null when the key is absent or an error already stands. The overload then checks the JSON
 * type and writes its output only when the value passes. RejectUnknown() has to run after the
 * fields have been read, because it compares the object's keys with the names claimed so far.
 */
#include "core/ConfigReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {
// Integral JSON numbers only: 3.0 is written as a float and is refused, so
// that a table never rounds an authored value behind the author's back.
bool ToInt(const nlohmann::json& v, int& out) {
    // The JSON library counts unsigned numbers as integers too, so this test comes first: a value
    // above the int64 range would wrap to a negative one in the signed branch below.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return false;
        out = static_cast<int>(i);
        return true;
    }
    return false;
}
}  // namespace

ConfigReader::ConfigReader(const nlohmann::json& object, std::string file, std::string prefix)
    : object_(object), file_(std::move(file)), prefix_(std::move(prefix)) {}

void ConfigReader::operator()(std::string_view name, int& out) {
    const nlohmann::json* v = Field(name, "an integer");
    if (v && !ToInt(*v, out)) Fail(name, "expected an integer, got " + Quote(name, *v));
}

void ConfigReader::operator()(std::string_view name, float& out) {
    const nlohmann::json* v = Field(name, "a number");
    if (!v) return;
    if (!v->is_number()) return Fail(name, "expected a number, got " + Quote(name, *v));
    const double d = v->get<double>();
    // The negated comparison makes a NaN fail as well. 1e39 is a valid double but lies above the
    // float maximum of about 3.4e38, and converting it would be undefined.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        return Fail(name, "expected a number in the float range, got " + Quote(name, *v));
    out = static_cast<float>(d);
}

void ConfigReader::operator()(std::string_view name, double& out) {
    const nlohmann::json* v = Field(name, "a number");
    if (!v) return;
    if (!v->is_number()) return Fail(name, "expected a number, got " + Quote(name, *v));
    out = v->get<double>();
}

void ConfigReader::operator()(std::string_view name, bool& out) {
    const nlohmann::json* v = Field(name, "true or false");
    if (!v) return;
    if (!v->is_boolean()) return Fail(name, "expected true or false, got " + Quote(name, *v));
    out = v->get<bool>();
}

void ConfigReader::operator()(std::string_view name, std::string& out) {
    const nlohmann::json* v = Field(name, "a text");
    if (!v) return;
    if (!v->is_string()) return Fail(name, "expected a text, got " + Quote(name, *v));
    out = v->get<std::string>();
}

void ConfigReader::operator()(std::string_view name, std::vector<int>& out) {
    const nlohmann::json* v = Field(name, "a list of integers");
    if (!v) return;
    if (!v->is_array()) return Fail(name, "expected a list of integers, got " + Quote(name, *v));
    // Filled aside and moved into `out` at the end, so a bad element leaves the caller's list as
    // it was. In [1, 2, "x"] the error names element [2].
    std::vector<int> values(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        if (!ToInt((*v)[i], values[i]))
            return Fail(std::string(name) + "[" + std::to_string(i) + "]",
                        "expected an integer, got " + Quote(name, (*v)[i]));
    }
    out = std::move(values);
}

void ConfigReader::RejectUnknown() {
    // After an error the reading stopped partway, so unclaimed keys prove nothing.
    if (!Ok()) return;
    for (const auto& [key, value] : object_.items()) {
        if (std::find(seen_.begin(), seen_.end(), key) == seen_.end()) return Fail(key, "unknown field");
    }
}

void ConfigReader::Fail(std::string_view name, const std::string& what) {
    if (!Ok()) return;
    error_ = file_ + ": field \"" + prefix_ + std::string(name) + "\": " + what;
}

std::string ConfigReader::Shown(const nlohmann::json& value) {
    constexpr size_t kMax = 60;
    // The replace handler substitutes invalid UTF-8; the default one would throw while an error is
    // being reported.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kMax) {
        // Byte 60 is the first one dropped. If a three-byte character fills bytes 59 to 61, the
        // cut moves back to 59 and the whole character goes.
        size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // keep UTF-8 whole
        text = text.substr(0, cut) + "...";
    }
    return text;
}

void ConfigReader::Conceal(std::string_view name) { concealed_.emplace_back(name); }

std::string ConfigReader::Quote(std::string_view name, const nlohmann::json& value) const {
    if (std::find(concealed_.begin(), concealed_.end(), name) != concealed_.end())
        return std::string("a ") + value.type_name() + " (not shown: the field holds a secret)";
    return Shown(value);
}

bool ConfigReader::Has(std::string_view name) const {
    return object_.is_object() && object_.contains(std::string(name));
}

const nlohmann::json* ConfigReader::Field(std::string_view name, std::string_view expected) {
    if (!Ok()) return nullptr;
    seen_.emplace_back(name);
    // find() on a value that is not an object returns end(), so that case is reported as a missing
    // field.
    auto it = object_.find(std::string(name));
    if (it == object_.end()) {
        Fail(name, "missing, expected " + std::string(expected));
        return nullptr;
    }
    return &*it;
}
