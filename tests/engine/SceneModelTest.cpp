/*
 * Drives scenes, objects, components, references, templates and routines, and checks them largely
 * by the order of the calls they make. The test components append lines such as "a.Update" to one
 * shared journal, which the fixture empties before each test and some tests empty again to look at
 * a single step. Scene::Frame advances game time and runs Start and Update, while activation and
 * destruction make their calls at once, without waiting for a frame. The template tests add a
 * temporary resource folder, and routines are stepped by running frames of a fixed length.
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
#include "engine/Scene.h"
#include "engine/TemplateLoader.h"
#include "engine/Time.h"

using namespace engine;

namespace {

// Created on first use and shared by every component and test in the process, so entries stay
// until somebody clears them.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Records its lifecycle calls in the journal as "<object>.<step>".
class Probe : public Component {
    GW_COMPONENT(Probe)
public:
    int value = 0;
    Ref<GameObject> other;
    Ref<Probe> peer;
    bool destroySelfOnUpdate = false;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // The step is noted first, so the journal still shows the update in which the object
        // destroyed itself.
        if (destroySelfOnUpdate) GameObject::Destroy(gameObject());
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // The names given here are the keys that templates use. As the template cases below show,
    // value may be left out of the JSON, but a reference must be present, if only as null.
    void Fields(FieldVisitor& v) override {
        v("value", value);
        v("other", other);
        v("peer", peer);
    }

private:
    // Only the object's name is logged, so two probes on one object leave identical lines.
    void Note(const char* step) { Journal().push_back(name() + "." + step); }
};

class SceneModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        // Time is global state; without this a timeScale or clock left by one test would leak into
        // the next.
        Time::Reset();
    }
    Scene scene;
};

TEST_F(SceneModelTest, LifecycleRunsInOrderAndDisableComesBeforeDestroy) {
    GameObject* g = scene.CreateObject("a");
    g->AddComponent<Probe>();
    // The first frame gives Start and then Update, the second only Update.
    scene.Frame(1.0 / 60);
    scene.Frame(1.0 / 60);
    g->SetActive(false);
    g->SetActive(true);
    // The object is active, so destroying it disables it first, and both calls are made before
    // Destroy returns.
    GameObject::Destroy(g);
    std::vector<std::string> expected = {"a.Awake",  "a.OnEnable", "a.Start",     "a.Update", "a.Update",
                                         "a.OnDisable", "a.OnEnable", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(SceneModelTest, InactiveObjectIsAwokenOnlyWhenFirstActivated) {
    GameObject* parent = scene.CreateObject("p");
    // Switched off before the child exists, so the child, though active itself, is never active in
    // the hierarchy until the parent comes back.
    parent->SetActive(false);
    GameObject* child = scene.CreateObject("c", parent);
    child->AddComponent<Probe>();
    scene.Frame(0.1);
    EXPECT_TRUE(Journal().empty());
    // Awake and OnEnable come within this call. No Start is expected yet, because that waits for a
    // frame.
    parent->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());
}

// Destroys itself in one lifecycle step; logs as "quitter.<step>".
class Quitter : public Component {
    GW_COMPONENT(Quitter)
public:
    // Name of the step to leave in, spelled as it is passed to Step.
    std::string when;
    void Awake() override { Step("Awake"); }
    void OnEnable() override { Step("OnEnable"); }
    void OnDisable() override { Step("OnDisable"); }

private:
    void Step(const char* step) {
        Journal().push_back(std::string("quitter.") + step);
        // Compares text, not pointers, since when is a std::string. Destroying the component
        // leaves its object and the other components alive.
        if (when == step) GameObject::Destroy(this);
    }
};

TEST_F(SceneModelTest, AComponentThatDestroysItselfDuringActivationLeavesTheNextOnesTheirSteps) {
    // Whichever step the first component leaves in, the one after it gets
    // each of its own steps once, creation first.
    const std::vector<std::string> expected = {"g.Awake", "g.OnEnable", "g.OnDisable"};
    for (const char* when : {"Awake", "OnEnable", "OnDisable"}) {
        SCOPED_TRACE(when);
        Journal().clear();
        GameObject* g = scene.CreateObject("g");
        g->SetActive(false);
        // The object is inactive, so Awake has not run yet and when can still be set in time for
        // it.
        g->AddComponent<Quitter>()->when = when;
        g->AddComponent<Probe>();
        g->SetActive(true);
        g->SetActive(false);
        std::vector<std::string> probe;
        // Searching backwards from position 0 makes this a test for the prefix, which drops the
        // "quitter." lines.
        for (const std::string& line : Journal())
            if (line.rfind("g.", 0) == 0) probe.push_back(line);
        EXPECT_EQ(probe, expected);
        // Whichever step it chose, the quitter is gone from the list by now, with no frame run in
        // between.
        EXPECT_EQ(g->components().size(), 2u) << "the transform and the probe";
        GameObject::Destroy(g);
    }
}

TEST_F(SceneModelTest, RefReadsNullAfterDestroyAndThrowsOnUse) {
    GameObject* g = scene.CreateObject("a");
    Ref<Probe> ref(g->AddComponent<Probe>());
    ASSERT_TRUE(ref);
    // Destroying the object also ends its components, so a reference to the probe reads null at
    // once.
    GameObject::Destroy(g);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_THROW(ref->value = 1, NullReference);
    // A reference that was never set behaves like one whose target has died: using it throws
    // instead of reading through a null pointer.
    Ref<Probe> never;
    EXPECT_THROW((void)never->value, NullReference);
}

TEST_F(SceneModelTest, DestroyDuringUpdateIsSafeAndSkipsLaterUpdatesOfTheDeadObject) {
    GameObject* a = scene.CreateObject("a");
    a->AddComponent<Probe>()->destroySelfOnUpdate = true;
    GameObject* b = scene.CreateObject("b");
    Probe* pb = b->AddComponent<Probe>();
    // a comes before b in the walk, so b still has its turn to come when a dies; its update must
    // go ahead.
    pb->other = a;
    scene.Frame(0.1);
    EXPECT_FALSE(pb->other);
    // By the end of the frame the dead object has also left the scene's roots.
    EXPECT_EQ(scene.roots().size(), 1u);
    Journal().clear();
    scene.Frame(0.1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b.Update"}));
}

TEST_F(SceneModelTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    GameObject* outside = scene.CreateObject("outside");
    GameObject* root = scene.CreateObject("root");
    GameObject* child = scene.CreateObject("child", root);
    Probe* rp = root->AddComponent<Probe>();
    Probe* cp = child->AddComponent<Probe>();
    rp->value = 7;
    rp->other = child;  // inside the copied tree
    rp->peer = cp;      // inside
    cp->other = outside;  // outside: must stay pointing at the original
    // root refers down to its child, so its copy can only be wired up once the copied child
    // exists.
    GameObject* copy = Instantiate(root);
    auto* crp = copy->GetComponent<Probe>();
    auto* ccp = copy->FindChild("child")->GetComponent<Probe>();
    ASSERT_NE(crp, rp);
    EXPECT_EQ(crp->value, 7);
    EXPECT_EQ(crp->other.get(), copy->FindChild("child"));
    EXPECT_EQ(crp->peer.get(), ccp);
    EXPECT_EQ(ccp->other.get(), outside);
}

TEST_F(SceneModelTest, WorldPositionFollowsParentTransform) {
    GameObject* p = scene.CreateObject("p");
    p->transform()->localPosition = {10, 0, 0};
    p->transform()->localScale = {2, 2, 2};
    GameObject* c = scene.CreateObject("c", p);
    c->transform()->localPosition = {1, 1, 0};
    // 10 + 2 * 1 = 12: the parent's scale applies to the child's local position.
    EXPECT_FLOAT_EQ(c->transform()->position().x, 12.f);
    EXPECT_FLOAT_EQ(c->transform()->position().y, 2.f);
    c->transform()->SetPosition({0, 0, 0});
    // Setting a world position works back through the parent: (0 - 10) / 2 = -5.
    EXPECT_FLOAT_EQ(c->transform()->localPosition.x, -5.f);
    // The true keeps the world position while detaching; had the local one been kept, x would now
    // be -5.
    c->SetParent(nullptr, true);
    EXPECT_FLOAT_EQ(c->transform()->position().x, 0.f);
}

TEST_F(SceneModelTest, SiblingOrderAndPathLookup) {
    GameObject* root = scene.CreateObject("root");
    GameObject* a = scene.CreateObject("a", root);
    GameObject* b = scene.CreateObject("b", root);
    scene.CreateObject("deep", b);
    // Moving b to the front pushes a from index 0 to 1.
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->children()[0].get(), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // FindChild takes a path below the object itself, while Scene::Find starts with the name of a
    // root.
    EXPECT_NE(root->FindChild("b/deep"), nullptr);
    EXPECT_EQ(root->FindChild("a/deep"), nullptr);
    EXPECT_EQ(scene.Find("root/b/deep"), root->FindChild("b/deep"));
}

class TemplateTest : public SceneModelTest {
protected:
    // This override replaces the base fixture's SetUp, so the journal and clock are reset only
    // because it is called here.
    void SetUp() override {
        SceneModelTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("gw_tpl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "T");
        // Saved before the root is changed, so that TearDown can put it back for later tests.
        oldRoot = Resources::Root();
        Resources::SetRoot(dir);
        // Templates cached by earlier tests could otherwise answer for the files written here, and
        // TearDown clears the cache again for the same reason.
        TemplateLoader::ClearCache();
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        TemplateLoader::ClearCache();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before anything loads it.
        std::ofstream(dir / "T" / (name + ".json")) << text;
    }
    std::filesystem::path dir, oldRoot;
};

TEST_F(TemplateTest, LoadsNestedTemplateAndResolvesPaths) {
    // Reference paths start from the template's own root: "knob" here, but "slot/knob" when seen
    // from Outer.
    Write("Inner", R"({"name":"Inner","components":[{"type":"Probe","value":3,"other":"knob","peer":null}],
                      "children":[{"name":"knob"}]})");
    // The entry that nests Inner also renames it to "slot" and places it. A path to an object can
    // fill a component reference too: peer names "slot" and receives the probe on it.
    Write("Outer", R"({"name":"Outer","components":[{"type":"Probe","value":1,"other":"slot/knob","peer":"slot"}],
                      "children":[{"template":"T/Inner","name":"slot","pos":[1,2,3]}]})");
    GameObject* tpl = Resources::Load("T/Outer");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(Journal().empty()) << "templates never run lifecycle steps";
    // Loading gives a shared template outside the scene; only the copy made here is live.
    GameObject* live = Instantiate(tpl);
    auto* outer = live->GetComponent<Probe>();
    GameObject* slot = live->FindChild("slot");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->transform()->localPosition, (Vec3{1, 2, 3}));
    EXPECT_EQ(outer->other.get(), live->FindChild("slot/knob"));
    EXPECT_EQ(outer->peer.get(), slot->GetComponent<Probe>());
    // The nested copy's own reference points inside the copy, not at the cached template.
    EXPECT_EQ(slot->GetComponent<Probe>()->other.get(), live->FindChild("slot/knob"));
    EXPECT_EQ(slot->GetComponent<Probe>()->value, 3);
}

TEST_F(TemplateTest, BadTemplatesGiveOneErrorNamingFileAndPath) {
    struct Case {
        const char* what;
        const char* json;
        // A part of the message is enough; the loop checks the file name separately.
        const char* expectInError;
    };
    const Case cases[] = {
        {"unknown component", R"({"components":[{"type":"NoSuchThing"}]})", "unknown component type 'NoSuchThing'"},
        {"missing reference field", R"({"components":[{"type":"Probe","peer":null}]})", "field 'other': missing"},
        {"dangling path", R"({"children":[{"name":"x","components":[{"type":"Probe","other":"nope","peer":null}]}]})",
         "node 'x', component Probe, field 'other': no object at path 'nope'"},
        {"wrong type", R"({"components":[{"type":"Probe","value":"high","other":null,"peer":null}]})",
         "field 'value': expected an integer"},
        {"unknown field", R"({"components":[{"type":"Probe","valu":1,"other":null,"peer":null}]})",
         "unknown field 'valu'"},
        {"broken json", R"({"components":[)", "broken JSON"},
    };
    for (const auto& c : cases) {
        // Each case rewrites the same Bad.json, so the cache is emptied to have the new text read.
        TemplateLoader::ClearCache();
        Write("Bad", c.json);
        LogCapture log;
        EXPECT_EQ(Resources::Load("T/Bad"), nullptr) << c.what;
        auto errors = log.Errors();
        // An assertion that stops the test, because the next lines read errors[0]. Exactly one
        // error also means that a single mistake does not set off a chain of messages.
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find("Bad.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expectInError), std::string::npos) << c.what << ": " << errors[0];
    }
    LogCapture log;
    // A file that does not exist fails the same way: null and one logged error.
    EXPECT_EQ(Resources::Load("T/Missing"), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

// ---- routines -------------------------------------------------------------

class Runner : public Component {
    // Has no steps of its own and serves only as the owner of routines.
    GW_COMPONENT(Runner)
};

// Adds one after the given seconds and another after twice that. The counter is written through a
// pointer, so it must outlive the routine.
Routine CountAfter(int* counter, float seconds) {
    co_await WaitForSeconds(seconds);
    ++*counter;
    co_await WaitForSeconds(seconds);
    ++*counter;
}

TEST_F(SceneModelTest, RoutinesWaitGameTimeAndStopByHandleNameOrOwner) {
    Runner* owner = scene.CreateObject("r")->AddComponent<Runner>();
    int a = 0, b = 0, c = 0;
    auto ha = scene.routines().Start(CountAfter(&a, 1.f), owner, "a");
    scene.routines().Start(CountAfter(&b, 1.f), owner, "b");
    auto rc = CountAfter(&c, 1.f);
    // Read before the move below, which gives the routine away.
    uintptr_t cid = rc.id();
    scene.routines().Start(std::move(rc), owner, "c");
    // 1.5 s is past the first wait, which ends at 1 s, but short of the second, which ends at 2 s,
    // so each counter stands at 1.
    for (int i = 0; i < 30; ++i) scene.Frame(0.05);  // 1.5 s
    EXPECT_EQ(a, 1);
    scene.routines().Stop(ha);
    scene.routines().Stop(owner, "b");
    EXPECT_TRUE(scene.routines().StopRoutine(cid));
    // Another 2 s brings the clock to 3.5 s; a routine still running would have counted to 2.
    for (int i = 0; i < 40; ++i) scene.Frame(0.05);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);

    int d = 0;
    scene.routines().Start(CountAfter(&d, 0.1f), owner);
    Time::timeScale = 0.f;  // paused game time: waits do not advance
    for (int i = 0; i < 20; ++i) scene.Frame(0.05);
    EXPECT_EQ(d, 0);
    // Time runs again, so if d stays 0 from here on, it is because the owner is gone and not
    // because of the pause.
    Time::timeScale = 1.f;
    GameObject::Destroy(owner->gameObject());
    for (int i = 0; i < 20; ++i) scene.Frame(0.05);
    EXPECT_EQ(d, 0) << "a routine ends with its owner";
}

// Switches another component or object or adds a component during its own Update.
class Meddler : public Component {
    GW_COMPONENT(Meddler)
public:
    Ref<Probe> toEnable;
    Ref<GameObject> addProbeTo;
    Ref<GameObject> toHide;
    void Update() override {
        Journal().push_back(name() + ".Update");
        if (toEnable) toEnable->SetEnabled(true);
        if (addProbeTo) addProbeTo->AddComponent<Probe>();
        if (toHide) toHide->SetActive(false);
        // Cleared after use, so each change is made in one update only and later frames run
        // undisturbed.
        toEnable = nullptr;
        addProbeTo = nullptr;
        toHide = nullptr;
    }
};

TEST_F(SceneModelTest, FrameWalkFollowsEveryChangeMadeBetweenOrDuringFrames) {
    // "a" and "b" with a probe each have had a frame; after the change, the
    // next frame steps exactly what a walk of the hierarchy as it now stands
    // would, in its order.
    using Change = void (*)(Scene&, GameObject* a, GameObject* b);
    struct Case {
        const char* what;
        Change change;
        // The Start and Update lines expected from the one frame after the change, in order.
        std::vector<std::string> next;
    };
    const Case cases[] = {
        {"nothing", [](Scene&, GameObject*, GameObject*) {}, {"a.Update", "b.Update"}},
        {"object created",
         [](Scene& s, GameObject*, GameObject*) { s.CreateObject("c")->AddComponent<Probe>(); },
         {"a.Update", "b.Update", "c.Start", "c.Update"}},
        {"component added",
         [](Scene&, GameObject* a, GameObject*) { a->AddComponent<Probe>(); },
         {"a.Update", "a.Start", "a.Update", "b.Update"}},
        {"siblings reordered", [](Scene&, GameObject*, GameObject* b) { b->transform()->SetAsFirstSibling(); },
         {"b.Update", "a.Update"}},
        {"re-parented", [](Scene&, GameObject* a, GameObject* b) { a->SetParent(b); }, {"b.Update", "a.Update"}},
        {"object shown again after a frame hidden",
         [](Scene& s, GameObject* a, GameObject*) {
             // A whole frame passes while a is hidden, so the walk has to take it back in. It has
             // started before, so only Update is expected.
             a->SetActive(false);
             s.Frame(0.1);
             a->SetActive(true);
         },
         {"a.Update", "b.Update"}},
        {"component enabled again after a frame disabled",
         [](Scene& s, GameObject*, GameObject* b) {
             b->GetComponent<Probe>()->SetEnabled(false);
             s.Frame(0.1);
             b->GetComponent<Probe>()->SetEnabled(true);
         },
         {"a.Update", "b.Update"}},
        {"component destroyed and released",
         [](Scene& s, GameObject* a, GameObject*) {
             // The frame in between lets the destroyed component be released, so the frame under
             // test walks without it.
             GameObject::Destroy(a->GetComponent<Probe>());
             s.Frame(0.1);
         },
         {"b.Update"}},
        {"object destroyed and released",
         [](Scene& s, GameObject*, GameObject* b) {
             GameObject::Destroy(b);
             s.Frame(0.1);
         },
         {"a.Update"}},
        // Made during an update: what was not in the walk when the frame
        // began starts on the next frame.
        {"component added and one enabled by an update",
         [](Scene& s, GameObject* a, GameObject* b) {
             // m is created last and so updates last. In that frame it enables b's probe and adds
             // a second one to a, and neither steps yet; had the new probe started already,
             // "a.Start" would be missing from the frame under test.
             Probe* late = b->GetComponent<Probe>();
             late->SetEnabled(false);
             auto* m = s.CreateObject("m")->AddComponent<Meddler>();
             m->toEnable = late;
             m->addProbeTo = a;
             s.Frame(0.1);
         },
         {"a.Update", "a.Start", "a.Update", "b.Update", "m.Update"}},
        {"object hidden by an earlier update of the same frame",
         [](Scene& s, GameObject*, GameObject* b) {
             // m is moved to the front and given one frame to start. The target is set only after
             // that, so b is hidden during the frame under test, when it is already in the walk
             // but has not had its turn.
             GameObject* m = s.CreateObject("m");
             m->transform()->SetAsFirstSibling();
             m->AddComponent<Meddler>();
             s.Frame(0.1);
             m->GetComponent<Meddler>()->toHide = b;
         },
         {"m.Update", "a.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* a = scene.CreateObject("a");
        a->AddComponent<Probe>();
        GameObject* b = scene.CreateObject("b");
        b->AddComponent<Probe>();
        // Gets the first Start of both probes out of the way, so a Start in the result belongs to
        // something new.
        scene.Frame(0.1);
        c.change(scene, a, b);
        Journal().clear();
        scene.Frame(0.1);
        std::vector<std::string> steps;
        // Lines for enabling, disabling and destroying are left out; only the frame's own steps
        // are compared.
        for (const std::string& line : Journal())
            if (line.find(".Start") != std::string::npos || line.find(".Update") != std::string::npos)
                steps.push_back(line);
        EXPECT_EQ(steps, c.next);
        // All cases share the fixture's scene, so leftovers would step in the next one.
        scene.Clear();
    }
}

// Components the frame walk may leave out, and ones it must keep: a Start of
// its own, an Update inherited from a base, and one with neither that still
// hears about the pause.
class StartOnly : public Component {
    GW_COMPONENT(StartOnly)
public:
    void Start() override { Journal().push_back(name() + ".Start"); }
};
class UpdatingBase : public Component {
    GW_COMPONENT(UpdatingBase)
public:
    void Update() override { Journal().push_back(name() + ".Update"); }
};
class InheritsUpdate : public UpdatingBase {
    // Empty on purpose: its step comes from the base class, so a check of what this class itself
    // declares would miss it.
    GW_COMPONENT(InheritsUpdate)
};
class NoSteps : public Component {
    GW_COMPONENT(NoSteps)
public:
    void OnEnable() override { Journal().push_back(name() + ".OnEnable"); }
    void OnApplicationPause(bool paused) override {
        Journal().push_back(name() + (paused ? ".Pause" : ".Resume"));
    }
};

TEST_F(SceneModelTest, FrameWalkSkipsOnlyComponentsWithoutStartOrUpdate) {
    struct Case {
        const char* what;
        // Each function builds a component outside any scene, so the answer must depend on its
        // type alone.
        bool (*steps)();
        bool expected;
    };
    const Case cases[] = {
        {"own Start", [] { return StartOnly().HasFrameSteps(); }, true},
        {"own Update", [] { return UpdatingBase().HasFrameSteps(); }, true},
        {"inherited Update", [] { return InheritsUpdate().HasFrameSteps(); }, true},
        {"neither", [] { return NoSteps().HasFrameSteps(); }, false},
        {"probe", [] { return Probe().HasFrameSteps(); }, true},
    };
    // A wrong false here would mean that Start or Update is silently never called in a scene.
    for (const Case& c : cases) EXPECT_EQ(c.steps(), c.expected) << c.what;

    scene.CreateObject("s")->AddComponent<StartOnly>();
    scene.CreateObject("i")->AddComponent<InheritsUpdate>();
    scene.CreateObject("n")->AddComponent<NoSteps>();
    scene.Frame(1.0 / 60);
    scene.Frame(1.0 / 60);
    // The pause has to reach n although the frame walk passes it over, so it cannot be sent along
    // that walk alone.
    scene.SetApplicationPaused(true);
    scene.SetApplicationPaused(false);
    // OnEnable comes first because n was enabled when it was added, before any frame. Two frames
    // give one Start for s and two updates for i.
    const std::vector<std::string> expected = {"n.OnEnable", "s.Start",  "i.Update",
                                               "i.Update",   "n.Pause", "n.Resume"};
    EXPECT_EQ(Journal(), expected);
}

}  // namespace
