/*
 * Checks which audio source a named sound plays through and how often the audio backend is asked
 * to play. A play without an object goes to a source on the manager's own game object, kept under
 * the sound's name. A play with an object goes to a source on that object and leaves the manager's
 * entries alone. The sound setting in SystemManager gates both paths, so SetUp loads it before a
 * test runs.
 */
#include "FlowFixture.h"
#include "engine/audio/AudioSource.h"
#include "flow/SoundManager.h"
#include "flow/SystemManager.h"

namespace {

class SoundManagerTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Before Init the sound setting reads 0, which means off, and no test here would hear a
        // play.
        SystemManager::Instance().Init();
        sound = &SoundManager::Instance();
    }
    // Counts the real components, so a source added twice would show even if the manager's own
    // entries looked right.
    int SourcesOnManager() const {
        int n = 0;
        for (const auto& c : sound->gameObject()->components())
            if (dynamic_cast<engine::AudioSource*>(c.get())) ++n;
        return n;
    }
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, OneSourcePerSoundNameReusedOnEveryPlay) {
    sound->PlayerSoundName("Click");
    engine::AudioSource* click = sound->SourceOf("Click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(audio.lastClip(), "click") << "the table's clip plays, not the sound's name";
    EXPECT_TRUE(click->isPlaying());

    sound->PlayerSoundName("Click", 0.4f);
    EXPECT_EQ(sound->SourceOf("Click"), click);
    EXPECT_EQ(SourcesOnManager(), 1);
    EXPECT_EQ(audio.playCount(), 2) << "the second play restarts the same source";
    EXPECT_FLOAT_EQ(audio.lastVolume(), 0.4f);

    sound->PlayerSoundName("Coin");
    EXPECT_NE(sound->SourceOf("Coin"), click);
    EXPECT_EQ(SourcesOnManager(), 2);
    EXPECT_TRUE(click->isPlaying()) << "another sound does not cut this one";
    EXPECT_FLOAT_EQ(audio.lastVolume(), 1.f);
}

TEST_F(SoundManagerTest, NothingPlaysWithSoundOffOrForANameNotInTheTable) {
    // A value passed to SetSound is stored as it is, while the bare call below toggles: here 0
    // becomes 1.
    SystemManager::Instance().SetSound(0);
    sound->PlayerSoundName("Click");
    engine::GameObject* speaker = scene->CreateObject("Speaker");
    sound->PlayerSoundName("Coin", speaker);
    EXPECT_EQ(audio.playCount(), 0);
    EXPECT_EQ(sound->sourceCount(), 0u);
    EXPECT_EQ(speaker->GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_TRUE(log.Errors().empty());

    SystemManager::Instance().SetSound();
    sound->PlayerSoundName("Trumpet");
    EXPECT_EQ(audio.playCount(), 0);
    EXPECT_EQ(sound->sourceCount(), 0u);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Sound:没有找到此值:Trumpet"});

    sound->PlayerSoundName("Click");
    EXPECT_EQ(audio.playCount(), 1) << "back on";
}

TEST_F(SoundManagerTest, PlayingOnAnObjectUsesItsSourceAndKeepsNoEntry) {
    engine::GameObject* bare = scene->CreateObject("Bare");
    sound->PlayerSoundName("Coin", bare, 0.5f);
    auto* added = bare->GetComponent<engine::AudioSource>();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->isPlaying());
    EXPECT_EQ(added->clip, "coin");
    EXPECT_FLOAT_EQ(audio.lastVolume(), 0.5f);

    engine::GameObject* ship = scene->CreateObject("Ship");
    auto* own = ship->AddComponent<engine::AudioSource>();
    sound->PlayerSoundName("Click", ship);
    EXPECT_TRUE(own->isPlaying());
    EXPECT_EQ(own->clip, "click");
    EXPECT_FALSE(own->playOnAwake);
    // One source in the whole hierarchy shows that the ship's own one was reused and no second was
    // added.
    std::vector<engine::AudioSource*> onShip;
    ship->GetComponentsInChildren(onShip);
    EXPECT_EQ(onShip.size(), 1u);

    EXPECT_EQ(sound->sourceCount(), 0u);
    EXPECT_EQ(SourcesOnManager(), 0);
}

}  // namespace
