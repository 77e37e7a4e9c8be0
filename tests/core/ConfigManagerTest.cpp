/*
 * Exercises the loading of JSON config tables, from whole-folder loads to single lookups and
 * rejected files. The fixture gives each test a fresh set of singletons and points the resource
 * root at the shared tables or at a private copy that may be edited. A test then calls LoadConfig,
 * or asks for a table directly to take the fallback path, and compares the returned data and the
 * captured log lines with exact expectations. Faulty input is mostly table-driven: each case
 * spoils one file, and the test checks the message, the failed result and that other tables
 * survive.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ConfigManager.h"
#include "core/FactoryConfig.h"
#include "core/GameConfig.h"
#include "core/Sound.h"
#include "core/SpinConfig.h"
#include "core/SpriteConfig.h"
#include "core/StoreConfig.h"
#include "core/TaskConfig.h"
#include "core/UpgradeConfig.h"
#include "core/WorkLevelSpeed.h"
#include "core/WorkShopConfig.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::Resources;

namespace {

// Expected log lines are built as this prefix plus the message; LastError and Errors hold the
// message without it.
const std::string kPrefix = "[ConfigManager]:";

class ConfigManagerTest : public ::testing::Test {
protected:
    // The resource root, the echo switch and isShowLog are process-wide, so their values are saved
    // before being changed and put back in TearDown.
    void SetUp() override {
        savedRoot_ = Resources::Root();
        savedEcho_ = engine::Log::Echo();
        savedShowLog_ = LogClass::isShowLog;
        engine::Log::SetEcho(false);
        // Many tests compare captured lines exactly, so logging is switched on whatever value an
        // earlier test left.
        LogClass::isShowLog = true;
        // Drops a ConfigManager that an earlier test filled; its tables would otherwise answer
        // lookups that are meant to load from the new root.
        SingletonRegistry::ResetAll();
    }

    // Singletons are reset first, so that no table loaded from this test's root outlives it, and
    // the temporary folders go last, once the root no longer points into them.
    void TearDown() override {
        SingletonRegistry::ResetAll();
        Resources::SetRoot(savedRoot_);
        engine::Log::SetEcho(savedEcho_);
        LogClass::isShowLog = savedShowLog_;
        for (const auto& dir : tempRoots_) {
            std::error_code ec;
            // The error_code overload reports a failed removal through ec instead of throwing out
            // of TearDown.
            fs::remove_all(dir, ec);
        }
    }

    // Points at the shared fixture folder itself. Tests that write, rename or remove a table use
    // UseTempCopy instead, so the shared files stay as they are.
    static void UseFixtures() { Resources::SetRoot(GW_FIXTURES_DIR); }

    // A private copy of the fixture tables that a test may break.
    fs::path UseTempCopy() {
        // mkdtemp replaces the six X characters in place with a unique suffix, so the pattern must
        // be a writable string, and it holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "gw_config_XXXXXX").string();
        // ADD_FAILURE is used because an ASSERT macro returns without a value and so does not
        // compile in a function that returns a path.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
        fs::path root = pattern;
        // Recorded before the copy starts, so TearDown removes the folder even if copying throws.
        // A test may call this several times, and each folder is kept in the list.
        tempRoots_.push_back(root);
        fs::copy(fs::path(GW_FIXTURES_DIR) / "Config", root / "Config", fs::copy_options::recursive);
        Resources::SetRoot(root);
        return root;
    }

    // Table names are given without the extension: "General" stands for General.json under Config
    // of the current root. Reading relies on the file being valid JSON, since parse throws
    // otherwise.
    static nlohmann::json ReadTable(const std::string& name) {
        std::ifstream in(Resources::FileOf("Config/" + name));
        return nlohmann::json::parse(in);
    }
    static void WriteTable(const std::string& name, const nlohmann::json& table) {
        WriteText(name, table.dump(2));
    }
    // Writes the text as it is, which allows content that a JSON object could not produce, such as
    // a syntax error.
    static void WriteText(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the loader sees the whole text afterwards.
        std::ofstream(Resources::FileOf("Config/" + name), std::ios::trunc) << text;
    }
    static std::string FileName(const std::string& name) { return Resources::FileOf("Config/" + name).string(); }

private:
    fs::path savedRoot_;
    bool savedEcho_ = true;
    bool savedShowLog_ = true;
    std::vector<fs::path> tempRoots_;
};

// Samples one or more fields of several tables to show that each kind of value (integer, float,
// double, list, text, bool, enum) arrives in its own field.
TEST_F(ConfigManagerTest, LoadsEveryFixtureTableWithItsFields) {
    UseFixtures();
    // Capturing begins before the load, so the single summary line with the count of 14 tables is
    // part of what is compared.
    LogCapture capture;
    ASSERT_TRUE(ConfigManager::Instance().LoadConfig()) << ConfigManager::Instance().LastError();
    EXPECT_TRUE(ConfigManager::Instance().Errors().empty());
    EXPECT_EQ(capture.Infos(), std::vector<std::string>{kPrefix + "加载到14个配置"});

    // Every table is in place: no lookup falls back to loading.
    EXPECT_TRUE(ConfigManager::Instance().RequiredTablesPresent());
    // Cleared here so that the empty check at the end of the test covers only the lookups; a
    // fallback would leave a warning in between.
    capture.Clear();
    General* general = ConfigManager::Instance().general();
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->maxStage, 8);
    EXPECT_FLOAT_EQ(general->everyReduceTime, 0.1f);
    EXPECT_DOUBLE_EQ(general->MaxOfflineTime, 7200.0);
    EXPECT_EQ(general->GiftGoldTimeList, (std::vector<int>{30, 120}));
    EXPECT_EQ(general->OfflineDiamondCost, 20);

    const WorkShopConfigInfo* third = ConfigManager::GetConfig<WorkShopConfig>()->GetConfigInfoByKey(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->FactoryID, 1);
    EXPECT_DOUBLE_EQ(third->GrindRate, 720.0);
    EXPECT_EQ(third->UnlockTime, 5);
    EXPECT_EQ(third->FinishPrefab, "World/Product3");
    EXPECT_EQ(third->ClearnessPrefab, "World/Clearness3");

    const StoreConfigInfo* pack = ConfigManager::GetConfig<StoreConfig>()->GetConfigInfoByKey(2);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->PrizeType, PrizeType::Diamond);
    EXPECT_EQ(pack->StoreType, StoreType::TimeSpeedUp);
    EXPECT_EQ(pack->Value, 1800);

    auto* levels = ConfigManager::GetConfig<WorkLevelSpeed>();
    ASSERT_NE(levels, nullptr);
    // The size is asserted first, since key 25 is then expected to find the top level.
    ASSERT_EQ(levels->tableList.size(), 25u);
    const WorkLevelSpeedInfo* top = levels->GetConfigInfoByKey(25);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Type, PoolType::LuoXuanJiang5);
    EXPECT_EQ(top->luoxuanjiangPrefab, "World/LuoXuanJiang5");

    auto* game = ConfigManager::GetConfig<GameConfig>();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->isShowDebug);
    EXPECT_EQ(game->DingDingToken, "");

    for (const auto& name : ConfigManager::RequiredTables()) EXPECT_TRUE(Resources::Exists("Config/" + name)) << name;
    EXPECT_TRUE(capture.Lines().empty());
}

// The table is filled by hand, without files. Two records share the key GoldOil at positions 1 and
// 2, and the lookup must stop at position 1.
TEST_F(ConfigManagerTest, FirstRecordOfARepeatedKeyWins) {
    UpgradeConfig table;
    UpgradeConfigInfo first;
    first.ResearchType = UpgradeType::GoldOil;
    first.FactoryID = 1;
    // Copies the key along with the rest, so that only FactoryID tells the two records apart.
    UpgradeConfigInfo second = first;
    second.FactoryID = 2;
    UpgradeConfigInfo other;
    other.ResearchType = UpgradeType::ProductPrize;
    table.tableList = {other, first, second};

    LogCapture capture;
    const UpgradeConfigInfo* found = table.GetConfigInfoByKey("GoldOil");
    ASSERT_NE(found, nullptr);
    // Comparing addresses shows that the lookup returns a pointer into tableList, not a copy. Such
    // a pointer is valid only while the vector keeps its elements in place.
    EXPECT_EQ(found, &table.tableList[1]);
    EXPECT_EQ(found->FactoryID, 1);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(ConfigManagerTest, IntegerKeysMatchTheDecimalTextOfTheKey) {
    UseFixtures();
    ASSERT_TRUE(ConfigManager::Instance().LoadConfig());
    // Starts after LoadConfig, whose summary line would otherwise break the check below that the
    // lookups log nothing.
    LogCapture capture;

    auto* workshops = ConfigManager::GetConfig<WorkShopConfig>();
    ASSERT_NE(workshops, nullptr);
    const WorkShopConfigInfo* second = workshops->GetConfigInfoByKey(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ID, 2);
    // The number 2 and the text "2" must reach the very same record, so the addresses are compared
    // and not only the fields.
    EXPECT_EQ(workshops->GetConfigInfoByKey("2"), second);
    EXPECT_TRUE(capture.Lines().empty());

    // A text-keyed table answers an integer key through its text.
    SpriteConfig sprites;
    SpriteInfo five;
    five.ImageName = "5";
    five.ImageSprite = "digit_5";
    sprites.tableList = {five};
    // The integer 5 becomes the text "5" and is matched against ImageName, so a table keyed by
    // text needs no separate integer lookup.
    const SpriteInfo* found = sprites.GetConfigInfoByKey(5);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ImageSprite, "digit_5");

    // A key that matches nothing gives null and exactly one error, which names the table class and
    // the key that was asked for.
    EXPECT_EQ(workshops->GetConfigInfoByKey(99), nullptr);
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"WorkShopConfig:没有找到此值:99"});
}

// An enum key is looked up by its name: "CostGold" finds the record whose TaskEnum is CostGold,
// while "costGold" misses because case counts.
TEST_F(ConfigManagerTest, TextKeysAreExactAndNameTheTableWhenMissing) {
    UseFixtures();
    ASSERT_TRUE(ConfigManager::Instance().LoadConfig());
    LogCapture capture;

    auto* tasks = ConfigManager::GetConfig<TaskConfig>();
    ASSERT_NE(tasks, nullptr);
    const TaskConfigInfo* cost = tasks->GetConfigInfoByKey("CostGold");
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->TaskEnum, TaskEnum::CostGold);
    EXPECT_EQ(cost->ProductValueList, (std::vector<int>{1000, 10000, 100000}));
    EXPECT_EQ(cost->RewardType, RewardEnum::Diamond);
    EXPECT_TRUE(capture.Lines().empty());

    auto* sprites = ConfigManager::GetConfig<SpriteConfig>();
    ASSERT_NE(sprites, nullptr);
    // The correctly spelt key is checked first, so the miss that follows can only come from the
    // letter case.
    ASSERT_NE(sprites->GetConfigInfoByKey("Gold"), nullptr);
    EXPECT_EQ(sprites->GetConfigInfoByKey("gold"), nullptr);
    EXPECT_EQ(tasks->GetConfigInfoByKey("costGold"), nullptr);
    EXPECT_EQ(capture.Errors(),
              (std::vector<std::string>{"SpriteConfig:没有找到此值:gold", "TaskConfig:没有找到此值:costGold"}));
}

// The fallback path: a lookup before LoadConfig loads that one table, leaves a warning and keeps
// the result for later callers.
TEST_F(ConfigManagerTest, TableAskedForBeforeLoadingIsLoadedOnceAndKept) {
    UseFixtures();
    LogCapture capture;
    General* early = ConfigManager::GetConfig<General>();
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->maxStage, 8);
    EXPECT_EQ(capture.Warnings(), std::vector<std::string>{kPrefix + "资源没有被加载"});
    EXPECT_TRUE(capture.Errors().empty());

    capture.Clear();
    ASSERT_TRUE(ConfigManager::Instance().LoadConfig());
    // The full load must keep the object that was already handed out; replacing it would leave
    // callers such as this one with a dangling pointer.
    EXPECT_EQ(ConfigManager::GetConfig<General>(), early);
    EXPECT_EQ(ConfigManager::Instance().general(), early);
    EXPECT_TRUE(capture.Warnings().empty());
    EXPECT_TRUE(capture.Errors().empty());
}

// The two ways of loading find a file differently. LoadConfig goes through the folder and trusts
// the "type" inside each file, while the fallback looks for a file named after the class.
TEST_F(ConfigManagerTest, FileNamedApartFromItsClassIsFoundOnlyByLoadConfig) {
    fs::path root = UseTempCopy();
    fs::rename(root / "Config" / "General.json", root / "Config" / "Tuning.json");

    LogCapture capture;
    ASSERT_TRUE(ConfigManager::Instance().LoadConfig()) << ConfigManager::Instance().LastError();
    General* general = ConfigManager::GetConfig<General>();
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->maxStage, 8);
    EXPECT_TRUE(capture.Warnings().empty());

    // Forgets the table found under Tuning.json, so that the next lookup has to take the fallback,
    // which finds no General.json and returns null with a warning and an error.
    ConfigManager::Instance().Reset();
    capture.Clear();
    EXPECT_EQ(ConfigManager::GetConfig<General>(), nullptr);
    EXPECT_EQ(capture.Warnings(), std::vector<std::string>{kPrefix + "资源没有被加载"});
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{kPrefix + "获取配置发生错误 没有找到此配置:General"});
}

// A matching file name is not enough for the fallback: the "type" inside must name the requested
// class too, or the lookup returns null rather than a table of another class.
TEST_F(ConfigManagerTest, FallbackRefusesAFileHoldingAnotherClass) {
    UseTempCopy();
    nlohmann::json game = ReadTable("GameConfig");
    WriteTable("General", game);  // General.json now says "type": "GameConfig"

    LogCapture capture;
    EXPECT_EQ(ConfigManager::GetConfig<General>(), nullptr);
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{kPrefix + "获取配置发生错误 没有找到此配置:General"});
}

TEST_F(ConfigManagerTest, SecondFileOfTheSameClassIsIgnored) {
    UseTempCopy();
    nlohmann::json general = ReadTable("General");
    // The changed value shows which file won: 8 comes from General.json and 99 from the second
    // file.
    general["maxStage"] = 99;
    WriteTable("General2", general);  // listed after General.json

    ASSERT_TRUE(ConfigManager::Instance().LoadConfig());
    EXPECT_EQ(ConfigManager::GetConfig<General>()->maxStage, 8);
}

TEST_F(ConfigManagerTest, OptionalFieldsTakeTheirDefaults) {
    UseTempCopy();
    // Only the class name is left. The fixture sets isShowDebug to false, so the true expected
    // below can only be the default of the field.
    WriteTable("GameConfig", {{"type", "GameConfig"}});
    nlohmann::json spin = ReadTable("SpinConfig");
    // Absent optional fields are not errors: a missing Angle reads as 0 and a missing TaskType as
    // None, and the load still succeeds.
    spin["tableList"][0].erase("Angle");
    WriteTable("SpinConfig", spin);
    nlohmann::json tasks = ReadTable("TaskConfig");
    tasks["tableList"][1].erase("TaskType");
    WriteTable("TaskConfig", tasks);

    ASSERT_TRUE(ConfigManager::Instance().LoadConfig()) << ConfigManager::Instance().LastError();
    auto* game = ConfigManager::GetConfig<GameConfig>();
    EXPECT_EQ(game->DingDingToken, "");
    EXPECT_TRUE(game->isShowDebug);
    EXPECT_FLOAT_EQ(ConfigManager::GetConfig<SpinConfig>()->GetConfigInfoByKey(1)->Angle, 0.0f);
    EXPECT_EQ(ConfigManager::GetConfig<TaskConfig>()->GetConfigInfoByKey("CostGold")->TaskType, TaskType::None);
    // The fixture's second sound has no note.
    const SoundInfo* coin = ConfigManager::GetConfig<Sound>()->GetConfigInfoByKey("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Explain, "");
    EXPECT_EQ(coin->SoundAudioClip, "coin");
}

// Tables can be dropped in two ways, through the registry or through Reset on the manager. In both
// cases the warning of the fallback proves that the next lookup had to load again.
TEST_F(ConfigManagerTest, ResetForgetsTheLoadedTables) {
    UseFixtures();
    ASSERT_TRUE(ConfigManager::Instance().LoadConfig());
    ASSERT_NE(ConfigManager::GetConfig<FactoryConfig>(), nullptr);

    SingletonRegistry::ResetAll();
    {
        // The inner scope ends this capture before the second one starts, so each sees only its
        // own warning.
        LogCapture capture;
        EXPECT_NE(ConfigManager::GetConfig<FactoryConfig>(), nullptr);
        EXPECT_EQ(capture.Warnings(), std::vector<std::string>{kPrefix + "资源没有被加载"});
    }
    // This also drops the table that the fallback has just loaded, so the same lookup warns once
    // more.
    ConfigManager::Instance().Reset();
    LogCapture capture;
    EXPECT_NE(ConfigManager::GetConfig<FactoryConfig>(), nullptr);
    EXPECT_EQ(capture.Warnings(), std::vector<std::string>{kPrefix + "资源没有被加载"});
}

// One fault per case; each must give exactly one error line that names the
// file and the field, and make loading fail.
struct BadTableCase {
    // Shown by SCOPED_TRACE when a check fails, so the faulty case can be told from the others in
    // the loop.
    const char* label;
    // Also used to build the file path at the front of the expected message.
    const char* table;                              // file under Config
    // Called only when the file is neither removed nor given as raw text; such a case must supply
    // it, since calling an empty std::function throws.
    std::function<void(nlohmann::json&)> edit;      // applied to the fixture table
    // Needed for faults that cannot be made by editing a parsed table, such as a stray comma or a
    // number that no double can hold.
    const char* rawText;                            // when set, the file's whole text instead
    // Tested first by the loop, so a case that sets it needs neither an edit nor a raw text.
    bool removeFile;
    std::string detail;                             // what follows "<file>: "
    // When set, only the start of the message is compared, and the rest just has to mention a
    // line.
    bool detailIsPrefix;                            // parser messages carry positions after it
};

// The overflow cases follow from int ending at 2147483647. At most 35791394 minutes are allowed
// because times 60 that is 2147483640, while 40000000 minutes would be 2400000000 seconds; the
// same limit holds on the negative side. A factory id is multiplied by 10, so 214748364 still fits
// and 214748365 gives 2147483650, which does not.
std::vector<BadTableCase> BadTableCases() {
    using J = nlohmann::json;
    // In the case of the number beyond a double, the first record lacks GrindRate, which is a
    // required field, yet the error must name the second record. An oversized number therefore has
    // to be reported before the fields of the records are checked.
    return {
        {"missing file", "Sound", nullptr, nullptr, true, "file not found (required table \"Sound\")", false},
        {"broken JSON", "General", nullptr, "{\"type\": \"General\", \"maxStage\": 8,,}", false, "broken JSON: ", true},
        {"top level is not an object", "TipNewConfig", nullptr, "[1, 2]", false,
         "expected a table (an object with \"type\"), got [1,2]", false},
        {"integer field holds text", "General", [](J& j) { j["maxStage"] = "abc"; }, nullptr, false,
         "field \"maxStage\": expected an integer, got \"abc\"", false},
        {"integer field holds a fraction", "WorkShopConfig", [](J& j) { j["tableList"][1]["UnlockTime"] = 1.5; },
         nullptr, false, "field \"tableList[1].UnlockTime\": expected an integer, got 1.5", false},
        {"integer out of range", "StoreConfig", [](J& j) { j["tableList"][0]["Prize"] = 3000000000LL; }, nullptr,
         false, "field \"tableList[0].Prize\": expected an integer, got 3000000000", false},
        {"negative integer out of range", "General", [](J& j) { j["bootTimeSec"] = -3000000000LL; }, nullptr, false,
         "field \"bootTimeSec\": expected an integer, got -3000000000", false},
        {"number field holds text", "General", [](J& j) { j["MaxOfflineTime"] = "2h"; }, nullptr, false,
         "field \"MaxOfflineTime\": expected a number, got \"2h\"", false},
        {"text field holds a number", "Sound", [](J& j) { j["tableList"][0]["SoundName"] = 5; }, nullptr, false,
         "field \"tableList[0].SoundName\": expected a text, got 5", false},
        {"bool field holds text", "GameConfig", [](J& j) { j["isShowDebug"] = "yes"; }, nullptr, false,
         "field \"isShowDebug\": expected true or false, got \"yes\"", false},
        {"list element is not an integer", "General", [](J& j) { j["GiftGoldTimeList"] = J::array({30, "x"}); },
         nullptr, false, "field \"GiftGoldTimeList[1]\": expected an integer, got \"x\"", false},
        {"gift range too short", "General", [](J& j) { j["GiftGoldTimeList"] = J::array({30}); }, nullptr, false,
         "field \"GiftGoldTimeList\": expected a list of at least 2 integers [from, to), got 1 element(s)", false},
        {"gift range reversed", "General", [](J& j) { j["GiftGoldTimeList"] = J::array({41, 20}); }, nullptr, false,
         "field \"GiftGoldTimeList\": expected element 0 below element 1 (a range [from, to)), got [41, 20]", false},
        {"gift range empty", "General", [](J& j) { j["GiftGoldTimeList"] = J::array({30, 30}); }, nullptr, false,
         "field \"GiftGoldTimeList\": expected element 0 below element 1 (a range [from, to)), got [30, 30]", false},
        {"missing required field", "WorkShopConfig", [](J& j) { j["tableList"][0].erase("GrindRate"); }, nullptr,
         false, "field \"tableList[0].GrindRate\": missing, expected a number", false},
        {"missing top-level field", "General", [](J& j) { j.erase("OfflineDiamondCost"); }, nullptr, false,
         "field \"OfflineDiamondCost\": missing, expected an integer", false},
        {"missing record list", "FactoryConfig", [](J& j) { j.erase("tableList"); }, nullptr, false,
         "field \"tableList\": missing, expected a list of records", false},
        {"record is not an object", "TipGuideConfig", [](J& j) { j["tableList"][1] = 7; }, nullptr, false,
         "field \"tableList[1]\": expected a record (an object), got 7", false},
        {"unknown enum name", "StoreConfig", [](J& j) { j["tableList"][1]["StoreType"] = "SpeedUp"; }, nullptr,
         false, "field \"tableList[1].StoreType\": expected one of None, GetTimeMoney, TimeSpeedUp, got \"SpeedUp\"",
         false},
        {"enum written as a number", "AchievementConfig", [](J& j) { j["tableList"][0]["RewardType"] = 3; },
         nullptr, false, "field \"tableList[0].RewardType\": expected one of None, Earnings, Gold, Diamond, got 3",
         false},
        {"enum name in the wrong case", "WorkLevelSpeed", [](J& j) { j["tableList"][4]["Type"] = "luoxuanjiang1"; },
         nullptr, false,
         "field \"tableList[4].Type\": expected one of None, TextAnimation, GoldEffectCoin, DiamondEffectCoin, "
         "GoldCoin, Diamond, LuoXuanJiang1, LuoXuanJiang2, LuoXuanJiang3, LuoXuanJiang4, LuoXuanJiang5, "
         "LuoXuanJiang6, got \"luoxuanjiang1\"",
         false},
        {"misspelt field", "GameConfig", [](J& j) { j["isShowDebg"] = true; }, nullptr, false,
         "field \"isShowDebg\": unknown field", false},
        {"unknown table class", "TipNewConfig", [](J& j) { j["type"] = "TipNew"; }, nullptr, false,
         "field \"type\": expected a table class (AchievementConfig, FactoryConfig, Sound, SpinConfig, "
         "SpriteConfig, StoreConfig, TaskConfig, TipGuideConfig, TipNewConfig, UpgradeConfig, WorkLevelSpeed, "
         "WorkShopConfig, General, GameConfig), got \"TipNew\"",
         false},
        {"number beyond a double", "WorkShopConfig", nullptr,
         "{\"type\": \"WorkShopConfig\", \"tableList\": [{\"ID\": 1}, {\"ID\": 2, \"GrindRate\": 1e999}]}", false,
         "field \"tableList[1].GrindRate\": a number too large for a double", false},
        {"number beyond a float", "General", [](J& j) { j["everyReduceTime"] = 1e300; }, nullptr, false,
         "field \"everyReduceTime\": expected a number in the float range, got 1e+300", false},
        {"unlock minutes that overflow in seconds", "WorkShopConfig",
         [](J& j) { j["tableList"][2]["UnlockTime"] = 40000000; }, nullptr, false,
         "field \"tableList[2].UnlockTime\": too large: 40000000 minutes do not fit an int once counted in seconds "
         "(at most 35791394)",
         false},
        {"factory unlock minutes that overflow", "FactoryConfig", [](J& j) { j["tableList"][0]["UnlockTime"] = -36000000; },
         nullptr, false,
         "field \"tableList[0].UnlockTime\": too large: -36000000 minutes do not fit an int once counted in seconds "
         "(at most 35791394)",
         false},
        {"factory id that overflows as workshop ids", "WorkShopConfig",
         [](J& j) { j["tableList"][0]["FactoryID"] = 214748365; }, nullptr, false,
         "field \"tableList[0].FactoryID\": too large: 214748365 does not fit an int once multiplied by 10 (workshop "
         "ids) (at most 214748364)",
         false},
        {"task target that overflows in seconds", "TaskConfig",
         [](J& j) { j["tableList"][0]["ProductValueList"][1] = 2000000000; }, nullptr, false,
         "field \"tableList[0].ProductValueList[1]\": too large: 2000000000 does not fit an int once counted in "
         "seconds (at most 35791394)",
         false},
        {"missing class", "SpinConfig", [](J& j) { j.erase("type"); }, nullptr, false,
         "field \"type\": missing, expected a table class (AchievementConfig, FactoryConfig, Sound, SpinConfig, "
         "SpriteConfig, StoreConfig, TaskConfig, TipGuideConfig, TipNewConfig, UpgradeConfig, WorkLevelSpeed, "
         "WorkShopConfig, General, GameConfig)",
         false},
    };
}

TEST_F(ConfigManagerTest, EachBadTableGivesOneErrorNamingFileAndField) {
    for (const BadTableCase& c : BadTableCases()) {
        SCOPED_TRACE(c.label);
        // SetUp runs once for the whole loop, so each case clears the singletons itself; errors
        // and tables of the previous case would otherwise be counted again.
        SingletonRegistry::ResetAll();
        // A fresh copy per case keeps faults from adding up, so exactly one file is wrong at a
        // time.
        UseTempCopy();
        if (c.removeFile) {
            fs::remove(Resources::FileOf(std::string("Config/") + c.table));
        } else if (c.rawText) {
            WriteText(c.table, c.rawText);
        } else {
            nlohmann::json table = ReadTable(c.table);
            c.edit(table);
            WriteTable(c.table, table);
        }

        // Created after the file has been spoilt and just before loading, so the only error it may
        // hold is the one for that file.
        LogCapture capture;
        EXPECT_FALSE(ConfigManager::Instance().LoadConfig());
        const std::string expected = FileName(c.table) + ": " + c.detail;
        // ASSERT guards the access to element 0 and also rejects follow-up errors, such as a
        // second report that the bad table is missing.
        ASSERT_EQ(capture.Errors().size(), 1u) << ::testing::PrintToString(capture.Errors());
        const std::string line = capture.Errors()[0];
        const std::string& last = ConfigManager::Instance().LastError();
        // The log and LastError carry the same text; only the log line has the prefix.
        EXPECT_EQ(line, kPrefix + last);
        if (c.detailIsPrefix) {
            // rfind with start position 0 can only match at the very beginning, so this is a
            // starts-with check.
            EXPECT_EQ(last.rfind(expected, 0), 0u) << last;
            EXPECT_NE(last.find("line "), std::string::npos) << last;
        } else {
            EXPECT_EQ(last, expected);
        }

        // The bad table is absent, and asking again says nothing new.
        EXPECT_FALSE(ConfigManager::Instance().RequiredTablesPresent());
        // RequiredTablesPresent must only answer: neither the log nor the stored list may grow
        // beyond the single error.
        EXPECT_EQ(capture.Errors().size(), 1u);
        EXPECT_EQ(ConfigManager::Instance().Errors().size(), 1u);
        // The other tables are loaded all the same.
        if (std::string(c.table) != "FactoryConfig") {
            EXPECT_NE(ConfigManager::GetConfig<FactoryConfig>(), nullptr);
        }
    }
}

// Nesting far beyond any authored table is refused with the file named, not
// followed down until the stack runs out.
TEST_F(ConfigManagerTest, AbsurdNestingIsABrokenTable) {
    UseTempCopy();
    // Builds 100000 opening brackets and as many closing ones. The text is well formed, so depth
    // is the only thing wrong with it.
    WriteText("General", "{\"type\": \"General\", \"maxStage\": " + std::string(100000, '[') + std::string(100000, ']') +
                             "}");
    LogCapture capture;
    EXPECT_FALSE(ConfigManager::Instance().LoadConfig());
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_EQ(ConfigManager::Instance().LastError(),
              FileName("General") + ": broken JSON: nested deeper than 128 levels (near field \"maxStage[0][0]" +
                  [] {
                      std::string s;
                      // Two "[0]" are already in the literal and the loop adds 125, giving 127.
                      // With the outer object as level 1 and maxStage as level 2, maxStage
                      // followed by 127 indices is level 129, the first one past the limit of 128.
                      for (int i = 3; i < 128; ++i) s += "[0]";
                      return s;
                  }() +
                  "\")");
}

// The chat robot's token must never reach the log, whatever is wrong with
// the file that holds it.
TEST_F(ConfigManagerTest, TheChatRobotTokenIsNeverLogged) {
    const std::string token = "tok3n-5ecret-4b1c";
    // The token appears as a proper string before a syntax error, as an unfinished or invalid
    // string, as a bare word, and as values of the wrong type. Messages for other fields quote the
    // offending value, so this field needs different treatment in each of these situations.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"broken JSON right after the token",
         "{\"type\": \"GameConfig\", \"DingDingToken\": \"" + token + "\" \"isShowDebug\": true}"},
        {"token string left open", "{\"type\": \"GameConfig\", \"DingDingToken\": \"" + token},
        {"token with a control character", "{\"type\": \"GameConfig\", \"DingDingToken\": \"" + token + "\n\"}"},
        {"token as a bare word", "{\"type\": \"GameConfig\", \"DingDingToken\": " + token + "}"},
        {"token as a list", "{\"type\": \"GameConfig\", \"DingDingToken\": [\"" + token + "\"]}"},
        {"token as an object", "{\"type\": \"GameConfig\", \"DingDingToken\": {\"t\": \"" + token + "\"}}"},
        {"token as a number", "{\"type\": \"GameConfig\", \"DingDingToken\": 4711471147114711}"},
    };
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        // As in the loop over bad tables, each case starts with empty singletons and its own copy
        // of the folder.
        SingletonRegistry::ResetAll();
        UseTempCopy();
        WriteText("GameConfig", text);
        LogCapture capture;
        EXPECT_FALSE(ConfigManager::Instance().LoadConfig());
        ASSERT_EQ(capture.Errors().size(), 1u) << ::testing::PrintToString(capture.Errors());
        const std::string line = capture.Errors()[0];
        // Hiding the value must not cost the diagnosis: the line still has to name the file.
        EXPECT_NE(line.find(FileName("GameConfig")), std::string::npos) << line;
        // Goes through lines of every level, not only errors, and searches for a fragment of the
        // token, so a message that quotes just part of it fails too.
        for (const auto& l : capture.Lines()) {
            EXPECT_EQ(l.text.find("5ecret"), std::string::npos) << l.text;
            EXPECT_EQ(l.text.find("47114711"), std::string::npos) << l.text;
        }
    }
}

// Follows one faulty file through three requests: the first lookup reports the field, the second
// only says that the table was not found, and LoadConfig fails without logging the fault again.
TEST_F(ConfigManagerTest, BadFileAskedForBeforeLoadingIsReportedOnce) {
    UseTempCopy();
    nlohmann::json general = ReadTable("General");
    general["maxStage"] = "abc";
    WriteTable("General", general);
    // Kept without the prefix, because it is compared with both the log line and the stored error
    // list.
    const std::string error = FileName("General") + ": field \"maxStage\": expected an integer, got \"abc\"";

    LogCapture capture;
    EXPECT_EQ(ConfigManager::GetConfig<General>(), nullptr);
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{kPrefix + error});

    capture.Clear();
    // The failed file is not read and reported again; the caller gets null and the general
    // not-found line.
    EXPECT_EQ(ConfigManager::Instance().general(), nullptr);
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{kPrefix + "获取配置发生错误 没有找到此配置:General"});

    capture.Clear();
    // Staying silent does not mean success: the result is still false, and Errors keeps the one
    // original entry.
    EXPECT_FALSE(ConfigManager::Instance().LoadConfig());
    EXPECT_TRUE(capture.Errors().empty());
    EXPECT_EQ(ConfigManager::Instance().Errors(), std::vector<std::string>{error});
}

// One fault must not stop the load. A bad field and a missing file are each reported, and tables
// without a fault stay usable.
TEST_F(ConfigManagerTest, ProblemsInSeveralFilesAreAllReported) {
    UseTempCopy();
    fs::remove(Resources::FileOf("Config/TipNewConfig"));
    nlohmann::json spin = ReadTable("SpinConfig");
    // Changes only one enum name in the third record, so the message has to carry index 2.
    spin["tableList"][2]["RewardEnum"] = "Gems";
    WriteTable("SpinConfig", spin);

    LogCapture capture;
    EXPECT_FALSE(ConfigManager::Instance().LoadConfig());
    ASSERT_EQ(capture.Errors().size(), 2u);
    // Checking by position also fixes the order: the faulty SpinConfig comes before the missing
    // TipNewConfig.
    EXPECT_NE(capture.Errors()[0].find(FileName("SpinConfig") + ": field \"tableList[2].RewardEnum\""),
              std::string::npos);
    EXPECT_NE(capture.Errors()[1].find(FileName("TipNewConfig") + ": file not found"), std::string::npos);
    // A table with one bad field is dropped as a whole and not kept with the readable part.
    EXPECT_EQ(ConfigManager::GetConfig<SpinConfig>(), nullptr);
    EXPECT_NE(ConfigManager::GetConfig<StoreConfig>(), nullptr);
}

TEST_F(ConfigManagerTest, EmptyFolderFailsWithOneLinePerTable) {
    UseTempCopy();
    // Only the table files go; the Config folder stays, so this covers a folder without tables and
    // not a missing folder.
    for (const auto& name : ConfigManager::RequiredTables()) fs::remove(Resources::FileOf("Config/" + name));

    LogCapture capture;
    EXPECT_FALSE(ConfigManager::Instance().LoadConfig());
    // The summary line is written even when nothing was loaded, with a count of 0.
    EXPECT_EQ(capture.Infos(), std::vector<std::string>{kPrefix + "加载到0个配置"});
    const auto required = ConfigManager::RequiredTables();
    // The sizes must agree before the loop indexes both lists together; ASSERT stops the test
    // otherwise.
    ASSERT_EQ(capture.Errors().size(), required.size());
    // Missing tables are reported in the order of RequiredTables, one line each, so entry i of the
    // log belongs to table i.
    for (size_t i = 0; i < required.size(); ++i)
        EXPECT_EQ(capture.Errors()[i],
                  kPrefix + FileName(required[i]) + ": file not found (required table \"" + required[i] + "\")");
}

}  // namespace
