#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "core/ConfigResource.h"
#include "core/General.h"
#include "core/Singleton.h"
#include "engine/TypeName.h"

// Loads the table resources under "Config" once at start-up and hands them
// out by class. Each file names its class ("type": "General"); tables are
// read-only for the whole run.
//
// File format (Config/<Class>.json; name the file after its class, or the
// on-demand load of GetConfig() will not find it):
//   list tables     {"type": "WorkShopConfig", "tableList": [{"ID": 1, ...}, ...]}
//   single records  {"type": "General", "maxStage": 8, ...}
// Enumerations are written by name ("RewardType": "Diamond"); template,
// sprite and sound fields hold a template path, a sprite name, a sound name.
// Every field is required except the authoring-only ones (SoundInfo and
// SpriteInfo `Explain`, SpinInfo `Angle`, TaskConfigInfo `TaskType`) and the
// GameConfig fields (`DingDingToken` empty, `isShowDebug` true). A key that no
// field reads is an error, so a misspelt name cannot pass unnoticed.
//
// A bad table never crashes the game: each problem (missing file, broken
// JSON, wrong or missing field, unknown name) is logged once as an error
// naming the file and the field, collected in Errors(), and makes
// LoadConfig() return false so that start-up can stop.
class ConfigManager : public Singleton<ConfigManager> {
public:
    // Loads every resource under "Config"; a second resource of a class
    // already held is ignored. Then checks that every table the game needs
    // is present. True when nothing went wrong.
    bool LoadConfig();

    // The table of class T, loading "Config/<class>" on demand when
    // LoadConfig() has not provided it. nullptr when there is none.
    //
    // The model asks for its tables in every production cycle, so a table once
    // found is remembered per class until the tables are dropped (Reset(), or
    // the manager itself going away).
    template <class T>
    static T* GetConfig() {
        static_assert(std::is_base_of_v<ConfigResource, T>, "tables derive from ConfigResource");
        struct Found {
            uint64_t generation = 0;
            T* table = nullptr;
        };
        static Found found;
        if (found.generation == generation_) return found.table;
        T* table = dynamic_cast<T*>(Instance().Get(engine::TypeNameOf<T>()));
        // A miss is asked again next time (it may load on demand then).
        if (table) found = Found{generation_, table};
        return table;
    }
    ~ConfigManager();

    // Looked up on every access, like GetConfig<General>().
    General* general() const { return GetConfig<General>(); }

    // Logs (once) every required table that is not loaded and returns false
    // if there is any. LoadConfig() already runs it.
    bool RequiredTablesPresent();
    // Class names of the tables the game needs, all of them.
    static std::vector<std::string> RequiredTables();

    // The problems met so far, in order, as logged (without the log prefix).
    const std::vector<std::string>& Errors() const { return errors_; }
    const std::string& LastError() const;

    // Forgets every table and problem (tests; a restart goes through
    // SingletonRegistry::ResetAll(), which drops the whole manager).
    void Reset();

private:
    ConfigResource* Get(const std::string& name);
    // Reads one file into a new table; nullptr after reporting why. A file
    // that has been reported once is not read (nor reported) again.
    std::unique_ptr<ConfigResource> ReadTable(const std::string& path, std::string& className);
    void Report(const std::string& path, const std::string& message);

    // Changes whenever held tables are dropped; a table found under the
    // current value is still held.
    static inline uint64_t generation_ = 1;

    // Tables by the full type name of their class.
    std::map<std::string, std::unique_ptr<ConfigResource>> dict;
    std::set<std::string> reportedPaths_;
    std::vector<std::string> errors_;
};
