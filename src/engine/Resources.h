#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

// Authored data under the assets folder: JSON tables and templates addressed
// by a path without extension ("Config/General", "UI/UIMain").
class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The file behind a resource path ("UI/UIMain" -> <root>/UI/UIMain.json).
    static std::filesystem::path FileOf(const std::string& path);
    static bool Exists(const std::string& path);

    // Parses one JSON resource. On failure returns nullopt and, when `error`
    // is given, a message naming the file and what went wrong.
    static std::optional<nlohmann::json> LoadJson(const std::string& path, std::string* error = nullptr);
    // Parses JSON text. On failure returns nullopt and sets `error` to one
    // line naming the field where parsing stopped and what went wrong; the
    // text of the file itself is never quoted.
    static std::optional<nlohmann::json> ParseJson(const std::string& text, std::string& error);
    // Deeper nesting than this is refused (no authored file comes close).
    static constexpr int kMaxJsonDepth = 128;

    // Resource paths of every JSON file directly under `folder`, sorted by name.
    static std::vector<std::string> ListFolder(const std::string& folder);

    // A template (a detached object tree, loaded once and kept); nullptr with
    // an error line naming the file and the field when it cannot be built.
    static GameObject* Load(const std::string& path);
    static std::vector<GameObject*> LoadAll(const std::string& folder);
};

}  // namespace engine
