/*
 * Tests saved game values from the static LocalSave calls down to the preference store and back.
 * Keys are composed from a template and a field name; doubles and 64-bit integers are kept as
 * text, bools as the integers 1 and 0. The fixture puts an in-memory store in place, captures the
 * log and counts DateReset events, while two tests switch to a store on disk to check what
 * survives reopening. Whichever store is in use has to be swapped out before it is destroyed.
 */
#include "core/LocalSave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/ExtendMethod.h"
#include "core/LocalSaveConfig.h"
#include "core/LocalSaveSingleton.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"

namespace {

// A fresh in-memory store as the game's store, a log capture, and a count of
// DateReset emissions.
class LocalSaveTest : public ::testing::Test {
protected:
    // Singletons are not reset in this fixture, so whatever is registered or installed here has to
    // be undone by hand in TearDown.
    void SetUp() override {
        engine::PrefStore::Use(&store_);
        engine::Log::SetEcho(false);
        EventManager::Instance().RegisterEvent(EventEnum::DateReset,
                                               EventManager::MakeHandler(this, 0, [this] { OnDateReset(); }));
    }
    void TearDown() override {
        // The id is rebuilt from the same pair, this and 0, that the registration used. If the two
        // differed, the bus would keep a handler that calls into a destroyed fixture.
        EventManager::Instance().UnRegisterEvent(EventEnum::DateReset, HandlerId::Of(this, uintptr_t{0}));
        engine::Log::SetEcho(true);
        // The store is a member of the fixture, so the global pointer is dropped before the member
        // goes away.
        engine::PrefStore::Use(nullptr);
    }
    // Virtual so that a derived fixture can look at the store at the moment of the event; the
    // registered lambda dispatches through this.
    virtual void OnDateReset() { ++dateResets_; }

