// The command line, the clocks, the random source and the main loop.

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Device.h"
#include "tests/engine/EngineTestSupport.h"

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Each case pairs an argument list with a callback that inspects the parsed options, so a case can
// check several fields, or a default left untouched, without one fixed shape of expected result.
TEST(EngineCommandLineTest, GoodArgumentListsSetTheirOptions) {
    struct Case {
        Args args;
        std::function<void(const eng::EngineOptions&)> check;
    };
    // The three --screenshot values part ways by form: "300:a.png" and "0:b.png" go to
    // screenshotsAt in the order given, not sorted by frame, while the plain "end.png" sets
    // screenshotFile. A repeated --seed overwrites, so 1 followed by 2 leaves 2.
    const Case cases[] = {
        {{},
         [](const eng::EngineOptions& c) {
             EXPECT_FALSE(c.headless);
             EXPECT_FALSE(c.frames);
             EXPECT_FALSE(c.seed);
         }},
        {{"--headless", "--frames", "600", "--seed", "18446744073709551615"},
         [](const eng::EngineOptions& c) {
             EXPECT_TRUE(c.headless);
             EXPECT_EQ(c.frames, 600);
             EXPECT_EQ(c.seed, 18446744073709551615ull);
         }},
        {{"--frames", "0"}, [](const eng::EngineOptions& c) { EXPECT_EQ(c.frames, 0); }},
        {{"--data-dir", "/tmp/saves", "--script", "taps.json", "--screenshot", "last.png"},
         [](const eng::EngineOptions& c) {
             EXPECT_EQ(c.dataDir, "/tmp/saves");
             EXPECT_EQ(c.scriptFile, "taps.json");
             EXPECT_EQ(c.screenshotFile, "last.png");
         }},
        {{"--screenshot", "300:a.png", "--screenshot", "0:b.png", "--screenshot", "end.png"},
         [](const eng::EngineOptions& c) {
             using Shots = std::vector<std::pair<long long, std::string>>;
             EXPECT_EQ(c.screenshotsAt, (Shots{{300, "a.png"}, {0, "b.png"}}));
             EXPECT_EQ(c.screenshotFile, "end.png");
         }},
        // Not a frame before the colon: the whole value is the file.
        {{"--screenshot", "shots/x:1.png"},
         [](const eng::EngineOptions& c) { EXPECT_EQ(c.screenshotFile, "shots/x:1.png"); }},
        {{"-h"}, [](const eng::EngineOptions& c) { EXPECT_TRUE(c.help); }},
        {{"--seed", "1", "--seed", "2"},
         [](const eng::EngineOptions& c) { EXPECT_EQ(c.seed, 2u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // A new CommandLine per case keeps options from one list out of the next; the empty list
        // could not show the defaults otherwise.
        eng::CommandLine cl;
        std::string error;
        ASSERT_TRUE(cl.parse(c.args, error)) << error;
        EXPECT_TRUE(error.empty());
        c.check(cl.engine());
    }
}

// Refusal has three parts here: parse returns false, the error names the offending option or
// value, and the error holds no line break. The "2\n--headless" case tests the last part, since
// echoing that value raw would split the message in two.
TEST(EngineCommandLineTest, BadArgumentListsAreRefusedWithOneLine) {
    struct Case {
        Args args;
        const char* mentions;
    };
    // Numbers must be whole, in range and used up to the last character: "12x" and "1.5" fail
    // though they begin with digits, and a count of 23 digits is refused because it exceeds 64
    // bits. An empty value is an error, not a zero or a default.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"headless"}, "headless"},
        {{"--frames"}, "--frames"},
        {{"--headless", "--seed"}, "--seed"},
        {{"--frames", "-1"}, "-1"},
        {{"--frames", "1.5"}, "1.5"},
        {{"--frames", "12x"}, "12x"},
        {{"--frames", ""}, "--frames"},
        {{"--frames", "99999999999999999999999"}, "--frames"},
        {{"--seed", "-3"}, "-3"},
        {{"--seed", "0x10"}, "0x10"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--screenshot", "30:"}, "needs a file after the frame"},
        {{"--screenshot", "-3:x.png"}, "frame from 0"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--frames", "2\n--headless"}, "--frames"},
        // The game's options are the game's: the engine alone does not know them.
        {{"--report", "-"}, "--report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        eng::CommandLine cl;
        std::string error;
        EXPECT_FALSE(cl.parse(c.args, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(EngineCommandLineTest, AddedOptionsParseAndListWhereTheyAsk) {
    eng::CommandLine cl;
    std::vector<std::string> seen;
    // An option's apply reports failure by returning false after filling in error, and parse hands
    // that text on unchanged, as the exact comparison further down shows. A refused value is not
    // recorded in seen.
    auto record = [&](const std::string& v, std::string& error) {
        if (v == "bad") {
            error = "--level needs a level, not " + eng::quotedArgument(v);
            return false;
        }
        seen.push_back(v);
        return true;
    };
    eng::OptionDef level;
    level.name = "--level";
    level.valueName = "N";
    level.help = "start at level N";
    level.apply = record;
    // Placement in the usage text comes from listBefore, not from the order of the add calls.
    // --cheat leaves it unset and is listed after --screenshot but ahead of --help.
    level.listBefore = "--seed";
    cl.add(level);
    eng::OptionDef cheat;
    cheat.name = "--cheat";
    cheat.help = "unlock everything";
    // With no valueName the option takes no value, so the "--headless" that follows "--cheat"
    // below is parsed as an option of its own and not swallowed.
    cheat.apply = [&](const std::string&, std::string&) {
        seen.push_back("cheat");
        return true;
    };
    cl.add(cheat);
    std::string error;
    ASSERT_TRUE(cl.parse({"--level", "3", "--cheat", "--headless"}, error)) << error;
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "cheat"}));
    EXPECT_TRUE(cl.engine().headless);
    EXPECT_FALSE(cl.parse({"--level", "bad"}, error));
    EXPECT_EQ(error, "--level needs a level, not \"bad\"");
    // The missing value is caught by the parser itself: this message is not one that record can
    // write. The same error string is reused, so the exact match also proves that the text of the
    // previous failure was replaced.
    EXPECT_FALSE(cl.parse({"--level"}, error));
    EXPECT_EQ(error, "option --level needs a value");

    const std::string usage = cl.usage("tool");
    const auto at = [&](const char* line) { return usage.find(line); };
    EXPECT_NE(at("  --level N             start at level N\n"), std::string::npos) << usage;
    EXPECT_LT(at("--data-dir"), at("--level"));
    EXPECT_LT(at("--level"), at("--seed"));
    EXPECT_LT(at("--screenshot"), at("--cheat"));
    EXPECT_LT(at("--cheat"), at("--help"));
}

// Three kinds of draw are interleaved, so the sequences match only if floats, integers and float
// ranges all follow from the seed. Integers below 1000 fit a float exactly, which makes comparing
// the vectors with == sound.
TEST(EngineRandomTest, TheSameSeedGivesTheSameSequence) {
    auto draw = [](std::uint64_t seed) {
        eng::Random::seed(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(eng::Random::value());
            out.push_back(static_cast<float>(eng::Random::Range(0, 1000)));
            out.push_back(eng::Random::Range(-5.0f, 5.0f));
        }
        return out;
    };
    // The repeated draw(42) starts after 150 values have been taken, so it equals the first only
    // if seeding discards all earlier state. currentSeed is read before that, while 42 has been
    // set just once.
    const auto first = draw(42);
    EXPECT_EQ(eng::Random::currentSeed(), 42u);
    EXPECT_EQ(draw(42), first);
    EXPECT_NE(draw(43), first);
}

// Integer ranges leave out the upper end: Range(-3, 4) yields -3 to 3, and 2000 draws are plenty
// to meet both. An empty or reversed range returns its first argument, so Range(5, 2) is 5.
TEST(EngineRandomTest, RangesStayWithinTheirEnds) {
    eng::Random::seed(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int n = eng::Random::Range(-3, 4);
        EXPECT_GE(n, -3);
        EXPECT_LT(n, 4);
        sawLow = sawLow || n == -3;
        sawHigh = sawHigh || n == 3;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(eng::Random::Range(5, 5), 5);
    EXPECT_EQ(eng::Random::Range(5, 2), 5);
    EXPECT_EQ(eng::Random::Range(2.5f, 2.5f), 2.5f);

    // Ranges whose ends do not survive float arithmetic exactly.
    const std::pair<float, float> ranges[] = {
        {0.1f, 0.3f}, {-165.955994f, 994.369629f}, {-1e-3f, 7e-4f}, {1e6f, 1e6f + 0.125f}};
    // Float ranges include both ends, hence ASSERT_LE for hi. Near 1e6 neighbouring floats are
    // 0.0625 apart, so the last range holds just three values and a rounding slip of one step
    // would leave it.
    for (auto [lo, hi] : ranges) {
        for (int i = 0; i < 2000; ++i) {
            const float v = eng::Random::Range(lo, hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST(EngineRandomTest, FloatRangesReachBothEndsExactly) {
    // Seeds whose first draw lands on the last and the first step of the grid
    // with this standard library.
    const float lo = -165.955994f, hi = 994.369629f;
    eng::Random::seed(3138459);
    EXPECT_EQ(eng::Random::Range(lo, hi), hi);
    eng::Random::seed(5322908);
    EXPECT_EQ(eng::Random::Range(lo, hi), lo);
    // Seeding again is needed because the draw above used up the first value. The seed that gave
    // hi also makes value() return exactly 1.0, so callers must not assume a result below 1.
    eng::Random::seed(3138459);
    EXPECT_EQ(eng::Random::value(), 1.0f);
}

TEST(EngineTimeTest, ScaledTimeFollowsTheScaleAndFramesCountOnce) {
    // Time is global state, so the guard resets it before the frames below are counted and again
    // when the test ends.
    engtest::FreshClocks clocks;
    eng::Time::setTimeScale(2.0f);
    eng::Time::beginFrame(0.5f);
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 0.5f);
    eng::Time::endFrame();
    eng::Time::setTimeScale(-1.0f); // a negative scale would run time backwards
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    eng::Time::beginFrame(0.5f);
    eng::Time::endFrame();
    // Both clocks reach 1.0 by different routes. Scaled time gets 0.5 * 2 from the first frame and
    // 0.5 * 0 from the second; unscaled time gets 0.5 from each. A frame at scale 0 still counts
    // towards frameCount.
    EXPECT_DOUBLE_EQ(eng::Time::time(), 1.0);
    EXPECT_DOUBLE_EQ(eng::Time::unscaledTime(), 1.0);
    EXPECT_EQ(eng::Time::frameCount(), 2);
}

TEST(EngineWallClockTest, APinnedClockMovesOnlyWhenAdvancedAndTheOffsetShiftsIt) {
    using namespace std::chrono;
    const auto moment = eng::WallClock::TimePoint{} + hours(24 * 20000);
    eng::WallClock::pin(moment);
    // The offset is shared by the whole process and is applied on top of a pinned moment, so it
    // has to be zero before now() can equal that moment.
    eng::WallClock::setOffsetSeconds(0);
    EXPECT_EQ(eng::WallClock::now(), moment);
    eng::WallClock::advance(milliseconds(1500));
    EXPECT_EQ(eng::WallClock::now(), moment + milliseconds(1500));
    // An offset shifts what now() reports without moving the pinned moment: the 1.5 seconds
    // advanced earlier are still there, less one hour.
    eng::WallClock::setOffsetSeconds(-3600);
    EXPECT_EQ(eng::WallClock::now(), moment + milliseconds(1500) - hours(1));
    eng::WallClock::setOffsetSeconds(0);
    // Pinning to nullopt returns to the running clock. Later tests share it, so both the pin and
    // the offset must be undone.
    eng::WallClock::pin(std::nullopt);
    eng::WallClock::advance(hours(1)); // no effect on the running clock
    const auto now = eng::WallClock::now();
    // Two one-sided checks bound the difference both ways. Five seconds allow for a slow machine,
    // yet are far less than the hour that advance would have added.
    EXPECT_LT(now - system_clock::now(), seconds(5));
    EXPECT_LT(system_clock::now() - now, seconds(5));
}

TEST(EngineWallClockTest, OffsetsTheClockCannotHoldAreRefused) {
    using namespace std::chrono;
    const auto moment = eng::WallClock::TimePoint{} + hours(24 * 20000); // 2024-10-04
    eng::WallClock::pin(moment);
    // A valid offset is set first so that each refusal can be seen to keep it; starting from zero,
    // a refusal that cleared the offset would look the same.
    ASSERT_TRUE(eng::WallClock::setOffsetSeconds(-3600));
    for (const double bad :
         {1099511627776.0, -1099511627776.0, eng::WallClock::kMaxOffsetSeconds * 1.0001,
          std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::WallClock::setOffsetSeconds(bad));
        EXPECT_EQ(eng::WallClock::offsetSeconds(), -3600);
        EXPECT_EQ(eng::WallClock::now(), moment - hours(1));
    }
    // A century ahead lands a century ahead, not in the past.
    ASSERT_TRUE(eng::WallClock::setOffsetSeconds(eng::WallClock::kMaxOffsetSeconds));
    // The new offset replaces the old -3600 and is not added to it. 876600 hours are 36525 days, a
    // hundred years of 365.25 days.
    EXPECT_EQ(duration_cast<hours>(eng::WallClock::now() - moment).count(), 876600);
    // A pinned moment at the end of the clock stays there instead of wrapping.
    eng::WallClock::pin(eng::WallClock::TimePoint::max() - hours(1));
    // One hour below the maximum plus a century would overflow the clock's count, so the sum is
    // held at max().
    EXPECT_EQ(eng::WallClock::now(), eng::WallClock::TimePoint::max());
    eng::WallClock::setOffsetSeconds(0);
    eng::WallClock::pin(std::nullopt);
}

// The main loop without a window: a fixed step, a frame budget, and quitting
// as a player would.
class EngineApplicationTest : public ::testing::Test {
protected:
    // The count goes up before the hook runs, so a hook that reads updates sees the number of the
    // current frame, starting at 1.
    struct Counter : eng::Component {
        int updates = 0, quits = 0;
        std::function<void()> onUpdate;
        void Update() override {
            ++updates;
            if (onUpdate) onUpdate();
        }
        void OnApplicationQuit() override { ++quits; }
    };
    // Counts frames and the trips to the background, and what the clock read
    // at each.
    struct Lifecycle : eng::Component {
        std::atomic<int> updates{0};
        // SDL runs event watches on the thread that pushes the event, so a pause can arrive
        // outside the loop's thread while Update or waitFor reads this flag. It is atomic for that
        // reason.
        std::atomic<bool> away{false};
        int pauses = 0, resumes = 0, updatesAway = 0;
        // -1 cannot be a clock reading, so it marks a notification that never came.
        double timeAtPause = -1.0, timeAtResume = -1.0;
        std::function<void()> onUpdate;
        void Update() override {
            if (away) ++updatesAway;
            ++updates;
            if (onUpdate) onUpdate();
        }
        void OnApplicationPause(bool paused) override {
            (paused ? timeAtPause : timeAtResume) = eng::Time::unscaledTime();
            ++(paused ? pauses : resumes);
            // Stored last, so a thread that sees away turn true also sees the time and the count
            // written before it.
            away = paused;
        }
    };
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error. ASSERT_EQ leaves just this helper on failure; the test that called it
    // carries on.
    static void push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Waits (a few seconds at most) for a flag another thread sets.
    static bool waitFor(const std::atomic<bool>& flag) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!flag && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // False here means the deadline passed first. The steady clock is used so that changes to
        // the system time cannot stretch or shorten the wait.
        return flag;
    }
    // The loop takes over Ctrl-C; give it back for the rest of the run.
    EngineApplicationTest() {
        // A null new action makes sigaction read the current handler without changing it. The
        // fixture is constructed before the test body creates its Application, so these are the
        // handlers from before the loop took over.
        sigaction(SIGINT, nullptr, &m_int);
        sigaction(SIGTERM, nullptr, &m_term);
    }
    ~EngineApplicationTest() override {
        // The Application is local to the test body and already gone here, so nothing of it can
        // replace the handlers after they are restored.
        sigaction(SIGINT, &m_int, nullptr);
        sigaction(SIGTERM, &m_term, nullptr);
    }
    engtest::FreshClocks clocks;

private:
    // The struct keyword is required: the function sigaction has the same name and hides the type.
    struct sigaction m_int {
    }, m_term{};
};

// A budget of 0 runs no frame and still sends the quit notification once. The fixture resets the
// clocks just once, so the later rounds also need a new application to start counting from 0: a
// count carried over would read 6 in the third round, not 5.
TEST_F(EngineApplicationTest, RunsTheFrameBudgetThenSaysQuit) {
    for (long long budget : {0LL, 1LL, 5LL}) {
        SCOPED_TRACE(budget);
        eng::AppConfig config;
        config.headless = true;
        config.frames = budget;
        eng::Application app(config);
        auto& c = app.world().CreateObject("C").AddComponent<Counter>();
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.framesRun(), budget);
        EXPECT_EQ(c.updates, budget);
        EXPECT_EQ(c.quits, 1);
        EXPECT_EQ(eng::Time::frameCount(), budget);
        EXPECT_NEAR(eng::Time::unscaledTime(), budget * eng::Application::kHeadlessStep, 1e-5);
    }
}

TEST_F(EngineApplicationTest, AQuitRequestEndsTheLoopWithItsStatus) {
    eng::AppConfig config;
    config.headless = true;
    config.frames = 100;
    eng::Application app(config);
    auto& c = app.world().CreateObject("C").AddComponent<Counter>();
    c.onUpdate = [&] {
        // The request is made inside the third Update and ends the loop after that frame, with 97
        // of the 100 budgeted frames unused. Its argument becomes the return value of run().
        if (c.updates == 3) eng::Application::current()->requestQuit(2);
    };
    EXPECT_EQ(app.run(), 2);
    EXPECT_EQ(c.updates, 3);
    EXPECT_EQ(c.quits, 1);
}

TEST_F(EngineApplicationTest, NoFrameRunsWhileMinimisedAndTheClockHolds) {
    eng::AppConfig config;
    config.headless = true;
    config.frames = 40;
    eng::Application app(config);
    auto& probe = app.world().CreateObject("P").AddComponent<Lifecycle>();
    probe.onUpdate = [&] {
        // This only queues the event, during the tenth frame. The loop has to read it before the
        // probe is told to pause.
        if (probe.updates == 10) push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    };
    // The player comes back a while later; a loop that kept stepping would
    // have spent the whole budget by then.
    std::thread player([&] {
        // Sleeping after the pause gives a loop that wrongly kept going time to finish its budget.
        // RESTORED is pushed even if the wait times out, so run() cannot be left minimised for
        // good.
        if (waitFor(probe.away)) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    });
    EXPECT_EQ(app.run(), 0);
    player.join();
    EXPECT_EQ(probe.pauses, 1);
    EXPECT_EQ(probe.resumes, 1);
    EXPECT_EQ(probe.updatesAway, 0);
    // Time spent minimised is not charged to the budget: all 40 frames run, 10 before the pause
    // and 30 after it, and the clock shows exactly 40 steps.
    EXPECT_EQ(probe.updates, 40);
    EXPECT_DOUBLE_EQ(probe.timeAtResume, probe.timeAtPause);
    EXPECT_NEAR(eng::Time::unscaledTime(), 40 * eng::Application::kHeadlessStep, 1e-5);
}

// The pause has to arrive during SDL_PushEvent itself, since a mobile system may suspend the
// process before the loop reads its queue. The same event is still queued afterwards, and reading
// it must not pause a second time.
TEST_F(EngineApplicationTest, GoingAwayIsToldWhenSentAndOnlyOnce) {
    struct Case {
        Uint32 type;
        long long framesRun; // ended by the event, or the whole budget
    };
    for (const Case c : {Case{SDL_APP_WILLENTERBACKGROUND, 20}, Case{SDL_APP_TERMINATING, 5}}) {
        SCOPED_TRACE(c.type);
        engtest::FreshClocks fresh;
        eng::AppConfig config;
        config.headless = true;
        config.frames = 20;
        eng::Application app(config);
        auto& probe = app.world().CreateObject("P").AddComponent<Lifecycle>();
        // -1 tells a hook that never reached frame 5 apart from one that saw no pause, which would
        // give 0.
        int pausesBeforeTheQueueIsRead = -1;
        probe.onUpdate = [&] {
            if (probe.updates != 5) return;
            push(c.type);
            pausesBeforeTheQueueIsRead = probe.pauses;
            // Coming back to the foreground lets the loop spend the rest of its 20 frames.
            // Termination gets no such event and ends the run at frame 5.
            if (c.type == SDL_APP_WILLENTERBACKGROUND) push(SDL_APP_DIDENTERFOREGROUND);
        };
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(pausesBeforeTheQueueIsRead, 1);
        EXPECT_EQ(probe.pauses, 1);
        EXPECT_EQ(app.framesRun(), c.framesRun);
    }
}

TEST_F(EngineApplicationTest, AWatchOnAnotherThreadWaitsForTheFrameToEnd) {
    eng::AppConfig config;
    config.headless = true;
    config.frames = 30;
    eng::Application app(config);
    struct Slow : Lifecycle {
        std::atomic<bool> inUpdate{false};
        bool toldMidFrame = false;
        std::thread::id toldOn;
        void Update() override {
            inUpdate = true;
            // The sleep widens the span in which a notification could land mid-frame. It also
            // leaves the other thread, which polls every millisecond, 27 frames to act in after
            // the third.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Lifecycle::Update();
            inUpdate = false;
        }
        void OnApplicationPause(bool paused) override {
            if (paused) {
                // Sampled on entry, while the notification is being delivered: true would mean the
                // pushing thread did not wait for the loop's Update to return.
                toldMidFrame = inUpdate;
                toldOn = std::this_thread::get_id();
            }
            Lifecycle::OnApplicationPause(paused);
        }
    };
    auto& probe = app.world().CreateObject("P").AddComponent<Slow>();
    std::atomic<bool> running{false};
    // The flag turns true inside an Update, so the push is likely to come mid-frame, which is the
    // case under test.
    probe.onUpdate = [&] { running = probe.updates >= 3; };
    std::thread system([&] {
        waitFor(running);
        push(SDL_APP_WILLENTERBACKGROUND);
        push(SDL_APP_DIDENTERFOREGROUND);
    });
    // Taken before join(), because a joined thread object no longer has the id of the thread it
    // ran.
    const std::thread::id systemId = system.get_id();
    EXPECT_EQ(app.run(), 0);
    system.join();
    EXPECT_EQ(probe.pauses, 1);
    EXPECT_EQ(probe.toldOn, systemId);
    EXPECT_FALSE(probe.toldMidFrame);
}

TEST_F(EngineApplicationTest, TheDataFolderIsNamedByTheApplication) {
    engtest::TempDir home;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned. Later, old is just
    // compared with null, to tell a variable that was unset from an empty one.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    eng::AppConfig config;
    config.organisation = "Acme";
    config.name = "Rockets";
    eng::Application app(config);
    // An empty path drops any folder set earlier, so the next read derives it from XDG_DATA_HOME,
    // the organisation and the name. That read also creates the directory and ends the path with a
    // slash.
    eng::Device::setPersistentDataPath({});
    EXPECT_EQ(eng::Device::persistentDataPath().string(),
              (home / "Acme" / "Rockets").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(home / "Acme" / "Rockets"));
    // The path is global and points into a temporary directory about to be removed, so it is
    // cleared for the tests that follow.
    eng::Device::setPersistentDataPath({});
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace
