// The sound-effect player: its switch, its burst limiter, which kinds play,
// and its place in the game scene.

#include "game/platform/MusicControl.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "tests/core/GameFixture.h"
#include "tests/lines/GameSceneFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Records the name of each clip as the audio layer starts it, so the tests judge what is heard and
// not which calls were made.
class MusicControlTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::Audio::reset();
        eng::Audio::setListener([this](const eng::AudioClip& c) { heard.push_back(c.name()); });
    }
    void TearDown() override {
        // The listener captures this fixture, so audio is reset before the base class takes its
        // part down.
        eng::Audio::reset();
        GameFixture::TearDown();
    }

    // The control on its object with every clip of the assets, through its
    // first frame; soundOpen is the preference, when there is one.
    MusicControl& bringUp(std::optional<int> soundOpen = std::nullopt) {
        // Written before the control exists, since the control reads it while coming up. Without
        // an argument the key stays absent, which is a case of its own.
        if (soundOpen) eng::PlayerPrefs::SetInt("soundOpen", *soundOpen);
        eng::GameObject& o = world->CreateObject("Sound");
        o.AddComponent<eng::AudioSource>();
        auto& mc = o.AddComponent<MusicControl>();
        for (auto [clip, name] : {std::pair{&mc.fashe, "fashe"},
                                  {&mc.huishou, "huishou"},
                                  {&mc.xiaohui, "xiaohui"},
                                  {&mc.pengzhuang, "pengzhuang"},
                                  {&mc.thunder, "thunder"},
                                  {&mc.dogEat, "dogEat"},
                                  {&mc.buttonClick, "buttonClick"},
                                  {&mc.timeDown, "timeDown"},
                                  {&mc.scoreRoll, "scoreRoll"},
                                  {&mc.getGold, "getGold"}})
            *clip = eng::AudioClip::load(std::string("Audio/") + name);
        // The clips are assigned before this first frame, so the control starts with all of them
        // in place.
        frames(1);
        return mc;
    }

    std::vector<std::string> heard;
};

TEST_F(MusicControlTest, BurstKindsStartAtMostFourTimesIn018Seconds) {
    MusicControl& mc = bringUp();
    // Five within 0.1 s: four sound.
    for (int i = 0; i < 5; ++i) {
        // The five calls are spread over three frames as two, two and one, so the limit is shown
        // to hold over a span of time and not per frame.
        mc.playSound(soundType::pengzhuang);
        if (i % 2) frames(1);
    }
    EXPECT_EQ(heard.size(), 4u);
    // Thunder counts in the same window.
    mc.playSound(soundType::thunder);
    // The four starts of pengzhuang have filled the window, so thunder is refused although it has
    // not sounded yet.
    EXPECT_EQ(heard.size(), 4u);
    // Other kinds do not.
    mc.playSound(soundType::getGold);
    EXPECT_EQ(heard.size(), 5u);
    // Once the window has passed, the bursts sound again.
    frames(12);
    mc.playSound(soundType::thunder);
    EXPECT_EQ(heard.back(), "Audio/thunder.wav");
    EXPECT_EQ(heard.size(), 6u);
    // The two refused starts are the fifth pengzhuang and the first thunder.
    EXPECT_EQ(mc.limited(), 2);
}

TEST_F(MusicControlTest, EachKindPlaysItsOwnClipAndXiaohuiNone) {
    MusicControl& mc = bringUp();
    // The last three are silent: xiaohui although bringUp() gave it a clip, and 10 and -1 because
    // they match no kind. That leaves 7 of the 10 calls played. The two burst kinds are left to
    // the test above.
    for (soundType t :
         {soundType::fashe, soundType::huishou, soundType::dogEat, soundType::buttonClick,
          soundType::timeDown, soundType::scoreRoll, soundType::getGold, soundType::xiaohui,
          static_cast<soundType>(10), static_cast<soundType>(-1)})
        mc.playSound(t);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"Audio/fashe.wav", "Audio/huishou.wav", "Audio/dogEat.wav",
                                        "Audio/buttonClick.wav", "Audio/timeDown.wav",
                                        "Audio/scoreRoll.wav", "Audio/getGold.wav"}));
    EXPECT_EQ(mc.played(), 7);
}

