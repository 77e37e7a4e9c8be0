/*
 * Maps resource paths to files under one shared root, parses them and reports JSON failures as
 * text. LoadJson reads a file and hands its text to ParseJson, which feeds the parser's events to
 * a JsonPath. When parsing throws, that object still holds the route to the place reached, and the
 * message is built from it. Templates are left to TemplateLoader.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/TemplateLoader.h"

namespace engine {
namespace {
// Built on first use, so static initialisers elsewhere can already call it. Root() hands out a
// reference to this same object, which a later SetRoot changes.
std::filesystem::path& RootRef() {
    static std::filesystem::path root = "assets";
    return root;
}
}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootRef() = std::move(root); }
const std::filesystem::path& Resources::Root() { return RootRef(); }

// Appending to the string keeps dots in the name: "a.b" becomes "a.b.json".
std::filesystem::path Resources::FileOf(const std::string& path) { return RootRef() / (path + ".json"); }

bool Resources::Exists(const std::string& path) {
    // With an error code a missing or unreadable path answers false instead of throwing.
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
    std::string message;
    auto doc = ParseJson(buf.str(), message);
    // On success *error keeps its old value, so callers test the returned optional, not the
    // string.
    if (!doc && error) *error = file.string() + ": " + message;
    return doc;
}

namespace {

// Where the parser is, as a field path ("tableList[3].GrindRate"), so that
// an error can name the field; and how deep, so that absurd nesting is
// refused before anything recurses through it.
class JsonPath {
public:
    bool Event(int depth, nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        switch (event) {
            case E::object_start:
            case E::array_start:
                // The outermost container has depth 0, so 128 nested levels pass and the next one
                // throws, before its frame is pushed.
                if (depth >= Resources::kMaxJsonDepth) throw TooDeep{};
                frames_.push_back({event == E::array_start, {}, 0});
                break;
            case E::key:
                if (!frames_.empty() && parsed.is_string()) frames_.back().key = parsed.get_ref<const std::string&>();
                break;
            case E::object_end:
            case E::array_end:
                // The closed container goes first, so that Counted() advances the array around it
                // and not the one that just ended.
                if (!frames_.empty()) frames_.pop_back();
                Counted();
                break;
            case E::value:
                Counted();
                break;
        }
        // True keeps the value; false would make the parser drop it from the document.
        return true;
    }
    std::string Text() const {
        std::string out;
        for (const Frame& f : frames_) {
            if (f.array) {
                out += "[" + std::to_string(f.index) + "]";
            } else if (!f.key.empty()) {
                // No dot leads the path, but one follows an index: a root array gives "[2].name".
                if (!out.empty()) out += ".";
                out += f.key;
            }
        }
        return out;
    }
    struct TooDeep {};

private:
    // The index is that of the element being read, since it moves on when a value is finished:
    // after 4 and 5 in an array, an error in the next element is reported at [2]. Objects are
    // located by their last key instead.
    void Counted() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    struct Frame {
        bool array;
        std::string key;
        long index;
    };
    std::vector<Frame> frames_;
};

// The library's message without its prefix and without the text it quotes
// near the error (a broken file may hold a secret right there).
std::string Reason(const nlohmann::json::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0) {
        auto close = what.find("] ");
        if (close != std::string::npos) what = what.substr(close + 2);
    }
    // The cut runs to the end, so whatever the library adds after the quoted text is dropped as
    // well.
    auto quoted = what.find("; last read: '");
    if (quoted != std::string::npos) what = what.substr(0, quoted);
    return what;
}

std::string Near(const JsonPath& path) {
    std::string p = path.Text();
    return p.empty() ? std::string() : " (near field \"" + p + "\")";
}

}  // namespace

std::optional<nlohmann::json> Resources::ParseJson(const std::string& text, std::string& error) {
    // Declared outside the try so that the handlers can still read where parsing stopped.
    JsonPath path;
    // The handlers run from specific to general: out_of_range is a json exception, which is a
    // std::exception, so a wider handler placed first would hide the narrower ones. TooDeep
    // derives from none of them and needs its own.
    try {
        return nlohmann::json::parse(text, [&path](int depth, nlohmann::json::parse_event_t event,
                                                   nlohmann::json& parsed) { return path.Event(depth, event, parsed); });
    } catch (const JsonPath::TooDeep&) {
        error = "broken JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels" + Near(path);
    } catch (const nlohmann::json::out_of_range&) {
        // The library quotes the number; the text of the file is never repeated.
        const std::string p = path.Text();
        error = (p.empty() ? std::string("broken JSON") : "field \"" + p + "\"") + ": a number too large for a double";
    } catch (const nlohmann::json::exception& e) {
        error = "broken JSON: " + Reason(e) + Near(path);
    } catch (const std::exception& e) {
        error = std::string("cannot be read: ") + e.what() + Near(path);
    }
    return std::nullopt;
}

std::vector<std::string> Resources::ListFolder(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    auto dir = RootRef() / folder;
    // A folder that cannot be opened yields an end iterator, hence an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        out.push_back(folder + "/" + entry.path().stem().string());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

GameObject* Resources::Load(const std::string& path) { return TemplateLoader::Load(path); }
std::vector<GameObject*> Resources::LoadAll(const std::string& folder) { return TemplateLoader::LoadAll(folder); }

}  // namespace engine
