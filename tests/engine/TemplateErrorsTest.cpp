/*
 * Feeds broken template files to TemplateLoader and checks the exact error each one gives, then
 * checks that values at the edge of the integer range still load. A small component with an int, a
 * float and a list serves as the target of the bad values. Each test writes its files under a
 * fresh temporary root, loads one by its path without extension, and compares the captured log
 * line with the expected text. The root, the cache and the failure count are global, so the
 * fixture restores the root and the count is compared with its value before the load.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TemplateLoader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Numbers : public Component {
    GW_COMPONENT(Numbers)
public:
    int count = 0;
    float speed = 0;
    std::vector<int> steps;
    // The names given here are the JSON keys, and the error lines quote them; the member types
    // decide which range a number is checked against.
    void Fields(FieldVisitor& v) override {
        v("count", count);
        v("speed", speed);
        v("steps", steps);
    }
};

class TemplateErrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = Resources::Root();
        std::string pattern = (fs::temp_directory_path() / "gw_templates_XXXXXX").string();
        // mkdtemp writes the generated name over the X's in place, which is why the pattern is a
        // mutable string and is read back afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Resources::SetRoot(root_);
        TemplateLoader::ClearCache();
    }
    void TearDown() override {
        TemplateLoader::ClearCache();
        Resources::SetRoot(savedRoot_);
        std::error_code ec;
        // With an error code remove_all reports a failure instead of throwing, so a cleanup
        // problem does not fail the test.
        fs::remove_all(root_, ec);
    }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / (path + ".json")) << text;
    }
    // Asks Resources for the path, so the expected text has the same spelling of it as the
    // loader's message.
    std::string File(const std::string& path) const { return Resources::FileOf(path).string(); }

    fs::path root_;
    fs::path savedRoot_;
};

// Every case is a template that cannot be built: Load answers nullptr with one
// error line naming the file and, where there is one, the node and field; the
// failure is counted (the launcher stops a start-up that met one).
TEST_F(TemplateErrorsTest, BadTemplatesGiveOneLineNamingFileAndField) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files;
        std::string load;
        // Empty where only the start of the line and the number of errors are checked, as for the
        // two-file cycle and the deep nesting.
        std::string expected;  // the whole line, with FILE standing for the loaded file's path
    };
    // 5000 arrays inside one another: well-formed JSON whose depth alone must make the load fail
    // with an error instead of exhausting the stack.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const std::vector<Case> cases = {
        {"includes itself", {{"T/Self", R"({"name": "Self", "children": [{"template": "T/Self"}]})"}}, "T/Self",
         "FILE: node 'GameObject': in template 'T/Self': FILE: the template contains itself"},
        {"includes itself by another spelling of its path",
         {{"T/Loop", R"({"name": "Loop", "children": [{"template": "T/./Loop"}]})"}}, "T/Loop",
         "FILE: node 'GameObject': in template 'T/./Loop': FILE: the template contains itself"},
        {"includes itself through another",
         {{"T/A", R"({"name": "A", "children": [{"template": "T/B"}]})"},
          {"T/B", R"({"name": "B", "children": [{"template": "T/A"}]})"}},
         "T/A", ""},
        {"number beyond a double", {{"T/Huge", R"({"components": [{"type": "Numbers", "speed": 1e999}]})"}},
         "T/Huge", "FILE: field \"components[0].speed\": a number too large for a double"},
        {"number beyond a float", {{"T/Wide", R"({"components": [{"type": "Numbers", "speed": 1e300}]})"}},
         "T/Wide", "FILE: node '.', component Numbers, field 'speed': expected a number in the float range, got 1e+300"},
        {"integer beyond an int", {{"T/Big", R"({"components": [{"type": "Numbers", "count": 3000000000}]})"}},
         "T/Big",
         "FILE: node '.', component Numbers, field 'count': expected an integer from -2147483648 to 2147483647, got "
         "3000000000"},
        {"huge float where an integer goes", {{"T/BigF", R"({"components": [{"type": "Numbers", "count": 1e300}]})"}},
         "T/BigF",
         "FILE: node '.', component Numbers, field 'count': expected an integer from -2147483648 to 2147483647, got "
         "1e+300"},
        {"list element beyond an int",
         {{"T/BigList", R"({"components": [{"type": "Numbers", "steps": [1, -3000000000]}]})"}}, "T/BigList",
         "FILE: node '.', component Numbers, field 'steps': expected a list of integers from -2147483648 to "
         "2147483647, got [1,-3000000000]"},
        {"nesting without end", {{"T/Deep", "{\"name\": " + deep + "}"}}, "T/Deep", ""},
        {"unknown component type", {{"T/Unknown", R"({"components": [{"type": "NoSuchThing"}]})"}}, "T/Unknown",
         "FILE: node '.': unknown component type 'NoSuchThing'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cases share one root, so the cache is emptied to make each load read the files just
        // written.
        TemplateLoader::ClearCache();
        for (const auto& [path, text] : c.files) Write(path, text);
        const size_t failuresBefore = TemplateLoader::FailureCount();
        LogCapture log;
        EXPECT_EQ(TemplateLoader::Load(c.load), nullptr);
        // Exactly one line even when the fault lies in a nested template: the inner message is
        // folded into the outer one, not logged by itself.
        ASSERT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
        const std::string line = log.Errors()[0];
        // rfind with position 0 matches only at the start, so this tests that the line begins with
        // the path of the file asked for.
        EXPECT_EQ(line.rfind(File(c.load), 0), 0u) << line;
        if (!c.expected.empty()) {
            std::string expected = c.expected;
            // Replaces every FILE, since a self-inclusion names the file twice: once as the outer
            // template and once as the one found inside it.
            for (size_t at; (at = expected.find("FILE")) != std::string::npos;) expected.replace(at, 4, File(c.load));
            EXPECT_EQ(line, expected);
        }
        // One failed load counts once, however many templates it went through.
        EXPECT_EQ(TemplateLoader::FailureCount(), failuresBefore + 1);
    }
}

TEST_F(TemplateErrorsTest, IntegralNumbersWithinRangeStillLoad) {
    // Uses both ends of the int range, 2147483647 and -2147483648, so a range check that is off by
    // one would refuse this file.
    Write("T/Fine", R"({"components": [{"type": "Numbers", "count": 2147483647, "speed": 2.5, "steps": [3, -2147483648]}]})");
    GameObject* g = TemplateLoader::Load("T/Fine");
    ASSERT_NE(g, nullptr) << TemplateLoader::LastError();
    auto* n = g->GetComponent<Numbers>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->count, 2147483647);
    EXPECT_FLOAT_EQ(n->speed, 2.5f);
    EXPECT_EQ(n->steps, (std::vector<int>{3, -2147483648}));
}

}  // namespace
