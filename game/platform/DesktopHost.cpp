/*
 * Answers the game's native calls on the desktop and plays simulated rewarded videos timed in
 * frames. The settings are read before the host is built; call() answers the host app's questions
 * itself and hands SDK methods to sdkCall once the entry method "aa" has started the SDK. From
 * then on advanceFrame drives a cycle: a load countdown, an attempt, a loaded video, playback
 * after a "cc" request, the closing messages and the next countdown. The overlay only mirrors this
 * state, so a video runs and ends without it too.
 */
#include "game/platform/DesktopHost.h"

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/platform/AnalyticsLog.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

// ---- settings ----------------------------------------------------------------

namespace {
constexpr double kMaxSeconds = 600.0;

// At least one frame, even for 0 seconds: advanceFrame tries a load only when a countdown falls
// from 1 to 0, and refreshOverlay divides by the video's length. 2.0 seconds give 120 frames,
// 0.001 gives 1.
int framesOf(double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds * DesktopHost::kFramesPerSecond)));
}

// What is wrong with one key, or nothing; the value is stored when right.
std::optional<std::string> readKey(PlatformSettings& s, const std::string& key,
                                   const nlohmann::json& v) {
    const auto text = [&](std::string& out) -> std::optional<std::string> {
        if (!v.is_string()) return "expected a string";
        out = v.get<std::string>();
        return std::nullopt;
    };
    // Both ends are allowed, and out is written only after every check, so a refused value leaves
    // the setting as it was.
    const auto seconds = [&](double& out, double min) -> std::optional<std::string> {
        if (!v.is_number()) return "expected a number of seconds";
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < min || d > kMaxSeconds)
            return "expected seconds from " + std::to_string(static_cast<int>(min)) + " to " +
                   std::to_string(static_cast<int>(kMaxSeconds));
        out = d;
        return std::nullopt;
    };
    if (key == "switchAdsSdk") return text(s.switchAdsSdk);
    if (key == "isEU") return text(s.isEU);
    if (key == "switchRebirth") {
        if (!v.is_boolean()) return "expected true or false";
        s.switchRebirth = v.get<bool>();
        return std::nullopt;
    }
    if (key == "videoFillRate") {
        if (!v.is_number() || !(v.get<double>() >= 0.0 && v.get<double>() <= 1.0))
            return "expected a share from 0 to 1";
        s.videoFillRate = v.get<double>();
        return std::nullopt;
    }
    if (key == "videoLoadSeconds") return seconds(s.videoLoadSeconds, 0.0);
    if (key == "videoSeconds") return seconds(s.videoSeconds, 0.0);
    if (key == "videoEnding") {
        if (!v.is_string() || (v != "reward" && v != "close"))
            return "expected \"reward\" or \"close\"";
        s.videoEnding = v.get<std::string>();
        return std::nullopt;
    }
    return "not a setting (switchAdsSdk, switchRebirth, isEU, videoFillRate, "
           "videoLoadSeconds, videoSeconds, videoEnding)";
}
} // namespace

// Starts from the defaults and overwrites only the keys present, so a file may name just the
// settings it changes. Each failure returns a fresh object instead of the partly filled one.
PlatformSettings PlatformSettings::load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::string readError;
    const auto text = eng::Resources::readFile(file.string(), readError);
    const std::string where = "platform settings " + file.string();
    if (!text) {
        eng::log::error(where + ": cannot be read (" + readError + "); using the defaults");
        return {};
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // tests for.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        eng::log::error(where + ": not a JSON object; using the defaults");
        return {};
    }
    PlatformSettings s;
    for (const auto& [key, value] : doc.items()) {
        if (auto problem = readKey(s, key, value)) {
            // One wrong key and the file is not what its author meant: none
            // of it is used, so a test never runs on half its settings.
            eng::log::error(where + ": key \"" + key + "\": " + *problem +
                            "; using the defaults for every setting");
            return {};
        }
    }
    return s;
}

// ---- host --------------------------------------------------------------------

DesktopHost::DesktopHost(PlatformSettings settings) : m_settings(std::move(settings)) {
    m_loadFrames = framesOf(m_settings.videoLoadSeconds);
    m_videoFrames = framesOf(m_settings.videoSeconds);
}

