/*
 * Takes the form manager through whole open and close cycles, using small recording forms and JSON
 * templates that the tests write themselves. A test normally writes its templates first, reaches
 * the manager through ui(), shows or closes forms by type or by path, and steps time with Run() so
 * that effects can play. The outcome is read from the manager's showing list and created-form
 * dictionary, the form's pose, the captured log and the recorded counters. Templates and created
 * forms are both kept, so a test that rewrites a template first clears the loader's cache, and the
 * dictionary if it already holds the form.
 */
#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/Screen.h"
#include "engine/input/InputQueue.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/EventSystem.h"
#include "engine/tween/Tween.h"
#include "ui/BaseUI.h"
#include "ui/Btn_CloseUI.h"
#include "ui/UI.h"

namespace {

// Forms that record what the manager does to them.
class RecordingForm : public BaseUI {
public:
    // The manager reuses a form's instance, so these counts add up over every show and close in a
    // test instead of starting again at zero.
    int shows = 0;
    int closes = 0;
    FormArgs lastArgs;
    // Borrowed from the test that sets it, so the vector must outlive any close that writes to it.
    // While it is null a close is only counted.
    std::vector<std::string>* closeJournal = nullptr;

    void OnShow(const FormArgs& args) override {
        ++shows;
        // Keeps a copy, because the argument is only a reference for the length of the call. A
        // show without arguments empties it, so old arguments do not linger.
        lastArgs = args;
    }
    void OnClose() override {
        ++closes;
        // typeid on the dereferenced pointer yields the dynamic type, so this one override in the
        // base records UITestPopup or UITestSheet rather than RecordingForm.
        if (closeJournal) closeJournal->push_back(engine::TypeNameOf(typeid(*this)));
    }
};

// Typed calls such as ShowForm<UITestPopup>() take the template path from the static getPath(), so
// it must equal the path passed to Write(). The name registered here is the one the template uses
// for its form component.
class UITestPopup : public RecordingForm {
    GW_COMPONENT(UITestPopup)
public:
    static std::string getPath() { return "UI/UITestPopup"; }
};
class UITestPanel : public RecordingForm {
    GW_COMPONENT(UITestPanel)
public:
    static std::string getPath() { return "UI/UITestPanel"; }
};
class UITestSheet : public RecordingForm {
    GW_COMPONENT(UITestSheet)
public:
    static std::string getPath() { return "UI/UITestSheet"; }
};
// The debug panel is told apart by its class name alone.
class UIFPS : public RecordingForm {
    // Templates call this component TestDebugPanel while the C++ class stays UIFPS. With equal
    // names, a manager that looked at the component name instead of the class name would pass
    // unnoticed.
    GW_COMPONENT_NAMED(UIFPS, "TestDebugPanel")
public:
    static std::string getPath() { return "UI/UIFPS"; }
};
// A form class that forgot its path.
class UITestNoPath : public RecordingForm {
    // Typed calls on a class without getPath() still compile. The lack shows up at run time as an
    // empty path, a log line and a null form.
    GW_COMPONENT(UITestNoPath)
};

// Templates store the layer as a plain number, so the enum has to be converted before it goes into
// the JSON.
int Layer(UILayer l) { return static_cast<int>(l); }

class FormManagerTest : public FormFixture {
protected:
    // Effects are passed as raw numbers so that a test can also write one outside the enum, such
    // as 42. Call this before the form is first created; rewriting a template that has been loaded
    // also needs TemplateLoader::ClearCache().
    void WritePopup(int showEffect, int closeEffect, bool showBg = false, UILayer layer = UILayer::NORMAL) {
        Write("UI/UITestPopup", Form("UITestPopup", {{"layer", Layer(layer)},
                                                      {"isShowBg", showBg},
                                                      {"ShowEffectType", showEffect},
                                                      {"CloseEffectType", closeEffect}}));
    }
    static float Alpha(BaseUI* f) { return f->canvasGroup->alpha; }
};

// ---- creation and showing -------------------------------------------------

TEST_F(FormManagerTest, RootTemplateGivesSevenLayerCanvasesAndAHiddenBackground) {
    UI& manager = ui();
    EXPECT_EQ(&UI::Instance(), &manager);
    EXPECT_EQ(manager.gameObject()->name, "UI");
    EXPECT_EQ(manager.gameObject()->parent(), nullptr);
    EXPECT_TRUE(manager.gameObject()->persistent);
    // These seven layers are the ones with a canvas of their own. SHADE and NONE are valid enum
    // values without one, which is why LayerTransform() gives null for them at the end of the
    // test.
    const char* names[] = {"BACKGROUND", "NORMAL", "NORMALPLUS", "ADDITION", "TOP", "NOTICE", "DEBUG"};
    ASSERT_EQ(manager.hierarchyDict.size(), 7u);
    for (const char* n : names) {
        ASSERT_TRUE(manager.hierarchyDict.count(n)) << n;
        engine::Transform* t = manager.hierarchyDict[n].get();
        ASSERT_NE(t, nullptr) << n;
        EXPECT_NE(t->GetComponent<engine::Canvas>(), nullptr) << n;
    }
    ASSERT_TRUE(manager.bg);
    EXPECT_FALSE(manager.bg->activeSelf());
    // ADDITION is only the starting place: showing a form that wants the background moves it to
    // that form's layer.
    EXPECT_EQ(manager.bg->parent(), manager.hierarchyDict["ADDITION"]->gameObject());
    auto* img = manager.bg->GetComponent<engine::Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_FLOAT_EQ(img->color.a, 0.3f);
    EXPECT_FLOAT_EQ(img->color.r, 0.f);
    EXPECT_EQ(UILayer::NONE, UILayer{0});
    EXPECT_EQ(manager.LayerTransform(UILayer::SHADE), nullptr);
    EXPECT_EQ(manager.LayerTransform(UILayer::NONE), nullptr);
}

TEST_F(FormManagerTest, WithoutRootTemplateABareManagerMakesItsOwnCanvases) {
    // Has to happen before the first ui() call, because the root template is read while the
    // manager is being created. The log capture starts before that call too, or the error would be
    // missed.
    std::filesystem::remove(engine::Resources::FileOf("UI/UIRoot"));
    WritePopup(0, 0);
    engine::LogCapture log;
    UI& manager = ui();
    EXPECT_EQ(manager.hierarchyDict.size(), 7u);
    EXPECT_GE(log.Errors().size(), 1u) << "the missing root template is reported";
    UITestPopup* form = manager.ShowForm<UITestPopup>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->transform()->parent(), manager.LayerTransform(UILayer::NORMAL));
    EXPECT_TRUE(form->gameObject()->activeInHierarchy());
}

