#include "engine/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/TemplateLoader.h"

namespace engine {
namespace {
std::filesystem::path& RootRef() {
    static std::filesystem::path root = "assets";
    return root;
}
}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootRef() = std::move(root); }
const std::filesystem::path& Resources::Root() { return RootRef(); }

std::filesystem::path Resources::FileOf(const std::string& path) { return RootRef() / (path + ".json"); }

bool Resources::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FileOf(path), ec);
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path, std::string* error) {
    auto file = FileOf(path);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": file not found";
        return std::nullopt;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    try {
        return nlohmann::json::parse(buf.str());
    } catch (const nlohmann::json::parse_error& e) {
        if (error) *error = file.string() + ": broken JSON: " + e.what();
        return std::nullopt;
    }
}

std::vector<std::string> Resources::ListFolder(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    auto dir = RootRef() / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        out.push_back(folder + "/" + entry.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

GameObject* Resources::Load(const std::string& path) { return TemplateLoader::Load(path); }
std::vector<GameObject*> Resources::LoadAll(const std::string& folder) { return TemplateLoader::LoadAll(folder); }

}  // namespace engine
