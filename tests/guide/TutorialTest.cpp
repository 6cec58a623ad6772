// The tutorial on the real main screen, from a first start: which object the
// finger sits on at each step, when it shows, what the player may not do,
// what analytics hear, and where a restart picks the tutorial up.

#include "engine/platform/NativeBridge.h"
#include "game/guide/Guide.h"
#include "game/lines/EngineUI.h"
#include "game/ui/TopPanelUI.h"
#include "game/upgrades/BeltLevelUpUI.h"
#include "game/upgrades/BeltUnLockUI.h"
#include "tests/events/EventSceneFixture.h"

namespace {

// The host app, keeping what the game logs to it.
class LogEvents : public eng::NativeBridge {
public:
    std::string call(Target, const std::string& method,
                     const std::vector<std::string>& args) override {
        if (method == "logEvent" && !args.empty()) logged.push_back(args[0]);
        // Outside the EU: analytics need no consent.
        return method == "isEU" ? "0" : "";
    }
    std::vector<std::string> logged;
};

class TutorialTest : public events_test::EventSceneFixture {
protected:
    void SetUp() override {
        EventSceneFixture::SetUp();
        eng::NativeBridge::setCurrent(&host);
    }
    void TearDown() override {
        eng::NativeBridge::setCurrent(nullptr);
        EventSceneFixture::TearDown();
    }

    // A first start: no lines in the archive, guideIndex as saved.
    void newGame() {
        startFactory();
        // The day's VIP boosts used up: they hold back every offer.
        Config::subscribedCount = 0;
        GameUIMgr::getInst()->UpdateRandomBuffText();
        eng::GameObject& helper = world->CreateObject("platform");
        helper.AddComponent<PlatformHelper>();
        frames(1);
    }

    // The process dies (nothing is saved on the way) and the game starts
    // again from what is on disk.
    void killAndRestart() {
        if (PlatformHelper* p = PlatformHelper::getInst()) p->OnDestroy();
        world.reset();
        Ports::reset();
        Config::resetSharedState();
        world = std::make_unique<eng::World>();
        managers = &world->CreateObject("managers");
        world->DontDestroyOnLoad(*managers);
        newGame();
    }

    Guide& guide() { return *Guide::find(); }
    eng::GameObject* finger() { return guide().finger(); }
    // The finger sits on target and shows (or not).
    void expectFinger(int step, eng::GameObject& target, bool visible = true) {
        ASSERT_TRUE(guide().isGuiding()) << "step " << step;
        EXPECT_EQ(guide().curIndex, step);
        ASSERT_NE(finger(), nullptr) << "step " << step;
        EXPECT_EQ(finger()->parent(), &target) << "step " << step;
        EXPECT_EQ(finger()->activeInHierarchy(), visible) << "step " << step;
    }
    void expectDone(int guideIndex) {
        EXPECT_FALSE(guide().isGuiding());
        EXPECT_EQ(finger(), nullptr);
        EXPECT_EQ(game->guideIndex, guideIndex);
    }

    BeltLevelUpUI& levelPanel() {
        return *dynamic_cast<BeltLevelUpUI*>(GameUIMgr::getInst()->beltLevelUpUI.get());
    }
    eng::ui::Button* button(eng::GameObject* o, const std::string& path) {
        eng::GameObject* b = o ? (path.empty() ? o : o->Find(path)) : nullptr;
        return b ? b->GetComponent<eng::ui::Button>() : nullptr;
    }
    void press(eng::GameObject* o, const std::string& path = "") {
        eng::ui::Button* b = button(o, path);
        ASSERT_NE(b, nullptr) << path;
        b->onClick.invoke();
    }
    void pressPanel(const std::string& path) { press(&levelPanel().gameObject(), path); }
    void openLinePanel() { press(line(1).engineUI.get()->beltUpBtn.get()); }
    eng::GameObject& topPanel() { return GameUIMgr::getInst()->uiTopPanel.get()->gameObject(); }
    // The levels between the tutorial's level-up and line 2's opening.
    void levelUpTo(int level) {
        while (game->level < level) {
            game->setNeedExp(BigInteger(0));
            ASSERT_TRUE(game->upGradeLevel());
        }
    }
    void fillExperience() {
        game->setNeedExp(BigInteger(0));
        seconds(0.6);
    }

    // The design events of the tutorial, in the order sent.
    std::vector<std::string> guideEvents() const {
        std::vector<std::string> out;
        for (const std::string& l : analytics) {
            const auto at = l.find("\"name\":\"Guide_");
            if (at == std::string::npos) continue;
            const auto from = at + 8;
            out.push_back(l.substr(from, l.find('"', from) - from));
        }
        return out;
    }