// Creating and showing are separate steps: CreateForm() loads the template, parents the copy to
// its layer and leaves it inactive. The form then counts as created but not as showing.
TEST_F(FormManagerTest, CreateFormMakesOneHiddenCopyOnItsLayerAndKeepsIt) {
    WritePopup(0, 0, false, UILayer::TOP);
    UITestPopup* form = ui().CreateForm<UITestPopup>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->gameObject()->activeSelf());
    EXPECT_EQ(form->transform()->parent(), ui().LayerTransform(UILayer::TOP));
    EXPECT_EQ(form->FormPath(), "UI/UITestPopup");
    EXPECT_EQ(form->initPos, (engine::Vec3{30, 40, 0})) << "captured when the copy was created";
    EXPECT_NE(form->GetComponent<engine::CanvasGroup>(), nullptr) << "a group is added when the template has none";

    engine::LogCapture log;
    // A second create is harmless: it returns the existing instance and logs a line, so the
    // dictionary still has one entry.
    EXPECT_EQ(ui().CreateForm<UITestPopup>(), form);
    EXPECT_EQ(log.Count("窗口已经创建 无需创建:UITestPopup"), 1);
    EXPECT_EQ(ui().GetForm<UITestPopup>(false), form);
    EXPECT_EQ(ui().GetFormByPath("UI/UITestPopup"), form);
    EXPECT_EQ(ui().createDict.size(), 1u);
    EXPECT_TRUE(ui().showUIList.empty());
}

TEST_F(FormManagerTest, ShowingTwiceKeepsOneEntryAndReRunsOpenEffectAndOnShow) {
    WritePopup(static_cast<int>(ShowEffectEnum::FromTop), 0, true);
    Write("UI/UITestPanel", Form("UITestPanel", {{"layer", Layer(UILayer::NORMAL)}}));
    UITestPopup* form = ui().ShowForm<UITestPopup>({1});
    ASSERT_NE(form, nullptr);
    // With the panel as the newer sibling, the popup is no longer last. A repeated show that
    // brought the popup to the front would therefore change its index and be caught below.
    ui().ShowForm<UITestPanel>();  // drawn above the popup from now on
    engine::GameObject* bg = ui().bg.get();
    int formIndex = form->transform()->GetSiblingIndex();
    int bgIndex = bg->transform()->GetSiblingIndex();
    Run(0.1f);
    float midY = form->transform()->localPosition.y;
    // The resting y is 40 and the effect starts at 40 + 817 = 857, so partway through the form
    // must lie strictly between the two. The exact height depends on the easing and is left open.
    EXPECT_LT(midY, form->initPos.y + 817.f);
    EXPECT_GT(midY, form->initPos.y);

    EXPECT_EQ(ui().ShowForm<UITestPopup>({2}), form) << "the same instance is reused";
    EXPECT_EQ(ui().showUIList.size(), 2u);
    EXPECT_EQ(form->shows, 2);
    ASSERT_EQ(form->lastArgs.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(form->lastArgs[0]), 2);
    EXPECT_EQ(form->transform()->GetSiblingIndex(), formIndex) << "draw order unchanged";
    EXPECT_EQ(bg->transform()->GetSiblingIndex(), bgIndex) << "background not moved";
    // Checked before another frame runs: a repeated show puts the form back at the start position
    // immediately, even though the first effect was still under way.
    EXPECT_FLOAT_EQ(form->transform()->localPosition.y, form->initPos.y + 817.f) << "open effect restarts";
    Run(0.3f);
    EXPECT_FLOAT_EQ(form->transform()->localPosition.y, form->initPos.y);
}

TEST_F(FormManagerTest, ShowWithoutArgumentsPassesAnEmptyArray) {
    WritePopup(0, 0);
    UITestPopup* form = ui().ShowForm<UITestPopup>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->shows, 1);
    EXPECT_TRUE(form->lastArgs.empty());
    EXPECT_TRUE(form->gameObject()->activeSelf());
    EXPECT_TRUE(ui().IsShowing("UI/UITestPopup"));
    EXPECT_EQ(ui().ShowingFormPaths(), std::vector<std::string>{"UI/UITestPopup"});
}

