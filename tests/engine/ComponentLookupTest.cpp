// Lookups by type (GetComponent and friends) answer exactly what a
// dynamic_cast would: the class itself, its bases, a second base of the
// object, and nothing for an unrelated type, the same for every object of a
// class however often and in whatever order they are asked.
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Not a component: a second base some components have.
struct Tappable {
    virtual ~Tappable() = default;
    int taps = 0;
};

class LookupBase : public Component {
    GW_COMPONENT(LookupBase)
public:
    int payload = 1;
};

class LookupDerived : public LookupBase {
    GW_COMPONENT(LookupDerived)
};

// The Tappable part sits after the component part, at an offset.
class LookupTappable : public LookupBase, public Tappable {
    GW_COMPONENT(LookupTappable)
public:
    double padding[3] = {};
};

class LookupOther : public Component {
    GW_COMPONENT(LookupOther)
};

TEST(ComponentLookupTest, TypesAnswerAsADynamicCastWould) {
    Scene scene;
    GameObject* plain = scene.CreateObject("plain");
    auto* base = plain->AddComponent<LookupBase>();
    GameObject* derived = scene.CreateObject("derived");
    auto* d = derived->AddComponent<LookupDerived>();
    GameObject* tappable = scene.CreateObject("tappable", nullptr, true);
    auto* t = tappable->AddComponent<LookupTappable>();

    // Twice each: the first answer is worked out, the second one remembered.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(plain->GetComponent<LookupBase>(), base);
        EXPECT_EQ(plain->GetComponent<LookupDerived>(), nullptr) << "a base is not its derived class";
        EXPECT_EQ(plain->GetComponent<Tappable>(), nullptr);
        EXPECT_EQ(derived->GetComponent<LookupBase>(), d) << "a derived class is its base";
        EXPECT_EQ(derived->GetComponent<LookupDerived>(), d);
        EXPECT_EQ(tappable->GetComponent<Tappable>(), static_cast<Tappable*>(t)) << "the second base, at its offset";
        EXPECT_EQ(tappable->GetComponent<const Tappable>(), static_cast<const Tappable*>(t));
        EXPECT_EQ(tappable->GetComponent<LookupBase>(), t);
        EXPECT_EQ(tappable->GetComponent<LookupOther>(), nullptr);
        EXPECT_EQ(tappable->GetComponent<Transform>(), tappable->transform()) << "a RectTransform is a Transform";
        EXPECT_EQ(tappable->GetComponent<RectTransform>(), tappable->transform());
        EXPECT_EQ(plain->GetComponent<RectTransform>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Component>(), plain->transform()) << "the transform comes first";
    }
    // Another object of a class already asked about gets its own part, not the first one's.
    GameObject* second = scene.CreateObject("second");
    auto* t2 = second->AddComponent<LookupTappable>();
    Tappable* part = second->GetComponent<Tappable>();
    ASSERT_EQ(part, static_cast<Tappable*>(t2));
    part->taps = 7;
    EXPECT_EQ(t2->taps, 7);
    EXPECT_EQ(t->taps, 0);
}

TEST(ComponentLookupTest, DestroyedComponentsAreSkippedAndChildrenAreSearchedInOrder) {
    Scene scene;
    GameObject* root = scene.CreateObject("root");
    auto* first = root->AddComponent<LookupDerived>();
    auto* second = root->AddComponent<LookupBase>();
    GameObject* child = scene.CreateObject("child", root);
    auto* inChild = child->AddComponent<LookupTappable>();
    GameObject* hidden = scene.CreateObject("hidden", root);
    hidden->AddComponent<LookupBase>();
    hidden->SetActive(false);

    std::vector<LookupBase*> found;
    root->GetComponentsInChildren(found);
    EXPECT_EQ(found, (std::vector<LookupBase*>{first, second, inChild})) << "inactive objects are left out";
    found.clear();
    root->GetComponentsInChildren(found, true);
    EXPECT_EQ(found.size(), 4u);
    std::vector<Tappable*> taps;
    root->GetComponentsInChildren(taps);
    EXPECT_EQ(taps, (std::vector<Tappable*>{inChild}));

    GameObject::Destroy(first);
    EXPECT_EQ(root->GetComponent<LookupBase>(), second) << "a destroyed component is absent at once";
    EXPECT_EQ(root->GetComponentInChildren<Tappable>(), static_cast<Tappable*>(inChild));
    EXPECT_EQ(root->GetComponentInChildren<LookupOther>(), nullptr);
}

}  // namespace
