#pragma once
// The native side on the desktop: the host app's answers and a simulated ad
// SDK that speaks the same messages as the real one. What it answers and how
// its videos behave come from platform.json in the data directory
// (docs/platform.md). Its timers count game frames, so a run repeats exactly.

#include "engine/platform/NativeBridge.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct PlatformSettings {
    std::string switchAdsSdk = "qn";
    bool switchRebirth = true;
    std::string isEU = "0";
    // Share of load attempts that end with a video, 0 to 1.
    double videoFillRate = 1.0;
    // From the SDK start, a finished video or a failed load to the next one.
    double videoLoadSeconds = 2.0;
    double videoSeconds = 3.0;
    // What a video watched to its end does: "reward", or "close" (the SDK
    // closes it without a reward, as a broken video would).
    std::string videoEnding = "reward";

    // A missing file gives the defaults; a broken one is logged, naming the
    // file and the key, and gives the defaults as well.
    static PlatformSettings load(const std::filesystem::path& file);
};

class DesktopHost : public eng::NativeBridge {
public:
    static constexpr std::string_view kSettingsFile = "platform.json";
    static constexpr std::string_view kOverlayPrefab = "Prefabs/UI/simVideo";
    static constexpr int kFramesPerSecond = 60;

    explicit DesktopHost(PlatformSettings settings);
    explicit DesktopHost(const std::filesystem::path& settingsFile);
    ~DesktopHost() override;

    std::string call(Target target, const std::string& method,
                     const std::vector<std::string>& args) override;
    void advanceFrame() override;

    // The skip button: closes the video at once, without a reward.
    void skipVideo();
    // Takes the overlay down while its world lives on (the host is going);
    // a world torn down whole takes it along by itself.
    void closeOverlay() { hideOverlay(); }

    const PlatformSettings& settings() const { return m_settings; }
    bool started() const { return m_started; }
    bool videoLoaded() const { return m_loaded; }
    bool videoPlaying() const { return m_playing; }
    // Whole seconds left of the video on screen, as its countdown shows.
    int secondsLeft() const;
    eng::GameObject* overlay() const { return m_overlay.get(); }

private:
    std::string sdkCall(const std::string& method, const std::vector<std::string>& args);
    void startLoading();
    void tryLoad();
    void playVideo();
    void endVideo(bool rewarded);
    void showOverlay();
    void refreshOverlay();
    void hideOverlay();
    void postAdMsg(int msgType, const char* member, int value);

    PlatformSettings m_settings;
    int m_loadFrames = 1;
    int m_videoFrames = 1;
    bool m_started = false;
    bool m_loaded = false;
    bool m_playing = false;
    int m_loadIn = 0; // frames to the next load attempt, 0 for none
    int m_played = 0; // frames of the current video shown so far
    long long m_attempts = 0;
    eng::Handle<eng::GameObject> m_overlay;
    int m_shownSeconds = -1;
};
