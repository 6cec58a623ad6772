#pragma once
// The sound output: one mixer for the whole process, opened by the main loop
// and paused with it while the app is in the background.
//
// Only a windowed run asks for the speakers. Everything else (headless runs,
// tests, tools) gets SDL's dummy driver, forced over any environment
// setting, or no device at all: a test run cannot make a sound.
//
// The same clip never plays more than kCopiesPerClip times at once. A copy
// asked for beyond that is dropped (not the oldest cut short): the copies
// already playing are identical, so the dropped one would add only loudness,
// while cutting a sounding copy clicks. A copy that starts over n sounding
// copies of its clip plays at 1/(n+1) of its volume: four copies started in
// the same frame, in phase, add up to about twice one copy, not four times,
// so clips peaking at -6 dBFS do not clip. The count uses the clip's length on
// the engine's unscaled clock, so it holds the same with or without a device
// and stands still in the background like everything else.

#include <cstdint>
#include <functional>
#include <memory>

namespace eng {

class AudioClip;

class Audio {
public:
    enum class Output { Silent, Speakers };
    static constexpr int kCopiesPerClip = 4;
    static constexpr int kMixerChannels = 32;

    // Opens the mixer; Silent uses the dummy driver. A device that will not
    // open is a warning: the game runs on without sound.
    static void open(Output output);
    static void close();
    static bool deviceOpen();
    static void setPaused(bool paused);
    static bool paused();

    // Starts one copy of clip at volume (0..1); false when it was dropped
    // (cap reached, paused, no clip). Counted whether or not a device is open.
    static bool play(const std::shared_ptr<AudioClip>& clip, float volume);

    // Copies started and dropped since the process began (or the last reset).
    static std::int64_t played();
    static std::int64_t dropped();
    // Copies of clip still sounding now.
    static int playing(const AudioClip& clip);
    // Called for every copy started, with or without a device.
    using Listener = std::function<void(const AudioClip&)>;
    static void setListener(Listener listener);
    // Counters, the copies in flight, the listener and the pause back to
    // nothing.
    static void reset();
};

} // namespace eng
