/*
 * Static access to the current preference store, which is looked up again on each call. Integers,
 * floats and strings pass straight through, booleans become integers, and doubles and 64-bit
 * integers travel as text. Key composition is separate from the store: it only expands a template
 * into the full key that callers then pass in.
 */
#include "core/LocalSave.h"

#include <charconv>
#include <cmath>

#include "core/EventManager.h"
#include "core/ExtendMethod.h"
#include "engine/Format.h"
#include "engine/PrefStore.h"

namespace {
engine::PrefStore& Store() { return engine::PrefStore::Current(); }
}  // namespace

int LocalSave::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float LocalSave::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
// The default takes the same 1/0 encoding as a stored value, so one comparison serves both. A
// stored 2 reads as false.
bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void LocalSave::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void LocalSave::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void LocalSave::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void LocalSave::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

bool LocalSave::HasKey(std::string_view key) { return Store().HasKey(key); }

// The store is emptied before the event goes out, so a handler that reads it again gets its
// defaults.
void LocalSave::DeleteAll() {
    Store().DeleteAll();
    EventManager::Instance().EmitEvent(EventEnum::DateReset);
}

void LocalSave::SetDouble(std::string_view key, double value) {
    if (std::isnan(value)) {
        SetString(key, "NaN");
    } else if (std::isinf(value)) {
        SetString(key, value > 0 ? "Infinity" : "-Infinity");
    } else {
        // One buffer on the singleton serves all callers. It is cleared first because the
        // formatter appends to what is there.
        std::string& text = Instance().number_;
        text.clear();
        engine::fmt::AppendZero(text, value);
        SetString(key, text);
    }
}

double LocalSave::GetDouble(std::string_view key, double defaultValue) {
    // Read in place: no copy of the text.
    const std::string* text = Store().FindString(key);
    if (!text) return defaultValue;
    double value = 0;
    ExtendMethod::TryDoubleParse(*text, value);
    return value;
}

void LocalSave::SetLong(std::string_view key, int64_t value) {
    // The longest value, the minimum 64-bit integer, takes 20 characters with its sign, so the
    // conversion cannot run out of room.
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    SetString(key, std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

int64_t LocalSave::GetLong(std::string_view key, int64_t defaultValue) {
    const std::string* text = Store().FindString(key);
    if (!text) return defaultValue;
    int64_t value = 0;
    ExtendMethod::TryLongParse(*text, value);
    return value;
}

void LocalSave::ComposeKey(std::string& out, std::string_view saveKey, std::string_view name) {
    constexpr std::string_view kSlot = "{0}";
    // Clearing comes first, so neither view may point into the output string.
    out.clear();
    std::size_t from = 0;
    // With "init_{0}" and "gold", the slot is found at 5: "init_" and "gold" are appended and the
    // search resumes at 8, giving "init_gold". Inserted names are not searched, so a "{0}" inside
    // a name stays as it is.
    for (std::size_t at; (at = saveKey.find(kSlot, from)) != std::string_view::npos; from = at + kSlot.size()) {
        out.append(saveKey.substr(from, at - from));
        out.append(name);
    }
    out.append(saveKey.substr(from));
}

std::string LocalSave::ComposeKey(std::string_view saveKey, std::string_view name) {
    std::string out;
    ComposeKey(out, saveKey, name);
    return out;
}
