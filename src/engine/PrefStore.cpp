#include "engine/PrefStore.h"
#include "engine/ServiceSlot.h"

#include <sqlite3.h>

#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <strings.h>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {
namespace {

PrefStore* g_current = nullptr;

constexpr const char* kMemory = ":memory:";
constexpr const char* kTable = "prefs";

// Failures that say the file itself is not a store we can read, as opposed to
// one we cannot reach right now (locked, permissions, I/O).
bool IsNotAStore(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Local wall-clock time as yyyyMMdd-HHmmss, for the names of files moved aside.
std::string Timestamp() {
    using namespace std::chrono;
    const int64_t secs = (Clock::Now() - kUnixEpochTicks) / kTicksPerSecond;
    const sys_seconds tp{seconds{secs}};
    const auto day = floor<days>(tp);
    const year_month_day ymd{day};
    const hh_mm_ss hms{tp - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u-%02d%02d%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // SQLITE_ROW, SQLITE_DONE or the error.
    int Step() { return rc_ == SQLITE_OK ? sqlite3_step(stmt_) : rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

std::string ColumnText(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

}  // namespace

PrefStore::PrefStore() { Open(kMemory); }

PrefStore::PrefStore(const std::string& path) { Open(path); }

PrefStore::~PrefStore() {
    Close();
    if (g_current == this) g_current = nullptr;
}

PrefStore& PrefStore::Current() {
    if (!g_current) throw MissingService("preference store");
    return *g_current;
}
bool PrefStore::Installed() { return g_current != nullptr; }

void PrefStore::Use(PrefStore* store) { g_current = store; }

// ---------------------------------------------------------------- reading

const PrefStore::Value* PrefStore::Find(std::string_view key, Kind kind) const {
    auto it = map_.find(key);
    if (it == map_.end() || it->second.kind != kind) return nullptr;
    return &it->second;
}

bool PrefStore::HasKey(std::string_view key) const { return map_.find(key) != map_.end(); }

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key, Kind::Int);
    return v ? v->i : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key, Kind::Float);
    return v ? v->f : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key, Kind::Text);
    return v ? v->text : std::string(defaultValue);
}

const std::string* PrefStore::FindString(std::string_view key) const {
    const Value* v = Find(key, Kind::Text);
    return v ? &v->text : nullptr;
}

// ---------------------------------------------------------------- writing

PrefStore::Entry& PrefStore::Slot(std::string_view key, Kind kind, bool& changed) {
    auto it = map_.find(key);
    if (it == map_.end()) {
        it = map_.emplace(std::string(key), Value{}).first;
        changed = true;
    } else {
        changed = it->second.kind != kind;
    }
    it->second.kind = kind;
    return *it;
}

void PrefStore::SetInt(std::string_view key, int value) {
    bool changed = false;
    Entry& e = Slot(key, Kind::Int, changed);
    if (!changed && e.second.i == value) return;
    e.second.i = value;
    Changed(e);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    bool changed = false;
    Entry& e = Slot(key, Kind::Float, changed);
    // Bitwise, so that NaN equals itself and -0 differs from 0.
    if (!changed && std::memcmp(&e.second.f, &value, sizeof value) == 0) return;
    e.second.f = value;
    Changed(e);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    bool changed = false;
    Entry& e = Slot(key, Kind::Text, changed);
    if (!changed && e.second.text == value) return;
    e.second.text.assign(value);  // reuses the buffer once it is large enough
    Changed(e);
}

void PrefStore::DeleteAll() {
    map_.clear();
    dirty_.clear();
    wipePending_ = true;
    if (failing_ || !db_) return;
    if (!BeginIfNeeded() || !Exec(wipe_)) WriteFailed();
}

void PrefStore::Changed(Entry& entry) {
    if (!entry.second.dirty) {
        entry.second.dirty = true;
        dirty_.push_back(&entry);
    }
    // The map is the truth; the commit at the end of the frame writes every
    // key that changed, once, however often it was set during the frame.
}

bool PrefStore::Commit() {
    if (!HasPendingChanges()) return !failing_;
    if (!db_) {
        ClearDirty();
        wipePending_ = false;
        return false;
    }
    if (failing_) {
        // Whatever the failed transaction held is gone or unusable; start
        // over from the map.
        if (!sqlite3_get_autocommit(db_)) Exec(rollback_);
        inTransaction_ = false;
        // A connection opened on a read-only file stays read-only even once
        // the file is writable again; only a new one can tell.
        if (sqlite3_db_readonly(db_, "main") == 1) Reconnect();
        if (!BeginIfNeeded() || (wipePending_ && !Exec(wipe_)) || !WriteAll()) {
            WriteFailed();
            return false;
        }
    }
    if (!failing_ && !dirty_.empty()) {
        if (!BeginIfNeeded() || !WriteAll()) {
            WriteFailed();
            return false;
        }
    }
    if (inTransaction_) {
        if (!Exec(commit_)) {
            WriteFailed();
            return false;
        }
        inTransaction_ = false;
    }
    if (failing_) {
        Log::Info("[PrefStore]:" + path_ + " is written again");
        failing_ = false;
        failureReported_ = false;
        lastError_.clear();
    }
    ClearDirty();
    wipePending_ = false;
    return true;
}

bool PrefStore::BeginIfNeeded() {
    if (inTransaction_) return true;
    if (!Exec(begin_)) return false;
    inTransaction_ = true;
    return true;
}

bool PrefStore::WriteEntry(const Entry& entry) {
    const std::string& key = entry.first;
    const Value& v = entry.second;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(v.kind));
    switch (v.kind) {
        case Kind::Int: sqlite3_bind_int(upsert_, 3, v.i); break;
        // SQLite turns a NaN into NULL; Load reads NULL back as NaN.
        case Kind::Float: sqlite3_bind_double(upsert_, 3, static_cast<double>(v.f)); break;
        case Kind::Text:
            sqlite3_bind_text(upsert_, 3, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
            break;
    }
    return Exec(upsert_);
}

bool PrefStore::WriteAll() {
    for (const Entry* e : dirty_)
        if (!WriteEntry(*e)) return false;
    return true;
}

bool PrefStore::Exec(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

void PrefStore::WriteFailed() {
    // One line when writes start failing (or fail differently), not one per
    // frame while the disk stays full.
    const char* msg = sqlite3_errmsg(db_);
    if (!failing_ || (lastError_ != msg && !failureReported_)) {
        Log::Error("[PrefStore]:cannot write " + path_ + " (" + msg +
                   "); the game goes on with the values in memory and retries at the next commit");
        lastError_ = msg;
    }
    failing_ = true;
    if (!sqlite3_get_autocommit(db_)) Exec(rollback_);
    inTransaction_ = false;
}

void PrefStore::ClearDirty() {
    for (Entry* e : dirty_) e->second.dirty = false;
    dirty_.clear();
}

// ---------------------------------------------------------------- opening

bool PrefStore::Open(const std::string& path) {
    Close();
    map_.clear();
    dirty_.clear();
    wipePending_ = false;
    failing_ = false;
    failureReported_ = false;
    lastError_.clear();
    openRc_ = SQLITE_OK;

    if (path == kMemory) return OpenMemory();

    std::string reason;
    OpenResult r = OpenFile(path, reason);
    if (r == OpenResult::Ok) return true;

    if (r == OpenResult::NotAStore) {
        Close();
        map_.clear();
        std::string error;
        const std::string aside = MoveAside(path, error);
        if (aside.empty()) {
            Log::Error("[PrefStore]:" + path + " is not a valid preference store (" + reason +
                       ") and could not be moved aside (" + error + "); it is left untouched and " +
                       "preferences are kept in memory only");
            OpenMemory();
            return false;
        }
        Log::Error("[PrefStore]:" + path + " is not a valid preference store (" + reason + "); moved it to " +
                   aside + " and started a fresh store");
        r = OpenFile(path, reason);
        if (r == OpenResult::Ok) return true;
    }

    Close();
    map_.clear();
    // A file that can be read but not written (a full disk, a read-only
    // folder) still holds the player's progress: show it, and write again as
    // soon as the file takes writes. A file another program holds locked is
    // left alone.
    const int primary = openRc_ & 0xff;
    if (r == OpenResult::Unusable && primary != SQLITE_BUSY && primary != SQLITE_LOCKED && OpenReadOnly(path)) {
        Log::Error("[PrefStore]:cannot write " + path + " (" + reason +
                   "); the saved progress is shown read-only and the game retries writing at every commit");
        failing_ = true;
        failureReported_ = true;
        lastError_ = reason;
        return true;
    }
    Log::Error("[PrefStore]:cannot open " + path + " (" + reason + "); preferences are kept in memory only");
    OpenMemory();
    return false;
}

bool PrefStore::OpenReadOnly(const std::string& path) {
    // First as a plain reader; where even that needs to create files next to
    // the store (the log's shared index in a read-only folder), as a file that
    // nobody changes meanwhile.
    for (bool immutable : {false, true}) {
        std::string name = path;
        int flags = SQLITE_OPEN_READONLY;
        if (immutable) {
            std::error_code ec;
            const std::string full = std::filesystem::absolute(path, ec).generic_string();
            name = "file:";
            for (unsigned char ch : ec ? path : full) {
                if (std::isalnum(ch) || std::strchr("/-_.~", ch)) {
                    name += static_cast<char>(ch);
                } else {
                    char buf[4];
                    std::snprintf(buf, sizeof buf, "%%%02X", ch);
                    name += buf;
                }
            }
            name += "?immutable=1";
            flags |= SQLITE_OPEN_URI;
        }
        path_ = path;
        if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            Close();
            continue;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        std::string reason;
        bool empty = false;
        OpenResult r = CheckIntegrity(reason);
        if (r == OpenResult::Ok) r = CheckSchema(reason, empty);
        if (r == OpenResult::Ok && !empty) r = Load(reason);
        if (r == OpenResult::Ok && !empty && Prepare()) return true;
        Close();
        map_.clear();
    }
    return false;
}

bool PrefStore::OpenMemory() {
    path_ = kMemory;
    if (sqlite3_open(kMemory, &db_) != SQLITE_OK) {
        Log::Error(std::string("[PrefStore]:cannot open an in-memory store (") + sqlite3_errmsg(db_) + ")");
        Close();
        return false;
    }
    std::string reason;
    if (CreateTable(reason) != OpenResult::Ok || !Prepare()) {
        Log::Error("[PrefStore]:cannot set up an in-memory store (" + reason + ")");
        Close();
        return false;
    }
    return true;
}

PrefStore::OpenResult PrefStore::OpenFile(const std::string& path, std::string& reason) {
    path_ = path;
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    // A folder (or anything else that is not a file) where the store should
    // be is as unusable as a broken file: it is moved aside like one.
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        reason = std::filesystem::is_directory(status) ? "a folder, not a file" : "not a regular file";
        return OpenResult::NotAStore;
    }

    // SQLite throws away the log of an empty database file; a log next to an
    // empty file is something we did not write, so keep both.
    const auto size = std::filesystem::file_size(path, ec);
    const bool emptyFile = !ec && size == 0;
    const auto walSize = std::filesystem::file_size(path + "-wal", ec);
    if (emptyFile && !ec && walSize > 0) {
        reason = "an empty file with a log next to it";
        return OpenResult::NotAStore;
    }

    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        openRc_ = rc;
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        return IsNotAStore(rc) ? OpenResult::NotAStore : OpenResult::Unusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file is accepted, closing must not checkpoint its log into it
    // (nor delete the log): a rejected file is kept as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Judge the file before changing anything in it: a file moved aside must
    // be kept exactly as it was found.
    bool empty = false;
    OpenResult r = CheckIntegrity(reason);
    if (r == OpenResult::Ok) r = CheckSchema(reason, empty);
    if (r == OpenResult::Ok) r = Configure(reason);
    if (r == OpenResult::Ok && empty) r = CreateTable(reason);
    if (r == OpenResult::Ok) r = Load(reason);
    if (r == OpenResult::Ok && !Prepare()) r = Failure(reason);
    if (r != OpenResult::Ok) {
        Close();
        return r;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return r;
}

// Classifies the connection's last error.
PrefStore::OpenResult PrefStore::Failure(std::string& reason) const {
    reason = sqlite3_errmsg(db_);
    openRc_ = sqlite3_extended_errcode(db_);
    return IsNotAStore(sqlite3_extended_errcode(db_)) ? OpenResult::NotAStore : OpenResult::Unusable;
}

PrefStore::OpenResult PrefStore::CheckIntegrity(std::string& reason) {
    Statement check(db_, "PRAGMA integrity_check");
    if (check.Step() != SQLITE_ROW) return Failure(reason);
    const std::string first = ColumnText(check.get(), 0);
    if (first != "ok") {
        reason = "integrity check: " + first;
        return OpenResult::NotAStore;
    }
    return OpenResult::Ok;
}

PrefStore::OpenResult PrefStore::Configure(std::string& reason) {
    // WAL: a commit appends to the log, so a crash in the middle of one leaves
    // the last complete commit in place. NORMAL sync: commits are safe against
    // the process dying at any moment; only a power cut may lose the last
    // commits (never the file), and no frame waits for an fsync.
    // A read-only file cannot switch modes; that is no reason to refuse it.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        Statement pragma(db_, sql);
        if (IsNotAStore(pragma.Step())) return Failure(reason);
    }
    return OpenResult::Ok;
}

PrefStore::OpenResult PrefStore::CheckSchema(std::string& reason, bool& empty) {
    empty = false;
    struct Column {
        const char* name;
        const char* type;
        int pk;
    };
    static constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"value", "", 0}};
    constexpr int kColumns = static_cast<int>(std::size(kExpected));

    Statement cols(db_, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    int n = 0;
    bool matches = true;
    int rc;
    while ((rc = cols.Step()) == SQLITE_ROW) {
        if (n < kColumns) {
            const Column& want = kExpected[n];
            matches = matches && strcasecmp(ColumnText(cols.get(), 0).c_str(), want.name) == 0 &&
                      strcasecmp(ColumnText(cols.get(), 1).c_str(), want.type) == 0 &&
                      sqlite3_column_int(cols.get(), 2) == want.pk;
        }
        ++n;
    }
    if (rc != SQLITE_DONE) return Failure(reason);
    if (n == kColumns && matches) return OpenResult::Ok;
    if (n != 0) {
        reason = std::string("table ") + kTable + " has an unexpected layout";
        return OpenResult::NotAStore;
    }

    // No table yet: only a database with nothing in it is a new store.
    Statement objects(db_, "SELECT count(*) FROM sqlite_schema");
    if (objects.Step() != SQLITE_ROW) return Failure(reason);
    if (sqlite3_column_int(objects.get(), 0) != 0) {
        reason = std::string("other tables and no table ") + kTable;
        return OpenResult::NotAStore;
    }
    empty = true;
    return OpenResult::Ok;
}

