/*
 * Fires game events, button clicks and direct cues at the sound manager and reads the outcome from
 * a null audio device that records a play count and the last clip. The fixture plugs that device
 * in before the manager is used and takes it out again at the end. No frames run here, so the
 * tests move realtimeSinceStartup on by hand wherever the time between two cues matters.
 */
#include "SideScreenFixture.h"
#include "core/EventManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "flow/SoundManager.h"
#include "flow/SystemManager.h"

namespace {

// The game's own feedback sounds on the game's own Sound table: what plays
// for a button, for gold coming in and for unlocks and level-ups, and that
// the sound setting silences all.
class SoundCuesTest : public side_screens::SideScreenFixture {
protected:
    void SetUp() override {
        SideScreenFixture::SetUp();
        engine::AudioDevice::Use(&audio);
        SystemManager::Instance().Init();
        sound = &SoundManager::Instance();
        engine::Time::realtimeSinceStartup = 10.0;
    }
    void TearDown() override {
        engine::Time::realtimeSinceStartup = 0.0;
        // The device is a member of this fixture and dies with it, so the global hook is cleared
        // first.
        engine::AudioDevice::Use(nullptr);
        SideScreenFixture::TearDown();
    }
    SoundManager* sound = nullptr;
    engine::NullAudioDevice audio;
};

TEST_F(SoundCuesTest, EachEventPlaysItsCue) {
    auto& bus = EventManager::Instance();
    struct Case {
        const char* what;
        std::function<void()> fire;
        const char* clip;  // "" for silence
    } cases[] = {
        {"gold in", [&] { bus.EmitEvent<double>(EventEnum::GetGold, 120.0); }, "coin"},
        {"gold spent", [&] { bus.EmitEvent<double>(EventEnum::GetGold, -50.0); }, ""},
        {"workshop unlocked", [&] { bus.EmitEvent<int>(EventEnum::WorkShopUnlock, 3); }, "unlock"},
        {"factory unlocked", [&] { bus.EmitEvent<int>(EventEnum::FactoryUnlock, 2); }, "unlock"},
        {"level up", [&] { bus.EmitEvent<int>(EventEnum::WorkShopLevelUp, 3); }, "levelup"},
        {"stage up", [&] { bus.EmitEvent<int>(EventEnum::WorkShopStageUp, 3); }, "levelup"},
    };
    for (const Case& c : cases) {
        // Sets each case apart in time from the one before, so that no minimum gap between cues
        // can decide its result.
        engine::Time::realtimeSinceStartup += 1.0;
        const int before = audio.playCount();
        c.fire();
        // For a silent case the count alone is compared: the last clip would still name an earlier
        // sound, as "coin" does when gold is spent right after gold came in.
        if (*c.clip) {
            EXPECT_EQ(audio.playCount(), before + 1) << c.what;
            EXPECT_EQ(audio.lastClip(), c.clip) << c.what;
        } else {
            EXPECT_EQ(audio.playCount(), before) << c.what;
        }
    }
}

TEST_F(SoundCuesTest, EveryButtonClicksAndCoinsCloseTogetherPlayOnce) {
    engine::GameObject* g = scene.CreateObject("Buy");
    auto* button = g->AddComponent<engine::Button>();
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(audio.lastClip(), "click");
    button->interactable = false;
    const int afterClick = audio.playCount();
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(audio.playCount(), afterClick) << "a refused tap makes no click";

    // A collect and its coin burst in the same moment: one coin sound.
    sound->PlayCue(SoundManager::Cue::Coin);
    sound->PlayCue(SoundManager::Cue::Coin);
    EXPECT_EQ(audio.playCount(), afterClick + 1);
    // Both cues above came at the same clock value, so the second was dropped. Twice the gap is
    // clearly past the limit and avoids a test on its exact edge.
    engine::Time::realtimeSinceStartup += SoundManager::kCoinGap * 2;
    sound->PlayCue(SoundManager::Cue::Coin);
    EXPECT_EQ(audio.playCount(), afterClick + 2);
}

TEST_F(SoundCuesTest, SoundOffSilencesEveryCueAtOnce) {
    // Switched off before the first trigger, so the count can be compared with a plain 0.
    // Switching on again replays nothing that was missed: the one click after it gives exactly 1.
    SystemManager::Instance().SetSound(0);
    engine::GameObject* g = scene.CreateObject("Buy");
    g->AddComponent<engine::Button>()->Click();
    EventManager::Instance().EmitEvent<int>(EventEnum::WorkShopUnlock, 1);
    EventManager::Instance().EmitEvent<double>(EventEnum::GetGold, 10.0);
    EXPECT_EQ(audio.playCount(), 0);
    SystemManager::Instance().SetSound(1);
    g->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(audio.playCount(), 1);
}

}  // namespace
