// The keyed frame scheduler, driven by the real game state's frame counter.

#include <string>
#include <vector>

#include "tests/core/GameFixture.h"

using testing_support::GameFixture;

namespace {
// Puts jobs with delays in seconds into the scheduler of a running game state, then steps frames
// and checks when and in which order they ran. Callbacks leave a word or the current frame index
// in a log that the test compares. A key names one pending job: scheduling it again replaces that
// job, while jobs without a key stay independent.
class LogicSchedulerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        startGame(testing_support::levels({{1, 100, 0, 1}, {2, 200, 0, 2}}));
        frames(1); // the game state's first frame
        start = game->logicLoopIndex();
    }
    CommonWorkFlow::LogicScheduler& sched() { return game->mLogicScheduler; }
    int start = 0;
    std::vector<std::string> log;
    // The walk runs in the game state's Update, before the counter rises.
    int walkIndex() const { return game->logicLoopIndex(); }
};
} // namespace

TEST_F(LogicSchedulerTest, DelaysBecomeCeiledFrameCounts) {
    struct Case {
        float delay;
        int frames;
    };
    // At 60 frames a second 0.001 is 0.06 of a frame and rounds up to 1. The value 0.3f lies
    // slightly above 0.3, yet must give 18 and not 19.
    for (Case c : {Case{0.5f, 30}, Case{1.0f, 60}, Case{0.3f, 18}, Case{0.001f, 1}}) {
        int ranAt = -1;
        const int armedAt = game->logicLoopIndex();
        sched().Schedule([&] { ranAt = walkIndex(); }, c.delay, "k");
        // The two spare frames let a late run show up as a wrong number. They also see the job
        // done before the locals it refers to go away.
        frames(c.frames + 2);
        EXPECT_EQ(ranAt - armedAt, c.frames) << "delay " << c.delay;
    }
}

TEST_F(LogicSchedulerTest, ZeroDelayRunsInTheNextWalkOrTheCurrentOne) {
    sched().Schedule([&] { log.push_back("outside@" + std::to_string(walkIndex())); }, 0.0f);
    // Read before the frame is stepped, because the walk sees the counter before it rises.
    const int next = game->logicLoopIndex();
    frames(1);
    sched().Schedule(
        [&] {
            log.push_back("outer@" + std::to_string(walkIndex()));
            // Added while the walk is under way and already due, so it runs in that same walk,
            // after the job that added it.
            sched().Schedule([&] { log.push_back("inner@" + std::to_string(walkIndex())); }, 0.0f);
        },
        0.0f);
    const int then = game->logicLoopIndex();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outside@" + std::to_string(next),
                                             "outer@" + std::to_string(then),
                                             "inner@" + std::to_string(then)}));
}

TEST_F(LogicSchedulerTest, SameKeyReArmsOneEntryWithTheNewerCallback) {
    sched().Schedule([&] { log.push_back("first"); }, 1.0f, "LoopUpdateTopPanelInfo");
    frames(10);
    const int secondAt = game->logicLoopIndex();
    sched().Schedule([&] { log.push_back("second@" + std::to_string(walkIndex())); }, 1.0f,
                     "LoopUpdateTopPanelInfo");
    EXPECT_EQ(sched().PendingCount(), 1u);
    // Long enough for the replaced callback to show itself at its old time, or for the newer one
    // to run twice.
    frames(200);
    EXPECT_EQ(log, (std::vector<std::string>{"second@" + std::to_string(secondAt + 60)}));
}

TEST_F(LogicSchedulerTest, ReArmedEntryKeepsItsPlaceInTheList) {
    sched().Schedule([&] { log.push_back("a"); }, 0.0f, "a");
    sched().Schedule([&] { log.push_back("b"); }, 0.0f, "b");
    // Takes over the first entry's place instead of joining the end, so it still runs before "b".
    sched().Schedule([&] { log.push_back("a2"); }, 0.0f, "a");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b"}));
}

TEST_F(LogicSchedulerTest, PeriodicJobRunsOncePerPeriodNeverTwiceAFrame) {
    std::vector<int> ranAt;
    // Held in a named std::function so that the job can schedule itself again. It refers to itself
    // by reference, so it must outlive the frames stepped here.
    std::function<void()> loop = [&] {
        ranAt.push_back(walkIndex());
        sched().Schedule(loop, 1.0f, "LoopTimeText");
    };
    sched().Schedule(loop, 0.0f, "LoopTimeText");
    // Runs fall 0, 60, 120 and 180 frames after the start: four in 185 frames, with the fifth left
    // pending.
    frames(185);
    ASSERT_EQ(ranAt.size(), 4u);
    for (std::size_t i = 1; i < ranAt.size(); ++i) EXPECT_EQ(ranAt[i] - ranAt[i - 1], 60);
    EXPECT_EQ(sched().PendingCount(), 1u);
}

TEST_F(LogicSchedulerTest, CancellingAndAnonymousEntries) {
    int anon = 0;
    // Without a key nothing is replaced, so both jobs stay pending and the count reaches 2.
    sched().Schedule([&] { ++anon; }, 0.1f);
    sched().Schedule([&] { ++anon; }, 0.1f);
    sched().Schedule([&] { log.push_back("kept"); }, 0.1f, "kept");
    sched().Schedule([&] { log.push_back("gone"); }, 0.1f, "gone");
    sched().UnSchedule("");        // ignored
    sched().UnSchedule("missing"); // nothing pending under it
    sched().UnSchedule("gone");
    sched().Schedule(nullptr, 0.0f, "none"); // a missing callback is ignored
    EXPECT_FALSE(sched().IsScheduled("none"));
    frames(10);
    EXPECT_EQ(anon, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
}

TEST_F(LogicSchedulerTest, CallbackMayCancelTheEntryAfterIt) {
    // Removes an entry due in the walk now running: "b" must be skipped, and the walk must still
    // reach "c".
    sched().Schedule([&] { sched().UnSchedule("b"); log.push_back("a"); }, 0.0f, "a");
    sched().Schedule([&] { log.push_back("b"); }, 0.0f, "b");
    sched().Schedule([&] { log.push_back("c"); }, 0.0f, "c");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}