// The open effect's start state is set at once; every effect ends at rest.
TEST_F(FormManagerTest, OpenEffectsStartOutsideOrSmallAndSettleAtRest) {
    // Parent 750 x 1334, form 400 x 300: dx = 375 + 200, dy = 667 + 150.
    struct Case {
        ShowEffectEnum effect;
        engine::Vec3 start;  // offset from initPos
        float scale, alpha;
    } cases[] = {
        {ShowEffectEnum::None, {0, 0, 0}, 1.f, 1.f},
        {ShowEffectEnum::FromTop, {0, 817, 0}, 1.f, 1.f},
        {ShowEffectEnum::FromBottom, {0, -817, 0}, 1.f, 1.f},
        {ShowEffectEnum::FromLeft, {-575, 0, 0}, 1.f, 1.f},
        {ShowEffectEnum::FromRight, {575, 0, 0}, 1.f, 1.f},
        {ShowEffectEnum::FromCenter, {0, 0, 0}, 0.4f, 1.f},
        {ShowEffectEnum::FormCenterAndFadeIn, {0, 0, 0}, 0.4f, 0.f},
        {ShowEffectEnum::FadeIn, {0, 0, 0}, 1.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.effect));
        // Both stores must be emptied for each case. With the old dictionary entry ShowForm()
        // would reuse the previous form, and with the cached template a new form would still get
        // the previous effect number.
        ui().createDict.clear();
        engine::TemplateLoader::ClearCache();
        WritePopup(static_cast<int>(c.effect), 0);
        UITestPopup* form = ui().ShowForm<UITestPopup>();
        ASSERT_NE(form, nullptr);
        // Read before any frame runs, so this is the pure start state. For FromLeft the resting x
        // of 30 gives 30 - 575 = -545, and for FromTop the resting y of 40 gives 857.
        engine::Vec3 p = form->transform()->localPosition;
        EXPECT_FLOAT_EQ(p.x, form->initPos.x + c.start.x);
        EXPECT_FLOAT_EQ(p.y, form->initPos.y + c.start.y);
        EXPECT_FLOAT_EQ(form->transform()->localScale.x, c.scale);
        EXPECT_FLOAT_EQ(Alpha(form), c.alpha);
        Run(0.1f);
        // None starts no tween, so there is nothing to find playing at this point.
        if (c.effect != ShowEffectEnum::None) {
            EXPECT_TRUE(form->EffectPlaying());
        }
        Run(0.2f);
        EXPECT_FALSE(form->EffectPlaying());
        EXPECT_EQ(form->transform()->localPosition, form->initPos);
        EXPECT_FLOAT_EQ(form->transform()->localScale.x, 1.f);
        EXPECT_FLOAT_EQ(Alpha(form), 1.f);
        // The templates of this test have no close effect, so the close finishes without further
        // frames and the next case begins with an empty showing list.
        ui().CloseAllForm();
    }
}

