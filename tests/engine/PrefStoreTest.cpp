/*
 * Checks the key-value store against real SQLite files: typed values in memory, commits and
 * reopening, files that are no usable store, and writes that fail. Most tests work in a scratch
 * folder and follow one pattern: a store in an inner block writes and is destroyed, which commits
 * it, and a second store on the same path shows what reached the disk. Broken files are built by
 * hand and must be moved aside unchanged. FaultyVfs switches disk faults on and off, while
 * LogCapture counts the errors reported. The installed clock, the current store and the log echo
 * are process-wide, so tests that set them also put them back.
 */
#include "engine/PrefStore.h"
#include "engine/ServiceSlot.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "FaultyVfs.h"
#include "engine/Clock.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using engine::PrefStore;

namespace {

// A scratch directory per test, removed afterwards.
class StoreDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterized tests have a slash in their names, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("gw-prefstore-" + std::to_string(::getpid()) + "-" + name);
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "prefs.db").string();
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        engine::Log::SetEcho(true);
        // Taking the error code keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to be comparable with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string ReadBytes(const std::string& path) {
        // Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty
        // string, so tests expecting an empty file need to check that it exists too.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Runs SQL on the file through a connection of its own.
    static void RawExec(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        // The message is copied before it is freed, and the connection is closed before the check,
        // so failing SQL does not leave the file open.
        const std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << msg;
    }

    fs::path dir_;
    std::string path_;
};

// Compares the bit patterns because == treats -0.0 and 0.0 as equal and would hide a lost sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ------------------------------------------------------------ values