    engine::PrefStore store_;
    engine::LogCapture log_;
    int dateResets_ = 0;
};

// Records with the key templates the model classes use.
class Record : public LocalSaveConfig {
public:
    // Replaces the default template "init_{0}" for this one record, which lets a test imitate
    // several model classes without defining them.
    explicit Record(std::string key) { saveKey = std::move(key); }
};

// Two distinct types that both keep the default template, needed to show that separate managers
// land under the same "init_" prefix.
class InitManager : public LocalSaveSingleton<InitManager> {};
class OtherInitManager : public LocalSaveSingleton<OtherInitManager> {};
class PlayerLikeManager : public LocalSaveSingleton<PlayerLikeManager> {
public:
    // The template changes when Init runs, not on construction, so Init has to come before the
    // first key is read or written.
    void Init() override { saveKey = "Player_{0}"; }
};

// ------------------------------------------------------------ raw store

TEST_F(LocalSaveTest, ReadsAndWritesTheStoreChosenAtStartUp) {
    LocalSave::SetInt("i", -12);
    LocalSave::SetFloat("f", 0.25f);
    LocalSave::SetString("s", "金币");
    EXPECT_EQ(store_.GetInt("i", 0), -12);
    EXPECT_EQ(store_.GetFloat("f", 0), 0.25f);
    EXPECT_EQ(store_.GetString("s", ""), "金币");
    EXPECT_EQ(LocalSave::GetInt("i", 0), -12);
    EXPECT_EQ(LocalSave::GetFloat("f", 0), 0.25f);
    EXPECT_EQ(LocalSave::GetString("s", ""), "金币");
    EXPECT_TRUE(LocalSave::HasKey("i"));

    // A second store shows that LocalSave follows the current choice on each call: "i" is unknown
    // in the new store, and writing 5 there leaves -12 in the old one.
    engine::PrefStore other;
    engine::PrefStore::Use(&other);
    EXPECT_FALSE(LocalSave::HasKey("i"));
    LocalSave::SetInt("i", 5);
    EXPECT_EQ(store_.GetInt("i", 0), -12);
    // Switched back before other is destroyed at the end of the test body, which happens before
    // TearDown runs.
    engine::PrefStore::Use(&store_);
}

TEST_F(LocalSaveTest, AbsentKeysGiveTheDefaultAndAreNotWritten) {
    EXPECT_EQ(LocalSave::GetInt("none", 42), 42);
    EXPECT_EQ(LocalSave::GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(LocalSave::GetString("none", "dflt"), "dflt");
    EXPECT_EQ(LocalSave::GetDouble("none"), 0);
    EXPECT_EQ(LocalSave::GetLong("none"), 0);
    EXPECT_FALSE(LocalSave::HasKey("none"));
    // Reading must not create the key, otherwise a later HasKey would report a value nobody saved.
    EXPECT_EQ(store_.Count(), 0u);
    // An absent key is a normal case and stays silent, unlike text that is present but unreadable.
    EXPECT_TRUE(log_.Lines().empty());
}

// The default counts only when the key is absent. A stored 2 or -1 reads as false even with a
// default of true, so the test is "equals 1", not "is nonzero".
TEST_F(LocalSaveTest, BoolIsTrueExactlyWhenTheStoredIntegerIsOne) {
    struct Case {
        const char* name;
        bool store;  // false: key absent
        int stored;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {"stored 1", true, 1, false, true},   {"stored 0", true, 0, true, false},
        {"stored 2", true, 2, true, false},   {"stored -1", true, -1, true, false},
        {"absent, default true", false, 0, true, true},
        {"absent, default false", false, 0, false, false},
    };
    for (const Case& c : cases) {
        // Removes the previous row's value, so the two absent rows really find no key.
        store_.DeleteAll();
        if (c.store) LocalSave::SetInt("flag", c.stored);
        EXPECT_EQ(LocalSave::GetBool("flag", c.defaultValue), c.expected) << c.name;
    }
    LocalSave::SetBool("flag", true);
    // The fallback -1 is neither 0 nor 1, so a write that never happened cannot pass as a stored
    // bool.
    EXPECT_EQ(store_.GetInt("flag", -1), 1);
    LocalSave::SetBool("flag", false);
    EXPECT_EQ(store_.GetInt("flag", -1), 0);
}

// ------------------------------------------------------------ doubles and ticks as text

TEST_F(LocalSaveTest, DoublesAreStoredAsWholeNumbersAndReadBack) {
    // Fractions are lost on purpose of the format: 2.6 is written as "3" and reads back as 3, not
    // 2.6. Two rows guard edges: -0.4 must give "0" without a minus sign, and 1e20 lies beyond the
    // 64-bit integer range (about 9.22e18), so a conversion through int64_t could not produce its
    // digits.
    struct Case {
        double value;
        const char* text;
        double readBack;
    } cases[] = {
        {2.4, "2", 2},
        {2.6, "3", 3},
        {-2.6, "-3", -3},
        {0, "0", 0},
        {-0.4, "0", 0},
        {123456789012.0, "123456789012", 123456789012.0},
        {1e20, "100000000000000000000", 1e20},
        {-1e20, "-100000000000000000000", -1e20},
    };
    for (const auto& c : cases) {
        LocalSave::SetDouble("Player_Gold", c.value);
        EXPECT_EQ(store_.GetString("Player_Gold", "<absent>"), c.text) << c.value;
        EXPECT_EQ(LocalSave::GetDouble("Player_Gold"), c.readBack) << c.value;
    }
    EXPECT_TRUE(log_.Errors().empty()) << ::testing::PrintToString(log_.Errors());
}

// An overflowing balance is infinite; written as the "0" digits of nothing
// it would come back as 0 and wipe the player's gold.
TEST_F(LocalSaveTest, NonFiniteDoublesReadBackAsThemselves) {
    const double inf = std::numeric_limits<double>::infinity();
    LocalSave::SetDouble("a", inf);
    LocalSave::SetDouble("b", -inf);
    LocalSave::SetDouble("c", std::numeric_limits<double>::quiet_NaN());
    // The words are part of the saved format: the reader has to accept exactly what the writer
    // produces, so changing one side alone would lose such values.
    EXPECT_EQ(store_.GetString("a", ""), "Infinity");
    EXPECT_EQ(store_.GetString("b", ""), "-Infinity");
    EXPECT_EQ(store_.GetString("c", ""), "NaN");
    EXPECT_EQ(LocalSave::GetDouble("a"), inf);
    EXPECT_EQ(LocalSave::GetDouble("b"), -inf);
    // NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(LocalSave::GetDouble("c")));
    EXPECT_TRUE(log_.Errors().empty()) << ::testing::PrintToString(log_.Errors());
}

TEST_F(LocalSaveTest, TicksAreStoredAsDecimalDigits) {
    // The extremes show that no step goes through a double, which holds 53 significant bits: the
    // maximum, 9223372036854775807, would be rounded to 9223372036854775808.
    for (int64_t ticks : {int64_t{0}, int64_t{639'000'000'000'000'000}, int64_t{-5},
                          std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        LocalSave::SetLong("endUnlockTime", ticks);
        EXPECT_EQ(store_.GetString("endUnlockTime", ""), std::to_string(ticks));
        EXPECT_EQ(LocalSave::GetLong("endUnlockTime"), ticks);
    }
    EXPECT_TRUE(log_.Errors().empty());
}

// A stored number that cannot be read counts as 0, with one error line made
// of the text, " Error:" and the parse error.
TEST_F(LocalSaveTest, UnreadableStoredNumbersReadAsZeroWithOneErrorLine) {
    // The rows fail for different reasons. "1e999" is well formed but above the largest double
    // (about 1.8e308); "1.5" and "1e3" are fine as doubles but not as integers;
    // 9223372036854775808 is one more than int64_t can hold.
    struct Case {
        const char* text;
        bool asLong;
    } cases[] = {
        {"abc", false}, {"", false},  {"12x", false},  {"1e999", false}, {"--1", false},
        {"abc", true},  {"", true},   {"1.5", true},   {"1e3", true},    {"9223372036854775808", true},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so the count of one below belongs to this text alone.
        log_.Clear();
        LocalSave::SetString("v", c.text);
        std::string error;
        double d = 0;
        int64_t l = 0;
        // Runs the parser directly to obtain its error text. The expected log line is then built
        // from it, which keeps the test independent of the parser's wording.
        const bool parses = c.asLong ? engine::fmt::ParseLong(c.text, l, error) : engine::fmt::ParseDouble(c.text, d, error);
        ASSERT_FALSE(parses) << c.text;
        if (c.asLong) {
            // The default of 77 differs from 0, so falling back on it instead of on 0 would be
            // noticed.
            EXPECT_EQ(LocalSave::GetLong("v", 77), 0) << c.text;
        } else {
            EXPECT_EQ(LocalSave::GetDouble("v", 77), 0) << c.text;
        }
        ASSERT_EQ(log_.Errors().size(), 1u) << c.text;
        EXPECT_EQ(log_.Errors()[0], std::string(c.text) + " Error:" + error);
        EXPECT_FALSE(error.empty());
    }
}

TEST(ExtendMethodParse, AcceptsWhatTheStoreAndTheTablesWrite) {
    // Plain TEST without the fixture, so echo is switched off here and has to be switched on again
    // at the end.
    engine::Log::SetEcho(false);
    engine::LogCapture log;
    struct Case {
        const char* text;
        double value;
    } doubles[] = {{"0", 0}, {"-12.5", -12.5}, {"1e3", 1000}, {"2.5E-1", 0.25}, {"Infinity", std::numeric_limits<double>::infinity()}};
    for (const auto& c : doubles) {
        // Starts at -1, a value no row expects, so an output left unwritten would fail.
        double v = -1;
        EXPECT_TRUE(ExtendMethod::TryDoubleParse(c.text, v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    struct LongCase {
        const char* text;
        int64_t value;
    } longs[] = {{"0", 0}, {"-42", -42}, {"+7", 7}, {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN}};
    for (const auto& c : longs) {
        int64_t v = -1;
        EXPECT_TRUE(ExtendMethod::TryLongParse(c.text, v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    EXPECT_TRUE(log.Lines().empty());

    // Starting from 5 shows that a failed parse overwrites the output with 0 instead of leaving
    // the caller's old value. Each failure also logs one error.
    double d = 5;
    int64_t l = 5;
    EXPECT_FALSE(ExtendMethod::TryDoubleParse("gold", d));
    EXPECT_FALSE(ExtendMethod::TryLongParse("gold", l));
    EXPECT_EQ(d, 0);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(log.Errors().size(), 2u);
    engine::Log::SetEcho(true);
}

// ------------------------------------------------------------ key templates

TEST(LocalSaveKeys, TheTemplatePlaceholderIsReplacedByTheKeyName) {
    // Just the "{0}" part is replaced. Digits elsewhere belong to the record's id and stay, so
    // "WorkShop_12_{0}" with "level" becomes "WorkShop_12_level".
    EXPECT_EQ(LocalSave::ComposeKey("init_{0}", "autoCollectEndTime"), "init_autoCollectEndTime");
    EXPECT_EQ(LocalSave::ComposeKey("WorkShop_12_{0}", "level"), "WorkShop_12_level");
    EXPECT_EQ(LocalSave::ComposeKey("UpgradeInfo_GoldOil_1_{0}", "level"), "UpgradeInfo_GoldOil_1_level");
    EXPECT_EQ(LocalSave::ComposeKey("Player_{0}", "Gold"), "Player_Gold");
    // saveKey holds the raw template; the field name is filled in per call, which lets one record
    // address many keys.
    EXPECT_EQ(Record("init_{0}").saveKey, "init_{0}");
    EXPECT_EQ(LocalSaveConfig().saveKey, "init_{0}");
    EXPECT_EQ(InitManager().saveKey, "init_{0}");
    EXPECT_EQ(Record("TaskInfo_3_{0}").ComposeKey("state"), "TaskInfo_3_state");
}

// All three records use id 3 and the field "level". The class prefix in the template is the one
// thing that separates them, so two classes sharing a template would overwrite each other.
TEST_F(LocalSaveTest, RecordsWithTheSameIdInDifferentClassesDoNotCollide) {
    Record task("TaskInfo_3_{0}");
    Record workshop("WorkShop_3_{0}");
    Record achievement("AchievementInfo_3_{0}");
    task.SetInt("level", 1);
    workshop.SetInt("level", 2);
    achievement.SetInt("level", 3);
    task.SetDouble("value", 10.6);
    workshop.SetLong("endUnlockTime", 99);

    EXPECT_EQ(task.GetInt("level", 0), 1);
    EXPECT_EQ(workshop.GetInt("level", 0), 2);
    EXPECT_EQ(achievement.GetInt("level", 0), 3);
    EXPECT_EQ(store_.GetInt("TaskInfo_3_level", 0), 1);
    EXPECT_EQ(store_.GetInt("WorkShop_3_level", 0), 2);
    // 10.6 passes through the whole-number format, so the record reads 11 back.
    EXPECT_EQ(store_.GetString("TaskInfo_3_value", ""), "11");
    EXPECT_EQ(task.GetDouble("value"), 11);
    EXPECT_EQ(store_.GetString("WorkShop_3_endUnlockTime", ""), "99");
    EXPECT_EQ(workshop.GetLong("endUnlockTime"), 99);
    // The lookup is for "TaskInfo_3_endUnlockTime"; the workshop's field of the same name does not
    // count.
    EXPECT_FALSE(task.HasKey("endUnlockTime"));
    EXPECT_TRUE(workshop.HasKey("endUnlockTime"));
    // Three levels, one value and one endUnlockTime make five keys, so nothing was merged and
    // nothing extra was written.
    EXPECT_EQ(store_.Count(), 5u);
}

TEST_F(LocalSaveTest, ManagersShareTheirPrefixAndKeepTheirKeysApart) {
    // With a common prefix, the field names alone keep the managers' values apart, so a new field
    // in one manager must not reuse a name from another.
    InitManager factories;
    OtherInitManager system;
    factories.SetLong("autoCollectEndTime", 1000);
    factories.SetLong("speedUpEndTime", 2000);
    system.SetBool("isSound", true);
    system.SetBool("isVibration", false);
    system.SetBool("isHasAd", true);

    EXPECT_EQ(store_.GetString("init_autoCollectEndTime", ""), "1000");
    EXPECT_EQ(store_.GetString("init_speedUpEndTime", ""), "2000");
    EXPECT_EQ(store_.GetInt("init_isSound", -1), 1);
    EXPECT_EQ(store_.GetInt("init_isVibration", -1), 0);
    EXPECT_EQ(store_.GetInt("init_isHasAd", -1), 1);
    // Both see the shared keys, through the shared prefix.
    EXPECT_TRUE(system.GetBool("isSound", false));
    EXPECT_EQ(system.GetLong("autoCollectEndTime"), 1000);

    PlayerLikeManager player;
    // Called by hand because the object is constructed directly; without it these values would go
    // under "init_".
    player.Init();
    player.SetDouble("Gold", 1234.5);
    player.SetInt("Diamond", 7);
    player.SetFloat("ratio", 0.5f);
    player.SetString("name", "Gild");
    // An exact half is rounded up here: 1234.5 gives 1235, where rounding halves to even would
    // give 1234.
    EXPECT_EQ(store_.GetString("Player_Gold", ""), "1235");
    EXPECT_EQ(player.GetDouble("Gold"), 1235);
    EXPECT_EQ(player.GetInt("Diamond", 0), 7);
    EXPECT_EQ(player.GetFloat("ratio", 0), 0.5f);
    EXPECT_EQ(player.GetString("name", ""), "Gild");
    // Looks for "init_Gold", while the stored key is "Player_Gold".
    EXPECT_FALSE(factories.HasKey("Gold"));
}

// ------------------------------------------------------------ DeleteAll

class DeleteAllTest : public LocalSaveTest {
protected:
    // Keeps the base class's count and then records how many keys the store holds while the event
    // is being delivered, which reveals the order of erasing and emitting.
    void OnDateReset() override {
        LocalSaveTest::OnDateReset();
        keysWhenEmitted_ = store_.Count();
    }
    // Starts at 99 so that a missing event cannot be mistaken for an empty store.
    std::size_t keysWhenEmitted_ = 99;
};

TEST_F(DeleteAllTest, ErasesEveryKeyThenEmitsDateResetOnce) {
    // Six keys are written through three routes (static calls, a record and a manager), since all
    // of them share one store and must vanish together.
    Record workshop("WorkShop_1_{0}");
    InitManager manager;
    LocalSave::SetInt("i", 1);
    LocalSave::SetFloat("f", 1.5f);
    LocalSave::SetString("s", "x");
    LocalSave::SetBool("b", false);
    workshop.SetDouble("gold", 50);
    manager.SetLong("autoCollectEndTime", 10);

    LocalSave::DeleteAll();

    EXPECT_EQ(dateResets_, 1);
    // Zero keys at emission time means the erase came first. Emitting earlier would let DateReset
    // handlers load values that are about to disappear.
    EXPECT_EQ(keysWhenEmitted_, 0u);
    // Each default passed here differs from what was saved: -1 against 1 and 1.5, "d" against "x",
    // true against false. A surviving value would therefore show.
    EXPECT_EQ(LocalSave::GetInt("i", -1), -1);
    EXPECT_EQ(LocalSave::GetFloat("f", -1), -1);
    EXPECT_EQ(LocalSave::GetString("s", "d"), "d");
    EXPECT_TRUE(LocalSave::GetBool("b", true));
    EXPECT_EQ(workshop.GetDouble("gold"), 0);
    EXPECT_EQ(manager.GetLong("autoCollectEndTime"), 0);
    for (const char* key : {"i", "f", "s", "b", "WorkShop_1_gold", "init_autoCollectEndTime"})
        EXPECT_FALSE(LocalSave::HasKey(key)) << key;
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(LocalSaveTest, DeleteAllReachesTheFile) {
    // The process id keeps simultaneous runs apart, and the removal below clears anything an
    // earlier process with the same id left behind.
    const auto dir = std::filesystem::temp_directory_path() / ("gw-localsave-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "prefs.db").string();
    {
        engine::PrefStore file(path);
        engine::PrefStore::Use(&file);
        LocalSave::SetDouble("Player_Gold", 500);
        // The gold has to be in the file before DeleteAll; otherwise its absence after reopening
        // would prove nothing about the deletion.
        ASSERT_TRUE(file.Commit());
        LocalSave::DeleteAll();
        // Written after the deletion, to show that the store still accepts and saves values once
        // it has been emptied.
        LocalSave::SetBool("init_isSound", true);
        ASSERT_TRUE(file.Commit());
        // Moves the global pointer off file before the closing brace destroys it.
        engine::PrefStore::Use(&store_);
    }
    engine::PrefStore reopened(path);
    EXPECT_FALSE(reopened.HasKey("Player_Gold"));
    EXPECT_EQ(reopened.GetInt("init_isSound", 0), 1);
    EXPECT_EQ(dateResets_, 1);
    std::filesystem::remove_all(dir);
}

// ------------------------------------------------------------ through a file

TEST_F(LocalSaveTest, EncodedValuesSurviveARestart) {
    const auto dir = std::filesystem::temp_directory_path() / ("gw-localsave-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "prefs.db").string();
    // Declared outside the scope because it carries only a key template as far as this test goes:
    // its values come from whichever store is in use at the time.
    Record workshop("WorkShop_12_{0}");
    {
        // No Commit is called in this block, so the values have to be on disk by the time file
        // goes out of scope.
        engine::PrefStore file(path);
        engine::PrefStore::Use(&file);
        workshop.SetInt("level", 25);
        workshop.SetBool("isUnlock", true);
        workshop.SetDouble("gold", std::numeric_limits<double>::infinity());
        workshop.SetDouble("cost", 1e18);
        workshop.SetLong("endUnlockTime", 639'123'456'789'012'345);
        workshop.SetFloat("progress", 0.75f);
        engine::PrefStore::Use(&store_);
    }
    // A new store object on the same path stands in for a restart; whatever it returns was read
    // from the file.
    engine::PrefStore file(path);
    engine::PrefStore::Use(&file);
    EXPECT_EQ(workshop.GetInt("level", 0), 25);
    EXPECT_TRUE(workshop.GetBool("isUnlock", false));
    EXPECT_EQ(workshop.GetDouble("gold"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(workshop.GetDouble("cost"), 1e18);
    // Well above 2^53 (about 9.0e15), so a detour through a double could not keep every digit.
    EXPECT_EQ(workshop.GetLong("endUnlockTime"), 639'123'456'789'012'345);
    EXPECT_EQ(workshop.GetFloat("progress", 0), 0.75f);
    // The in-memory store comes back before the file store is destroyed and its directory removed.
    engine::PrefStore::Use(&store_);
    std::filesystem::remove_all(dir);
}

}  // namespace
