// The sound output without a speaker: the per-clip cap, pausing, clips read
// from the assets and what a broken one does.

#include "engine/audio/Audio.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/res/Resources.h"
#include "tests/engine/EngineTestSupport.h"

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A mono 16-bit PCM file of the given length in samples.
std::string wav(int samples, int rate = 22050, int format = 1, int bits = 16) {
    // Appends the value lowest byte first, the order RIFF files use: 22050 is 0x5622, so it is
    // written as 22 56 00 00.
    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [](std::string& s, std::uint16_t v) {
        s.push_back(static_cast<char>(v));
        s.push_back(static_cast<char>(v >> 8));
    };
    // The size in bytes, not samples: 100 samples at 16 bits make 200, and at 24 bits 300.
    const std::uint32_t data = static_cast<std::uint32_t>(samples) * (bits / 8);
    std::string s = "RIFF";
    // The RIFF size leaves out its own tag and size field: 4 bytes of "WAVE", 24 of the fmt chunk
    // and 8 of the data header make 36, then the samples.
    u32(s, 36 + data);
    s += "WAVEfmt ";
    u32(s, 16);
    u16(s, static_cast<std::uint16_t>(format));
    // One channel, so the byte rate and the block size below need no channel factor.
    u16(s, 1);
    u32(s, static_cast<std::uint32_t>(rate));
    u32(s, static_cast<std::uint32_t>(rate * bits / 8));
    u16(s, static_cast<std::uint16_t>(bits / 8));
    u16(s, static_cast<std::uint16_t>(bits));
    s += "data";
    u32(s, data);
    s.append(data, '\0');
    return s;
}

// Builds a silent clip in memory, so the tests that use it need no asset file: 0.1 seconds becomes
// 2205 samples. The check is an EXPECT because a fatal ASSERT cannot be used in a function that
// returns a value.
std::shared_ptr<eng::AudioClip> clipOf(double seconds, std::string name = "test.wav") {
    const std::string bytes = wav(static_cast<int>(seconds * 22050));
    eng::WavInfo info;
    std::string error;
    EXPECT_TRUE(eng::readWavInfo(bytes, info, error)) << error;
    return std::make_shared<eng::AudioClip>(std::move(name), bytes, info);
}

// The audio output and the clock are static and outlive a test, so each test starts and ends by
// putting them back.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Time::reset();
        eng::Audio::reset();
        eng::Audio::setPaused(false);
    }
    void TearDown() override {
        eng::Audio::close();
        eng::Audio::setPaused(false);
        eng::Audio::reset();
        // One test points the root at a temporary directory; later tests need the real assets
        // again.
        eng::Resources::setRoot(SW_ASSET_DIR);
    }
};

TEST_F(AudioTest, CopiesOfOneClipAreCappedAndTheNewOnesDropped) {
    auto pop = clipOf(0.1, "pop.wav");
    auto tick = clipOf(0.1, "tick.wav");
    int heard = 0;
    eng::Audio::setListener([&](const eng::AudioClip&) { ++heard; });
    // Two plays more than the cap, with the clock standing still so that no copy can end in
    // between; those two are the drops counted below.
    for (int i = 0; i < eng::Audio::kCopiesPerClip + 2; ++i)
        eng::Audio::play(pop, 1.0f);
    EXPECT_EQ(eng::Audio::playing(*pop), eng::Audio::kCopiesPerClip);
    EXPECT_EQ(eng::Audio::dropped(), 2);
    // Another clip has caps of its own.
    EXPECT_TRUE(eng::Audio::play(tick, 1.0f));
    // The listener hears accepted plays only: the capped copies of pop and the one tick.
    EXPECT_EQ(heard, eng::Audio::kCopiesPerClip + 1);

    // Once the copies have ended the clip plays again.
    eng::Time::beginFrame(0.05f);
    // Only 0.05 of the clip's 0.1 seconds have passed, so every copy still holds its place.
    EXPECT_FALSE(eng::Audio::play(pop, 1.0f));
    // The clock is now at 0.11 seconds, past the end of the copies.
    eng::Time::beginFrame(0.06f);
    EXPECT_TRUE(eng::Audio::play(pop, 1.0f));
    // Refused plays are not counted: the first copies, one tick and this last pop.
    EXPECT_EQ(eng::Audio::played(), eng::Audio::kCopiesPerClip + 2);
}

