#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/NullPlatform.h"
#include "engine/RecordingHaptics.h"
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
    Application::quitRequested = false;
}

TEST(NullPlatformTest, GivesTheAudioDeviceBackWhenGone) {
    AudioDevice* before = &AudioDevice::Current();
    { NullPlatform platform; }
    EXPECT_EQ(&AudioDevice::Current(), before);
}

TEST(HapticsTest, LogsALineUnlessAnotherDeviceIsInstalled) {
    LogCapture log;
    Haptics::Current().LightImpact();
    EXPECT_EQ(log.Count("haptics: light impact"), 1);
    {
        RecordingHaptics rec;
        Haptics::Current().LightImpact();
        Haptics::Current().LightImpact();
        EXPECT_EQ(rec.lightImpacts, 2);
    }
    EXPECT_EQ(log.Count("haptics: light impact"), 1);
    Haptics::Current().LightImpact();
    EXPECT_EQ(log.Count("haptics: light impact"), 2);
}

}  // namespace
