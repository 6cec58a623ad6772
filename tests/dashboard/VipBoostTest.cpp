// The daily VIP boost button of the main screen: five super accelerations a
// day, none while one runs, the button showing what is left. (The new day's
// five, across real starts: tests/e2e/vip_boost_days.sh.)

#include "game/core/GameMgr.h"
#include "game/data/GameDataUtils.h"
#include "tests/dashboard/EventPanelsFixture.h"

namespace {

using event_panels_test::EventPanelsFixture;
using Events = std::vector<std::string>;

// The event bar as the main screen sees it.
class FakeEventBar : public EventBarPanel {
public:
    void setSuperAccelerate(float seconds) override {
        asked.push_back(seconds);
        running = true;
    }
    bool superAccelerating() const override { return running; }
    void startEventTime(int) override {}
    bool havaNoUseBuff() const override { return false; }
    std::vector<float> asked;
    bool running = false;
};

class VipBoostTest : public EventPanelsFixture {
protected:
    void SetUp() override {
        EventPanelsFixture::SetUp();
        start();
        bar = &world->CreateObject("fake event bar").AddComponent<FakeEventBar>();
        main->eventUI.set(bar);
    }
    bool buttonShown() { return main->subscribeBuffButton.get()->gameObject().activeSelf(); }
    std::string count() { return main->subscribeBuffText.get()->text(); }
    void press() { main->subscribeBuffButton.get()->onClick.invoke(); }
    // The acceleration ends; the event bar then refreshes the button.
    void accelerationEnds() {
        bar->running = false;
        main->UpdateRandomBuffText();
    }
    FakeEventBar* bar = nullptr;
};

TEST_F(VipBoostTest, TheButtonShowsWhatIsLeftAndHidesWhileTheBoostRuns) {
    EXPECT_TRUE(main->vipItem.get()->activeSelf());
    Config::subscribedCount = 3;
    main->UpdateRandomBuffText();
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(count(), "3");
    EXPECT_EQ(events(), (Events{"VIPbuff_Appear"}));

    const int accelerations = game->superAccelerateNum;
    press();
    EXPECT_EQ(Config::subscribedCount, 2);
    EXPECT_EQ(bar->asked, std::vector<float>{60.0f});
    EXPECT_EQ(game->superAccelerateNum, accelerations + 1);
    EXPECT_EQ(game->vipAccelerateTime, GameDataUtils::getCurDayString());
    EXPECT_FALSE(buttonShown());
    EXPECT_EQ(events(), (Events{"VIPbuff_Click"}));

    // While it runs the button stays away and a stale tap does nothing.
    main->UpdateRandomBuffText();
    EXPECT_FALSE(buttonShown());
    EXPECT_EQ(count(), "");
    press();
    EXPECT_EQ(Config::subscribedCount, 2);
    EXPECT_EQ(bar->asked.size(), 1u);

    accelerationEnds();
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(count(), "2");
}

TEST_F(VipBoostTest, FiveBoostsADayAndTheSixthIsRefused) {
    // The first start of the day gave five.
    ASSERT_EQ(Config::subscribedCount, 5);
    for (int i = 0; i < 5; ++i) {
        main->UpdateRandomBuffText();
        ASSERT_TRUE(buttonShown()) << "boost " << i + 1;
        press();
        accelerationEnds();
    }
    EXPECT_EQ(Config::subscribedCount, 0);
    EXPECT_FALSE(buttonShown());
    EXPECT_EQ(count(), "");
    press();
    EXPECT_EQ(Config::subscribedCount, 0);
    EXPECT_EQ(bar->asked.size(), 5u);
}

} // namespace