TEST_F(AudioTest, NothingStartsWhilePausedOrMuted) {
    auto pop = clipOf(0.1);
    eng::Audio::setPaused(true);
    EXPECT_FALSE(eng::Audio::play(pop, 1.0f));
    eng::Audio::setPaused(false);

    eng::World world;
    auto& source = world.CreateObject("speaker").AddComponent<eng::AudioSource>();
    source.mute = true;
    EXPECT_FALSE(source.PlayOneShot(pop));
    source.mute = false;
    EXPECT_TRUE(source.PlayOneShot(pop));
    EXPECT_FALSE(source.PlayOneShot(nullptr));
    // Of the three calls on the source only the unmuted one with a clip counts, and the play
    // refused during the pause is missing from the global count too.
    EXPECT_EQ(source.playedCount(), 1);
    EXPECT_EQ(eng::Audio::played(), 1);
}

TEST_F(AudioTest, TheDeviceOfATestIsTheDummyDriverWhateverTheEnvironmentSays) {
    // Asks for a real driver on purpose, to prove that the silent output overrides the
    // environment.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    eng::Audio::open(eng::Audio::Output::Silent);
    // Removed before the first ASSERT, which could leave the test early and let the variable reach
    // later tests.
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(eng::Audio::deviceOpen());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    // A real clip decodes and plays through the mixer, and the cap still holds.
    eng::Resources::setRoot(SW_ASSET_DIR);
    auto click = eng::AudioClip::load("Audio/buttonClick");
    ASSERT_TRUE(click);
    for (int i = 0; i < eng::Audio::kCopiesPerClip + 1; ++i)
        eng::Audio::play(click, 0.5f);
    EXPECT_NE(click->chunk(), nullptr);
    EXPECT_EQ(eng::Audio::played(), eng::Audio::kCopiesPerClip);
    eng::Audio::close();
    EXPECT_EQ(click->chunk(), nullptr) << "no mixer copy without a device";
}

TEST_F(AudioTest, AMissingOrBrokenClipIsOneErrorNamingItThenSilence) {
    engtest::TempDir root;
    std::filesystem::create_directories(root / "Resources/Audio");
    std::ofstream(root / "Resources/Audio/junk.wav") << "not a sound";
    // The sample size is the accepted 16 bits, so the format tag 3 alone makes this file unfit.
    std::ofstream(root / "Resources/Audio/float.wav") << wav(100, 22050, 3, 16);
    eng::Resources::setRoot(root.path());
    engtest::LogCapture log;
    // Nine failing loads must log three errors, one per clip, so a repeated request for a bad clip
    // stays quiet.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(eng::AudioClip::load("Audio/missing"), nullptr);
        EXPECT_EQ(eng::AudioClip::load("Audio/junk"), nullptr);
        EXPECT_EQ(eng::AudioClip::load("Audio/float.wav"), nullptr);
    }
    // Fatal, because the lines below index the list.
    ASSERT_EQ(log.errors.size(), 3u);
    EXPECT_NE(log.errors[0].find("Resources/Audio/missing.wav"), std::string::npos)
        << log.errors[0];
    EXPECT_NE(log.errors[1].find("Resources/Audio/junk.wav"), std::string::npos) << log.errors[1];
    EXPECT_NE(log.errors[2].find("not integer PCM"), std::string::npos) << log.errors[2];
    EXPECT_FALSE(eng::Audio::play(nullptr, 1.0f));
}

