/*
 * Checks how the player's settings travel between memory, the preference store and the engine.
 * Init and LoadFrameCap are separate loads. Both fall back to defaults without writing them, while
 * the setters store at once under keys that begin with "init_". Resetting the singletons drops the
 * values in memory but leaves the store, which is how a test plays a second run of the game.
 */
#include "FlowFixture.h"
#include "engine/RecordingHaptics.h"
#include "flow/SystemManager.h"
#include "engine/Application.h"

namespace {

using SystemManagerTest = FlowTest;

TEST_F(SystemManagerTest, InitLoadsEachSettingOnWhenNeverStored) {
    SystemManager& s = SystemManager::Instance();
    EXPECT_EQ(s.IsSound(), 0) << "nothing is loaded before Init";
    EXPECT_EQ(s.IsVibration(), 0);
    EXPECT_EQ(s.IsHasAd(), 0);

    s.Init();
    EXPECT_EQ(s.IsSound(), 1);
    EXPECT_EQ(s.IsVibration(), 1);
    EXPECT_EQ(s.IsHasAd(), 1);
    EXPECT_EQ(log.Infos(), std::vector<std::string>{"[SystemManager]:SystemManager init"});
    EXPECT_EQ(store.Count(), 0u) << "defaults are not written back";
}

TEST_F(SystemManagerTest, InitReadsTheStoredSettingsUnderTheInitPrefix) {
    store.SetInt("init_isSound", 0);
    // The 2 comes back unchanged below: loading does not squeeze a setting into 0 or 1.
    store.SetInt("init_isVibration", 2);
    store.SetInt("init_isHasAd", 0);
    store.SetInt("isSound", 1);  // an unprefixed key is somebody else's
    SystemManager& s = SystemManager::Instance();
    s.Init();
    EXPECT_EQ(s.IsSound(), 0);
    EXPECT_EQ(s.IsVibration(), 2);
    EXPECT_EQ(s.IsHasAd(), 0);
}

TEST_F(SystemManagerTest, TogglesTurnOnAnythingButOneAndStoreAtOnce) {
    struct Case {
        int before;
        int after;
    };
    // A toggle gives 0 only from exactly 1. From 2 or -1 it gives 1, so an odd stored value is
    // first turned into a plain "on".
    const Case cases[] = {{1, 0}, {0, 1}, {2, 1}, {-1, 1}};
    SystemManager& s = SystemManager::Instance();
    for (const Case& c : cases) {
        s.SetSound(c.before);
        s.SetVibration(c.before);
        // The fallback -99 is no value used in the cases, so a key that was never written fails
        // the check.
        EXPECT_EQ(store.GetInt("init_isSound", -99), c.before);
        s.SetSound();
        s.SetVibration();
        EXPECT_EQ(s.IsSound(), c.after) << "sound from " << c.before;
        EXPECT_EQ(store.GetInt("init_isSound", -99), c.after) << "sound from " << c.before;
        EXPECT_EQ(s.IsVibration(), c.after) << "vibration from " << c.before;
        EXPECT_EQ(store.GetInt("init_isVibration", -99), c.after) << "vibration from " << c.before;
    }
    s.SetIsHasAd(0);
    EXPECT_EQ(store.GetInt("init_isHasAd", -99), 0);

    // A new run reads what the toggles stored.
    SingletonRegistry::ResetAll();
    SystemManager::Instance().Init();
    EXPECT_EQ(SystemManager::Instance().IsSound(), cases[3].after);
    // A setting that was never stored loads as 1, so this 0 can only have come from the store.
    EXPECT_EQ(SystemManager::Instance().IsHasAd(), 0);
}

TEST_F(SystemManagerTest, PlayVibrateFollowsTheVibrationSetting) {
    // The settings popup lets the player switch vibration off: then nothing buzzes.
    engine::RecordingHaptics haptics;
    SystemManager& s = SystemManager::Instance();
    s.Init();
    // Any setting tried here other than 0 buzzes: 2 counts as on for playing, although a toggle
    // from 2 gives 1 and not 0.
    struct Case {
        int setting;
        int buzzes;
    } cases[] = {{1, 1}, {0, 0}, {2, 1}};
    for (const Case& c : cases) {
        s.SetVibration(c.setting);
        // Cleared for each case, because the log is compared as a whole and must hold only this
        // call's line.
        log.Clear();
        int before = haptics.lightImpacts;
        s.PlayVibrate(HapticType::LightImpact);
        EXPECT_EQ(haptics.lightImpacts, before + c.buzzes) << "setting " << c.setting;
        EXPECT_EQ(log.Infos(), c.buzzes ? std::vector<std::string>{"[SystemManager]:PlayVibrate"}
                                        : std::vector<std::string>{})
            << "setting " << c.setting;
    }
}

// The frame cap is a setting of the save: the platform's default until the
// player sets one, kept within a range a window loop can honour.
TEST_F(SystemManagerTest, TheFrameCapIsStoredClampedAndApplied) {
    // The frame rate is a static of the engine that resetting the singletons does not restore, so
    // the test puts it back at the end.
    const int saved = engine::Application::targetFrameRate;
    SystemManager& s = SystemManager::Instance();
    EXPECT_EQ(s.FrameCap(), 0) << "nothing is loaded before LoadFrameCap";
    s.LoadFrameCap();
    EXPECT_EQ(s.FrameCap(), engine::Application::IsPhone() ? 30 : 60);
    EXPECT_EQ(engine::Application::targetFrameRate, s.FrameCap());
    EXPECT_EQ(store.Count(), 0u) << "the default is not written back";

    struct Case {
        int asked, kept;
        bool warned;
    };
    // The range is 10 to 240: 0 and -5 are raised to 10 and 1000 is lowered to 240, each with a
    // warning. Values inside the range, such as 144, pass silently.
    const Case cases[] = {{30, 30, false}, {144, 144, false}, {0, 10, true}, {-5, 10, true}, {1000, 240, true}};
    for (const Case& c : cases) {
        const size_t warningsBefore = log.Warnings().size();
        s.SetFrameCap(c.asked);
        EXPECT_EQ(s.FrameCap(), c.kept) << c.asked;
        EXPECT_EQ(engine::Application::targetFrameRate, c.kept) << c.asked;
        EXPECT_EQ(store.GetInt("init_frameCap", -1), c.kept) << c.asked;
        EXPECT_EQ(log.Warnings().size() > warningsBefore, c.warned) << c.asked;
    }

    // A new run reads the stored cap; a broken stored value is kept in range, with a warning.
    s.SetFrameCap(30);
    SingletonRegistry::ResetAll();
    SystemManager::Instance().LoadFrameCap();
    EXPECT_EQ(engine::Application::targetFrameRate, 30);
    // Written past SetFrameCap, which would have clamped it, so the load has to apply the range
    // itself.
    store.SetInt("init_frameCap", 100000);
    SingletonRegistry::ResetAll();
    SystemManager::Instance().LoadFrameCap();
    EXPECT_EQ(SystemManager::Instance().FrameCap(), 240);
    EXPECT_EQ(log.Count("stored frame cap 100000 is outside 10..240, using 240"), 1);
    engine::Application::targetFrameRate = saved;
}

}  // namespace
