#pragma once
// The game scene with the main screen's event panels (the dashboard and the
// event tip dialog), a stand-in for rewarded videos and the analytics
// recorder, so a test reads what the panels sent.

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/base/Ports.h"
#include "game/data/GameDataMgr.h"
#include "game/events/CommonTipUI.h"
#include "game/events/Dashboard.h"
#include "game/save/Config.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/LoadingADSPanel.h"
#include "game/ui/UIOfflinePanel.h"
#include "tests/lines/GameSceneFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace event_panels_test {

class StandInVideos : public RewardedVideoSource {
public:
    bool isReady = true;
    std::vector<CommonWorkFlow::Callback<>> shown;
    bool ready() override { return isReady; }
    void show(CommonWorkFlow::Callback<> watched) override { shown.push_back(std::move(watched)); }
    void finish() {
        ASSERT_FALSE(shown.empty()) << "no video was asked for";
        auto done = std::move(shown.front());
        shown.erase(shown.begin());
        done.invoke();
    }
};

class EventPanelsFixture : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        RewardedVideo::setSource(&videos);
    }
    void TearDown() override {
        RewardedVideo::setSource(nullptr);
        GameSceneFixture::TearDown();
    }

    // The factory with lines past the tutorial; the first start's offline
    // offer is taken so it covers nothing.
    void start(std::vector<testing_support::LineSetup> lines = {{1, 10}}) {
        withLines(std::move(lines), 10);
        startFactory();
        main = GameUIMgr::getInst();
        ASSERT_TRUE(main && main->uidashboard.get() && main->commonTipUI.get());
        if (UIOfflinePanel* off = main->uIOfflinePanel.get(); off && off->offer())
            off->OnCollectButtonClick();
        seconds(0.5);
        Ports::setAnalytics(nullptr);
        Ports::clearCalls();
    }

    Dashboard& dashboard() { return *dynamic_cast<Dashboard*>(main->uidashboard.get()); }
    CommonTipUI& tip() { return *dynamic_cast<CommonTipUI*>(main->commonTipUI.get()); }

    static eng::GameObject* node(eng::Component& panel, const std::string& path) {
        return panel.gameObject().Find(path);
    }
    static bool shown(eng::Component& panel, const std::string& path) {
        eng::GameObject* o = node(panel, path);
        return o && o->activeInHierarchy();
    }
    static std::string textAt(eng::Component& panel, const std::string& path) {
        eng::GameObject* o = node(panel, path);
        auto* t = o ? o->GetComponent<eng::ui::Text>() : nullptr;
        return t ? t->text() : "<no text " + path + ">";
    }
    static bool clickable(eng::Component& panel, const std::string& path) {
        eng::GameObject* o = node(panel, path);
        auto* b = o ? o->GetComponent<eng::ui::Button>() : nullptr;
        return b && b->interactable();
    }
    // A click as the button delivers it, inert or not (taps can race a refresh).
    static void click(eng::Component& panel, const std::string& path) {
        eng::GameObject* o = node(panel, path);
        auto* b = o ? o->GetComponent<eng::ui::Button>() : nullptr;
        ASSERT_NE(b, nullptr) << path;
        b->onClick.invoke();
    }

    static std::string language(int id) { return GameDataMgr::getInst()->getLanguageTxt(id); }

    // The design events sent since the last look, oldest first.
    static std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const std::string& c : Ports::calls())
            if (c.rfind("designEvent(", 0) == 0) out.push_back(c.substr(12, c.size() - 13));
        Ports::clearCalls();
        return out;
    }

    StandInVideos videos;
    GameUIMgr* main = nullptr;
};

} // namespace event_panels_test
