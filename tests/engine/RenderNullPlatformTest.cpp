/*
 * Runs the engine on a platform without a window and checks how the process-wide audio and haptics
 * services are installed and withdrawn. Constructing a NullPlatform installs its audio device and
 * destroying it empties the slot, after which asking for the device throws. Because these slots
 * and the quit flag outlive a test, each test must leave them as it found them.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/LogHaptics.h"
#include "engine/NullPlatform.h"
#include "engine/RecordingHaptics.h"
#include "engine/ServiceSlot.h"
#include "engine/Scene.h"
#include "engine/audio/AudioDevice.h"

using namespace engine;

namespace {

TEST(NullPlatformTest, RunsFramesWithoutAWindow) {
    Scene scene;
    NullPlatform platform;
    EXPECT_EQ(&AudioDevice::Current(), &platform.audio());
    ASSERT_TRUE(platform.PollEvents(&scene));
    scene.Frame(platform.WaitForNextFrame());
    platform.PresentFrame(scene, nullptr);
    platform.PresentFrame(scene, nullptr);
    EXPECT_EQ(static_cast<NullRenderer&>(platform.renderer()).frames(), 2);
    RgbaImage img;
    EXPECT_FALSE(platform.renderer().ReadPixels(img));
    std::string error;
    EXPECT_FALSE(platform.Screenshot("/tmp/never.png", &error));
    EXPECT_NE(error.find("window"), std::string::npos);

    Application::quitRequested = true;
    EXPECT_FALSE(platform.PollEvents(&scene));
    // The flag is static; left set, it would end the event polling of later tests.
    Application::quitRequested = false;
}

TEST(NullPlatformTest, InstallsItsAudioDeviceAndTakesItBackWhenGone) {
    ASSERT_FALSE(AudioDevice::Installed());
    {
        NullPlatform platform;
        EXPECT_TRUE(AudioDevice::Installed());
    }
    EXPECT_FALSE(AudioDevice::Installed());
    EXPECT_THROW(AudioDevice::Current(), MissingService);
}

TEST(HapticsTest, TheInstalledDevicePlaysAMissingOneIsALoudError) {
    EXPECT_THROW(Haptics::Current(), MissingService);
    try {
        Haptics::Current();
    } catch (const MissingService& e) {
        EXPECT_STREQ(e.what(), "no haptics installed (the launcher installs one at start-up)");
    }
    {
        // Installs itself for as long as it lives, so no call to Use is needed here.
        RecordingHaptics rec;
        Haptics::Current().LightImpact();
        Haptics::Current().LightImpact();
        EXPECT_EQ(rec.lightImpacts, 2);
    }
    EXPECT_FALSE(Haptics::Installed());
    LogCapture log;
    LogHaptics logged;
    Haptics::Use(&logged);
    Haptics::Current().LightImpact();
    EXPECT_EQ(log.Count("haptics: light impact"), 1);
    // Empties the slot before the local device goes out of scope, where a pointer to it would
    // dangle.
    Haptics::Use(nullptr);
}

}  // namespace
