/*
 * Exercises the small components that carry clicks and animation events from a scene object to a
 * target component. A ClickSink or a real form is set as sendTarget, the button is clicked or the
 * relay called, and the tests read what arrived or what was logged. These components do their
 * wiring when they are enabled, so most tests build the object inactive, set its fields and
 * activate it last.
 */
#include <string>
#include <vector>

#include "FormFixture.h"
#include "engine/ui/Button.h"
#include "engine/GameObject.h"
#include "ui/AnimationEvent.h"
#include "ui/AutoAddListenerButton.h"
#include "ui/AutoListenerButton.h"
#include "ui/Btn_CloseUI.h"

namespace {

// Remembers the clicks and animation events it is sent.
class ClickSink : public BaseMonBehaviour {
    GW_COMPONENT(ClickSink)
public:
    std::vector<std::string> received;
    void OnClick(const std::string& name) override { received.push_back(name); }
    // Stored as "event:<args>@<component name>"; the part from @ on is left out when no component
    // is passed.
    void OnModelAnimationEvent(engine::Component* animation, const std::string& args) override {
        received.push_back("event:" + args + (animation ? "@" + std::string(animation->ComponentName()) : ""));
    }
};

// A stand-in for the component that plays clips on the relay's object.
class Animation : public engine::Component {
    // The class name ends up in the expected string "event:unlock@Animation", so renaming the
    // class breaks the relay test.
    GW_COMPONENT(Animation)
};

class UITestDialog : public BaseUI {
    GW_COMPONENT(UITestDialog)
public:
    // Must equal the path under which the test writes the template, or ShowForm finds nothing to
    // load.
    static std::string getPath() { return "UI/UITestDialog"; }
    int closes = 0;
    void OnClose() override { ++closes; }
};

class ButtonBehaviourTest : public FormFixture {};

TEST_F(ButtonBehaviourTest, AutoListenerButtonSendsItsObjectNameWhileEnabled) {
    auto* sink = scene.CreateObject("Shop")->AddComponent<ClickSink>();
    engine::GameObject* g = scene.CreateObject("btnShop");
    // Kept inactive so that sendTarget is set before the button is enabled and looks for it.
    g->SetActive(false);
    auto* btn = g->AddComponent<AutoListenerButton>();
    btn->sendTarget = sink;
    g->SetActive(true);

    ASSERT_TRUE(btn->Click());
    EXPECT_EQ(sink->received, std::vector<std::string>{"btnShop"});

    g->SetActive(false);
    EXPECT_FALSE(btn->Click());
    // Disabling removes the listener. If it stayed, enabling again would add a second one and each
    // click would arrive twice.
    EXPECT_EQ(btn->onClick->count(), 0u) << "disabled: nothing routed";
    g->SetActive(true);
    btn->Click();
    EXPECT_EQ(sink->received, (std::vector<std::string>{"btnShop", "btnShop"})) << "once per click after re-enabling";
}

TEST_F(ButtonBehaviourTest, AutoListenerButtonWithoutTargetOnlyWarns) {
    engine::LogCapture log;
    // Added to an active object, so it is enabled at once, before a target could be set. The click
    // below still returns true: the button works but has no listener.
    auto* btn = scene.CreateObject("btnLost")->AddComponent<AutoListenerButton>();
    EXPECT_EQ(log.Count("没有发送组件目标,name:btnLost"), 1);
    EXPECT_EQ(btn->onClick->count(), 0u);
    EXPECT_TRUE(btn->Click());
}

TEST_F(ButtonBehaviourTest, CloseButtonRunsTheFullCloseOfItsForm) {
    json doc = Form("UITestDialog", {{"layer", 2}, {"CloseEffectType", 5}});
    // Empties the form's own close list. Otherwise btnClose would be wired by the form as well,
    // and the test could not show that Btn_CloseUI closes it.
    doc["components"][0]["addCloseBtnListenerList"] = json::array();
    doc["children"][0]["components"].push_back({{"type", "Btn_CloseUI"}, {"sendTarget", "."}});
    Write("UI/UITestDialog", doc);
    UITestDialog* form = ui().ShowForm<UITestDialog>();
    ASSERT_NE(form, nullptr);
    auto* button = form->transform()->Find("btnClose")->GetComponent<engine::Button>();
    ASSERT_TRUE(button->Click());
    // The manager stops counting the form as showing at once, while the object stays active until
    // its effect ends.
    EXPECT_FALSE(ui().IsShowing("UI/UITestDialog"));
    EXPECT_TRUE(form->gameObject()->activeSelf()) << "the close effect plays first";
    Run(0.1f);
    EXPECT_NE(form->transform()->localScale.x, 1.f) << "on its way (in-back first grows a little)";
    Run(0.2f);
    EXPECT_EQ(form->closes, 1);
    EXPECT_FALSE(form->gameObject()->activeSelf());
    // Scale is back to 1 after the effect, so the shrunken size does not stay on the hidden form.
    EXPECT_FLOAT_EQ(form->transform()->localScale.x, 1.f);
}

TEST_F(ButtonBehaviourTest, MisconfiguredButtonsAreReported) {
    // Each case leaves out one of the two parts the closer needs and names the error expected for
    // it.
    struct Case {
        const char* what;
        bool withButton, withTarget;
        const char* error;
    } cases[] = {
        {"close button without a button", false, true, "没有按钮节点"},
        {"close button without a target", true, false, "没有发送目标"},
    };
    auto* form = scene.CreateObject("form", nullptr, true)->AddComponent<BaseUI>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* g = scene.CreateObject("btnClose");
        g->SetActive(false);
        if (c.withButton) g->AddComponent<engine::Button>();
        auto* closer = g->AddComponent<Btn_CloseUI>();
        if (c.withTarget) closer->sendTarget = form;
        // Capturing starts before activation, because the check runs and logs inside
        // SetActive(true).
        engine::LogCapture log;
        g->SetActive(true);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.error), std::string::npos);
        // Only the case without a target has a button, and that button must be left without a
        // listener.
        if (auto* b = g->GetComponent<engine::Button>()) {
            EXPECT_EQ(b->onClick->count(), 0u);
        }
    }

    engine::LogCapture log;
    // No button on this object: the marker logs it once and btn stays null.
    auto* marker = scene.CreateObject("btnPlain")->AddComponent<AutoAddListenerButton>();
    EXPECT_EQ(log.Count("没有按钮节点"), 1);
    EXPECT_EQ(marker->listenerType, AutoAddListenerButton::ListenerType::Custom);
    EXPECT_FALSE(marker->btn);

    engine::GameObject* g = scene.CreateObject("btnMarked");
    g->SetActive(false);
    auto* button = g->AddComponent<engine::Button>();
    auto* marked = g->AddComponent<AutoAddListenerButton>();
    g->SetActive(true);
    EXPECT_EQ(marked->btn.get(), button);
    EXPECT_EQ(button->onClick->count(), 0u) << "a marker adds no listener";
}

TEST_F(ButtonBehaviourTest, AnimationEventRelaysToItsTarget) {
    auto* sink = scene.CreateObject("Workshop")->AddComponent<ClickSink>();
    engine::GameObject* model = scene.CreateObject("model");
    model->AddComponent<Animation>();
    auto* relay = model->AddComponent<AnimationEvent>();
    relay->sendTarget = sink;
    relay->ModelAnimationEvent("unlock");
    EXPECT_EQ(sink->received, std::vector<std::string>{"event:unlock@Animation"});

    engine::LogCapture log;
    relay->AnimationFinish();  // not overridden by the sink: the base warns
    EXPECT_EQ(log.Count("动画结束 OnAnimationFinish 方法回调没有重写"), 1);

    relay->sendTarget = nullptr;
    relay->AnimationFinish();
    // The capture also covers the warning above, so a count of one means that only the missing
    // target is logged as an error.
    EXPECT_EQ(log.Errors().size(), 1u) << "a relay without target is reported, not a crash";
}

}  // namespace
