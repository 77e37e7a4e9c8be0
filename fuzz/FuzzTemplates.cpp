// Template loading on arbitrary input: parse the bytes as a template file,
// build the detached tree, copy it and dump its fields, as the game does.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TemplateLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool setUp = [] {
        engine::Log::SetEcho(false);
        // Nested templates name files under a folder that has none.
        engine::Resources::SetRoot("/nonexistent-gildworks-fuzz");
        return true;
    }();
    (void)setUp;
    std::string error;
    auto doc = engine::Resources::ParseJson(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!doc) return 0;
    try {
        auto root = engine::TemplateLoader::Build(*doc, "fuzz.json");
        auto copy = engine::CloneDetached(root.get());
        (void)engine::DumpComponents(copy.get());
    } catch (const std::exception&) {
        // A clear error is the expected answer to a bad template (Load turns
        // any of these into its error line).
    }
    engine::TemplateLoader::ClearCache();
    return 0;
}