// Mid-way each close effect is visibly on its way; afterwards the hidden form
// rests at initPos, scale 1, alpha 1.
TEST_F(FormManagerTest, CloseEffectsMoveThenRestAtInitPos) {
    struct Case {
        // An int rather than CloseEffectEnum, so that the last row can hold a number the enum does
        // not define. Such a form must still close.
        int effect;
        const char* name;
        // Null marks the rows without a visible effect. The limits, such as 100 units or a scale
        // of 0.99, are loose on purpose: they prove movement in the right direction without fixing
        // the easing curve.
        bool (*midway)(BaseUI*);
    } cases[] = {
        {0, "None", nullptr},
        {1, "ToTop", [](BaseUI* f) { return f->transform()->localPosition.y > f->initPos.y + 100; }},
        {2, "ToBottom", [](BaseUI* f) { return f->transform()->localPosition.y < f->initPos.y - 100; }},
        {3, "ToLeft", [](BaseUI* f) { return f->transform()->localPosition.x < f->initPos.x - 100; }},
        {4, "ToRight", [](BaseUI* f) { return f->transform()->localPosition.x > f->initPos.x + 100; }},
        {5, "ToCenter", [](BaseUI* f) { return f->transform()->localScale.x < 0.99f; }},
        {6, "ToCenterAndFadeOut",
         [](BaseUI* f) { return f->transform()->localScale.x < 0.99f && f->canvasGroup->alpha < 0.9f; }},
        {7, "FadeOut", [](BaseUI* f) { return f->canvasGroup->alpha < 0.9f; }},
        {42, "out of range", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui().createDict.clear();
        engine::TemplateLoader::ClearCache();
        WritePopup(0, c.effect);
        UITestPopup* form = ui().ShowForm<UITestPopup>();
        ASSERT_NE(form, nullptr);
        engine::LogCapture log;
        ui().CloseForm<UITestPopup>();
        EXPECT_FALSE(ui().IsShowing("UI/UITestPopup")) << "off the showing list at once";
        // Leaving the showing list and becoming inactive are two moments. In between the effect
        // plays, and OnClose() must wait until it has ended.
        if (c.midway) {
            EXPECT_TRUE(form->gameObject()->activeSelf()) << "still visible while the effect plays";
            Run(0.15f);
            EXPECT_TRUE(c.midway(form));
            EXPECT_EQ(form->closes, 0);
        }
        Run(0.3f);
        EXPECT_FALSE(form->gameObject()->activeSelf());
        EXPECT_EQ(form->closes, 1);
        // The effect moved, shrank or faded the form, so its end has to put all three values back;
        // otherwise the next show would begin from a distorted pose.
        EXPECT_EQ(form->transform()->localPosition, form->initPos);
        EXPECT_EQ(form->transform()->localScale, (engine::Vec3{1, 1, 1}));
        EXPECT_FLOAT_EQ(Alpha(form), 1.f);
        if (c.effect == 3) {
            EXPECT_EQ(log.Count("endLeftPosX:-545"), 1) << "30 - 575";
        }
    }
}

TEST_F(FormManagerTest, EffectsRunOnGameTimeAndFreezeWhilePaused) {
    WritePopup(0, static_cast<int>(CloseEffectEnum::ToBottom));
    UITestPopup* form = ui().ShowForm<UITestPopup>();
    form->CloseForm();
    Run(0.05f);
    float y = form->transform()->localPosition.y;
    engine::Time::timeScale = 0.f;
    // One second of frames is far longer than the effect, so any tween running on unscaled time
    // would finish here and hide the form.
    Run(1.f);
    EXPECT_FLOAT_EQ(form->transform()->localPosition.y, y);
    EXPECT_TRUE(form->gameObject()->activeSelf());
    engine::Time::timeScale = 1.f;
    Run(0.3f);
    EXPECT_FALSE(form->gameObject()->activeSelf());
}

TEST_F(FormManagerTest, ShowingDuringTheCloseEffectCancelsIt) {
    WritePopup(0, static_cast<int>(CloseEffectEnum::ToCenterAndFadeOut));
    UITestPopup* form = ui().ShowForm<UITestPopup>();
    ui().CloseForm<UITestPopup>();
    Run(0.1f);
    ui().ShowForm<UITestPopup>();
    // There is no open effect in this template and no frame has run yet, so it is the show call
    // itself that restores scale and alpha.
    EXPECT_FLOAT_EQ(form->transform()->localScale.x, 1.f) << "back to the resting pose";
    EXPECT_FLOAT_EQ(Alpha(form), 1.f);
    // Long enough for the cancelled close to have ended. If its completion were still pending, it
    // would now hide the form and call OnClose().
    Run(0.5f);
    EXPECT_TRUE(form->gameObject()->activeSelf()) << "the interrupted close must not hide it";
    EXPECT_TRUE(ui().IsShowing("UI/UITestPopup"));
    EXPECT_EQ(form->closes, 0);
}

TEST_F(FormManagerTest, ClosingTwiceWhileFadingFinishesOnce) {
    WritePopup(0, static_cast<int>(CloseEffectEnum::FadeOut));
    UITestPopup* form = ui().ShowForm<UITestPopup>();
    form->CloseForm();
    Run(0.1f);
    // The form has left the showing list but is still active, so this call meets a close in
    // progress. It must neither start another one nor cause a second OnClose().
    form->CloseForm();
    Run(0.5f);
    EXPECT_EQ(form->closes, 1);
    EXPECT_FALSE(form->gameObject()->activeSelf());
}

// A "pay then close" button: each tap that reaches it pays. While the form
// closes it must take no taps, and a second close must not restart the effect
// (which would keep the button up, and paying, for another whole effect).
TEST_F(FormManagerTest, AClosingFormTakesNoTapsAndASecondCloseDoesNotRestartIt) {
    // Half a second of fading leaves room for several taps while the form is still on screen.
    json tpl = Form("UITestPopup", {{"layer", Layer(UILayer::NORMAL)},
                                    {"CloseEffectType", static_cast<int>(CloseEffectEnum::FadeOut)},
                                    {"CloseEffectTime", 0.5}});
    tpl["children"].push_back({{"name", "btnPay"},
                               {"rect", {{"size", {100, 100}}}},
                               {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})}});
    Write("UI/UITestPopup", tpl);
    // Taps are pushed into the input queue rather than sent to the button, so the scene needs an
    // event system to deliver them.
    scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    UITestPopup* form = ui().ShowForm<UITestPopup>();
    ASSERT_NE(form, nullptr);
    int paid = 0;
    auto* pay = form->transform()->Find("btnPay")->GetComponent<engine::Button>();
    // The button closes its own form from inside the click, so the close begins in the same frame
    // in which the pointer is released.
    pay->onClick->AddListener([&paid, form] {
        ++paid;
        form->CloseForm();
    });
    scene.Frame(kStep);
    // The form sits 30, 40 from the centre of the 750 x 1334 screen.
    const engine::Vec2 at{375 + 30, 667 + 40};
    // Press and release fall in separate frames, so each tap also moves time on by two steps. The
    // frame count further down relies on this.
    auto tap = [this, at] {
        engine::InputQueue::Push(engine::PointerEvent::Mouse(engine::PointerEvent::Kind::Down, at));
        scene.Frame(kStep);
        engine::InputQueue::Push(engine::PointerEvent::Mouse(engine::PointerEvent::Kind::Up, at));
        scene.Frame(kStep);
    };

    tap();
    ASSERT_EQ(paid, 1) << "the tap reaches the button";
    EXPECT_TRUE(form->Closing());
    EXPECT_FALSE(form->canvasGroup->interactable) << "no clicks during the close effect";
    // Each round is two idle frames plus the two frames of a tap, so eight frames pass in total.
    // The effect is still playing when the repeated closes follow.
    for (int i = 0; i < 2; ++i) {
        Run(2 * kStep);
        tap();
    }
    EXPECT_EQ(paid, 1) << "three taps two frames apart pay once";
    ui().CloseForm<UITestPopup>();
    form->CloseForm();
    EXPECT_TRUE(form->gameObject()->activeSelf());
    // Eight steps plus this run make 0.5 s and three steps, enough for the first close. Had the
    // calls just above restarted the effect, it would need a full 0.5 s from here, and this run is
    // five steps shorter, so the form would still be visible.
    Run(0.5f - 5 * kStep);  // 8 frames have passed since the first close: its half second is just over
    EXPECT_FALSE(form->gameObject()->activeSelf()) << "the repeated closes did not restart the effect";
    EXPECT_EQ(form->closes, 1);
    EXPECT_FALSE(form->Closing());
    EXPECT_TRUE(form->canvasGroup->interactable) << "at rest the form takes taps again";

    // Shown again, and shown again while closing: the button works each time.
    ui().ShowForm<UITestPopup>();
    scene.Frame(kStep);
    tap();
    EXPECT_EQ(paid, 2);
    // The tap before this has begun another close. Showing the form must cancel it and let taps
    // through again at once, which is why both checks come before the next frame.
    ui().ShowForm<UITestPopup>();
    EXPECT_FALSE(form->Closing());
    EXPECT_TRUE(form->canvasGroup->interactable);
    scene.Frame(kStep);
    tap();
    EXPECT_EQ(paid, 3);
}