TEST_F(MusicControlTest, OnlySoundOpenOneIsOn) {
    struct Case {
        std::optional<int> pref;
        // A missing preference counts as on, but a stored one must be exactly 1, so 2 and -1
        // switch the sound off just as 0 does.
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pref ? std::to_string(*c.pref) : "missing");
        // Removes what the case before stored; otherwise a missing preference could not be told
        // from an old one.
        eng::PlayerPrefs::DeleteAll();
        heard.clear();
        MusicControl& mc = bringUp(c.pref);
        EXPECT_EQ(mc.soundOpen, c.on);
        for (int t = 0; t <= 9; ++t)
            mc.playSound(static_cast<soundType>(t));
        // With the sound on it is enough that something was heard, since xiaohui stays silent and
        // the burst limit may apply.
        EXPECT_EQ(heard.empty(), !c.on);
        // Reading it is all the control does with the preference.
        EXPECT_EQ(eng::PlayerPrefs::HasKey("soundOpen"), c.pref.has_value());
        // The control has to be gone, and getInst() null again, before the next case brings up its
        // own.
        world->Destroy(mc.gameObject());
        frames(1);
        EXPECT_EQ(MusicControl::getInst(), nullptr);
    }
}

TEST_F(MusicControlTest, ButtonsClickThroughTheControlWhileItIsUp) {
    bringUp();
    eng::GameObject& o = world->CreateObject("Button");
    auto& button = o.AddComponent<eng::ui::Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    eng::ui::PointerEventData e;
    // Nothing here connects the button to the control; the button finds it by itself and plays its
    // click along with the listener.
    button.OnPointerClick(e);
    EXPECT_EQ(heard, std::vector<std::string>{"Audio/buttonClick.wav"});
    button.setInteractable(false);
    // An inert button is silent and also skips its listeners, which the final count of clicks
    // confirms.
    button.OnPointerClick(e);
    EXPECT_EQ(heard.size(), 1u) << "an inert button is silent";

    world->Destroy(MusicControl::getInst()->gameObject());
    frames(1);
    button.setInteractable(true);
    button.OnPointerClick(e);
    EXPECT_EQ(heard.size(), 1u);
    // Of three clicks the first and the last count. The last ran its listener without a sound, so
    // a button keeps working when the control is gone.
    EXPECT_EQ(clicks, 2);
}

class GameSoundTest : public testing_support::GameSceneFixture {
protected:
    void TearDown() override {
        // The test's listener refers to a local list that is gone by now, so audio is reset before
        // the scene is torn down.
        eng::Audio::reset();
        GameSceneFixture::TearDown();
    }
};

TEST_F(GameSoundTest, TheSceneCarriesEveryClipAndASaleSounds) {
    std::vector<std::string> heard;
    eng::Audio::reset();
    eng::Audio::setListener([&](const eng::AudioClip& c) { heard.push_back(c.name()); });
    withLines({{1, 5}});
    startFactory();
    MusicControl* mc = MusicControl::getInst();
    ASSERT_NE(mc, nullptr);
    ASSERT_NE(mc->audioSource, nullptr);
    // The test loads no clips itself, so each one found here was supplied by the scene.
    for (const auto* clip :
         {&mc->fashe, &mc->huishou, &mc->xiaohui, &mc->pengzhuang, &mc->thunder, &mc->dogEat,
          &mc->buttonClick, &mc->timeDown, &mc->scoreRoll, &mc->getGold})
        EXPECT_TRUE(*clip);
    // Drops anything heard during the start, so that the list below holds the sale's sound alone.
    heard.clear();
    line(1).sellItem(1, 1);
    EXPECT_EQ(heard, std::vector<std::string>{"Audio/pengzhuang.wav"});
}

} // namespace
