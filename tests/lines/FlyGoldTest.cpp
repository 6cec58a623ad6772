// The "+$" text of a sale: where it starts, its colours, and that it rises
// and hands itself back on unscaled time.

#include "game/lines/FlyGold.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/lines/LinePanelFixture.h"

namespace {

// Flies one "+$" text made under a line panel and watches its RectTransform, Text colour, scale
// and callback. SetUp keeps the template's resting position in start, and heights are measured
// from it. A flight rises and pops for about 0.6 s, waits 0.4 s and then calls back once. The same
// object is flown repeatedly, so each fly must set the position, colour and callback afresh.
class FlyGoldTest : public lines_test::LinePanelFixture {
protected:
    void SetUp() override {
        LinePanelFixture::SetUp();
        startGame();
        // As the line makes them: children of its panel.
        eng::GameObject& panel = instantiate("Prefabs/UI/linePanel");
        gold = instantiate("Prefabs/UI/flyGold", &panel).GetComponent<FlyGold>();
        ASSERT_NE(gold, nullptr);
        frames(1);
        start = gold->oriPos;
    }
    eng::ui::RectTransform& rect() const {
        return *gold->gameObject().GetComponent<eng::ui::RectTransform>();
    }
    eng::ui::Text& text() const { return *gold->gameObject().GetComponent<eng::ui::Text>(); }

    FlyGold* gold = nullptr;
    eng::Vec2 start;
};

TEST_F(FlyGoldTest, LongerAmountsStartFurtherRightAtTheTemplateHeight) {
    struct Case {
        const char* price;
        float x;
    };
    // The start moves right by 20 for each character of the price, not counting "+$": x is 20
    // times the length minus 230. "1.2K" has 4 characters, 80 - 230 = -150; "123.45M" has 7, 140 -
    // 230 = -90.
    for (const Case& c : {Case{"1.2K", -150.0f}, Case{"123.45M", -90.0f}, Case{"7", -210.0f}}) {
        SCOPED_TRACE(c.price);
        gold->fly(c.price, {}, 0, false);
        EXPECT_FLOAT_EQ(rect().anchoredPosition().x, c.x);
        EXPECT_FLOAT_EQ(rect().anchoredPosition().y, start.y);
        EXPECT_EQ(text().text(), std::string("+$") + c.price);
    }
}

TEST_F(FlyGoldTest, MultipliedSalesAreReddishAndOthersWhite) {
    gold->fly("10", {}, 0, true);
    EXPECT_EQ(text().color(), (eng::Color{1.0f, 0.28f, 0.28f, 1.0f}));
    // The second flight reuses the text the first one tinted, so white must be set and not just
    // assumed.
    gold->fly("10", {}, 0, false);
    EXPECT_EQ(text().color(), eng::Color::white());
}

TEST_F(FlyGoldTest, RisesPopsAndCallsBackAfterASecondEvenWithTheGameStopped) {
    // With the time scale at zero, anything driven by scaled time would stand still, so every
    // change below has to come from unscaled time.
    eng::Time::setTimeScale(0.0f);
    int done = 0;
    gold->fly("1.2K", [&] { ++done; }, 0, false);
    EXPECT_EQ(gold->transform().localScale().x, 1.65f);

    seconds(0.62f);
    EXPECT_NEAR(rect().anchoredPosition().y, start.y + 70.0f, 0.01f) << "risen by 70";
    EXPECT_NEAR(gold->transform().localScale().x, 2.5f, 0.001f) << "popped";
    EXPECT_EQ(done, 0);

    seconds(0.33f); // 0.95 s in
    EXPECT_EQ(done, 0) << "waits 0.4 s after the rise";
    seconds(0.1f);
    EXPECT_EQ(done, 1);
    seconds(1.0f);
    EXPECT_EQ(done, 1) << "once";
}

TEST_F(FlyGoldTest, TakenAgainMidFlightItStartsOverAndCallsBackOnlyTheNewFlight) {
    int first = 0, second = 0;
    gold->fly("1", [&] { ++first; }, 0, false);
    seconds(0.3f);
    gold->fly("1", [&] { ++second; }, 0, false);
    EXPECT_FLOAT_EQ(rect().anchoredPosition().y, start.y);
    // The first flight would have called back about 0.7 s into this wait. It runs well past that
    // and past the second flight's own end at about 1 s, so a leftover callback would show up in
    // first.
    seconds(1.2f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

} // namespace