// A form anchored to a canvas edge rests on that edge whatever the window
// size: its rest pose is an anchored position, not a position in the canvas
// size it was created in.
TEST_F(FormManagerTest, AFormAnchoredToAnEdgeKeepsItsRestPoseAfterTheWindowIsResized) {
    // The screen size is global, so the destructor puts it back on every way out of the test,
    // including an early return from a failed ASSERT.
    struct ScreenSize {
        ~ScreenSize() {
            engine::Screen::width = engine::Screen::kReferenceWidth;
            engine::Screen::height = engine::Screen::kReferenceHeight;
        }
    } restore;
    json tpl = Form("UITestPopup", {{"layer", Layer(UILayer::NORMAL)},
                                    {"ShowEffectType", static_cast<int>(ShowEffectEnum::FromTop)},
                                    {"CloseEffectType", static_cast<int>(CloseEffectEnum::ToTop)}});
    // Replaces the fixture's placement: anchors and pivot both sit on the top edge, and the form
    // hangs 20 below it. With a canvas 1334 high that gives a local y of 667 - 20 = 647.
    tpl["rect"] = {{"anchorMin", {0.5, 1}}, {"anchorMax", {0.5, 1}}, {"pivot", {0.5, 1}},
                   {"size", {400, 300}}, {"pos", {0, -20}}};
    Write("UI/UITestPopup", tpl);
    UITestPopup* form = ui().ShowForm<UITestPopup>();
    ASSERT_NE(form, nullptr);
    Run(0.3f);
    auto* rect = form->rectTransform.get();
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->localPosition.y, 667.f - 20.f);

    engine::Screen::height = 1600;  // same width, taller window: the canvas is 1600 high
    // The new height reaches the canvas and its children only when a frame is run, so the checks
    // have to follow it.
    scene.Frame(kStep);
    ASSERT_FLOAT_EQ(rect->parentRect().height, 1600.f);
    EXPECT_FLOAT_EQ(rect->localPosition.y, 800.f - 20.f) << "at rest it follows its anchors";

    struct Step {
        const char* what;
        // The order of the steps counts: the form is showing at this point, so it is closed first
        // and then shown again, and each step starts from the state the previous one left.
        void (*act)(UI&);
    } steps[] = {{"closed", [](UI& ui) { ui.CloseForm<UITestPopup>(); }},
                 {"shown again", [](UI& ui) { ui.ShowForm<UITestPopup>(); }}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(ui());
        Run(0.3f);
        // The rest position has to be worked out again from the anchors. A value kept from
        // creation would still be 647 and would pull the form 133 below its proper place.
        EXPECT_FLOAT_EQ(form->initPos.y, 800.f - 20.f);
        EXPECT_FLOAT_EQ(rect->localPosition.y, 800.f - 20.f);
        EXPECT_EQ(rect->anchoredPosition, (engine::Vec2{0, -20}));
    }
    // Midway through the open effect the form comes down from above the new top edge.
    ui().CloseForm<UITestPopup>();
    Run(0.3f);
    ui().ShowForm<UITestPopup>();
    // The start is half the canvas height plus half the form height above rest: 780 + 950 = 1730.
    // As the pivot is on the top edge, the form then reaches from 1430 to 1730, above the canvas
    // edge at 800.
    EXPECT_FLOAT_EQ(rect->localPosition.y, 780.f + 800.f + 150.f) << "the start lies just outside the parent";
}