DesktopHost::DesktopHost(const std::filesystem::path& settingsFile)
    : DesktopHost(PlatformSettings::load(settingsFile)) {}

// The overlay is left to its world: this may run while that world is torn
// down, and its skip button is never pressed again then.
DesktopHost::~DesktopHost() = default;

// An empty string is the answer both of methods that have nothing to say and of calls that failed;
// only the log tells them apart.
std::string DesktopHost::call(Target target, const std::string& method,
                              const std::vector<std::string>& args) {
    switch (target) {
    case Target::HostApp:
        if (method == "switchRebirth") return m_settings.switchRebirth ? "true" : "false";
        if (method == "switchAdsSdk") return m_settings.switchAdsSdk;
        if (method == "isEU") return m_settings.isEU;
        if (method == "logEvent") {
            if (args.size() != 1) {
                eng::log::error("host logEvent takes one text, not " + std::to_string(args.size()));
                return {};
            }
            AnalyticsLog::send(AnalyticsLog::kHost, "hostlog", args[0]);
            return {};
        }
        break;
    case Target::SdkClass:
        if (method == "aa") {
            // Later calls of "aa" give the same answer but must not restart the load countdown, or
            // repeated calls could put the first video off.
            if (!m_started) {
                m_started = true;
                startLoading();
            }
            return "sdk";
        }
        break;
    case Target::SdkObject:
        if (!m_started) {
            eng::log::error("ad SDK method " + method + " called before its entry object");
            return {};
        }
        return sdkCall(method, args);
    }
    eng::log::error("the desktop host has no method " + method);
    return {};
}

std::string DesktopHost::sdkCall(const std::string& method, const std::vector<std::string>& args) {
    if (method == "cc") {
        // Any number of arguments but one gives a null value, so the object test below refuses it
        // together with text that is not JSON.
        const nlohmann::json req =
            args.size() == 1 ? nlohmann::json::parse(args[0], nullptr, false) : nlohmann::json();
        if (!req.is_object() || !req.contains("adType") || !req["adType"].is_number_integer()) {
            eng::log::error("ad SDK: a show request needs {\"adType\":n,\"adPlace\":n}; ignored");
            return {};
        }
        const int adType = req["adType"].get<int>();
        if (adType != 2) {
            eng::log::warn("ad SDK: this build serves rewarded videos only; ad type " +
                           std::to_string(adType) + " ignored");
            return {};
        }
        if (m_playing) {
            eng::log::warn("ad SDK: a video is already playing; request ignored");
            return {};
        }
        // Only the closing message is posted here. The countdown of the pending load goes on
        // undisturbed, so a later request can still succeed.
        if (!m_loaded) {
            // Asked with nothing loaded: the video closes at once, unpaid.
            eng::log::warn("ad SDK: no video loaded; closing at once");
            postAdMsg(2, "adPlayStatus", 0);
            return {};
        }
        playVideo();
        return {};
    }
    if (method == "showConsent") {
        eng::log::info("ad SDK: the consent dialog would show here");
        return {};
    }
    if (method == "ii" || method == "jj") {
        eng::log::info(std::string("ad SDK: the app ") +
                       (method == "ii" ? "went to the background" : "is back in front"));
        return {};
    }
    eng::log::error("the ad SDK has no method " + method);
    return {};
}

// The attempt comes m_loadFrames calls of advanceFrame later, not at once.
void DesktopHost::startLoading() {
    m_loadIn = m_loadFrames;
}

// Counts in whole millionths so that no rounding error builds up over many attempts. With a share
// of 0.3, r is 300000: fills(1) is 1299999 / 1000000 = 1 against fills(0) = 0, so the 1st attempt
// fills; fills(2) and fills(3) stay 1, and fills(4) = 2 fills the 4th. A share of 0 fills none and
// 1 fills each.
void DesktopHost::tryLoad() {
    // Attempt n fills when the running count of fills, rounded up, rises:
    // a share of 0.5 fills the 1st, 3rd, 5th... attempt, without chance.
    const long long r = std::llround(m_settings.videoFillRate * 1000000.0);
    const auto fills = [r](long long n) { return (n * r + 999999) / 1000000; };
    ++m_attempts;
    m_loaded = fills(m_attempts) > fills(m_attempts - 1);
    // Both outcomes are reported, so the listener also learns that a load failed. After a success
    // the countdown stays at 0, and the next attempt waits until this video has been played and
    // ended.
    postAdMsg(0, "hasAd", m_loaded ? 1 : 0);
    if (!m_loaded) m_loadIn = m_loadFrames;
}

