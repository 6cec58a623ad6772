#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace eng {
namespace {
struct State {
    bool open = false;
    bool paused = false;
    std::int64_t played = 0;
    std::int64_t dropped = 0;
    // When each sounding copy of a clip ends, on the unscaled clock.
    std::map<const AudioClip*, std::vector<double>> endings;
    Audio::Listener listener;
};
State& state() {
    static State s;
    return s;
}

std::vector<double>& sounding(const AudioClip& clip) {
    auto& ends = state().endings[&clip];
    const double now = Time::unscaledTime();
    std::erase_if(ends, [now](double end) { return end <= now; });
    return ends;
}
} // namespace

void Audio::open(Output output) {
    State& s = state();
    if (s.open) return;
    // The override beats SDL_AUDIODRIVER in the environment: nothing but a
    // windowed run reaches a sound card.
    if (output == Output::Silent)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn(std::string("no sound: the audio device did not start: ") + SDL_GetError());
        return;
    }
    // The clips are 22050 Hz mono; a small buffer keeps a tap's click on the tap.
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 512) != 0) {
        log::warn(std::string("no sound: the mixer did not open: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kMixerChannels);
    s.open = true;
    log::info(std::string("sound: ") +
              (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + " driver");
    if (s.paused) Mix_Pause(-1);
}

void Audio::close() {
    State& s = state();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    AudioClip::releaseAllChunks();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

bool Audio::deviceOpen() {
    return state().open;
}

void Audio::setPaused(bool paused) {
    State& s = state();
    if (s.paused == paused) return;
    s.paused = paused;
    if (!s.open) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

bool Audio::paused() {
    return state().paused;
}

bool Audio::play(const std::shared_ptr<AudioClip>& clip, float volume) {
    State& s = state();
    if (!clip || s.paused) return false;
    auto& ends = sounding(*clip);
    if (static_cast<int>(ends.size()) >= kCopiesPerClip) {
        ++s.dropped;
        return false;
    }
    if (s.open) {
        // A clip the mixer cannot decode has said so once; it stays silent.
        Mix_Chunk* chunk = clip->chunk();
        if (!chunk) return false;
        const int channel = Mix_GroupAvailable(-1);
        if (channel < 0) {
            // Every channel busy: as with the cap, the new copy gives way.
            ++s.dropped;
            return false;
        }
        // Softer over copies already sounding (see the header). The volume
        // is set before the copy starts, so its first buffer is not mixed
        // at whatever the channel played last.
        const float gain = std::clamp(volume, 0.0f, 1.0f) / static_cast<float>(ends.size() + 1);
        Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
        if (Mix_PlayChannel(channel, chunk, 0) < 0) {
            log::warn(std::string("sound: a clip did not start: ") + Mix_GetError());
            return false;
        }
    }
    ends.push_back(Time::unscaledTime() + clip->length());
    ++s.played;
    if (s.listener) s.listener(*clip);
    return true;
}

std::int64_t Audio::played() {
    return state().played;
}

std::int64_t Audio::dropped() {
    return state().dropped;
}

int Audio::playing(const AudioClip& clip) {
    return static_cast<int>(sounding(clip).size());
}

void Audio::setListener(Listener listener) {
    state().listener = std::move(listener);
}

void Audio::reset() {
    // Not paused either: an application that an earlier test left in the
    // background would keep every later test in the process silent, and
    // which tests share a process depends on how the suites are split.
    setPaused(false);
    State& s = state();
    s.played = 0;
    s.dropped = 0;
    s.endings.clear();
    s.listener = nullptr;
}

} // namespace eng