TEST(PrefStoreValues, GettersReturnTheDefaultForAbsentKeysAndOtherKinds) {
    // A store made without a path needs no Open: it starts empty and holds its values in memory.
    PrefStore store;
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(store.HasKey("missing"));

    store.SetInt("n", 3);
    store.SetString("s", "3");
    EXPECT_TRUE(store.HasKey("n"));
    // Kinds are strict: the int 3 is not turned into text or a float, and the text "3" is not
    // parsed as a number.
    EXPECT_EQ(store.GetString("n", "none"), "none");
    EXPECT_EQ(store.GetFloat("n", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("s", -1), -1);
    // Returns a pointer instead of a default, so the caller can tell an absent key, or one of
    // another kind, from a stored text.
    EXPECT_EQ(store.FindString("n"), nullptr);
    ASSERT_NE(store.FindString("s"), nullptr);
    EXPECT_EQ(*store.FindString("s"), "3");

    // Setting another kind replaces the value and its kind.
    store.SetString("n", "now text");
    EXPECT_EQ(store.GetInt("n", -1), -1);
    EXPECT_EQ(store.GetString("n", ""), "now text");
}

TEST_F(StoreDir, EveryKindSurvivesCommitAndReopen) {
    const std::string sqlLooking = "x'); DROP TABLE prefs; --";
    // The length is given because the string would otherwise end at the NUL and hold just "a".
    const std::string withNul("a\0b", 3);
    {
        // The inner block closes this store, so the values read below come from the file and not
        // from its memory.
        PrefStore store(path_);
        ASSERT_EQ(store.Path(), path_);
        store.SetInt("int.max", std::numeric_limits<int>::max());
        store.SetInt("int.min", std::numeric_limits<int>::min());
        store.SetInt("zero", 0);
        store.SetFloat("float", 0.1f);
        store.SetFloat("float.negzero", -0.0f);
        store.SetFloat("float.inf", std::numeric_limits<float>::infinity());
        // SQLite turns a NaN bound as a number into NULL, so this value does not come back by
        // itself like the other floats.
        store.SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
        store.SetString("text.empty", "");
        store.SetString("text.cjk", "金币 1,234");
        store.SetString("text.long", std::string(100000, 'g'));
        store.SetString("text.nul", withNul);
        // Used as key and value alike: both must reach SQLite as data, since pasted into a
        // statement the quote would end the literal.
        store.SetString(sqlLooking, sqlLooking);
        ASSERT_TRUE(store.Commit());
    }
    PrefStore store(path_);
    // Three ints, four floats, four texts and the entry that looks like SQL make 12.
    EXPECT_EQ(store.Count(), 12u);
    EXPECT_EQ(store.GetInt("int.max", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetInt("int.min", 0), std::numeric_limits<int>::min());
    EXPECT_TRUE(store.HasKey("zero"));
    // The default of 5 shows that a stored 0 is not taken for an absent key.
    EXPECT_EQ(store.GetInt("zero", 5), 0);
    EXPECT_TRUE(SameBits(store.GetFloat("float", 0), 0.1f));
    EXPECT_TRUE(SameBits(store.GetFloat("float.negzero", 1), -0.0f));
    EXPECT_EQ(store.GetFloat("float.inf", 0), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(store.GetFloat("float.nan", 0)));
    EXPECT_TRUE(store.HasKey("text.empty"));
    EXPECT_EQ(store.GetString("text.empty", "x"), "");
    EXPECT_EQ(store.GetString("text.cjk", ""), "金币 1,234");
    EXPECT_EQ(store.GetString("text.long", ""), std::string(100000, 'g'));
    EXPECT_EQ(store.GetString("text.nul", ""), withNul);
    EXPECT_EQ(store.GetString(sqlLooking, ""), sqlLooking);
}

TEST_F(StoreDir, DestroyingTheStoreCommitsWhatIsPending) {
    {
        PrefStore store(path_);
        store.SetInt("a", 1);
    }
    // The temporary store opens the file after the first one has closed it, with no Commit call in
    // between.
    EXPECT_EQ(PrefStore(path_).GetInt("a", 0), 1);
}

TEST_F(StoreDir, ACommitWithoutChangesWritesNothing) {
    PrefStore store(path_);
    store.SetInt("gold", 10);
    store.SetString("name", "Gild");
    ASSERT_TRUE(store.Commit());
    // In WAL mode a commit appends to this log, so its size shows whether anything was written.
    // The store stays open throughout because closing the last connection normally removes the
    // log.
    const auto walSize = fs::file_size(path_ + "-wal");

    // Same values again: nothing to write, nothing pending.
    store.SetInt("gold", 10);
    store.SetString("name", "Gild");
    // Setting a key to the value it already has does not mark it as changed, so a game may set its
    // values every frame at no cost to the disk.
    EXPECT_FALSE(store.HasPendingChanges());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(store.Commit());
    EXPECT_EQ(fs::file_size(path_ + "-wal"), walSize);

    store.SetInt("gold", 11);
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasPendingChanges());
    // The growth after a real change proves that the size comparison above can notice a write.
    EXPECT_GT(fs::file_size(path_ + "-wal"), walSize);
}

TEST_F(StoreDir, DeleteAllErasesTheFileAndKeepsLaterSets) {
    {
        PrefStore store(path_);
        for (int i = 0; i < 20; ++i) store.SetInt("k" + std::to_string(i), i);
        ASSERT_TRUE(store.Commit());
        // Still pending when DeleteAll runs, so this change has to be dropped along with the
        // committed keys and must not come back with the next commit.
        store.SetInt("k1", 100);
        store.DeleteAll();
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_FALSE(store.HasKey("k0"));
        EXPECT_EQ(store.GetInt("k1", -1), -1);
        // Set after the erase but written by the same commit, so the erase must reach the file
        // before this value does.
        store.SetInt("after", 5);
        ASSERT_TRUE(store.Commit());
    }
    PrefStore store(path_);
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_EQ(store.GetInt("after", 0), 5);
    EXPECT_FALSE(store.HasKey("k1"));
}

TEST_F(StoreDir, TheFileIsInWalMode) {
    { PrefStore store(path_); }
    // WAL mode is recorded in the database file itself, so a plain connection sees it after the
    // store has closed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST(PrefStoreValues, MemoryStoreWorksLikeAFileStore) {
    PrefStore store(":memory:");
    EXPECT_EQ(store.Path(), ":memory:");
    store.SetInt("a", 1);
    store.SetFloat("b", 2.5f);
    store.SetString("c", "three");
    EXPECT_TRUE(store.Commit());
    // Erasing and setting again within one commit works here as it does for a file: "a" ends as 4
    // and "c" is gone.
    store.DeleteAll();
    store.SetInt("a", 4);
    EXPECT_TRUE(store.Commit());
    EXPECT_EQ(store.GetInt("a", 0), 4);
    EXPECT_FALSE(store.HasKey("c"));
}

// ------------------------------------------------------------ the store the game uses

TEST(PrefStoreCurrent, FollowsUseAndNeverStandsInForAMissingStore) {
    // Starts from no installed store, whatever an earlier test left behind.
    PrefStore::Use(nullptr);
    EXPECT_FALSE(PrefStore::Installed());
    EXPECT_THROW(PrefStore::Current(), engine::MissingService);
    {
        PrefStore chosen;
        // Use keeps a pointer to the store. No call takes it back before the block ends, so the
        // store's own destruction has to clear it or Current would return a dead object.
        PrefStore::Use(&chosen);
        EXPECT_EQ(&PrefStore::Current(), &chosen);
        PrefStore::Current().SetInt("only.in.chosen", 1);
        EXPECT_TRUE(chosen.HasKey("only.in.chosen"));
    }
    // A destroyed store is never handed out.
    EXPECT_FALSE(PrefStore::Installed());
    EXPECT_THROW(PrefStore::Current(), engine::MissingService);
}

// ------------------------------------------------------------ files that are not a store

struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    // GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }
};

