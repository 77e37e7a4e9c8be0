/*
 * Checks that an enum field in a JSON template can be given by name or by number, and that an
 * unknown name fails the load with one error. Each test writes a small template file under a
 * temporary root and loads it through Resources. The root and the template cache are global state,
 * so set-up points the root at the temporary directory and empties the cache, and tear-down
 * restores the root and empties the cache again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TemplateLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Templates in a temporary resource root.
class TemplateEnumNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        dir = std::filesystem::temp_directory_path() / ("gw_tpl_enum_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "T");
        oldRoot = Resources::Root();
        Resources::SetRoot(dir);
        TemplateLoader::ClearCache();
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        TemplateLoader::ClearCache();
        std::filesystem::remove_all(dir);
    }
    GameObject* Load(const std::string& name, const std::string& text) {
        std::ofstream(dir / "T" / (name + ".json")) << text;
        return Resources::Load("T/" + name);
    }
    std::filesystem::path dir, oldRoot;
};

TEST_F(TemplateEnumNamesTest, EnumFieldsTakeTheirNameOrTheirNumber) {
    struct Case {
        // Spliced into the template as raw JSON, so a name carries its own quotes and a number
        // stands bare.
        const char* alignment;  // JSON value
        TextAnchor expected;
    };
    const Case cases[] = {
        {R"("LowerRight")", TextAnchor::LowerRight},
        {R"("UpperLeft")", TextAnchor::UpperLeft},
        {"4", TextAnchor::MiddleCenter},  // stored files keep numbers
    };
    // Gives each case its own file, Label0 to Label2, so none can be answered from a template
    // cached for an earlier one.
    int n = 0;
    for (const Case& c : cases) {
        LogCapture log;
        GameObject* tpl = Load("Label" + std::to_string(n++), std::string(R"({"name":"L","components":[)") +
                                                                 R"({"type":"Text","alignment":)" + c.alignment +
                                                                 R"(},{"type":"Image","fillMethod":"Radial360"}]})");
        ASSERT_NE(tpl, nullptr) << c.alignment << ": " << (log.Errors().empty() ? "" : log.Errors()[0]);
        EXPECT_EQ(tpl->GetComponent<Text>()->alignment, c.expected) << c.alignment;
        EXPECT_EQ(tpl->GetComponent<Image>()->fillMethod, Image::FillMethod::Radial360);
    }
}

TEST_F(TemplateEnumNamesTest, AnUnknownNameIsOneErrorListingTheNames) {
    LogCapture log;
    // "Middle" begins three of the valid names, yet only a full name counts.
    EXPECT_EQ(Load("Bad", R"({"name":"L","components":[{"type":"Text","alignment":"Middle"}]})"), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string e = log.Errors()[0];
    EXPECT_NE(e.find("Bad.json"), std::string::npos) << e;
    EXPECT_NE(e.find("field 'alignment': expected one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, "
                     "MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight (or its number), got \"Middle\""),
              std::string::npos)
        << e;
}

}  // namespace
