/*
 * Runs driver commands against a small UI form and checks both their JSON replies and their effect
 * on the game. SetUp builds one usable button and three that are inactive, switched off or blocked
 * by a group. Run looks a handler up by name and calls it directly, and ErrorOf turns a refusal
 * into text to compare. A tap by name clicks before the command returns, whereas coordinate taps
 * and touches arrive in later frames, so those tests must call Frames before they look at clicks
 * or events.
 */
#include "FlowFixture.h"
#include "core/EventManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/DriverCommands.h"
#include "engine/StateReport.h"
#include "engine/ads/LocalAdService.h"
#include "flow/AdManager.h"
#include "flow/SystemManager.h"
#include "flow/TouchScreen.h"

namespace {

using nlohmann::json;

class FlowDriverCommandsTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::GameObject* canvas = MakeCanvas("UIRoot");
        form = scene->CreateObject("UIMain", canvas, true);
        for (const char* name : {"btnShop", "btnHidden", "btnOff", "btnGrouped"}) {
            engine::GameObject* g = MakeElement(form, name, {0, 0}, {200, 100}, true);
            // Capturing the name pointer by value is enough, because it points at a string literal
            // that outlives the loop.
            g->GetComponent<engine::Button>()->onClick->AddListener([this, name] { clicks.push_back(name); });
        }
        scene->Find("UIRoot/UIMain/btnHidden")->SetActive(false);
        scene->Find("UIRoot/UIMain/btnOff")->GetComponent<engine::Button>()->interactable = false;
        engine::GameObject* grouped = scene->Find("UIRoot/UIMain/btnGrouped");
        // The button's own flag is left alone here, so this case depends on the group, while
        // btnOff depends on the button itself.
        grouped->AddComponent<engine::CanvasGroup>()->interactable = false;
        // The label is a child of btnShop and lies over its centre, so a pointer there hits the
        // label first and the click has to be passed up to the button.
        label = scene->CreateObject("lb_text", scene->Find("UIRoot/UIMain/btnShop"), true)
                    ->AddComponent<engine::Text>();
        label->SetText("Shop");
        // Leave the buttons at the centre only where a test wants them there.
        for (const char* name : {"btnHidden", "btnOff", "btnGrouped"})
            static_cast<engine::RectTransform*>(scene->Find(std::string("UIRoot/UIMain/") + name)->transform())
                ->SetAnchoredPosition({0, -500});
    }

    // An unknown command throws a logic_error, which ErrorOf does not catch, so a mistyped command
    // name breaks the test instead of looking like an expected refusal.
    static json Run(const std::string& command, const std::vector<std::string>& args) {
        const engine::DriverCommands::Handler* h = engine::DriverCommands::Find(command);
        if (!h) throw std::logic_error("no driver command " + command);
        return (*h)(args);
    }
    // The error text of a command that must fail.
    static std::string ErrorOf(const std::string& command, const std::vector<std::string>& args) {
        try {
            json reply = Run(command, args);
            // An unexpected success comes back as text too, so the caller's comparison fails and
            // prints the reply.
            return "no error, replied " + reply.dump();
        } catch (const engine::DriverError& e) {
            return e.what();
        }
    }

    // Both pointers refer to things created through the scene, which the base TearDown destroys,
    // so they are valid only during a test.
    engine::GameObject* form = nullptr;
    engine::Text* label = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(FlowDriverCommandsTest, TapClicksOnlyAVisibleInteractableButton) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: the click goes through
    };
    // A target may be a bare name or a full path, and the errors about an object that was found
    // give its full path in both cases. A hidden button is still found by name, so it is reported
    // as hidden and not as missing.
    const std::vector<Case> cases = {
        {{"btnShop"}, ""},
        {{"UIRoot/UIMain/btnShop"}, ""},
        {{"UIRoot/UIMain/btnShop/lb_text"}, ""},  // a label inside the button
        {{"btnHidden"}, "'UIRoot/UIMain/btnHidden' is hidden"},
        {{"UIRoot/UIMain/btnHidden"}, "'UIRoot/UIMain/btnHidden' is hidden"},
        {{"btnOff"}, "'UIRoot/UIMain/btnOff' is not interactable"},
        {{"btnGrouped"}, "'UIRoot/UIMain/btnGrouped' is not interactable"},
        {{"btnNowhere"}, "no object 'btnNowhere'"},
        {{"UIRoot/UIMain"}, "'UIRoot/UIMain' has no button"},
        {{}, "usage: tap PATH|NAME | tap X Y"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a click left from the case before cannot satisfy or spoil
        // the checks.
        clicks.clear();
        std::string what = c.args.empty() ? "(none)" : c.args[0];
        if (c.error.empty()) {
            json reply = Run("tap", c.args);
            EXPECT_EQ(reply["tapped"], "UIRoot/UIMain/btnShop") << what;
            // No frame has run since the command, so the handler must have been called inside it,
            // and exactly once.
            EXPECT_EQ(clicks, std::vector<std::string>{"btnShop"}) << what;
        } else {
            EXPECT_EQ(ErrorOf("tap", c.args), c.error) << what;
            EXPECT_TRUE(clicks.empty()) << what;
        }
    }
}