void WriteGarbage(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Garbage(std::size_t n) {
    std::string s(n, '\0');
    // A fixed start gives the same bytes on every run, so a failure can be repeated. Unsigned
    // arithmetic wraps without undefined behaviour, and the shift skips the low bits, which repeat
    // quickly in this kind of generator.
    unsigned x = 12345;
    for (char& c : s) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    return s;
}

class NotAStore : public StoreDir, public ::testing::WithParamInterface<BadFile> {};

TEST_P(NotAStore, IsMovedAsideAndKeptAndAFreshStoreStarts) {
    GetParam().make(path_);
    // Read before the store touches the path, to prove later that the file was kept byte for byte.
    const std::string original = ReadBytes(path_);
    engine::ManualClock clock;  // 2026-01-01 00:00:00
    // The clock stands still, so the time stamp in the new file name is known in advance.
    engine::Clock::Use(&clock);
    engine::LogCapture log;

    PrefStore store;
    EXPECT_TRUE(store.Open(path_));
    // Taken back before the first ASSERT: a failing one returns at once and would leave the
    // installed clock pointing at a dead local.
    engine::Clock::Use(nullptr);

    const std::string aside = path_ + ".corrupt-20260101-000000";
    ASSERT_TRUE(fs::exists(aside)) << "files: " << ::testing::PrintToString(FilesInDir());
    // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of raw bytes.
    EXPECT_TRUE(ReadBytes(aside) == original) << "the file moved aside differs from the original";
    ASSERT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
    // The space matters: the moved file's name also starts with this path, so without it that name
    // alone would satisfy the check.
    EXPECT_NE(log.Errors()[0].find(path_ + " "), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(aside), std::string::npos) << log.Errors()[0];

    // The fresh store is a working one, at the original path.
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(store.Path(), path_);
    store.SetString("Player_Gold", "42");
    EXPECT_TRUE(store.Commit());
    // Opened while the first store is still open, so it relies on the Commit above and not on a
    // closing store.
    PrefStore reopened(path_);
    EXPECT_EQ(reopened.GetString("Player_Gold", ""), "42");
    EXPECT_EQ(log.Errors().size(), 1u);
}

// Each case builds one kind of unusable file, from plain noise to a real database with the wrong
// table, and the last lambda makes its name part of the test name. The header case passes a length
// of 16 to keep the NUL that ends the header text.
INSTANTIATE_TEST_SUITE_P(
    Files, NotAStore,
    ::testing::Values(
        BadFile{"GarbageBytes", [](const std::string& p) { WriteGarbage(p, Garbage(10000)); }},
        BadFile{"TextFile", [](const std::string& p) { WriteGarbage(p, "gold=100\nlevel=3\n"); }},
        BadFile{"SqliteHeaderThenGarbage",
                [](const std::string& p) { WriteGarbage(p, std::string("SQLite format 3\0", 16) + Garbage(8000)); }},
        BadFile{"EmptyFileWithALog",
                [](const std::string& p) {
                    // An empty file alone is accepted as a new store, as a later test shows. It is
                    // the log beside it that makes this pair one to keep and move aside.
                    WriteGarbage(p, "");
                    WriteGarbage(p + "-wal", Garbage(4096));
                }},
        BadFile{"OtherApplicationsDatabase",
                [](const std::string& p) {
                    // A healthy SQLite file, but without a prefs table: being able to open it is
                    // not enough to make it a store.
                    sqlite3* db = nullptr;
                    sqlite3_open(p.c_str(), &db);
                    sqlite3_exec(db, "CREATE TABLE scores(name TEXT, score INTEGER); INSERT INTO scores VALUES('a',1)",
                                 nullptr, nullptr, nullptr);
                    sqlite3_close(db);
                }},
        BadFile{"WrongColumns",
                [](const std::string& p) {
                    // The table has the expected name but no column for the kind of a value.
                    sqlite3* db = nullptr;
                    sqlite3_open(p.c_str(), &db);
                    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr);
                    sqlite3_close(db);
                }},
        BadFile{"ExtraColumn",
                [](const std::string& p) {
                    // Holds key, kind and value plus one more column, and is turned away as well.
                    sqlite3* db = nullptr;
                    sqlite3_open(p.c_str(), &db);
                    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value, extra)", nullptr,
                                 nullptr, nullptr);
                    sqlite3_close(db);
                }},
        BadFile{"DamagedPages",
                [](const std::string& p) {
                    {
                        // Closing the store commits the 400 texts of 200 characters and brings
                        // them from the log into the main file, which is read next. That is about
                        // 80,000 bytes, well above the size required below.
                        PrefStore store(p);
                        for (int i = 0; i < 400; ++i)
                            store.SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
                    }
                    // Keep the header and the schema page, scramble the middle of the file.
                    std::string bytes;
                    {
                        std::ifstream in(p, std::ios::binary);
                        bytes.assign(std::istreambuf_iterator<char>(in), {});
                    }
                    // Makes sure that the replaced range, bytes 12,288 to 24,575, lies inside the
                    // file with intact data after it.
                    ASSERT_GT(bytes.size(), 8 * 4096u);
                    const std::string noise = Garbage(3 * 4096);
                    // The noise is as long as what it replaces, so the file size still fits. The
                    // header stays readable, and the damage shows only when the table's own pages
                    // are read.
                    bytes.replace(3 * 4096, noise.size(), noise);
                    WriteGarbage(p, bytes);
                }}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(StoreDir, AStoresLogIsMovedAsideWithIt) {
    WriteGarbage(path_, Garbage(4096));
    const std::string log = std::string("\x37\x7f\x06\x82", 4) + Garbage(5000);
    // A log left at this name would sit beside the fresh store and be taken for its own.
    WriteGarbage(path_ + "-wal", log);
    engine::ManualClock clock;
    engine::Clock::Use(&clock);
    engine::LogCapture capture;
    PrefStore store(path_);
    engine::Clock::Use(nullptr);
    const std::string aside = path_ + ".corrupt-20260101-000000";
    EXPECT_TRUE(fs::exists(aside));
    // The suffix goes after the moved file's full name, so the two still match as a database and
    // its log.
    EXPECT_TRUE(ReadBytes(aside + "-wal") == log);
    EXPECT_FALSE(fs::exists(path_ + "-wal.corrupt"));
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Commit());
    EXPECT_EQ(PrefStore(path_).GetInt("a", 0), 1);
}

