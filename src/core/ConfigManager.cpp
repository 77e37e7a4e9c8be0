/*
 * Loads the configuration tables from JSON files and keeps them by class name. ReadTable turns one
 * file into a checked table, choosing the class from its "type" entry; LoadConfig does this for
 * the whole folder, and Get does it for a single table on demand. Failures go through Report,
 * which remembers the path so that the file is not read again until Reset. Both ways in share
 * dict, and a table already stored there is not replaced by a later load.
 */
#include "core/ConfigManager.h"

#include <limits>

#include "core/AchievementConfig.h"
#include "core/ConfigReader.h"
#include "core/FactoryConfig.h"
#include "core/GameConfig.h"
#include "core/Sound.h"
#include "core/SpinConfig.h"
#include "core/SpriteConfig.h"
#include "core/StoreConfig.h"
#include "core/TaskConfig.h"
#include "core/TipGuideConfig.h"
#include "core/TipNewConfig.h"
#include "core/UpgradeConfig.h"
#include "core/WorkLevelSpeed.h"
#include "core/WorkShopConfig.h"
#include "engine/Resources.h"

namespace {
constexpr const char* kFolder = "Config";

// Pairs a class name with a function that makes an empty table of that class. The name is a
// reference, so the string behind it must outlive the entry.
struct TableClass {
    const std::string& name;
    std::unique_ptr<ConfigResource> (*make)();
};

template <class T>
TableClass Entry() {
    return {engine::TypeNameOf<T>(), []() -> std::unique_ptr<ConfigResource> { return std::make_unique<T>(); }};
}

// Every table class a file may name; the game needs all of them.
const std::vector<TableClass>& TableClasses() {
    // Built once and never changed afterwards, so the pointers that FindClass returns into it stay
    // valid. A new table class must be added here, and doing so also makes it required.
    static const std::vector<TableClass> classes{
        Entry<AchievementConfig>(), Entry<FactoryConfig>(),  Entry<Sound>(),          Entry<SpinConfig>(),
        Entry<SpriteConfig>(),      Entry<StoreConfig>(),    Entry<TaskConfig>(),     Entry<TipGuideConfig>(),
        Entry<TipNewConfig>(),      Entry<UpgradeConfig>(),  Entry<WorkLevelSpeed>(), Entry<WorkShopConfig>(),
        Entry<General>(),           Entry<GameConfig>(),
    };
    return classes;
}

const TableClass* FindClass(const std::string& name) {
    for (const auto& c : TableClasses())
        if (c.name == name) return &c;
    return nullptr;
}

std::string PathOf(const std::string& className) { return std::string(kFolder) + "/" + className; }

// Whole numbers the game multiplies before use (minutes into seconds, task
// targets into seconds, factory ids into workshop ids) must still fit an int
// afterwards; a table that would overflow is refused here, naming the field.
void CheckScaled(ConfigReader& reader, const std::string& field, int value, int factor, const char* what) {
    // The division rounds down, so limit * factor still fits. For factor 60 the limit is 35791394,
    // which gives 2147483640; one more would pass the int maximum of 2147483647. The factor must
    // be positive.
    const int limit = std::numeric_limits<int>::max() / factor;
    if (value > limit || value < -limit)
        reader.Fail(field, "too large: " + std::to_string(value) + " " + what + " (at most " + std::to_string(limit) +
                               ")");
}

template <class Table, class F>
void EachRecord(ConfigResource& table, ConfigReader& reader, F&& check) {
    // A table of another class is passed over, which lets the caller try each record type in turn
    // without knowing which one it holds.
    auto* t = dynamic_cast<Table*>(&table);
    if (!t) return;
    // Stops after the first record that fails. The prefix makes error fields read like
    // "tableList[2].UnlockTime".
    for (size_t i = 0; i < t->tableList.size() && reader.Ok(); ++i)
        check("tableList[" + std::to_string(i) + "].", t->tableList[i]);
}

void CheckScaledFields(ConfigResource& table, ConfigReader& reader) {
    constexpr const char* kMinutes = "minutes do not fit an int once counted in seconds";
    constexpr const char* kIds = "does not fit an int once multiplied by 10 (workshop ids)";
    EachRecord<FactoryConfig>(table, reader, [&](const std::string& at, const FactoryConfigInfo& r) {
        CheckScaled(reader, at + "ID", r.ID, 10, kIds);
        CheckScaled(reader, at + "UnlockTime", r.UnlockTime, 60, kMinutes);
    });
    EachRecord<WorkShopConfig>(table, reader, [&](const std::string& at, const WorkShopConfigInfo& r) {
        CheckScaled(reader, at + "ID", r.ID, 10, kIds);
        CheckScaled(reader, at + "FactoryID", r.FactoryID, 10, kIds);
        CheckScaled(reader, at + "UnlockTime", r.UnlockTime, 60, kMinutes);
    });
    EachRecord<TaskConfig>(table, reader, [&](const std::string& at, const TaskConfigInfo& r) {
        // Each target is checked on its own, whatever the task's kind, so the error can name the
        // exact element.
        for (size_t k = 0; k < r.ProductValueList.size(); ++k)
            CheckScaled(reader, at + "ProductValueList[" + std::to_string(k) + "]", r.ProductValueList[k], 60,
                        "does not fit an int once counted in seconds");
    });
    EachRecord<UpgradeConfig>(table, reader, [&](const std::string& at, const UpgradeConfigInfo& r) {
        CheckScaled(reader, at + "FactoryID", r.FactoryID, 10, kIds);
    });
    EachRecord<AchievementConfig>(table, reader, [&](const std::string& at, const AchievementConfigInfo& r) {
        CheckScaled(reader, at + "FactoryID", r.FactoryID, 10, kIds);
    });
}
}  // namespace

