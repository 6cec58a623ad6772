#pragma once
// The narrow doors through which any game layer reaches subsystems that sit
// above it: the line manager, the main screen, the analytics facade, the ad
// bridge and the sprite-atlas cache. They live at the bottom so that every
// layer may call them. Each owner registers itself when it comes up; until
// one does, a recorder stands in and keeps a log of what it was asked, so
// tests and reports can see every call.

#include <functional>
#include <string>
#include <vector>

class Guide; // game/guide, above this layer

class LineManagerPort {
public:
    virtual ~LineManagerPort() = default;
    // Shows line id as unlockable at the given player level.
    virtual void unlockEngine(int id, int level) = 0;
    // Refreshes a line after its level or prices changed.
    virtual void upGradeEngine(int id) = 0;
};

class MainScreenPort {
public:
    virtual ~MainScreenPort() = default;
    virtual void haveWaitEvaluate() = 0;
    virtual void autoOpenEvaluate() = 0;
    virtual void showOfflineEarn(bool isGameStart) = 0;
    // The number of windows open on the main screen (windows keep it).
    virtual int openWindowCount() const = 0;
    virtual void setOpenWindowCount(int count) = 0;
    // Shows or hides the tutorial pointer.
    virtual void showGuide(bool show) = 0;
    // The tutorial pointer's owner; nullptr when the screen has none.
    virtual Guide* guide() = 0;
    // What the line panels ask of the main screen (they sit below it): the
    // line level-up panel for a line, with what to run when it closes; the
    // video-or-diamonds upgrade offer of a line; the new-line effect.
    virtual void openBeltLevelUpUI(std::function<void(int)> ation, int beltId) = 0;
    virtual void showLineUpgradeOffer(int beltId) = 0;
    virtual void createNewBeltEffect(int id) = 0;
    // The pest screen, for the lines: a line was built (the pest and shop
    // buttons follow the highest open line), and a pest was caught on a line.
    virtual void PestIsCanOpen(int maxUnlockEngineID) = 0;
    virtual void OpenGetNewItem(int pestId) = 0;
};

class AnalyticsPort {
public:
    virtual ~AnalyticsPort() = default;
    virtual void loginDayEvent(int day, int level, int maxUnlockEngineID) = 0;
    virtual void umengLevel(int state, int id) = 0;
    virtual void applicationQuit() = 0;
    virtual void designEvent(const std::string& name) = 0;
};

class AdsPort {
public:
    virtual ~AdsPort() = default;
    virtual bool ADSPlaying() = 0;
};

class AtlasPort {
public:
    virtual ~AtlasPort() = default;
    virtual void LoadAtlasSprite(const std::string& atlasPath) = 0;
};

class Ports {
public:
    static LineManagerPort& lineManager();
    static MainScreenPort* mainScreen(); // nullptr while no main screen exists
    static AnalyticsPort& analytics();
    static AdsPort& ads();
    static AtlasPort& atlases();

    // Owners register when created and unregister when destroyed; passing
    // nullptr brings the recorder back (the main screen: no main screen).
    static void setLineManager(LineManagerPort* p);
    static void setMainScreen(MainScreenPort* p);
    static void setAnalytics(AnalyticsPort* p);
    static void setAds(AdsPort* p);
    static void setAtlases(AtlasPort* p);

    // The recorders' shared log, oldest first, as "unlockEngine(3, 5)".
    static const std::vector<std::string>& calls();
    static void clearCalls();
    static void record(std::string call);

    // A main screen that only records; the game uses it until the real one exists.
    static MainScreenPort& recordingMainScreen();
    // Forgets every registration and the log.
    static void reset();
};