// With the clock standing still both files get the same time stamp, and a plain rename would
// overwrite the first one. The second gets "-1" added, so both contents survive.
TEST_F(StoreDir, ASecondBadFileInTheSameSecondDoesNotReplaceTheFirst) {
    engine::ManualClock clock;
    engine::Clock::Use(&clock);
    engine::LogCapture log;
    WriteGarbage(path_, "first");
    { PrefStore store(path_); }
    WriteGarbage(path_, "second");
    { PrefStore store(path_); }
    engine::Clock::Use(nullptr);

    const std::string aside = path_ + ".corrupt-20260101-000000";
    EXPECT_EQ(ReadBytes(aside), "first");
    EXPECT_EQ(ReadBytes(aside + "-1"), "second");
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(StoreDir, AValidStoreAndAnEmptyFileAreNotMovedAside) {
    // SQLite reads a file of zero bytes as an empty database, so there is nothing in it to keep.
    WriteGarbage(path_, "");
    engine::LogCapture log;
    {
        PrefStore store(path_);
        store.SetInt("a", 1);
    }
    {
        PrefStore store(path_);
        EXPECT_EQ(store.GetInt("a", 0), 1);
    }
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
    for (const auto& name : FilesInDir()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
}

// A file we cannot use right now is not a broken file: it must stay where it is.
TEST_F(StoreDir, AStoreLockedByAnotherProgramIsLeftAloneAndTheGameRunsInMemory) {
    {
        PrefStore store(path_);
        store.SetInt("gold", 5);
    }
    // In WAL mode readers get past an exclusive transaction. The rollback-journal mode makes the
    // lock below keep the store from reading as well.
    RawExec(path_, "PRAGMA journal_mode=DELETE");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    engine::LogCapture log;
    PrefStore store;
    // False tells the caller that the file is not in use, yet the store still works: it takes over
    // ":memory:", where even Commit succeeds.
    EXPECT_FALSE(store.Open(path_));
    EXPECT_EQ(store.Path(), ":memory:");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(path_), std::string::npos);
    store.SetInt("gold", 6);
    EXPECT_EQ(store.GetInt("gold", 0), 6);
    EXPECT_TRUE(store.Commit());

    // The lock has to go before the file can be read again below.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"prefs.db"});
    // Still 5: the 6 went to the memory store and is not carried over to the file.
    EXPECT_EQ(PrefStore(path_).GetInt("gold", 0), 5);
}

// A folder where the store should be is moved aside like a broken file (kept,
// with what it holds) and a fresh store is started in its place.
TEST_F(StoreDir, AFolderInPlaceOfTheStoreIsMovedAsideAndAFreshStoreStarts) {
    fs::create_directories(path_);
    // Something inside the folder, to show that the move keeps its contents.
    std::ofstream(fs::path(path_) / "note.txt") << "kept";
    engine::LogCapture log;
    engine::ManualClock clock;  // the name it is moved to carries the time
    engine::Clock::Use(&clock);
    {
        PrefStore store;
        EXPECT_TRUE(store.Open(path_));
        EXPECT_EQ(store.Path(), path_);
        store.SetInt("a", 1);
    }
    engine::Clock::Use(nullptr);
    EXPECT_TRUE(fs::is_regular_file(path_));
    ASSERT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
    // The log names the folder as the cause, so it can be told apart from a damaged file.
    EXPECT_NE(log.Errors()[0].find("a folder, not a file"), std::string::npos) << log.Errors()[0];
    std::string aside;
    // Looks for the marker in the names instead of spelling out the whole time stamp.
    for (const auto& name : FilesInDir())
        if (name.find(".corrupt-") != std::string::npos) aside = name;
    ASSERT_FALSE(aside.empty()) << ::testing::PrintToString(FilesInDir());
    EXPECT_TRUE(fs::is_regular_file(dir_ / aside / "note.txt"));
    EXPECT_EQ(PrefStore(path_).GetInt("a", 0), 1);
}

TEST_F(StoreDir, MissingFoldersAreCreated) {
    // Neither "a" nor "b" exists yet, so Open has to create more than one level.
    const std::string nested = (dir_ / "a" / "b" / "prefs.db").string();
    {
        PrefStore store;
        EXPECT_TRUE(store.Open(nested));
        store.SetInt("a", 1);
    }
    EXPECT_EQ(PrefStore(nested).GetInt("a", 0), 1);
}

// ------------------------------------------------------------ writes that fail

struct Fault {
    const char* name;
    // A plain function pointer, so the lambdas given below cannot capture anything and get the
    // file system to act on as an argument.
    void (*set)(FaultyVfs& vfs, bool on);
    // A read-only file is read-only from the moment it is opened; a disk
    // fills up while the game runs.
    bool atOpen;
    friend void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }
};

