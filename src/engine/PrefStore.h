#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value preference store: integer, float and text values
// kept in one SQLite table (key, kind, value).
//
// Reads never touch the disk: the whole table is loaded into a map at open.
// Every Set updates the map and is written inside the current transaction,
// which Commit() ends; the scene commits at the end of every frame, on pause
// and on quit, so a crash loses at most the last frame and the file stays
// consistent (WAL journal).
//
// A file that is not a valid store (or a folder in its place) is renamed
// aside (never deleted) and a fresh store is started in its place. A write
// that fails (read-only file, full disk) is logged once and retried on every
// commit until it succeeds; in the meantime the game goes on with the values
// in memory. A file that cannot be opened for writing at all is opened
// read-only, so the saved progress is still there, and writing is retried
// the same way.
class PrefStore {
public:
    enum class Kind : int { Int = 0, Float = 1, Text = 2 };

    // An in-memory store (":memory:"), ready to use.
    PrefStore();
    // Opens `path` (or ":memory:"), as Open does.
    explicit PrefStore(const std::string& path);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Commits and closes the current file, then opens `path`. Returns false
    // when the file could not be used at all; the store then runs in memory
    // only, and says so in the log.
    bool Open(const std::string& path);
    const std::string& Path() const { return path_; }

    bool HasKey(std::string_view key) const;
    // The stored value, or `defaultValue` when the key is absent or holds
    // another kind of value.
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    // The stored text, or nullptr; valid until the key is next set.
    const std::string* FindString(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteAll();

    // Ends the current transaction. Does nothing when nothing changed since
    // the last successful commit. Returns true when the file holds every value
    // of the map (also in memory-only mode, where there is nothing to write).
    bool Commit();
    // Values changed since the last successful commit.
    bool HasPendingChanges() const { return !dirty_.empty() || wipePending_; }
    // True while writes to the file are failing.
    bool IsFailing() const { return failing_; }
    std::size_t Count() const { return map_.size(); }

    // The store the game reads and writes, chosen at start-up.
    static PrefStore& Current();
    // The caller keeps `store` alive while it is in use; nullptr restores the
    // in-memory fallback.
    // Whether one is installed (Current() throws MissingService otherwise).
    static bool Installed();
    static void Use(PrefStore* store);

private:
    struct Value {
        Kind kind = Kind::Int;
        int i = 0;
        float f = 0.0f;
        std::string text;
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using Entry = Map::value_type;

    enum class OpenResult { Ok, NotAStore, Unusable };

    const Value* Find(std::string_view key, Kind kind) const;
    // The entry for `key`, made `kind`; `changed` tells whether it is new or
    // had another kind.
    Entry& Slot(std::string_view key, Kind kind, bool& changed);
    void Changed(Entry& entry);

    OpenResult OpenFile(const std::string& path, std::string& reason);
    // Opens `path` for reading only and loads it; false when even that fails.
    bool OpenReadOnly(const std::string& path);
    bool OpenMemory();
    OpenResult Failure(std::string& reason) const;
    OpenResult CheckIntegrity(std::string& reason);
    // `empty`: a database with nothing in it yet, which becomes a new store.
    OpenResult CheckSchema(std::string& reason, bool& empty);
    OpenResult Configure(std::string& reason);
    OpenResult CreateTable(std::string& reason);
    OpenResult Load(std::string& reason);
    bool Prepare();
    void Reconnect();
    void FinalizeStatements();
    void Close();
    std::string MoveAside(const std::string& path, std::string& error) const;

    bool BeginIfNeeded();
    bool WriteEntry(const Entry& entry);
    bool WriteAll();
    bool Exec(sqlite3_stmt* stmt);
    void WriteFailed();
    void ClearDirty();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* wipe_ = nullptr;

    Map map_;
    // Entries changed since the last successful commit. Map nodes keep their
    // address until DeleteAll, which empties this list too.
    std::vector<Entry*> dirty_;
    bool wipePending_ = false;
    bool inTransaction_ = false;
    bool failing_ = false;
    // The failure has been logged (at open); later failures say nothing more
    // until a commit succeeds.
    bool failureReported_ = false;
    std::string lastError_;
    // Result code of the last failure while opening.
    mutable int openRc_ = 0;
};

}  // namespace engine