TEST_F(FormManagerTest, ClosingAHiddenFormOnlyLogs) {
    WritePopup(0, 0);
    UITestPopup* form = ui().CreateForm<UITestPopup>();
    engine::LogCapture log;
    ui().CloseForm<UITestPopup>();
    form->CloseForm();
    // One line for each of the two ways to close, through the manager and through the form.
    // OnClose() is not called, because the form was never shown.
    EXPECT_EQ(log.Count("界面已经关闭"), 2);
    EXPECT_EQ(form->closes, 0);
    ui().CloseForm<UITestPanel>();  // never created: nothing at all
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(FormManagerTest, CloseButtonsOfTheTemplateCloseTheForm) {
    WritePopup(0, static_cast<int>(CloseEffectEnum::ToTop));
    UITestPopup* form = ui().ShowForm<UITestPopup>();
    auto* btn = form->transform()->Find("btnClose")->GetComponent<engine::Button>();
    ASSERT_TRUE(btn->Click());
    // No frame has run since the click, so the listener must have called the manager directly. The
    // effect itself is still to come.
    EXPECT_FALSE(ui().IsShowing("UI/UITestPopup"));
    Run(0.3f);
    EXPECT_EQ(form->closes, 1);
    EXPECT_FALSE(form->gameObject()->activeSelf());
}

// ---- the shared background ----------------------------------------------

TEST_F(FormManagerTest, SharedBackgroundFollowsTheLastFormThatWantsItAndHidesOnAnyClose) {
    WritePopup(0, 0, true, UILayer::NORMAL);
    Write("UI/UITestPanel", Form("UITestPanel", {{"layer", Layer(UILayer::TOP)}, {"isShowBg", true}}));
    Write("UI/UITestSheet", Form("UITestSheet", {{"layer", Layer(UILayer::NORMAL)}}));
    engine::GameObject* bg = ui().bg.get();

    UITestPopup* popup = ui().ShowForm<UITestPopup>();
    engine::Transform* normal = ui().LayerTransform(UILayer::NORMAL);
    EXPECT_TRUE(bg->activeSelf());
    EXPECT_EQ(bg->transform()->parent(), normal);
    // Counted after the show, so it includes both the form and the background that was moved here.
    // Later siblings draw on top, which puts the form last at n - 1 and the background just
    // beneath it.
    int n = normal->childCount();
    EXPECT_EQ(popup->transform()->GetSiblingIndex(), n - 1) << "the form draws above the background";
    EXPECT_EQ(bg->transform()->GetSiblingIndex(), n - 2);

    ui().ShowForm<UITestSheet>();  // no background wanted: nothing moves
    EXPECT_EQ(bg->transform()->parent(), normal);

    // This form sits on another layer and also wants the background, so the single shared object
    // leaves NORMAL and goes to TOP, again directly below the form.
    UITestPanel* panel = ui().ShowForm<UITestPanel>();
    engine::Transform* top = ui().LayerTransform(UILayer::TOP);
    EXPECT_EQ(bg->transform()->parent(), top);
    EXPECT_EQ(panel->transform()->GetSiblingIndex(), top->childCount() - 1);
    EXPECT_EQ(bg->transform()->GetSiblingIndex(), top->childCount() - 2);

    ui().CloseForm<UITestPanel>();
    EXPECT_FALSE(bg->activeSelf()) << "hidden although the popup still wants it";
    EXPECT_TRUE(ui().IsShowing("UI/UITestPopup"));
    ui().ShowForm<UITestPopup>();  // already showing: the background stays as it is
    EXPECT_FALSE(bg->activeSelf());
}

// ---- close-all and scene types -------------------------------------------

TEST_F(FormManagerTest, CloseAllClosesNewestFirstAndKeepsTheDebugPanel) {
    Write("UI/UIFPS", Form("TestDebugPanel", {{"layer", Layer(UILayer::DEBUG)}}));
    WritePopup(0, 0);
    Write("UI/UITestPanel", Form("UITestPanel", {{"layer", Layer(UILayer::TOP)}}));
    Write("UI/UITestSheet", Form("UITestSheet", {{"layer", Layer(UILayer::NORMALPLUS)}}));
    std::vector<std::string> journal;
    UIFPS* fps = ui().ShowForm<UIFPS>();
    ASSERT_NE(fps, nullptr);
    // A braced list is evaluated from left to right, so the forms open as popup, sheet, panel. A
    // plain function call would not guarantee this, and the expected close order depends on it.
    // The debug panel was opened earlier and is only added to get the journal.
    for (RecordingForm* f : std::initializer_list<RecordingForm*>{ui().ShowForm<UITestPopup>(), ui().ShowForm<UITestSheet>(),
                                                                  ui().ShowForm<UITestPanel>(), fps})
        f->closeJournal = &journal;

    ui().CloseAllForm();
    // The reverse of the opening order. The debug panel is the oldest entry and would come last if
    // it were closed, so its absence shows that it was skipped.
    EXPECT_EQ(journal, (std::vector<std::string>{"UITestPanel", "UITestSheet", "UITestPopup"}));
    EXPECT_EQ(ui().ShowingFormPaths(), std::vector<std::string>{"UI/UIFPS"});
    EXPECT_TRUE(fps->gameObject()->activeSelf());
}

TEST_F(FormManagerTest, SceneTypesShowTheirForms) {
    // The real screens come later; plain forms stand in for them here.
    Write("UI/UILoading", Form("BaseUI", {{"layer", Layer(UILayer::TOP)}}));
    Write("UI/UIEffect", Form("BaseUI", {{"layer", Layer(UILayer::NORMALPLUS)}}));
    Write("UI/UIMain", Form("BaseUI", {{"layer", Layer(UILayer::NORMAL)}}));
    WritePopup(0, 0);
    EXPECT_EQ(ui().sceneType, SceneType::None);

    ui().SwitchSceneType(SceneType::Loading);
    EXPECT_EQ(ui().sceneType, SceneType::Loading);
    EXPECT_EQ(ui().ShowingFormPaths(), std::vector<std::string>{"UI/UILoading"});
    UITestPopup* popup = ui().ShowForm<UITestPopup>();

    ui().SwitchSceneType(SceneType::Loading);  // already current: nothing closes
    EXPECT_EQ(ui().ShowingFormPaths(), (std::vector<std::string>{"UI/UILoading", "UI/UITestPopup"}));
    EXPECT_EQ(popup->closes, 0);

    // A real change of scene type closes what is open, the popup included, and then opens the two
    // battle forms in this order.
    ui().SwitchSceneType(SceneType::Battle);
    EXPECT_EQ(ui().ShowingFormPaths(), (std::vector<std::string>{"UI/UIEffect", "UI/UIMain"}));
    EXPECT_EQ(popup->closes, 1);
    // Closing only hides a form: it stays in the dictionary, so a lookup by path still finds it.
    EXPECT_FALSE(ui().GetFormByPath("UI/UILoading")->gameObject()->activeSelf());

    ui().SwitchSceneType(SceneType::Main);  // closes everything, opens nothing
    EXPECT_TRUE(ui().showUIList.empty());
}

TEST_F(FormManagerTest, BattleWithoutItsTemplatesLogsAndGoesOn) {
    engine::LogCapture log;
    // No templates were written, so both forms fail. The second error proves that the first
    // failure does not stop the rest, and the scene type changes all the same.
    ui().SwitchSceneType(SceneType::Battle);
    EXPECT_EQ(log.Count("创建界面发生错误 地址不存在预制体:UI/UIEffect"), 1);
    EXPECT_EQ(log.Count("创建界面发生错误 地址不存在预制体:UI/UIMain"), 1);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(ui().showUIList.empty());
    EXPECT_TRUE(ui().createDict.empty());
    EXPECT_EQ(ui().sceneType, SceneType::Battle);
}

// ---- broken templates and misuse ----------------------------------------

// Each broken template gives exactly one error naming the file and the place
// in it; nothing is created and nothing crashes.
TEST_F(FormManagerTest, BrokenFormTemplatesGiveOneClearError) {
    // Every document starts as a valid form and is damaged in one place, so the single expected
    // error can only come from that place.
    json unknownComponent = Form("UITestPopup", {{"layer", 2}});
    unknownComponent["children"][0]["components"].push_back({{"type", "Sparkles"}});
    json missingReference = Form("UITestPopup", {{"layer", 2}});
    missingReference["children"][0]["components"].push_back({{"type", "Btn_CloseUI"}});
    json danglingPath = Form("UITestPopup", {{"layer", 2}});
    // The first component is the form itself. Its list of close buttons now names a child path
    // that does not exist in the template.
    danglingPath["components"][0]["addCloseBtnListenerList"] = json::array({"Frame/btnOk"});
    json badValue = Form("UITestPopup", {{"layer", "high"}});
    struct Case {
        const char* what;
        json doc;
        // Fragments that must occur in the error text. The rest of the wording may change without
        // breaking the test.
        std::vector<std::string> mentions;
    } cases[] = {
        {"unknown component", unknownComponent, {"UITestPopup.json", "btnClose", "Sparkles"}},
        {"missing reference field", missingReference, {"UITestPopup.json", "btnClose", "sendTarget"}},
        {"dangling reference path", danglingPath, {"UITestPopup.json", "addCloseBtnListenerList", "Frame/btnOk"}},
        {"value of the wrong kind", badValue, {"UITestPopup.json", "layer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::TemplateLoader::ClearCache();
        Write("UI/UITestPopup", c.doc);
        engine::LogCapture log;
        EXPECT_EQ(ui().ShowForm<UITestPopup>(), nullptr);
        // The second attempt goes in by path and must fail in the same way. A form half registered
        // by the first attempt would be returned here instead of null.
        EXPECT_EQ(ui().ShowFormByPath("UI/UITestPopup"), nullptr);
        ASSERT_EQ(log.Errors().size(), 2u) << "one error per attempt";
        EXPECT_EQ(log.Errors()[0], log.Errors()[1]);
        for (const auto& m : c.mentions) EXPECT_NE(log.Errors()[0].find(m), std::string::npos) << m << " in " << log.Errors()[0];
        EXPECT_TRUE(ui().createDict.empty());
        EXPECT_TRUE(ui().showUIList.empty());
    }
}

TEST_F(FormManagerTest, BrokenJsonNamesTheFile) {
    // The text stops after a comma, so parsing fails before there is any object to blame and the
    // file name is the only clue left.
    WriteRaw("UI/UITestPopup", "{\"name\": \"UITestPopup\", ");
    engine::LogCapture log;
    EXPECT_EQ(ui().CreateForm<UITestPopup>(), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("UITestPopup.json"), std::string::npos);
}

TEST_F(FormManagerTest, MissingTemplateIsReportedWithItsPath) {
    engine::LogCapture log;
    EXPECT_EQ(ui().ShowForm<UITestPopup>({7}), nullptr);
    // The failed show left nothing in the dictionary, so this close finds no form and adds no
    // error; the count stays at one.
    ui().CloseForm<UITestPopup>();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("创建界面发生错误 地址不存在预制体:UI/UITestPopup"), std::string::npos);
    EXPECT_TRUE(ui().createDict.empty());
}

TEST_F(FormManagerTest, TemplateWithoutTheFormComponentGetsOneAdded) {
    Write("UI/UITestPopup", {{"name", "UITestPopup"}, {"rect", {{"size", {100, 100}}}}});
    engine::LogCapture log;
    UITestPopup* form = ui().CreateForm<UITestPopup>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(log.Count("预制件没有绑定组件：UITestPopup 自动添加组件"), 1);
    EXPECT_EQ(log.Warnings().size(), 1u);
    // The component added by the manager is registered under the same path, so the path lookup
    // returns it rather than building another copy.
    EXPECT_EQ(ui().CreateFormByPath("UI/UITestPopup"), form);
}

TEST_F(FormManagerTest, PathEntryPointsFindTheComponentNamedByThePath) {
    WritePopup(0, 0);
    // Wrapped in std::string because std::any stores the exact type it is given; a bare literal
    // would be kept as a const char pointer.
    BaseUI* form = ui().ShowFormByPath("UI/UITestPopup", {std::string("hi")});
    ASSERT_NE(dynamic_cast<UITestPopup*>(form), nullptr);
    // Typed and path lookups share one dictionary entry, so a form opened by path is also found by
    // its class.
    EXPECT_EQ(ui().GetForm<UITestPopup>(true), form);
    EXPECT_TRUE(ui().IsShowing("UI/UITestPopup"));
    ui().CloseFormByPath("UI/UITestPopup");
    EXPECT_FALSE(ui().IsShowing("UI/UITestPopup"));
    EXPECT_FALSE(form->gameObject()->activeSelf());
}

TEST_F(FormManagerTest, LookupsOfFormsThatDoNotExistReturnNone) {
    engine::LogCapture log;
    EXPECT_EQ(ui().GetForm<UITestPopup>(false), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    // The flag decides whether a miss is logged. The result is null either way.
    EXPECT_EQ(ui().GetForm<UITestPopup>(true), nullptr);
    EXPECT_EQ(log.Count("界面还没有初始化:UITestPopup"), 1);

    log.Clear();
    EXPECT_EQ(ui().GetUIPath<UITestNoPath>(), "");
    EXPECT_EQ(ui().ShowForm<UITestNoPath>(), nullptr);
    EXPECT_EQ(ui().CreateForm<UITestNoPath>(), nullptr);
    // One line from each of the three calls above: asking for the path, showing and creating all
    // look for getPath() and give up without it.
    EXPECT_EQ(log.Count("没有找到静态方法:getPath 请先声明方法用于获取路径"), 3);
    EXPECT_EQ(ui().GetUIPath<UITestPopup>(), "UI/UITestPopup");
}

TEST_F(FormManagerTest, LayerWithoutCanvasIsReportedAndTheFormStillShows) {
    // SHADE has no canvas, so the manager reports one error and falls back to NORMAL instead of
    // losing the form.
    WritePopup(0, 0, false, UILayer::SHADE);
    engine::LogCapture log;
    UITestPopup* form = ui().ShowForm<UITestPopup>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(form->transform()->parent(), ui().LayerTransform(UILayer::NORMAL));
}

// ---- the model's way in ---------------------------------------------------

TEST_F(FormManagerTest, FormGateOpensFormsWhileTheManagerLives) {
    Write("UI/UIMessage", Form("BaseUI", {{"layer", Layer(UILayer::NOTICE)}}));
    // The gate gets its opener when the manager is created, so this check must come before ui().
    EXPECT_FALSE(FormGate::HasOpener());
    UI& manager = ui();
    EXPECT_TRUE(FormGate::HasOpener());
    FormGate::ShowMessage("Not much cash");
    EXPECT_EQ(manager.ShowingFormPaths(), std::vector<std::string>{"UI/UIMessage"});

    // Destroying the manager's object must also take the opener out of the gate. From here on the
    // manager reference is not used again.
    engine::GameObject::Destroy(manager.gameObject());
    EXPECT_FALSE(FormGate::HasOpener());
    engine::LogCapture log;
    FormGate::ShowMessage("after");  // logged by the gate, no crash
    EXPECT_EQ(log.Count("after"), 1);
}

TEST_F(FormManagerTest, CreateEmptyObjStretchesOverItsParent) {
    engine::Transform* parent = ui().LayerTransform(UILayer::NORMAL);
    engine::GameObject* g = UI::CreateEmptyObj("filler", parent);
    auto* rect = dynamic_cast<engine::RectTransform*>(g->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(g->parent(), parent->gameObject());
    EXPECT_EQ(rect->anchorMin, (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->anchorMax, (engine::Vec2{1, 1}));
    // The anchors span the whole parent and nothing is added to the size, so the new object comes
    // out exactly as large as the 750 x 1334 layer.
    EXPECT_EQ(rect->rect().size(), (engine::Vec2{750, 1334}));
    EXPECT_EQ(rect->localPosition, (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(rect->localScale, (engine::Vec3{1, 1, 1}));
}

}  // namespace
