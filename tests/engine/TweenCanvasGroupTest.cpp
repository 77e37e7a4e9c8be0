// The group-alpha component that fades animate.
#include <nlohmann/json.hpp>

#include "TweenFixture.h"
#include "engine/ComponentRegistry.h"
#include "engine/TemplateLoader.h"

using namespace engine;

namespace {

// Compared exactly, so other negative values remain usable as real alphas; the NegativeIsZero case
// passes -0.5.
constexpr float kNone = -1.f;  // no group on that level

// One chain of three objects with an optional group on each level; leafEnabled matters only when
// the leaf has a group.
struct AlphaCase {
    const char* name;
    float root, middle, leaf;
    bool leafEnabled;
    float expected;
};

// Lets gtest print a case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const AlphaCase& c) { return os << c.name; }

class TweenCanvasGroupAlpha : public TweenFixture, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(TweenCanvasGroupAlpha, EffectiveAlphaMultipliesDownTheTree) {
    const AlphaCase& c = GetParam();
    GameObject* root = Make("root");
    GameObject* middle = Make("middle", {}, root);
    GameObject* leaf = Make("leaf", {}, middle);
    GameObject* below = Make("below", {}, leaf);
    auto add = [](GameObject* g, float a) {
        // The cast gives both returns the same type, which the deduced return type of the lambda
        // requires.
        if (a == kNone) return static_cast<CanvasGroup*>(nullptr);
        auto* group = g->AddComponent<CanvasGroup>();
        group->alpha = a;
        return group;
    };
    add(root, c.root);
    add(middle, c.middle);
    // Only a leaf that got a group can be switched off; add returns null for the others.
    if (CanvasGroup* l = add(leaf, c.leaf)) l->SetEnabled(c.leafEnabled);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), c.expected);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(below), c.expected);  // no group of its own
}

// Each alpha is held to 0..1 before it is multiplied, not the product afterwards: 1.5 and 0.5 give
// 1 * 0.5 = 0.5, where holding only the product would leave 0.75. A disabled group counts as 1, so
// 0.5 over a disabled 0.1 stays 0.5.
INSTANTIATE_TEST_SUITE_P(Trees, TweenCanvasGroupAlpha,
                         ::testing::Values(AlphaCase{"NoGroups", kNone, kNone, kNone, true, 1.f},
                                           AlphaCase{"OneGroup", kNone, 0.4f, kNone, true, 0.4f},
                                           AlphaCase{"TwoLevels", 0.5f, kNone, 0.5f, true, 0.25f},
                                           AlphaCase{"ThreeLevels", 0.5f, 0.5f, 0.5f, true, 0.125f},
                                           AlphaCase{"DisabledGroupIgnored", 0.5f, kNone, 0.1f, false, 0.5f},
                                           AlphaCase{"HeldToZeroOne", 1.5f, kNone, 0.5f, true, 0.5f},
                                           AlphaCase{"NegativeIsZero", 0.5f, -0.5f, 1.f, true, 0.f}),
                         [](const ::testing::TestParamInfo<AlphaCase>& info) { return std::string(info.param.name); });

class TweenCanvasGroupTest : public TweenFixture {};

TEST_F(TweenCanvasGroupTest, OneGroupSayingNoAboveIsEnough) {
    GameObject* root = Make("root");
    GameObject* leaf = Make("leaf", {}, root);
    auto* top = root->AddComponent<CanvasGroup>();
    auto* own = leaf->AddComponent<CanvasGroup>();
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(leaf));
    EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(leaf));
    // A refusal reaches the group's own object and those below it. The leaf's group still says
    // yes, but it cannot overrule the one above.
    top->interactable = false;
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(leaf));
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(root));
    // The reverse direction: a refusal on the leaf leaves the root unaffected.
    own->blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::EffectiveBlocksRaycasts(leaf));
    EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(root));
    // A disabled group has no say, so its interactable = false stops counting although the field
    // keeps its value.
    top->SetEnabled(false);
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(leaf));
}

TEST_F(TweenCanvasGroupTest, TemplatesSetItsFieldsAndCopiesKeepThem) {
    EXPECT_TRUE(ComponentRegistry::Has("CanvasGroup"));
    nlohmann::json node = {
        {"name", "form"},
        {"components", {{{"type", "CanvasGroup"}, {"alpha", 0.25}, {"interactable", false}, {"blocksRaycasts", false}}}}};
    // Builds straight from JSON in memory; the second argument is no file that has to exist. The
    // result is an owning pointer, so the original lives until the test ends.
    auto built = TemplateLoader::Build(node, "test");
    auto* group = built->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);

    GameObject* copy = Instantiate(built.get());
    auto* copied = copy->GetComponent<CanvasGroup>();
    ASSERT_NE(copied, nullptr);
    // The copy must have a component of its own; sharing the original's would make the value
    // checks below pass for the wrong reason.
    EXPECT_NE(copied, group);
    EXPECT_FLOAT_EQ(copied->alpha, 0.25f);
    EXPECT_FALSE(copied->interactable);
}

TEST_F(TweenCanvasGroupTest, FadeOfAParentGroupDimsTheWholeSubtree) {
    GameObject* form = Make("form");
    GameObject* label = Make("label", {}, form);
    auto* group = form->AddComponent<CanvasGroup>();
    label->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Tween::Fade(group, 0, 1).SetEase(Ease::Linear);
    Run(0.25f);
    // After a quarter of the linear fade from 1 to 0 the parent stands at 0.75, and 0.75 * 0.5
    // from the label's own group gives 0.375.
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(label), 0.375f, 1e-5f);
}

}  // namespace