PrefStore::OpenResult PrefStore::CreateTable(std::string& reason) {
    Statement create(db_, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                          "WITHOUT ROWID");
    if (create.Step() != SQLITE_DONE) return Failure(reason);
    return OpenResult::Ok;
}

PrefStore::OpenResult PrefStore::Load(std::string& reason) {
    Statement rows(db_, "SELECT key, kind, value FROM prefs");
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        sqlite3_stmt* s = rows.get();
        Value v;
        const int kind = sqlite3_column_int(s, 1);
        switch (kind) {
            case static_cast<int>(Kind::Int):
                v.kind = Kind::Int;
                v.i = sqlite3_column_int(s, 2);
                break;
            case static_cast<int>(Kind::Float):
                v.kind = Kind::Float;
                v.f = sqlite3_column_type(s, 2) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                                : static_cast<float>(sqlite3_column_double(s, 2));
                break;
            case static_cast<int>(Kind::Text):
                v.kind = Kind::Text;
                v.text = ColumnText(s, 2);
                break;
            default:
                Log::Warning("[PrefStore]:" + path_ + ": key " + ColumnText(s, 0) + " has an unknown kind " +
                             std::to_string(kind) + " and is ignored");
                continue;
        }
        map_.insert_or_assign(ColumnText(s, 0), std::move(v));
    }
    if (rc != SQLITE_DONE) return Failure(reason);
    return OpenResult::Ok;
}

