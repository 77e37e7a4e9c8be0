#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/LocalSave.h"
#include "core/Singleton.h"

// Base of the persisted managers: a plain singleton whose accesses go to the
// key made of `saveKey` with "{0}" replaced by the key name.
template <class T>
class LocalSaveSingleton : public Singleton<T> {
public:
    // Managers that keep their own prefix set it before their first read.
    std::string saveKey = "init_{0}";

    int GetInt(std::string_view key, int defaultValue) const { return LocalSave::GetInt(Key(key), defaultValue); }
    float GetFloat(std::string_view key, float defaultValue) const {
        return LocalSave::GetFloat(Key(key), defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const {
        return LocalSave::GetString(Key(key), defaultValue);
    }
    bool GetBool(std::string_view key, bool defaultValue) const { return LocalSave::GetBool(Key(key), defaultValue); }
    double GetDouble(std::string_view key, double defaultValue = 0) const {
        return LocalSave::GetDouble(Key(key), defaultValue);
    }
    int64_t GetLong(std::string_view key, int64_t defaultValue = 0) const {
        return LocalSave::GetLong(Key(key), defaultValue);
    }

    void SetInt(std::string_view key, int value) const { LocalSave::SetInt(Key(key), value); }
    void SetFloat(std::string_view key, float value) const { LocalSave::SetFloat(Key(key), value); }
    void SetString(std::string_view key, std::string_view value) const { LocalSave::SetString(Key(key), value); }
    void SetBool(std::string_view key, bool value) const { LocalSave::SetBool(Key(key), value); }
    void SetDouble(std::string_view key, double value) const { LocalSave::SetDouble(Key(key), value); }
    void SetLong(std::string_view key, int64_t value) const { LocalSave::SetLong(Key(key), value); }

    bool HasKey(std::string_view key) const { return LocalSave::HasKey(Key(key)); }
    std::string ComposeKey(std::string_view key) const { return LocalSave::ComposeKey(saveKey, key); }

protected:
    LocalSaveSingleton() = default;

private:
    const std::string& Key(std::string_view key) const {
        LocalSave::ComposeKey(keyBuffer_, saveKey, key);
        return keyBuffer_;
    }

    // Composed into a kept buffer: setters run on every change of a value.
    mutable std::string keyBuffer_;
};
