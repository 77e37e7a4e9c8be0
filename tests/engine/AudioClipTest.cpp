/*
 * Judges recipe synthesis and clip lookup by measuring the 16-bit samples instead of comparing
 * them with stored audio. Sign changes stand for pitch, root mean square for loudness and the
 * sample count for length. The recipe tests call Synthesize on a clip they own, while the last
 * test goes through Find, which hands out shared clips that stay put for the whole run. That
 * lasting state is why the last test compares pointers and counts log entries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

using namespace engine;

namespace {

// Zero counts as positive, so -3, 0, 5 is one crossing. The loop starts at from + 1 because each
// step looks back one sample.
int ZeroCrossings(const std::vector<int16_t>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// The range must not be empty, or 0 / 0 gives NaN. The cast makes each product a double, so long
// clips cannot overflow the sum.
double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

TEST(AudioClipTest, WavesHaveTheirPitchAndLength) {
    struct Case {
        const char* recipe;
        int crossings;  // two per period
        int peak;
    } cases[] = {
        {"sine f=441 d=0.1 v=1 a=0 c=0", 88, 32767},
        {"square f=200 d=0.1 v=0.5 a=0 c=0", 40, 16384},
        {"triangle f=300 d=0.1 v=1 a=0 c=0", 60, 32767},
        {"saw f=100 d=0.1 v=0.25 a=0 c=0", 20, 8192},
    };
    for (const auto& c : cases) {
        AudioClip clip;
        std::string error;
        ASSERT_TRUE(AudioClip::Synthesize(c.recipe, clip, &error)) << error;
        EXPECT_EQ(clip.samples.size(), 4410u) << c.recipe;
        // 441 Hz for 0.1 s is 44.1 periods, hence 88 crossings. The tolerance of 2 covers the
        // unfinished period and the phase at the ends.
        EXPECT_NEAR(ZeroCrossings(clip.samples, 0, clip.samples.size()), c.crossings, 2) << c.recipe;
        int peak = 0;
        for (int16_t v : clip.samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_NEAR(peak, c.peak, c.peak / 50) << c.recipe;
    }
}

TEST(AudioClipTest, SweepsStartsEnvelopesAndMixing) {
    AudioClip sweep;
    ASSERT_TRUE(AudioClip::Synthesize("sine f=200-800 d=0.2 c=0", sweep));
    size_t half = sweep.samples.size() / 2;
    // A linear rise would average 350 Hz in the first half and 650 Hz in the second, about 1.86
    // times the crossings, so a factor of 1.5 leaves room.
    EXPECT_GT(ZeroCrossings(sweep.samples, half, sweep.samples.size()),
              ZeroCrossings(sweep.samples, 0, half) * 3 / 2);

    AudioClip late;
    ASSERT_TRUE(AudioClip::Synthesize("sine f=500 d=0.1; noise f=3000 d=0.05 t=0.15", late));
    EXPECT_NEAR(late.length(), 0.2f, 1e-3f);  // the later voice sets the length
    // One sample is trimmed at each end so that rounding cannot put an edge sample of either voice
    // into the window that must be exactly silent.
    size_t gapStart = size_t(0.1 * AudioClip::kSampleRate) + 1, gapEnd = size_t(0.15 * AudioClip::kSampleRate) - 1;
    EXPECT_EQ(Rms(late.samples, gapStart, gapEnd), 0.0);
    EXPECT_GT(Rms(late.samples, gapEnd + 10, late.samples.size()), 100.0);

    AudioClip fading;
    ASSERT_TRUE(AudioClip::Synthesize("square f=400 d=0.2 c=2 v=0.5", fading));
    size_t n = fading.samples.size(), tenth = n / 10;
    // With 8820 samples this compares the last 882 with samples 882 to 1763, which leaves the very
    // start of the sound out of the measurement.
    EXPECT_LT(Rms(fading.samples, n - tenth, n), Rms(fading.samples, tenth, 2 * tenth) / 4);

    // Loud voices on top of each other are held within 16 bits.
    AudioClip loud;
    ASSERT_TRUE(AudioClip::Synthesize("square f=100 d=0.05 v=1 c=0; square f=100 d=0.05 v=1 c=0", loud));
    for (int16_t v : loud.samples) ASSERT_GE(v, -32767);
}

TEST(AudioClipTest, BadRecipesSayWhatIsWrong) {
    struct Case {
        const char* recipe;
        const char* mentions;
    } cases[] = {
        {"sine f=440", "duration"},
        {"buzz d=0.1", "buzz"},
        {"sine f=abc d=0.1", "f=abc"},
        {"sine d=0.1 q=3", "q"},
        {"sine d=-1", "d=-1"},
        {"sine d=0.1 v=2", "v=2"},
        {" ; ", "no voice"},
        {"sine d=0.1 volume", "volume"},
    };
    for (const auto& c : cases) {
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(AudioClip::Synthesize(c.recipe, clip, &error)) << c.recipe;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.recipe << " -> " << error;
    }
}

TEST(AudioClipTest, FindsBuiltInsAndRecipesOnceAndKeepsThem) {
    for (const std::string& name : AudioClip::BuiltInNames()) {
        const AudioClip* clip = AudioClip::Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.01f) << name;
        EXPECT_LT(clip->length(), 2.f) << name;
        EXPECT_GT(Rms(clip->samples, 0, clip->samples.size()), 300.0) << name << " is silent";
        EXPECT_EQ(AudioClip::Find(name), clip);
        EXPECT_EQ(clip->name, name);
    }
    const AudioClip* a = AudioClip::Find("coin");
    const AudioClip* b = AudioClip::Find("click");
    EXPECT_NE(a->id, b->id);

    LogCapture log;
    EXPECT_EQ(AudioClip::Find("trumpet"), nullptr);  // an unknown name is not an error of its own
    EXPECT_TRUE(log.Errors().empty());
    // Clips are kept for the whole run: each pass of this test breaks a recipe of its own.
    static int pass = 0;
    // A repeated run in one process asks for d=x1, then d=x2. The same text again would already
    // have been reported and would log nothing.
    const std::string broken = "sine f=9 d=x" + std::to_string(++pass);
    EXPECT_EQ(AudioClip::Find(broken), nullptr);
    EXPECT_EQ(AudioClip::Find(broken), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u) << "a broken recipe is reported once";
    const AudioClip* custom = AudioClip::Find("triangle f=330 d=0.05");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->samples.size(), 2205u);
}

}  // namespace