TEST_F(FlowDriverCommandsTest, FindReportsActiveTextAndInteractable) {
    json shop = Run("find", {"UIRoot/UIMain/btnShop"});
    EXPECT_EQ(shop["found"], true);
    EXPECT_EQ(shop["active"], true);
    EXPECT_EQ(shop["text"], "Shop");
    EXPECT_EQ(shop["interactable"], true);

    label->SetText("<sprite=0>12K");
    EXPECT_EQ(Run("find", {"lb_text"})["text"], "<sprite=0>12K");
    // Null means that the object has no button of its own. The label sits inside an interactable
    // button, yet neither true nor false is reported for it.
    EXPECT_EQ(Run("find", {"lb_text"})["interactable"], nullptr);

    json off = Run("find", {"btnOff"});
    EXPECT_EQ(off["path"], "UIRoot/UIMain/btnOff");
    EXPECT_EQ(off["interactable"], false);
    EXPECT_EQ(Run("find", {"btnGrouped"})["interactable"], false);

    json hidden = Run("find", {"btnHidden"});
    EXPECT_EQ(hidden["found"], true);
    EXPECT_EQ(hidden["active"], false);
    // Switching off the parent separates the two flags: btnShop keeps activeSelf true, but active
    // turns false because it also depends on the parents.
    form->SetActive(false);
    json inHiddenForm = Run("find", {"UIRoot/UIMain/btnShop"});
    EXPECT_EQ(inHiddenForm["active"], false);
    EXPECT_EQ(inHiddenForm["activeSelf"], true);

    // Finding nothing is an ordinary reply here, unlike tap, which fails with an error for an
    // unknown name.
    EXPECT_EQ(Run("find", {"UIRoot/Nope"})["found"], false);
}

