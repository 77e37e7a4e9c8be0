/*
 * Runs the toast form, the loading form and the UI templates from the real asset folder in a bare
 * scene whose time moves only when a test asks for it. A toast test shows the message, calls Watch
 * to pick up the form, then calls RunUntil with times counted from the start of the test. RunUntil
 * steps the scene in fixed frames and counts how often the watched toast goes inactive. SetUp and
 * TearDown swap the global resource root, template cache, time scale and form opener, so no state
 * passes between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/BaseMonBehaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TemplateLoader.h"
#include "engine/Time.h"
#include "screens/UILoading.h"
#include "screens/UIMessage.h"
#include "core/FormGate.h"
#include "ui/UI.h"

namespace {

// The real templates of the game, in a fresh scene.
class ScreenTemplatesTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.f / 60.f;

    // Keeps the previous resource root for TearDown. The cache is cleared after the root changes,
    // so a template loaded under another root is not reused here.
    void SetUp() override {
        oldRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(std::filesystem::path(GW_SOURCE_DIR) / "assets");
        engine::TemplateLoader::ClearCache();
        engine::Time::Reset();
        BaseMonBehaviour::gamePaused = false;
    }
    void TearDown() override {
        // The pause test sets this to 0, and TearDown also runs when an assertion has ended a test
        // early, so later tests still get moving time.
        engine::Time::timeScale = 1.f;
        scene.Clear();
        engine::TemplateLoader::ClearCache();
        engine::Resources::SetRoot(oldRoot_);
        FormGate::SetOpener(nullptr);
    }

    // Runs frames up to `t` seconds after the start of the test's clock.
    void RunUntil(float t) {
        // Stops within half a frame of t, so rounding in the summed float neither adds nor drops a
        // frame. For t = 0.1 this runs 6 frames: after 5 the clock is 0.083, and 0.083 + 0.008 is
        // still below 0.1. A time already reached runs nothing.
        while (clock_ + kStep * 0.5f < t) {
            scene.Frame(kStep);
            clock_ += kStep;
            if (toast_) {
                bool active = toast_->gameObject()->activeSelf();
                // Counts the change from active to inactive, sampled after each frame. A hide and
                // a new show inside one frame would not be seen.
                if (wasActive_ && !active) ++hides_;
                wasActive_ = active;
            }
        }
    }
    // Call this after the toast is shown: the current active state becomes the starting point for
    // counting hides. When there is no form it returns null and RunUntil counts nothing.
    UIMessage* Watch() {
        toast_ = ui().GetForm<UIMessage>(true);
        wasActive_ = toast_ && toast_->gameObject()->activeSelf();
        return toast_;
    }
    UI& ui() { return UI::Instance(); }

    engine::Scene scene;
    int hides_ = 0;

private:
    std::filesystem::path oldRoot_;
    // Sums unscaled steps, so it keeps advancing while timeScale is 0.
    float clock_ = 0.f;
    UIMessage* toast_ = nullptr;
    bool wasActive_ = false;
};

TEST_F(ScreenTemplatesTest, EveryFormTemplateLoadsCleanly) {
    engine::LogCapture log;
    std::vector<std::string> paths = engine::Resources::ListFolder("UI");
    // An empty listing would let the loop below pass without testing anything.
    ASSERT_FALSE(paths.empty());
    for (const std::string& p : paths) EXPECT_NE(engine::TemplateLoader::Load(p), nullptr) << p;
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Samples the toast along its timeline: part way in at 0.1 s, at rest at 1 s, fading at 2.3 s,
// gone by 2.45 s.
TEST_F(ScreenTemplatesTest, ToastPopsInHoldsAndClosesItselfAfterAboutTwoAndAHalfSeconds) {
    // Touches the UI singleton before the message goes through FormGate, because TearDown leaves
    // FormGate with a null opener.
    ui();
    FormGate::ShowMessage("Not much cash");
    UIMessage* toast = Watch();
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(toast->lb_message);
    ASSERT_TRUE(toast->bg);
    EXPECT_EQ(toast->lb_message->text(), "Not much cash");
    EXPECT_EQ(toast->transform()->parent(), ui().LayerTransform(toast->layer));
    EXPECT_TRUE(ui().IsShowing("UI/UIMessage"));

    RunUntil(0.1f);
    EXPECT_GT(toast->canvasGroup->alpha, 0.f);
    EXPECT_LT(toast->canvasGroup->alpha, 1.f);
    EXPECT_GT(toast->bg->localScale.x, 0.f);
    EXPECT_LT(toast->bg->localScale.x, 1.f);
    RunUntil(1.f);
    EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1.f);
    EXPECT_FLOAT_EQ(toast->bg->localScale.x, 1.f);
    RunUntil(2.3f);
    EXPECT_LT(toast->canvasGroup->alpha, 1.f) << "fading out";
    EXPECT_TRUE(toast->gameObject()->activeSelf());
    RunUntil(2.45f);
    EXPECT_FALSE(toast->gameObject()->activeSelf());
    EXPECT_FALSE(ui().IsShowing("UI/UIMessage"));
    // The fade ended near 0, so the alpha has to be restored for the next show of the same form
    // object.
    EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1.f) << "put back at rest";
    EXPECT_EQ(hides_, 1);
}

TEST_F(ScreenTemplatesTest, ANewMessageReplacesTheShownOneForItsFullTime) {
    ui().ShowForm<UIMessage>({std::string("Not much cash")});
    UIMessage* toast = Watch();
    ASSERT_NE(toast, nullptr);
    RunUntil(1.f);
    // A toast lasts about 2.4 s. Shown again at 1 s, it should now end at about 3.4 s, which the
    // checks at 3.35 and 3.45 enclose. The check at 2.6 s lies past the first toast's own end.
    FormGate::ShowMessage("Not much diamonds");
    EXPECT_EQ(toast->lb_message->text(), "Not much diamonds");
    RunUntil(2.6f);
    EXPECT_TRUE(toast->gameObject()->activeSelf()) << "the first toast's end no longer counts";
    EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1.f);
    RunUntil(3.35f);
    EXPECT_TRUE(toast->gameObject()->activeSelf());
    RunUntil(3.45f);
    EXPECT_FALSE(toast->gameObject()->activeSelf());
    EXPECT_EQ(hides_, 1) << "the form closes once";
    EXPECT_EQ(ui().showUIList.size(), 0u);
}

TEST_F(ScreenTemplatesTest, AToastWithoutTextIsReportedAndRunsItsFullSequence) {
    engine::LogCapture log;
    BaseUI* form = ui().ShowFormByPath("UI/UIMessage");
    auto* toast = dynamic_cast<UIMessage*>(form);
    ASSERT_NE(toast, nullptr);
    Watch();
    // The missing text is logged exactly once and the label is left empty, yet the form still runs
    // for its usual time.
    EXPECT_EQ(log.Count("[UIMessage],[UIMessage]:没有消息内容"), 1);
    EXPECT_EQ(toast->lb_message->text(), "");
    RunUntil(2.3f);
    EXPECT_TRUE(toast->gameObject()->activeSelf());
    RunUntil(2.45f);
    EXPECT_FALSE(toast->gameObject()->activeSelf());
}

TEST_F(ScreenTemplatesTest, AToastWaitsWhileTheGameIsPaused) {
    ui();
    FormGate::ShowMessage("purchase succeeds");
    UIMessage* toast = Watch();
    RunUntil(1.f);
    engine::Time::timeScale = 0.f;
    // Five seconds of frames pass at scale 0, far more than the toast had left. After the resume
    // at 6 s, the remaining 1.4 s puts the end at about 7.4 s, between the two checks below.
    RunUntil(6.f);
    EXPECT_TRUE(toast->gameObject()->activeSelf());
    engine::Time::timeScale = 1.f;
    RunUntil(7.3f);  // 1.4 s were left when the pause began
    EXPECT_TRUE(toast->gameObject()->activeSelf());
    RunUntil(7.5f);
    EXPECT_FALSE(toast->gameObject()->activeSelf());
}

TEST_F(ScreenTemplatesTest, LoadingSceneTypeShowsTheLoadingFormUntilTheGameStarts) {
    ui().SwitchSceneType(SceneType::Loading);
    auto* loading = ui().GetForm<UILoading>(true);
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->gameObject()->activeInHierarchy());
    EXPECT_EQ(ui().ShowingFormPaths(), std::vector<std::string>{"UI/UILoading"});
    EXPECT_EQ(loading->transform()->parent(), ui().LayerTransform(loading->layer));
    EXPECT_NE(loading->layer, UILayer::NONE);

    ui().SwitchSceneType(SceneType::Battle);
    // The form stops counting as showing at once, while its object is checked for being inactive
    // only after a second of frames.
    EXPECT_FALSE(ui().IsShowing("UI/UILoading"));
    RunUntil(1.f);
    EXPECT_FALSE(loading->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(loading->canvasGroup->alpha, 1.f);
}

}  // namespace