bool ConfigManager::LoadConfig() {
    const std::vector<std::string> paths = engine::Resources::ListFolder(kFolder);
    // Tables are gathered here first and enter dict only after the whole folder has been read. One
    // bad file does not stop the others, so a single run reports the errors of all files.
    std::vector<std::pair<std::string, std::unique_ptr<ConfigResource>>> loaded;
    bool filesOk = true;
    for (const auto& path : paths) {
        std::string className;
        auto table = ReadTable(path, className);
        if (!table) {
            filesOk = false;
            continue;
        }
        loaded.emplace_back(std::move(className), std::move(table));
    }
    Log("加载到" + std::to_string(paths.size()) + "个配置");
    // A table already handed out on demand stays the one everybody holds.
    for (auto& [className, table] : loaded) dict.try_emplace(className, std::move(table));
    // Evaluated on its own line so that missing tables are reported even when a file has already
    // failed.
    const bool tablesOk = RequiredTablesPresent();
    return filesOk && tablesOk;
}

bool ConfigManager::RequiredTablesPresent() {
    bool ok = true;
    for (const auto& c : TableClasses()) {
        if (dict.count(c.name)) continue;
        ok = false;
        const std::string path = PathOf(c.name);
        if (reportedPaths_.count(path)) continue;  // its own error already says why
        const std::string file = engine::Resources::FileOf(path).string();
        // Tells two cases apart: the expected file exists but no loaded file declared this class,
        // or the file is not there at all.
        if (engine::Resources::Exists(path))
            Report(path, file + ": required table \"" + c.name + "\" is not loaded (no resource under " + kFolder +
                             " has \"type\": \"" + c.name + "\")");
        else
            Report(path, file + ": file not found (required table \"" + c.name + "\")");
    }
    return ok;
}

std::vector<std::string> ConfigManager::RequiredTables() {
    std::vector<std::string> names;
    for (const auto& c : TableClasses()) names.push_back(c.name);
    return names;
}