bool PrefStore::Prepare() {
    auto prep = [this](const char* sql, sqlite3_stmt*& out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) == SQLITE_OK;
    };
    return prep("BEGIN", begin_) && prep("COMMIT", commit_) && prep("ROLLBACK", rollback_) &&
           prep("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", upsert_) &&
           prep("DELETE FROM prefs", wipe_);
}

void PrefStore::Reconnect() {
    sqlite3* fresh = nullptr;
    const bool writable = sqlite3_open_v2(path_.c_str(), &fresh, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                          sqlite3_db_readonly(fresh, "main") == 0;
    if (!writable) {
        sqlite3_close(fresh);
        return;
    }
    FinalizeStatements();
    sqlite3_close(db_);
    db_ = fresh;
    sqlite3_extended_result_codes(db_, 1);
    std::string ignored;
    Configure(ignored);
    Prepare();
}

void PrefStore::FinalizeStatements() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &wipe_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

void PrefStore::Close() {
    if (!db_) return;
    if (begin_ && HasPendingChanges() && !Commit())
        Log::Error("[PrefStore]:closing " + path_ + " with changes that could not be written");
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    FinalizeStatements();
    sqlite3_close(db_);
    db_ = nullptr;
    inTransaction_ = false;
}

std::string PrefStore::MoveAside(const std::string& path, std::string& error) const {
    namespace fs = std::filesystem;
    const std::string base = path + ".corrupt-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) target = base + "-" + std::to_string(n);

    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // The log and its index belong to the old file; left in place they would
    // be replayed into the fresh store.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path + side, ec)) fs::rename(path + side, target + side, ec);
    }
    return target;
}

}  // namespace engine
