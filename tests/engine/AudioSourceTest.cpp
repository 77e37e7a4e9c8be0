/*
 * Runs AudioSource inside a real Scene, frame by frame, against a device object that the fixture
 * owns and can question about plays, clips and volumes. Sources are built through one helper and
 * time moves only when a test runs frames, so lengths are checked without waiting. The device is
 * installed globally, so each test must install its own and remove it again.
 */
#include <gtest/gtest.h>

#include "engine/ServiceSlot.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        AudioDevice::Use(&device);
    }
    // The scene is emptied while the device is still installed, because AudioDevice::Current()
    // throws without one and sources may need it as they go.
    void TearDown() override {
        scene.Clear();
        AudioDevice::Use(nullptr);
        Time::Reset();
    }
    // The object stays inactive until clip and playOnAwake are set, so that activation already
    // sees both.
    AudioSource* Source(const char* clip, bool playOnAwake = false) {
        GameObject* g = scene.CreateObject("Speaker");
        g->SetActive(false);
        auto* s = g->AddComponent<AudioSource>();
        s->clip = clip;
        s->playOnAwake = playOnAwake;
        g->SetActive(true);
        return s;
    }
    // Rounds to whole frames at 60 per second: 0.1 s is 6 frames.
    void Seconds(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i) scene.Frame(1.0 / 60.0);
    }
    NullAudioDevice device;
    Scene scene;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOrUntilStoppedWhenLooping) {
    AudioSource* s = Source("coin");
    const float len = AudioClip::Find("coin")->length();
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(device.lastClip(), "coin");
    Seconds(len * 0.5);
    EXPECT_TRUE(s->isPlaying());
    // Together with the first half this is 1.1 lengths, and the extra 0.02 s covers frame
    // rounding.
    Seconds(len * 0.6 + 0.02);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->Play();
    Seconds(3 * len);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayingAgainRestartsInsteadOfOverlapping) {
    AudioSource* s = Source("reward");
    s->Play();
    Seconds(0.1);
    s->Play();
    EXPECT_EQ(device.playCount(), 2);
    // Still playing a full clip's length after the restart.
    Seconds(AudioClip::Find("reward")->length() - 0.05);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeDisableAndVolume) {
    AudioSource* s = Source("levelup", true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(device.playCount(), 1);
    s->volume = 0.25f;
    // The volume changes after the sound began, so a frame has to run before the device is asked.
    scene.Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(device.VolumeOf(1), 0.25f);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device.playCount(), 1);
}

TEST_F(AudioSourceTest, AnUnknownSoundPlaysNothingAndSaysSo) {
    LogCapture log;
    AudioSource* s = Source("kazoo");
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device.playCount(), 0);
    EXPECT_TRUE(log.Contains("kazoo"));
}

TEST(AudioDeviceTest, OnlyTheInstalledDeviceIsHandedOutNothingStandsIn) {
    NullAudioDevice mine;
    AudioDevice::Use(&mine);
    EXPECT_TRUE(AudioDevice::Installed());
    EXPECT_EQ(&AudioDevice::Current(), &mine);
    AudioDevice::Use(nullptr);
    EXPECT_FALSE(AudioDevice::Installed());
    EXPECT_THROW(AudioDevice::Current(), MissingService);
}

}  // namespace
