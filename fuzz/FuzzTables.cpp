// Table loading on arbitrary input: the bytes are the one file under Config
// and the configuration manager loads the folder, as at start-up.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ConfigManager.h"
#include "core/General.h"
#include "core/LogClass.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {
// The first call makes the folder, silences the logs and points the resources at it; later calls
// return the same path.
std::filesystem::path Folder() {
    static const std::filesystem::path root = [] {
        // mkdtemp replaces the six X characters in place, hence the writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "gw_fuzz_tables_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::filesystem::create_directories(std::filesystem::path(pattern) / "Config");
        engine::Log::SetEcho(false);
        LogClass::isShowLog = false;
        engine::Resources::SetRoot(pattern);
        // atexit takes a plain function, so the lambda captures nothing and asks Resources for the
        // root.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(engine::Resources::Root(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Folder() / "Config" / "Table.json";
    {
        // The inner scope closes the stream, so the bytes are on file before LoadConfig reads
        // them. Truncating keeps no tail of a longer earlier input.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ConfigManager& config = ConfigManager::Instance();
    // The manager is one instance shared by successive inputs, so it is reset before each load.
    config.Reset();
    config.LoadConfig();
    if (General* g = config.general()) (void)g->maxStage;
    return 0;
}
