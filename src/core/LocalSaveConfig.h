#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/LogClass.h"

// Base of the persisted model records. Every access goes to the key made of
// `saveKey` with "{0}" replaced by the key name (WorkShop_12_level).
class LocalSaveConfig : public LogClass {
public:
    // Each record class sets its own template in its constructor.
    std::string saveKey = "init_{0}";

    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;
    double GetDouble(std::string_view key, double defaultValue = 0) const;
    int64_t GetLong(std::string_view key, int64_t defaultValue = 0) const;

    void SetInt(std::string_view key, int value) const;
    void SetFloat(std::string_view key, float value) const;
    void SetString(std::string_view key, std::string_view value) const;
    void SetBool(std::string_view key, bool value) const;
    void SetDouble(std::string_view key, double value) const;
    void SetLong(std::string_view key, int64_t value) const;

    bool HasKey(std::string_view key) const;
    // The full store key of `key`.
    std::string ComposeKey(std::string_view key) const;

private:
    const std::string& Key(std::string_view key) const;

    // Setters run whenever a value changes (a workshop's at every production
    // cycle): the full keys of the last few names are kept, composed once.
    struct ComposedKey {
        std::string name;
        std::string full;
    };
    static constexpr size_t kKeptKeys = 8;
    mutable ComposedKey keys_[kKeptKeys];
    mutable size_t keptKeys_ = 0;
    mutable size_t nextKept_ = 0;
    mutable std::string keyTemplate_;  // the saveKey the kept keys were made from
};
