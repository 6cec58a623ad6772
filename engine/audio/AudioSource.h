#pragma once
// Plays clips one-shot from an object of the scene.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>

namespace eng {

class AudioSource : public Component {
public:
    // 0..1, applied to every clip this source plays.
    float volume = 1.0f;
    bool mute = false;

    void Deserialize(FieldReader& fields) override;
    // Starts clip once over whatever is playing; false when nothing started.
    bool PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    std::int64_t playedCount() const { return m_played; }

private:
    std::int64_t m_played = 0;
};

void registerAudioComponents();

} // namespace eng