class FailingWrites : public StoreDir, public ::testing::WithParamInterface<Fault> {
protected:
    void SetUp() override {
        StoreDir::SetUp();
        // Written and closed before any fault is switched on. The key "stale" is there to show
        // later whether an erase reached the file.
        PrefStore seed(path_);
        seed.SetInt("level", 1);
        seed.SetInt("stale", 1);
    }
    void SetFault(bool on) { GetParam().set(vfs_, on); }
    void OpenUnderFault(PrefStore& store) {
        // For a fault that exists at opening it is set before Open; for the others the store opens
        // on a healthy disk and the fault starts right after.
        if (GetParam().atOpen) SetFault(true);
        ASSERT_TRUE(store.Open(path_));
        SetFault(true);
    }
    // What a later start of the game would read from the file.
    void ExpectOnDisk(const std::function<void(PrefStore&)>& check) {
        // The fault is lifted so that the reading store is not hindered by it. The store under
        // test has not committed since, so the file still shows what the failed writes left.
        SetFault(false);
        {
            PrefStore disk(path_);
            check(disk);
        }
    }

    FaultyVfs vfs_;
};

TEST_P(FailingWrites, AreLoggedOnceTheGameGoesOnAndTheValuesStayInMemory) {
    engine::LogCapture log;
    PrefStore store;
    OpenUnderFault(store);
    EXPECT_EQ(store.GetInt("level", 0), 1);

    store.SetInt("level", 2);
    store.SetString("Player_Gold", "250");
    store.SetFloat("volume", 0.5f);
    // A failed commit is reported by the return value and IsFailing, not by an exception.
    EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(store.IsFailing());
    ASSERT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
    EXPECT_NE(log.Errors()[0].find(path_), std::string::npos) << log.Errors()[0];

    // Frames go on: every value is still readable, later frames keep failing
    // quietly and keep their own changes too.
    for (int frame = 0; frame < 10; ++frame) {
        store.SetInt("frame", frame);
        EXPECT_FALSE(store.Commit());
    }
    EXPECT_EQ(store.GetInt("level", 0), 2);
    EXPECT_EQ(store.GetString("Player_Gold", ""), "250");
    EXPECT_EQ(store.GetFloat("volume", 0), 0.5f);
    EXPECT_EQ(store.GetInt("frame", -1), 9);
    // Eleven commits have failed by now, but the error was logged at the first one only, so a full
    // disk does not flood the log every frame.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(store.HasPendingChanges());

    ExpectOnDisk([](PrefStore& disk) {
        // The old value shows that the failed commits left no part of a frame in the file.
        EXPECT_EQ(disk.GetInt("level", 0), 1);
        EXPECT_FALSE(disk.HasKey("frame"));
    });
}