const std::string& ConfigManager::LastError() const {
    // Gives the empty case something to refer to after the call returns. The other reference
    // points into errors_, so copy the text if it must survive Reset.
    static const std::string none;
    return errors_.empty() ? none : errors_.back();
}

ConfigManager::~ConfigManager() { ++generation_; }

// Clearing reportedPaths_ lets files that failed earlier be read again. Pointers obtained from Get
// must not be used after this.
void ConfigManager::Reset() {
    ++generation_;
    dict.clear();
    reportedPaths_.clear();
    errors_.clear();
}

ConfigResource* ConfigManager::Get(const std::string& name) {
    auto it = dict.find(name);
    if (it != dict.end()) return it->second.get();

    WarnLog("资源没有被加载");
    const std::string path = PathOf(name);
    // Noted before ReadTable, which adds the path itself on failure; asking afterwards could not
    // tell a new error from an old one.
    const bool reportedBefore = reportedPaths_.count(path) > 0;
    if (engine::Resources::Exists(path)) {
        std::string className;
        auto table = ReadTable(path, className);
        // The file is found by name but its class comes from "type"; if the two differ, the table
        // is dropped and the request ends in the error below.
        if (table && className == name) {
            // The raw pointer is taken before the move, which leaves table empty.
            ConfigResource* out = table.get();
            dict.emplace(name, std::move(table));
            return out;
        }
        // A file that failed just now has said why; say nothing twice.
        if (!table && !reportedBefore) return nullptr;
    }
    ErrLog("获取配置发生错误 没有找到此配置:" + name);
    return nullptr;
}

std::unique_ptr<ConfigResource> ConfigManager::ReadTable(const std::string& path, std::string& className) {
    // A file that has failed is refused without another read or message, so its error is logged
    // once until Reset.
    if (reportedPaths_.count(path)) return nullptr;

    std::string error;
    auto json = engine::Resources::LoadJson(path, &error);
    if (!json) {
        Report(path, error);
        return nullptr;
    }
    const std::string file = engine::Resources::FileOf(path).string();
    if (!json->is_object()) {
        Report(path, file + ": expected a table (an object with \"type\"), got " + ConfigReader::Shown(*json));
        return nullptr;
    }

    ConfigReader reader(*json, file);
    reader.Accept("type");
    reader.Conceal("DingDingToken");
    const TableClass* tableClass = nullptr;
    auto type = json->find("type");
    // A missing, non-string or unknown type leaves tableClass null, and all three cases end in the
    // failure below, which lists the accepted names.
    if (type != json->end() && type->is_string()) tableClass = FindClass(type->get<std::string>());
    if (!tableClass) {
        std::string names;
        for (const auto& c : TableClasses()) names += (names.empty() ? "" : ", ") + c.name;
        if (type == json->end())
            reader.Fail("type", "missing, expected a table class (" + names + ")");
        else
            reader.Fail("type", "expected a table class (" + names + "), got " + ConfigReader::Shown(*type));
    }
    // Must return before make() is called, since tableClass is null when the type was not
    // recognised.
    if (!reader.Ok()) {
        Report(path, reader.Error());
        return nullptr;
    }

    auto table = tableClass->make();
    // The order matters: Read fills the records, unknown fields are refused next, and the range
    // checks run only on a table that has passed both.
    table->Read(reader);
    reader.RejectUnknown();
    if (reader.Ok()) CheckScaledFields(*table, reader);
    if (!reader.Ok()) {
        Report(path, reader.Error());
        return nullptr;
    }
    // Set only on success, so callers may use className only when a table is returned.
    className = tableClass->name;
    return table;
}

void ConfigManager::Report(const std::string& path, const std::string& message) {
    // Recording the path also keeps RequiredTablesPresent from adding a second message for the
    // same file.
    reportedPaths_.insert(path);
    errors_.push_back(message);
    ErrLog(message);
}
