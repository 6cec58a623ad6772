/*
 * Gives lower layers access to subsystems above them through registered pointers, and logs the
 * calls made while none is registered. The getters return the registered object or else a built-in
 * recorder, except mainScreen, which may return nullptr. Most recorder methods turn the call into
 * text and pass it to Ports::record. Registrations, recorders and the log share one State object,
 * which has no locking.
 */
#include "game/base/Ports.h"

namespace {
// Joins the values for the log, so {3, 5} becomes "3, 5".
std::string args(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        if (!s.empty()) s += ", ";
        s += std::to_string(v);
    }
    return s;
}

struct RecordingLineManager final : LineManagerPort {
    void unlockEngine(int id, int level) override {
        Ports::record("unlockEngine(" + args({id, level}) + ")");
    }
    void upGradeEngine(int id) override { Ports::record("upGradeEngine(" + args({id}) + ")"); }
};

struct RecordingMainScreen final : MainScreenPort {
    void haveWaitEvaluate() override { Ports::record("haveWaitEvaluate()"); }
    void autoOpenEvaluate() override { Ports::record("autoOpenEvaluate()"); }
    void showOfflineEarn(bool isGameStart) override {
        Ports::record(std::string("showOfflineEarn(") + (isGameStart ? "true" : "false") + ")");
    }
    // Reads back what setOpenWindowCount stored, so callers that count windows up and down still
    // get consistent numbers. The read is not logged.
    int openWindowCount() const override { return windows; }
    void setOpenWindowCount(int count) override {
        windows = count;
        Ports::record("openWindowCount = " + std::to_string(count));
    }
    void showGuide(bool show) override {
        Ports::record(std::string("showGuide(") + (show ? "true" : "false") + ")");
    }
    Guide* guide() override { return nullptr; }
    // The callback is neither kept nor run; the log gets the line id alone.
    void openBeltLevelUpUI(std::function<void(int)> /*ation*/, int beltId) override {
        Ports::record("openBeltLevelUpUI(" + std::to_string(beltId) + ")");
    }
    void showLineUpgradeOffer(int beltId) override {
        Ports::record("showLineUpgradeOffer(" + std::to_string(beltId) + ")");
    }
    void createNewBeltEffect(int id) override {
        Ports::record("createNewBeltEffect(" + std::to_string(id) + ")");
    }
    void PestIsCanOpen(int maxUnlockEngineID) override {
        Ports::record("PestIsCanOpen(" + std::to_string(maxUnlockEngineID) + ")");
    }
    void OpenGetNewItem(int pestId) override {
        Ports::record("OpenGetNewItem(" + std::to_string(pestId) + ")");
    }
    // Belongs to the recorder, not the log: clearCalls and reset leave it as it is.
    int windows = 0;
};

struct RecordingAnalytics final : AnalyticsPort {
    void loginDayEvent(int day, int level, int maxLine) override {
        Ports::record("loginDayEvent(" + args({day, level, maxLine}) + ")");
    }
    void umengLevel(int state, int id) override {
        Ports::record("umengLevel(" + args({state, id}) + ")");
    }
    void applicationQuit() override { Ports::record("applicationQuit()"); }
    void designEvent(const std::string& name) override {
        Ports::record("designEvent(" + name + ")");
    }
};

struct RecordingAds final : AdsPort {
    // Answers that no ad is playing and leaves no log entry.
    bool ADSPlaying() override { return false; }
};

struct RecordingAtlases final : AtlasPort {
    void LoadAtlasSprite(const std::string& path) override {
        Ports::record("LoadAtlasSprite(" + path + ")");
    }
};

// The recorders are held by value and live as long as the State. The pointers are not owned; null
// means nothing is registered.
struct State {
    RecordingLineManager lineRec;
    RecordingMainScreen mainRec;
    RecordingAnalytics analyticsRec;
    RecordingAds adsRec;
    RecordingAtlases atlasRec;
    LineManagerPort* line = nullptr;
    MainScreenPort* main = nullptr;
    AnalyticsPort* analytics = nullptr;
    AdsPort* ads = nullptr;
    AtlasPort* atlases = nullptr;
    std::vector<std::string> calls;
};

State& state() {
    // Built on first use, so other files' static initialisers can already call Ports.
    static State s;
    return s;
}
} // namespace

LineManagerPort& Ports::lineManager() {
    // Chosen anew on each call, so a caller that keeps the reference misses a later registration.
    return state().line ? *state().line : state().lineRec;
}
MainScreenPort* Ports::mainScreen() {
    // No fallback here: callers must test for nullptr, even though a recording screen exists.
    return state().main;
}
AnalyticsPort& Ports::analytics() {
    return state().analytics ? *state().analytics : state().analyticsRec;
}
AdsPort& Ports::ads() {
    return state().ads ? *state().ads : state().adsRec;
}
AtlasPort& Ports::atlases() {
    return state().atlases ? *state().atlases : state().atlasRec;
}

void Ports::setLineManager(LineManagerPort* p) {
    // Just the pointer is stored, so the object must stay alive until it is replaced or
    // unregistered.
    state().line = p;
}
void Ports::setMainScreen(MainScreenPort* p) {
    state().main = p;
}
void Ports::setAnalytics(AnalyticsPort* p) {
    state().analytics = p;
}
void Ports::setAds(AdsPort* p) {
    state().ads = p;
}
void Ports::setAtlases(AtlasPort* p) {
    state().atlases = p;
}

const std::vector<std::string>& Ports::calls() {
    // This is the live log, not a copy: later calls append to it and may drop its oldest entries.
    return state().calls;
}
void Ports::clearCalls() {
    state().calls.clear();
}
void Ports::record(std::string call) {
    // A long session must not grow the log without bound.
    auto& c = state().calls;
    // Trimming by half keeps the costly shift rare: at 10000 entries the oldest 5000 go, and the
    // push leaves 5001.
    if (c.size() >= 10000) c.erase(c.begin(), c.begin() + 5000);
    c.push_back(std::move(call));
}

MainScreenPort& Ports::recordingMainScreen() {
    // Returns the same object each time without registering it; mainScreen yields it only after it
    // is passed to setMainScreen.
    return state().mainRec;
}

// Drops the pointers without destroying the objects, so their owners must register again to be
// reached.
void Ports::reset() {
    auto& s = state();
    s.line = nullptr;
    s.main = nullptr;
    s.analytics = nullptr;
    s.ads = nullptr;
    s.atlases = nullptr;
    s.calls.clear();
}