TEST_P(FailingWrites, AreWrittenOnceTheDiskWorksAgain) {
    engine::LogCapture log;
    PrefStore store;
    OpenUnderFault(store);
    store.SetInt("level", 2);
    // The change to 2 is pending when DeleteAll comes, so the retry has to forget it and write the
    // later 3.
    EXPECT_FALSE(store.Commit());
    store.DeleteAll();  // while failing: the retry must erase the file too
    store.SetInt("level", 3);
    store.SetString("Player_Gold", "999");
    EXPECT_FALSE(store.Commit());

    SetFault(false);
    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.IsFailing());
    EXPECT_FALSE(store.HasPendingChanges());
    // The recovery is logged once and not as an error, so the error count stays at 1 below.
    EXPECT_EQ(log.Count("is written again"), 1);
    // Healthy again: later frames are written as usual.
    store.SetInt("next", 1);
    EXPECT_TRUE(store.Commit());
    EXPECT_EQ(log.Errors().size(), 1u);

    ExpectOnDisk([](PrefStore& disk) {
        EXPECT_EQ(disk.GetInt("level", 0), 3);
        EXPECT_EQ(disk.GetString("Player_Gold", ""), "999");
        EXPECT_EQ(disk.GetInt("next", 0), 1);
        // "stale" was written before the faults and erased while writes failed. It is gone because
        // the erase stayed pending along with the values, which leaves level, Player_Gold and
        // next.
        EXPECT_FALSE(disk.HasKey("stale"));
        EXPECT_EQ(disk.Count(), 3u);
    });
}

