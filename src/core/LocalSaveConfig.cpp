/*
 * Gives each record its own key space: every getter and setter turns the short name into a full
 * key, then calls the matching LocalSave function. Full keys are kept per object in a small ring
 * that is filled on a miss and dropped when the template changes. The ring is mutable because even
 * the const accessors fill it.
 */
#include "core/LocalSaveConfig.h"

#include "core/LocalSave.h"

// The reference points into a ring slot that a later miss can overwrite, so use it at once and do
// not keep it.
const std::string& LocalSaveConfig::Key(std::string_view key) const {
    // saveKey is public and may change: the kept keys belong to one template.
    if (keyTemplate_ != saveKey) {
        keyTemplate_ = saveKey;
        // Resetting the count is enough to hide the old entries; their strings keep their buffers
        // for reuse.
        keptKeys_ = 0;
        nextKept_ = 0;
    }
    for (size_t i = 0; i < keptKeys_; ++i)
        if (keys_[i].name == key) return keys_[i].full;
    // Replaces the oldest entry. After eight different names the index is back at 0, so a ninth
    // overwrites slot 0 and moves the index to 1. A hit does not change this order.
    ComposedKey& slot = keys_[nextKept_];
    nextKept_ = (nextKept_ + 1) % kKeptKeys;
    if (keptKeys_ < kKeptKeys) ++keptKeys_;
    slot.name.assign(key);
    LocalSave::ComposeKey(slot.full, saveKey, key);
    return slot.full;
}

// Returns an independent string and leaves the ring untouched, so the caller may keep it.
std::string LocalSaveConfig::ComposeKey(std::string_view key) const { return LocalSave::ComposeKey(saveKey, key); }

int LocalSaveConfig::GetInt(std::string_view key, int defaultValue) const {
    return LocalSave::GetInt(Key(key), defaultValue);
}
float LocalSaveConfig::GetFloat(std::string_view key, float defaultValue) const {
    return LocalSave::GetFloat(Key(key), defaultValue);
}
std::string LocalSaveConfig::GetString(std::string_view key, std::string_view defaultValue) const {
    return LocalSave::GetString(Key(key), defaultValue);
}
bool LocalSaveConfig::GetBool(std::string_view key, bool defaultValue) const {
    return LocalSave::GetBool(Key(key), defaultValue);
}
double LocalSaveConfig::GetDouble(std::string_view key, double defaultValue) const {
    return LocalSave::GetDouble(Key(key), defaultValue);
}
int64_t LocalSaveConfig::GetLong(std::string_view key, int64_t defaultValue) const {
    return LocalSave::GetLong(Key(key), defaultValue);
}

void LocalSaveConfig::SetInt(std::string_view key, int value) const { LocalSave::SetInt(Key(key), value); }
void LocalSaveConfig::SetFloat(std::string_view key, float value) const { LocalSave::SetFloat(Key(key), value); }
void LocalSaveConfig::SetString(std::string_view key, std::string_view value) const {
    LocalSave::SetString(Key(key), value);
}
void LocalSaveConfig::SetBool(std::string_view key, bool value) const { LocalSave::SetBool(Key(key), value); }
void LocalSaveConfig::SetDouble(std::string_view key, double value) const { LocalSave::SetDouble(Key(key), value); }
void LocalSaveConfig::SetLong(std::string_view key, int64_t value) const { LocalSave::SetLong(Key(key), value); }

bool LocalSaveConfig::HasKey(std::string_view key) const { return LocalSave::HasKey(Key(key)); }