// The loop opens the output for its run and holds it while the app is away.
TEST_F(AudioTest, AHeadlessRunHasTheDummyDeviceAndPausesItInTheBackground) {
    // Signal handlers belong to the whole process, so they are saved here and put back after the
    // run, whatever the app does to them.
    struct sigaction oldInt {
    }, oldTerm{};
    sigaction(SIGINT, nullptr, &oldInt);
    sigaction(SIGTERM, nullptr, &oldTerm);
    struct Probe : eng::Component {
        std::string driver;
        std::vector<bool> pausedWhenTold;
        void Update() override {
            if (driver.empty() && eng::Audio::deviceOpen()) driver = SDL_GetCurrentAudioDriver();
            // Frame 5 of the 10 configured leaves frames over for both queued events to be
            // handled.
            if (eng::Time::frameCount() != 5) return;
            for (Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}) {
                SDL_Event e{};
                e.type = type;
                SDL_PushEvent(&e);
            }
        }
        void OnApplicationPause(bool paused) override {
            // The first entry is true only if the audio was already paused when the component was
            // told. The entry for the return is false whatever the audio does, so the resumed
            // state is checked separately after the run.
            pausedWhenTold.push_back(paused && eng::Audio::paused());
        }
    };
    eng::AppConfig config;
    config.headless = true;
    config.frames = 10;
    eng::Application app(config);
    auto& probe = app.world().CreateObject("P").AddComponent<Probe>();
    EXPECT_EQ(app.run(), 0);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    EXPECT_EQ(probe.driver, "dummy");
    EXPECT_EQ(probe.pausedWhenTold, (std::vector<bool>{true, false}));
    EXPECT_FALSE(eng::Audio::paused());
    EXPECT_FALSE(eng::Audio::deviceOpen()) << "the run closes what it opened";
}

TEST(WavInfoTest, RefusesWhatIsNotShortPcm) {
    const std::string good = wav(2205);
    // The cuts follow the layout wav() writes: 12 bytes of RIFF header and 24 of fmt chunk end at
    // byte 36, just before "data", while 30 bytes stop inside the fmt chunk's body.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"no data chunk", good.substr(0, 36)},
        {"24-bit", wav(10, 22050, 1, 24)},
        {"no rate", wav(10, 0)},
        {"fmt chunk past the end", good.substr(0, 30)},
    };
    for (const Case& c : cases) {
        eng::WavInfo info;
        std::string error;
        EXPECT_FALSE(eng::readWavInfo(c.bytes, info, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    eng::WavInfo info;
    std::string error;
    ASSERT_TRUE(eng::readWavInfo(good, info, error)) << error;
    EXPECT_DOUBLE_EQ(info.seconds(), 0.1);
    // A data chunk cut short plays what there is.
    ASSERT_TRUE(eng::readWavInfo(good.substr(0, good.size() - 2205), info, error)) << error;
    // Of 4410 data bytes 2205 remain, which is 1102.5 samples. Exactly 0.05 seconds therefore
    // means the length comes from the bytes present, not from the header's size or from whole
    // samples.
    EXPECT_DOUBLE_EQ(info.seconds(), 0.05);
}

// Holds the asset files themselves to limits on format, length and loudness, so a replaced clip
// that breaks one fails here by name.
TEST(ShippedClipsTest, AreShortSoftAndLeaveHeadroom) {
    eng::Resources::setRoot(SW_ASSET_DIR);
    for (const char* kind : {"fashe", "huishou", "pengzhuang", "xiaohui", "thunder", "dogEat",
                             "buttonClick", "timeDown", "scoreRoll", "getGold"}) {
        const std::string file = std::string("Resources/Audio/") + kind + ".wav";
        const auto bytes = eng::Resources::readDataFile(file);
        ASSERT_TRUE(bytes) << file;
        eng::WavInfo info;
        std::string error;
        ASSERT_TRUE(eng::readWavInfo(*bytes, info, error)) << file << ": " << error;
        EXPECT_EQ(info.sampleRate, 22050) << file;
        EXPECT_EQ(info.channels, 1) << file;
        EXPECT_GE(info.seconds(), 0.05) << file;
        EXPECT_LE(info.seconds(), 0.6) << file;
        // The samples are the file's last bytes.
        const auto* s =
            reinterpret_cast<const std::int16_t*>(bytes->data() + bytes->size() - info.dataBytes);
        const std::size_t n = info.dataBytes / 2;
        // Widened to int before taking the absolute value, since 32768, the size of the lowest
        // sample, does not fit in 16 bits.
        int peak = 0;
        for (std::size_t i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        // Full scale is 32768, so 16500 is about half of it, or -5.96 dB.
        EXPECT_LE(peak, 16500) << file << " peaks above -6 dBFS";
        // A clip that starts or stops far from zero jumps from or to silence, which is heard as a
        // click; 400 is about 1.2 % of full scale.
        EXPECT_LT(std::abs(s[0]), 400) << file << " starts with a click";
        EXPECT_LT(std::abs(s[n - 1]), 400) << file << " ends with a click";
    }
}

} // namespace
