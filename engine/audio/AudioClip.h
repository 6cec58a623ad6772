#pragma once
// A short sound read from the assets: a PCM WAV file, kept as its bytes so
// the mixer's copy can be made again whenever a device opens. Its length is
// read from the file itself, so what plays can be counted and capped without
// a device (tests, a machine with no sound card).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace eng {

struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
    double seconds() const;
};

// The header of a RIFF/WAVE file holding integer PCM; false (with the reason
// in error) for anything else.
bool readWavInfo(std::string_view bytes, WavInfo& info, std::string& error);

class AudioClip {
public:
    AudioClip(std::string name, std::string bytes, WavInfo info);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // A clip by resource path below Resources/ ("Audio/click"; ".wav" is
    // added when the path has no extension). Clips are shared per asset
    // root. A missing or unreadable file is one error in the log, naming the
    // file, and nullptr from then on: the game carries on without the sound.
    static std::shared_ptr<AudioClip> load(std::string_view resourcePath);

    const std::string& name() const { return m_name; }
    double length() const { return m_info.seconds(); }
    const WavInfo& info() const { return m_info; }

    // For the audio module: the mixer's copy, made on first use while a
    // device is open; nullptr without one.
    Mix_Chunk* chunk();
    void releaseChunk();
    // Every clip's copy, before the device closes.
    static void releaseAllChunks();

private:
    std::string m_name;
    std::string m_bytes;
    WavInfo m_info;
    Mix_Chunk* m_chunk = nullptr;
    bool m_undecodable = false;
};

} // namespace eng
