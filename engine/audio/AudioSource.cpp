/*
 * Applies a scene object's own volume and mute to its clips before passing them to the shared
 * Audio output.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

namespace eng {

void AudioSource::Deserialize(FieldReader& fields) {
    fields.read("volume", volume);
    fields.read("mute", mute);
    volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (mute || !clip) return false;
    // Only copies that Audio accepted reach the counter; one dropped by the cap does not.
    if (!Audio::play(clip, volume * volumeScale)) return false;
    ++m_played;
    return true;
}

void registerAudioComponents() {
    ComponentRegistry::add<AudioSource>("AudioSource");
}

} // namespace eng