    LogEvents host;
};

TEST_F(TutorialTest, AFirstGamePlaysEveryStepInOrder) {
    newGame();
    eng::GameObject& line1 = line(1).gameObject();

    // 1: drag line 1 until it sells.
    expectFinger(1, line1);
    line(1).sellItem(1, 1);
    expectDone(1);

    // 2: the belt-speed upgrade, once affordable, on line 1's panel.
    game->addGold(game->getBeltUpNeedGold(1, BeltUpType::beltSpeed, 1) * BigInteger(3), false);
    seconds(1.5);
    expectFinger(2, line1);
    openLinePanel();
    expectDone(2);

    // 6: after a moment, buy one level; the panel stays open until then.
    seconds(0.4);
    expectFinger(6, levelPanel().gameObject());
    EXPECT_FALSE(button(&levelPanel().gameObject(), "bg/closeButton")->interactable());
    pressPanel("bg/closeButton");
    levelPanel().close();
    EXPECT_TRUE(levelPanel().gameObject().activeSelf()) << "the buy step let the panel close";
    pressPanel("bg/upButton");
    EXPECT_EQ(game->guideIndex, 6);

    // 7: now close it.
    expectFinger(7, levelPanel().gameObject());
    EXPECT_TRUE(button(&levelPanel().gameObject(), "bg/closeButton")->interactable());
    pressPanel("bg/closeButton");
    EXPECT_FALSE(levelPanel().gameObject().activeSelf());
    expectDone(7);
    EXPECT_TRUE(game->unlockBottomBuffEventBtn);

    // 3: a full bar at level 1 with a window open: made hidden, shown
    // when the window closes.
    openLinePanel();
    fillExperience();
    expectFinger(3, topPanel(), false);
    pressPanel("bg/closeButton");
    expectFinger(3, topPanel(), true);
    GameUIMgr::getInst()->uiTopPanel.get()->upBtn.get()->onClick.invoke();
    expectDone(3);
    EXPECT_EQ(game->level, 2);

    // 4: line 2 can be opened; the finger sits on the line, not on the
    // offer that the opening replaces.
    levelUpTo(5);
    seconds(1.0);
    eng::GameObject& line2 = line(2).gameObject();
    expectFinger(4, line2);
    press(line(2).engineUI.get()->canlockTr.get(), "moneyBtn");
    expectDone(4);

    // 5: the first offer, 15 s later.
    seconds(14.5);
    EXPECT_FALSE(offerShown());
    seconds(1.0);
    ASSERT_TRUE(offerShown());
    expectFinger(5, *node("eventBtn"));
    EXPECT_FALSE(Config::isInGuide);
    tap("eventBtn");
    expectDone(5);

    EXPECT_EQ(guideEvents(), (std::vector<std::string>{"Guide_Drag", "Guide_PlayerLvUp",
                                                       "Guide_Unlock", "Guide_Buff"}));
    EXPECT_NE(
        std::find(host.logged.begin(), host.logged.end(), "{\"type\":trutorial,\"success\":1}"),
        host.logged.end());
}

TEST_F(TutorialTest, AnOfferLeftToDrainIsOfferedAgain) {
    beforeLoad = [](Archive& a) {
        a.guideIndex = 4;
        a.level = 5;
    };
    newGame();
    seconds(15.5);
    ASSERT_TRUE(offerShown());
    expectFinger(5, *node("eventBtn"));
    seconds(10.5);
    EXPECT_FALSE(offerShown());
    expectDone(4);
    // The next offer comes while a window is open: the finger waits for it.
    seconds(89.0);
    openLinePanel();
    seconds(1.0);
    ASSERT_TRUE(offerShown());
    expectFinger(5, *node("eventBtn"), false);
    pressPanel("bg/closeButton");
    expectFinger(5, *node("eventBtn"), true);
}

TEST_F(TutorialTest, ARestartResumesAtTheSavedStep) {
    newGame();
    line(1).sellItem(1, 1);
    game->addGold(game->getBeltUpNeedGold(1, BeltUpType::beltSpeed, 1) * BigInteger(3), false);
    seconds(1.5);
    openLinePanel();
    ASSERT_EQ(game->guideIndex, 2);

    // Killed before the buy step: the step's end was saved, the finger is
    // not left over line 1, and the panel asks for the buy again.
    killAndRestart();
    EXPECT_EQ(game->guideIndex, 2);
    seconds(1.5);
    EXPECT_FALSE(guide().isGuiding()) << "the drag step again after it was done";
    line(1).sellItem(1, 1);
    openLinePanel();
    seconds(0.4);
    expectFinger(6, levelPanel().gameObject());

    // Killed with the panel open after the buy: nothing is left to close,
    // so the close step counts as done and the level-up step follows.
    pressPanel("bg/upButton");
    ASSERT_EQ(game->guideIndex, 6);
    killAndRestart();
    EXPECT_EQ(game->guideIndex, 7);
    fillExperience();
    expectFinger(3, topPanel());
    EXPECT_EQ(guideEvents(), std::vector<std::string>{"Guide_Drag"});
}

TEST_F(TutorialTest, AFinishedTutorialIsNotTakenBack) {
    beforeLoad = [](Archive& a) {
        a.guideIndex = 10;
        a.level = 5;
    };
    newGame();
    // As the level-up look-ahead offers it.
    game->createEngineInfo(2);
    BeltScroll::getInst()->unlockEngine(2, line(2).openLv);
    seconds(1.0);
    ASSERT_TRUE(line(2).engineUI.get()->canlockTr.get()) << "line 2 is not offered";
    EXPECT_FALSE(guide().isGuiding()) << "line 2's unlock pointed at after the tutorial";
    press(line(2).engineUI.get()->canlockTr.get(), "moneyBtn");
    EXPECT_EQ(game->guideIndex, 10);
}

} // namespace