void DesktopHost::advanceFrame() {
    // The test for above 0 keeps an idle countdown at 0 instead of letting it run negative.
    if (m_loadIn > 0 && --m_loadIn == 0) tryLoad();
    if (!m_playing) return;
    // The frame is counted before the comparison, so a video of 3 seconds ends in the 180th call
    // after its start.
    ++m_played;
    if (m_played >= m_videoFrames)
        endVideo(m_settings.videoEnding == "reward");
    else
        refreshOverlay();
}

// Uses up the loaded video, so a second request needs a new load. The frame count is reset before
// the overlay is built, because the overlay draws its bar and countdown from it at once.
void DesktopHost::playVideo() {
    m_loaded = false;
    m_playing = true;
    m_played = 0;
    showOverlay();
}

void DesktopHost::skipVideo() {
    if (m_playing) endVideo(false);
}

// Shared by the natural end and the skip button. The reward is posted before the closing message,
// so whoever handles the close already knows whether the video paid. The state is no longer
// playing by the time either message goes out.
void DesktopHost::endVideo(bool rewarded) {
    m_playing = false;
    hideOverlay();
    if (rewarded) postAdMsg(1, "reward", 1);
    postAdMsg(2, "adPlayStatus", 0);
    startLoading();
}

// Rounds up, so the countdown never shows 0 while a video plays: of 180 frames, 0 played gives 239
// / 60 = 3, 120 played gives 119 / 60 = 1, and 179 played still gives 1.
int DesktopHost::secondsLeft() const {
    if (!m_playing) return 0;
    return (m_videoFrames - m_played + kFramesPerSecond - 1) / kFramesPerSecond;
}

// The last pair is the one field that differs between the messages: a paid video sends msgType 1
// with "reward" 1, a closed one msgType 2 with "adPlayStatus" 0.
void DesktopHost::postAdMsg(int msgType, const char* member, int value) {
    nlohmann::json msg = {
        {"function", "receivedAdMsg"}, {"msgType", msgType}, {"adType", 2}, {member, value}};
    post(msg.dump());
}

// ---- overlay -----------------------------------------------------------------

void DesktopHost::showOverlay() {
    // Takes down an overlay that is still up, so there is at most one.
    hideOverlay();
    eng::World* world = eng::World::current();
    eng::GameObject* obj = world ? eng::Prefabs::Instantiate(kOverlayPrefab) : nullptr;
    if (!obj) {
        eng::log::warn("ad SDK: the video plays without its overlay");
        return;
    }
    // A scene change in the middle of a video must not take the overlay away, since the video's
    // frames go on counting.
    world->DontDestroyOnLoad(*obj);
    m_overlay = obj;
    if (auto* skip = obj->Find("Panel/SkipButton")) {
        // The listener keeps a plain pointer to this host, so closeOverlay has to run before the
        // host goes while the world lives on.
        if (auto* button = skip->GetComponent<eng::ui::Button>())
            button->onClick.addListener([this] { skipVideo(); });
    }
    // secondsLeft never gives -1, so the first refresh is sure to write the text.
    m_shownSeconds = -1;
    refreshOverlay();
}

void DesktopHost::refreshOverlay() {
    eng::GameObject* obj = m_overlay.get();
    if (!obj) return;
    const float done = static_cast<float>(m_played) / static_cast<float>(m_videoFrames);
    if (auto* fill = obj->Find("Panel/Progress/Fill"))
        if (auto* image = fill->GetComponent<eng::ui::Image>()) image->setFillAmount(done);
    const int left = secondsLeft();
    // The bar moves at each call, but the text is set only when the whole second changes.
    if (left == m_shownSeconds) return;
    m_shownSeconds = left;
    if (auto* node = obj->Find("Panel/Countdown"))
        if (auto* text = node->GetComponent<eng::ui::Text>()) text->setText(std::to_string(left));
}

void DesktopHost::hideOverlay() {
    eng::GameObject* obj = m_overlay.get();
    m_overlay = nullptr;
    if (!obj) return;
    if (eng::World* world = eng::World::current()) world->Destroy(*obj);
}
