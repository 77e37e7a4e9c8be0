#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Singleton.h"

// The raw preference store, no key prefix. Reads and writes go to the store
// chosen at start-up (engine::PrefStore::Current()); every Set is written at
// once and reaches the disk at the end of the frame.
//
// Encodings: booleans are the integers 1/0; doubles and 64-bit integers are
// text (whole-number decimal digits) so that no precision is lost to the
// store's 32-bit number kinds.
class LocalSave : public Singleton<LocalSave> {
public:
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    // True exactly when the stored integer is 1.
    static bool GetBool(std::string_view key, bool defaultValue);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);

    static bool HasKey(std::string_view key);
    // Erases every key, then emits DateReset.
    static void DeleteAll();

    // A double as a whole number ("0" format: rounded, no fraction, no
    // exponent). Infinities are written "Infinity" / "-Infinity" and NaN
    // "NaN": an overflowing balance must come back as what it was, not as the
    // 0 an unreadable text would give.
    static void SetDouble(std::string_view key, double value);
    // Parses the stored text (an unreadable one reads as 0 with an error line);
    // `defaultValue` when the key is absent.
    static double GetDouble(std::string_view key, double defaultValue = 0);
    // A 64-bit integer (wall-clock ticks) as decimal digits.
    static void SetLong(std::string_view key, int64_t value);
    static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);

    // `saveKey` with every "{0}" replaced by `name`, written into `out`
    // (reusing its buffer).
    static void ComposeKey(std::string& out, std::string_view saveKey, std::string_view name);
    static std::string ComposeKey(std::string_view saveKey, std::string_view name);

private:
    friend class Singleton<LocalSave>;
    LocalSave() = default;

    // Numbers are formatted here: gold changes every frame, and a kept buffer
    // spares each write an allocation.
    std::string number_;
};