// The last value of each entry is atOpen: the full disk starts after opening, the read-only file
// is there from the start.
INSTANTIATE_TEST_SUITE_P(Faults, FailingWrites,
                         ::testing::Values(Fault{"DiskFull", [](FaultyVfs& v, bool on) { v.SetDiskFull(on); }, false},
                                           Fault{"ReadOnlyFile", [](FaultyVfs& v, bool on) { v.SetReadOnly(on); },
                                                 true}),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// A save that cannot be opened for writing at all: the player still sees the
// saved progress, the problem is logged once, and the game's changes reach the
// file once it takes writes again.
struct OpenFault {
    const char* name;
    void (*set)(FaultyVfs& vfs, bool on);
    friend void PrintTo(const OpenFault& f, std::ostream* os) { *os << f.name; }
};

class UnwritableAtOpen : public StoreDir, public ::testing::WithParamInterface<OpenFault> {
protected:
    void SetUp() override {
        StoreDir::SetUp();
        // Progress saved before the fault, which the store must show even though it cannot write
        // to the file.
        PrefStore seed(path_);
        seed.SetInt("level", 4);
        seed.SetString("Player_Gold", "1200");
    }
    FaultyVfs vfs_;
};

TEST_P(UnwritableAtOpen, ShowsTheSavedProgressAndWritesOnceItCan) {
    engine::LogCapture log;
    // Switched on before Open, unlike a disk that fills up in the middle of a game.
    GetParam().set(vfs_, true);
    PrefStore store;
    EXPECT_TRUE(store.Open(path_));
    EXPECT_EQ(store.Path(), path_);
    EXPECT_EQ(store.GetInt("level", 0), 4);
    EXPECT_EQ(store.GetString("Player_Gold", ""), "1200");

    for (int frame = 0; frame < 5; ++frame) {
        // Runs from 5 to 9, so 9 is the value that has to survive until the file takes writes
        // again.
        store.SetInt("level", 5 + frame);
        EXPECT_FALSE(store.Commit());
    }
    EXPECT_TRUE(store.IsFailing());
    ASSERT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
    EXPECT_NE(log.Errors()[0].find(path_), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(store.GetInt("level", 0), 9);

    GetParam().set(vfs_, false);
    // Only the gold changes after the fault is gone. The level of 9 read from the disk below
    // therefore comes from the failed frames.
    store.SetString("Player_Gold", "1500");
    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.IsFailing());
    EXPECT_EQ(log.Count("is written again"), 1);
    store.SetInt("next", 1);
    EXPECT_TRUE(store.Commit());
    EXPECT_EQ(log.Errors().size(), 1u);
    // A file that cannot be written is not a damaged one, so it must not be moved aside.
    for (const auto& name : FilesInDir()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;

    PrefStore disk(path_);
    EXPECT_EQ(disk.GetInt("level", 0), 9);
    EXPECT_EQ(disk.GetString("Player_Gold", ""), "1500");
    EXPECT_EQ(disk.GetInt("next", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnwritableAtOpen,
    ::testing::Values(OpenFault{"ReadOnlyFolder", [](FaultyVfs& v, bool on) { v.SetReadOnlyFolder(on); }},
                      OpenFault{"DiskFull", [](FaultyVfs& v, bool on) { v.SetDiskFull(on); }}),
    [](const ::testing::TestParamInfo<OpenFault>& info) { return std::string(info.param.name); });

TEST_F(StoreDir, AFullDiskThatClearsMidGameLosesNothing) {
    FaultyVfs vfs;
    PrefStore store(path_);
    store.SetInt("a", 1);
    // One good commit first: here the fault meets a store that has already written to its file.
    ASSERT_TRUE(store.Commit());
    vfs.SetDiskFull(true);
    engine::LogCapture log;
    for (int frame = 2; frame <= 30; ++frame) {
        store.SetInt("a", frame);
        // Each of the 29 failing frames adds a key of its own, so a retry that kept just the
        // newest frame would be noticed.
        store.SetInt("f" + std::to_string(frame), frame);
        EXPECT_FALSE(store.Commit());
    }
    vfs.SetDiskFull(false);
    store.SetInt("a", 31);
    // This single commit has to write all 29 added keys together with the latest value of "a".
    EXPECT_TRUE(store.Commit());
    // Healthy again: the next frames write as usual.
    store.SetInt("b", 1);
    EXPECT_TRUE(store.Commit());
    EXPECT_EQ(log.Errors().size(), 1u);

    PrefStore disk(path_);
    EXPECT_EQ(disk.GetInt("a", 0), 31);
    EXPECT_EQ(disk.GetInt("b", 0), 1);
    for (int frame = 2; frame <= 30; ++frame) EXPECT_EQ(disk.GetInt("f" + std::to_string(frame), 0), frame);
}

// The same with a file the system really refuses to write (only meaningful
// when the tests do not run as root).
TEST_F(StoreDir, ARealReadOnlyFileIsLoggedAndKeptInMemory) {
    // File permissions do not hold root back, so under root the commit below would succeed and the
    // test would fail for no reason.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files; covered by FailingWrites/ReadOnlyFile";
    {
        PrefStore seed(path_);
        seed.SetInt("level", 1);
    }
    // Takes the write permission from the file alone; the folder around it stays writable.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    engine::LogCapture log;
    PrefStore store(path_);
    EXPECT_EQ(store.GetInt("level", 0), 1);
    store.SetInt("level", 2);
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(store.GetInt("level", 0), 2);
    EXPECT_EQ(log.Errors().size(), 1u);
    // Gives write access back before the store is destroyed at the end of the test and TearDown
    // removes the folder.
    fs::permissions(path_, fs::perms::owner_all);
}

}  // namespace
