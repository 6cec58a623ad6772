#pragma once
// The game's sound effects: one audio source and a clip per kind, played
// once by kind. Kinds that come in bursts (pengzhuang, thunder) pass a
// limiter: at most four starts in any 0.18 s. The switch is the preference
// "soundOpen", read before the first frame; only the value 1 is on. Nothing
// in the game writes it, so a player's 0 stays until the store is cleared.
//
// The clips are fields of the scene (resource paths below Resources/). The
// screens reach the control through play(), which is a no-op when the scene
// has none.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {
class AudioSource;
}

enum class soundType : std::int32_t {
    fashe = 0,
    huishou = 1,
    pengzhuang = 2,
    xiaohui = 3,
    thunder = 4,
    dogEat = 5,
    buttonClick = 6,
    timeDown = 7,
    scoreRoll = 8,
    getGold = 9,
};

class MusicControl : public eng::Component {
public:
    using Clip = std::shared_ptr<eng::AudioClip>;
    Clip fashe, huishou, xiaohui, pengzhuang, thunder, dogEat, buttonClick, timeDown, scoreRoll,
        getGold;
    eng::AudioSource* audioSource = nullptr;
    float pretTime = 0.0f;
    // Start times (game seconds) of the burst sounds still inside the window.
    std::vector<float> soundTimes;
    bool soundOpen = true;

    static constexpr float kBurstWindow = 0.18f;
    static constexpr std::size_t kBurstMax = 3;

    static MusicControl* getInst() { return inst; }
    // playSound on the scene's control, if there is one.
    static void play(soundType type);

    // A world torn down whole destroys its components without OnDestroy.
    ~MusicControl() override;
    void Deserialize(eng::FieldReader& fields) override;
    void Start() override;
    void OnDestroy() override;

    void playSound(soundType type);
    // Sounds this control started since it was made, and burst sounds the
    // limiter held back.
    std::int64_t played() const { return m_played; }
    std::int64_t limited() const { return m_limited; }

private:
    void leave();
    const Clip* clipOf(soundType type) const;

    static inline MusicControl* inst = nullptr;
    std::int64_t m_played = 0;
    std::int64_t m_limited = 0;
};

// Adds "sound" to --report: {"on": the switch, "played": clips started,
// "limited": burst sounds the limiter held back, "dropped": copies the
// per-clip cap turned away}. Calling it again changes
// nothing.
void installSoundReport();
