// The whole game, headless, sent to the background: the save is on disk the
// moment the system says the app is going, and time away counts only once.

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/app/Application.h"
#include "game/GameComponents.h"
#include "game/core/GameApp.h"
#include "tests/core/GameFixture.h"

namespace {

void push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Lives through the scene changes and acts once the game has run a few frames.
struct Director : eng::Component {
    int at = 5;
    std::function<void()> act;
    std::atomic<int> framesAway{0};
    std::atomic<bool> away{false};
    int gameFrames = 0;
    void Update() override {
        if (away) ++framesAway;
        auto* world = eng::World::current();
        if (!GameMgr::getInst() || world->activeScene().name() != "game") return;
        if (++gameFrames == at && act) act();
    }
};

// In the game scene, so it hears of each trip after the save manager and the
// game state have.
struct Traveller : eng::Component {
    Director* director = nullptr;
    std::function<void(bool)> onPause;
    void OnApplicationPause(bool paused) override {
        if (onPause) onPause(paused);
        director->away = paused;
    }
};

class GameInTheBackground : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        eng::WallClock::pin(testing_support::fixedNow());
        Ports::reset();
        Config::resetSharedState();
        dir = std::filesystem::temp_directory_path() /
              ("sw-background-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "developer.json") << R"({"saveJournal": true})";
        eng::PlayerPrefs::setFile(dir / "prefs.json");
        registerGameComponents();
        sigaction(SIGINT, nullptr, &m_int);
        sigaction(SIGTERM, nullptr, &m_term);
    }
    void TearDown() override {
        sigaction(SIGINT, &m_int, nullptr);
        sigaction(SIGTERM, &m_term, nullptr);
        eng::WallClock::pin(std::nullopt);
        Ports::reset();
        std::filesystem::remove_all(dir);
    }

    eng::AppConfig config() const {
        eng::AppConfig c = gameAppConfig();
        c.headless = true;
        c.frames = 400;
        c.dataDir = dir;
        c.assetDir = SW_ASSET_DIR;
        c.firstScene = "Loading";
        return c;
    }
    Director& addDirector(eng::Application& app) {
        auto& o = app.world().CreateObject("Director");
        app.world().DontDestroyOnLoad(o);
        return o.AddComponent<Director>();
    }
    // One line per completed save.
    int saves() const {
        std::ifstream in(dir / "save-journal.txt");
        int n = 0;
        for (std::string line; std::getline(in, line);)
            ++n;
        return n;
    }

    std::filesystem::path dir;

private:
    struct sigaction m_int {}, m_term {};
};

TEST_F(GameInTheBackground, TheSaveIsWrittenWhenTheSystemSaysSoAndOnlyThen) {
    for (const Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_TERMINATING}) {
        SCOPED_TRACE(type);
        std::filesystem::remove(dir / "AAAA");
        std::filesystem::remove(dir / "save-journal.txt");
        eng::Application app(config());
        Director& director = addDirector(app);
        bool archiveBefore = true, archiveAtOnce = false;
        int savesAtOnce = -1;
        director.act = [&] {
            archiveBefore = std::filesystem::exists(dir / "AAAA");
            push(type);
            // Still inside the frame: the queue has not been read yet.
            archiveAtOnce = std::filesystem::exists(dir / "AAAA");
            savesAtOnce = saves();
            if (type == SDL_APP_WILLENTERBACKGROUND) push(SDL_APP_DIDENTERFOREGROUND);
        };
        EXPECT_EQ(app.run(), 0);
        EXPECT_FALSE(archiveBefore);
        EXPECT_TRUE(archiveAtOnce);
        EXPECT_EQ(savesAtOnce, 1);
        // The one on going away, and the one on closing; reading the queued
        // event later does not save again.
        EXPECT_EQ(saves(), 2);
    }
}

TEST_F(GameInTheBackground, TimeAwayCountsOnceAgainstACoolDown) {
    eng::Application app(config());
    Director& director = addDirector(app);
    Ports::setMainScreen(&Ports::recordingMainScreen());
    int before = 0, after = 0;
    director.act = [&] {
        // Counted here, not paid: the main screen of the scene would pay the
        // time away and clear it.
        Ports::setMainScreen(&Ports::recordingMainScreen());
        GameMgr::getInst()->AddBuff("Bonus", 1000);
        auto& traveller =
            eng::World::current()->CreateObject("Traveller").AddComponent<Traveller>();
        traveller.director = &director;
        traveller.onPause = [&](bool paused) {
            // Ten minutes pass once the save is made.
            if (paused)
                eng::WallClock::advance(std::chrono::seconds(600));
            else
                after = Config::_AllBuff["Bonus"];
        };
        before = Config::_AllBuff["Bonus"];
        push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    };
    // The player comes back after a while: long enough for a loop that kept
    // stepping the game to run down the cool-down by seconds.
    std::thread player([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!director.away && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto back = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (director.framesAway < 180 && std::chrono::steady_clock::now() < back)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    });
    EXPECT_EQ(app.run(), 0);
    player.join();
    EXPECT_EQ(director.framesAway, 0);
    EXPECT_EQ(GameMgr::getInst() ? GameMgr::getInst()->offLineSecond : -1, 600);
    // The frame that asked to go may still have ticked the cool-down once.
    EXPECT_NEAR(after, before - 600, 1);
    EXPECT_GT(after, 0);
}

} // namespace