TEST_F(FlowDriverCommandsTest, PointerCommandsPlayThroughTheEventSystemAndTouchInput) {
    std::vector<EventEnum> events;
    // The result is dropped on purpose: the call makes sure the singleton exists before input is
    // played.
    TouchScreen::Instance();
    for (EventEnum e : {EventEnum::TouchStart, EventEnum::TouchEnd, EventEnum::TouchEndWithOutUI})
        EventManager::Instance().RegisterEvent<engine::Vec3>(
            e, EventManager::MakeHandler<engine::Vec3>(this, static_cast<uintptr_t>(e),
                                                       [&events, e](const engine::Vec3&) { events.push_back(e); }));

    // This is the screen centre, where btnShop was left; SetUp moved the other three buttons 500
    // units away so they cannot cover it.
    json reply = Run("tap", {"375", "667"});
    EXPECT_EQ(reply["over"], "UIRoot/UIMain/btnShop/lb_text");
    EXPECT_EQ(reply["button"], "UIRoot/UIMain/btnShop");
    EXPECT_TRUE(clicks.empty()) << "delivered by the next frames";
    Frames(2);
    EXPECT_EQ(clicks, std::vector<std::string>{"btnShop"});
    // Released over the interface, the pointer gives a start and an end but no TouchEndWithOutUI.
    // That is the difference from the drag below.
    EXPECT_EQ(events, (std::vector<EventEnum>{EventEnum::TouchStart, EventEnum::TouchEnd}));

    events.clear();
    // The button is 200 by 100 around (375, 667), so it spans x 275 to 475 and y 617 to 717. Both
    // (100, 100) and (150, 120) lie outside it, and the release therefore adds the third event.
    Run("touch", {"down", "100", "100"});
    Frames(1);
    Run("touch", {"move", "150", "120"});
    Frames(1);
    Run("touch", {"up", "150", "120"});
    Frames(1);
    EXPECT_EQ(events, (std::vector<EventEnum>{EventEnum::TouchStart, EventEnum::TouchEnd,
                                              EventEnum::TouchEndWithOutUI}));

    // On a handheld device the same commands are a finger.
    engine::Input::SetDeviceType(engine::DeviceType::Handheld);
    events.clear();
    Run("touch", {"down", "100", "100"});
    Frames(1);
    EXPECT_EQ(engine::Input::touchCount(), 1);
    Run("touch", {"up", "100", "100"});
    Frames(1);
    // Start, end and end outside the interface again, the same count as the mouse drag gave.
    EXPECT_EQ(events.size(), 3u);

    EXPECT_EQ(ErrorOf("touch", {"sideways", "1", "2"}), "touch: expected down, move or up, got 'sideways'");
    EXPECT_EQ(ErrorOf("touch", {"down", "x", "2"}), "touch: X and Y must be numbers");
    EXPECT_EQ(ErrorOf("touch", {"down", "1"}), "usage: touch down|move|up X Y");
}

TEST_F(FlowDriverCommandsTest, AdCommandsScriptTheServiceTheGameAsks) {
    std::vector<AdWatchType> granted;
    // The callback is the one place that fills granted, so its size shows whether an ad really
    // paid out.
    auto ask = [&](AdWatchType t) { AdManager::Instance().ShowRewardAd(t, [&](AdWatchType g) { granted.push_back(g); }, true); };

    EXPECT_EQ(ErrorOf("ad", {"complete"}), "no ad is showing");
    json on = Run("ad", {"ready", "on"});
    EXPECT_EQ(on["ready"], true);
    EXPECT_EQ(on["showing"], false);
    EXPECT_EQ(on["service"], "scripted");

    ask(AdWatchType::Offline);
    EXPECT_EQ(engine::StateReport::Collect()["ads"]["showing"], true);
    EXPECT_EQ(Run("ad", {"complete"})["showing"], false);
    EXPECT_EQ(granted, std::vector<AdWatchType>{AdWatchType::Offline});

    ask(AdWatchType::Gift);
    Run("ad", {"fail"});
    // Still the one reward from the completed ad: a failed ad logs its message and grants nothing.
    EXPECT_EQ(granted.size(), 1u);
    EXPECT_TRUE(log.Contains("播放视频失败"));

    Run("ad", {"ready", "off"});
    ask(AdWatchType::Gift);
    // With no ad ready the request ends in a toast, which the fixture's opener records. No ad
    // opens, so the fail command that follows is refused.
    EXPECT_EQ(messages, std::vector<std::string>{"Please Wait,AD not ready"});
    EXPECT_EQ(ErrorOf("ad", {"fail"}), "no ad is showing");
    EXPECT_EQ(ErrorOf("ad", {"ready", "maybe"}), "usage: ad ready on|off | ad complete | ad fail");

    engine::LocalAdService local;
    engine::AdService::Use(&local);
    EXPECT_EQ(ErrorOf("ad", {"ready", "on"}), "the ad service in use (local) is not scripted");
    EXPECT_EQ(engine::StateReport::Collect()["ads"]["service"], "local");
    // The local service dies with this test body, so the fixture's scripted one is put back before
    // the pointer would dangle.
    engine::AdService::Use(&ads);
}

TEST_F(FlowDriverCommandsTest, StateReportsTheSettings) {
    SystemManager::Instance().Init();
    SystemManager::Instance().SetSound();
    json settings = engine::StateReport::Collect()["settings"];
    // One SetSound call after Init leaves the sound at 0, while the two settings it does not touch
    // still read 1.
    EXPECT_EQ(settings, (json{{"isSound", 0}, {"isVibration", 1}, {"isHasAd", 1}}));
}

}  // namespace
