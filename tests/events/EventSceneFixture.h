#pragma once
// The game scene with its event bar, a stand-in for rewarded videos (ready
// unless a test says otherwise; a video counts as watched when the test says
// so) and the platform helper recording what analytics hear.

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/base/Ports.h"
#include "game/data/GameDataUtils.h"
#include "game/events/BuffItem.h"
#include "game/events/EventBtnAds.h"
#include "game/events/EventUI.h"
#include "game/platform/PlatformHelper.h"
#include "game/save/Config.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/LoadingADSPanel.h"
#include "game/ui/UITipPanel.h"
#include "tests/lines/GameSceneFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace events_test {

class EventSceneFixture : public testing_support::GameSceneFixture, public RewardedVideoSource {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        RewardedVideo::setSource(this);
        m_previousSink = eng::log::setSink([this](eng::log::Level, std::string_view m) {
            if (m.starts_with("analytics ")) analytics.emplace_back(m);
        });
    }
    void TearDown() override {
        RewardedVideo::setSource(nullptr);
        eng::log::setSink(std::move(m_previousSink));
        analytics.clear();
        if (PlatformHelper* p = PlatformHelper::getInst()) p->OnDestroy();
        GameSceneFixture::TearDown();
    }

    bool ready() override { return videoReady; }
    void show(CommonWorkFlow::Callback<> watched) override {
        pendingVideos.push_back(std::move(watched));
    }
    void watchVideo() {
        ASSERT_FALSE(pendingVideos.empty()) << "no video was asked for";
        auto done = std::move(pendingVideos.front());
        pendingVideos.erase(pendingVideos.begin());
        done.invoke();
    }

    // A returning player past the tutorial at level 8 with barLines, the
    // day's VIP boosts used up; buffs as saved, away for awaySeconds.
    void startBar(int guideIndex = 5, std::vector<EventBuffInfo> buffs = {}, int awaySeconds = 0,
                  int level = 8) {
        withLines(barLines, level);
        beforeLoad = [=](Archive& a) {
            a.guideIndex = guideIndex;
            a.buffLst = std::make_shared<BuffList>();
            for (const EventBuffInfo& b : buffs)
                a.buffLst->push_back(std::make_shared<EventBuffInfo>(b));
            a.lastOffLineTime =
                GameDataUtils::getCurTicks() - static_cast<std::int64_t>(awaySeconds) * 10'000'000;
        };
        startFactory();
        Config::subscribedCount = 0;
        GameUIMgr::getInst()->UpdateRandomBuffText();
        eng::GameObject& host = world->CreateObject("platform");
        host.AddComponent<PlatformHelper>();
        frames(1);
        analytics.clear();
    }

    // The next case of a table on a fresh game.
    void restart() {
        TearDown();
        SetUp();
    }

    EventUI& bar() {
        EventUI* e = EventUI::getInst();
        SW_ASSERT(e != nullptr, "the main screen has no event bar");
        return *e;
    }
    eng::GameObject* node(const std::string& path) { return bar().gameObject().Find(path); }
    bool shown(const std::string& path) {
        eng::GameObject* o = node(path);
        return o && o->activeInHierarchy();
    }
    void tap(const std::string& path) {
        eng::GameObject* o = node(path);
        auto* b = o ? o->GetComponent<eng::ui::Button>() : nullptr;
        ASSERT_TRUE(b) << "no button " << path;
        b->onClick.invoke();
    }
    bool offerShown() { return shown("eventBtn"); }
    // An analytics event of that name went out since the bar started.
    bool sent(const std::string& event) const {
        const std::string key = "\"name\":\"" + event + "\"";
        return std::any_of(analytics.begin(), analytics.end(),
                           [&](const std::string& l) { return l.find(key) != std::string::npos; });
    }
    UITipPanel& offers() { return *GameUIMgr::getInst()->uiTipPanel.get(); }

    // The tiles in the order the bar keeps them, as "icon mm:ss".
    std::vector<std::string> tiles() {
        std::vector<std::string> out;
        for (BuffItem* item : bar().buffLstTr) {
            auto* t = item->gameObject().Find("timeTxt")->GetComponent<eng::ui::Text>();
            out.push_back(BuffItem::iconFor(static_cast<int>(item->record()->type)) + " " +
                          t->text());
        }
        return out;
    }

    std::vector<testing_support::LineSetup> barLines{{1, 10}, {2, 10}, {3, 10}};
    std::vector<std::string> analytics;
    eng::log::Sink m_previousSink;
    bool videoReady = true;
    std::vector<CommonWorkFlow::Callback<>> pendingVideos;
};

inline EventBuffInfo buff(gameEventType type, int times, int total) {
    EventBuffInfo b;
    b.type = type;
    b.times = times;
    b.totalTime = total;
    return b;
}

} // namespace events_test
