#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

// A template that cannot be built: the message names the file, the node, the
// component and the field.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads templates (assets/UI/*.json, assets/World/*.json) into detached trees
// and keeps them for the rest of the run. Two passes: build every object and
// component, then resolve the reference paths once the whole tree exists.
class TemplateLoader {
public:
    // The template at `path` ("UI/UIMain"), loaded once; nullptr (with an
    // error line and LastError()) when it is missing or malformed.
    static GameObject* Load(const std::string& path);
    // Every template directly under `folder`.
    static std::vector<GameObject*> LoadAll(const std::string& folder);
    // Builds from a JSON value; throws TemplateError.
    static std::unique_ptr<GameObject> Build(const nlohmann::json& node, const std::string& fileLabel);
    static const std::string& LastError();
    // How many loads have failed since the program started (the launcher
    // stops a start-up that met one).
    static std::size_t FailureCount();
    static void ClearCache();
};

// Writes the fields of every component of one object as JSON (the driver's dump).
nlohmann::json DumpComponents(const GameObject* g);

}  // namespace engine
