/*
 * Reads PCM WAV files from the assets and gives the mixer a decoded copy on demand. load() fetches
 * the bytes, has readWavInfo() check the header and caches the shared clip; chunk() decodes those
 * bytes later, once a mixer is open. A clip that holds a chunk is listed in a process-wide set,
 * which lets releaseAllChunks() free them while the mixer still exists. The bytes stay with the
 * clip, so it can be decoded again afterwards.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/res/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstring>
#include <map>
#include <set>

namespace eng {
namespace {
// Built byte by byte, so the result does not depend on the host's byte order or alignment. The
// unsigned char casts stop bytes from 0x80 up being sign-extended. The caller makes sure that four
// bytes exist at this offset.
std::uint32_t le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// Clips that hold a mixer copy, so closing the device can free them all.
std::set<AudioClip*>& withChunks() {
    static std::set<AudioClip*> s;
    return s;
}
} // namespace

void AudioClip::releaseAllChunks() {
    // Loops over a copy, because releaseChunk() erases the clip from the set and would invalidate
    // the iterator.
    const auto clips = withChunks();
    for (AudioClip* c : clips)
        c->releaseChunk();
}

double WavInfo::seconds() const {
    // For 22050 Hz mono at 16 bits this is 44100 bytes per second, so 88200 bytes last 2 seconds.
    // A default WavInfo gives 0 here and a length of 0 instead of a division by zero.
    const double bytesPerSecond = static_cast<double>(sampleRate) * channels * (bitsPerSample / 8);
    return bytesPerSecond > 0 ? dataBytes / bytesPerSecond : 0.0;
}

bool readWavInfo(std::string_view b, WavInfo& info, std::string& error) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false, haveData = false;
    std::size_t at = 12;
    while (at + 8 <= b.size() && !(haveFormat && haveData)) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body <= b.size(), so the subtraction cannot wrap.
        if (size > b.size() - body) {
            // A data chunk cut short plays what is there, as players do.
            if (id != "data") {
                error = "chunk '" + std::string(id) + "' runs past the end of the file";
                return false;
            }
        }
        const std::uint32_t have =
            static_cast<std::uint32_t>(std::min<std::size_t>(size, b.size() - body));
        if (id == "fmt ") {
            if (have < 16) {
                error = "format chunk too short";
                return false;
            }
            if (le16(b, body) != 1) {
                error = "not integer PCM (format " + std::to_string(le16(b, body)) + ")";
                return false;
            }
            info.channels = le16(b, body + 2);
            info.sampleRate = static_cast<int>(le32(b, body + 4));
            info.bitsPerSample = le16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            info.dataBytes = have;
            haveData = true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6 bytes.
        at = body + size + (size & 1);
        if (at < body) break; // overflow
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no data chunk" : "no format chunk";
        return false;
    }
    if (info.channels < 1 || info.channels > 2 || info.sampleRate < 8000 ||
        info.sampleRate > 192000 || (info.bitsPerSample != 8 && info.bitsPerSample != 16)) {
        error = "unsupported format: " + std::to_string(info.channels) + " channels, " +
                std::to_string(info.sampleRate) + " Hz, " + std::to_string(info.bitsPerSample) +
                " bits";
        return false;
    }
    return true;
}

AudioClip::AudioClip(std::string name, std::string bytes, WavInfo info)
    : m_name(std::move(name)), m_bytes(std::move(bytes)), m_info(info) {}

AudioClip::~AudioClip() {
    releaseChunk();
}

std::shared_ptr<AudioClip> AudioClip::load(std::string_view resourcePath) {
    // Failures are kept too (as nullptr), so a missing file is reported once.
    static RootCache<std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>> cache;
    // Keyed by the path as the caller wrote it, before ".wav" is added, so "Audio/click" and
    // "Audio/click.wav" are separate entries.
    auto& clips = cache.get();
    if (auto it = clips.find(resourcePath); it != clips.end()) return it->second;

    std::string file(resourcePath);
    if (std::filesystem::path(file).extension().empty()) file += ".wav";
    const std::string where = "Resources/" + file;
    std::string error;
    std::shared_ptr<AudioClip> clip;
    if (auto bytes = Resources::readDataFile(where, error)) {
        WavInfo info;
        if (readWavInfo(*bytes, info, error))
            clip = std::make_shared<AudioClip>(file, std::move(*bytes), info);
    }
    if (!clip) log::error("sound clip " + where + " not loaded, it stays silent: " + error);
    clips.emplace(std::string(resourcePath), clip);
    return clip;
}

Mix_Chunk* AudioClip::chunk() {
    if (m_chunk || m_undecodable) return m_chunk;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // No mixer is open. This does not set m_undecodable, so a later call can still decode the
    // clip.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return nullptr;
    // SDL reads straight from m_bytes without copying. The 1 passed to Mix_LoadWAV_RW makes it
    // free rw, also when decoding fails.
    SDL_RWops* rw = SDL_RWFromConstMem(m_bytes.data(), static_cast<int>(m_bytes.size()));
    m_chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!m_chunk) {
        log::error("sound clip " + m_name + " not decoded: " + Mix_GetError());
        // Not again for every play: the bytes will not change.
        m_undecodable = true;
        return nullptr;
    }
    withChunks().insert(this);
    return m_chunk;
}

// Does nothing without a chunk, so the destructor may follow releaseAllChunks().
void AudioClip::releaseChunk() {
    if (!m_chunk) return;
    Mix_FreeChunk(m_chunk);
    m_chunk = nullptr;
    withChunks().erase(this);
}

} // namespace eng
