#pragma once
// The game scene with a stand-in for rewarded videos (always ready; a video
// counts as watched when the test says so) and the host app's rebirth switch
// on, plus the line level-up panel of the main screen.

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/lines/EngineUI.h"
#include "game/platform/PlatformHelper.h"
#include "game/ui/GameUIMgr.h"
#include "game/upgrades/BeltLevelUpUI.h"
#include "tests/lines/GameSceneFixture.h"

#include <string>
#include <vector>

namespace upgrades_test {

class UpgradeSceneFixture : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LineVideo::setStandIn({[this] { return videoReady; },
                               [this](CommonWorkFlow::Callback<> done) {
                                   ++videosShown;
                                   pendingVideos.push_back(std::move(done));
                               }});
    }
    void TearDown() override {
        LineVideo::setStandIn({});
        // Tearing the world down runs no OnDestroy: the host app's door
        // would outlive its object.
        if (PlatformHelper* p = PlatformHelper::getInst()) p->OnDestroy();
        GameSceneFixture::TearDown();
    }

    void startWithRebirth(bool on = true) {
        startFactory();
        eng::GameObject& host = world->CreateObject("platform");
        PlatformHelper& platform = host.AddComponent<PlatformHelper>();
        frames(1);
        // No host app here: its start asked for the switch and heard nothing.
        platform.havaRebirth = on;
        // The recorder, not the analytics file, so a test reads what was sent.
        Ports::setAnalytics(nullptr);
    }

    // The player watches the oldest video still playing.
    void watchVideo() {
        ASSERT_FALSE(pendingVideos.empty()) << "no video was asked for";
        auto done = std::move(pendingVideos.front());
        pendingVideos.erase(pendingVideos.begin());
        done.invoke();
    }

    BeltLevelUpUI& panel() {
        auto* p = dynamic_cast<BeltLevelUpUI*>(GameUIMgr::getInst()->beltLevelUpUI.get());
        SW_ASSERT(p != nullptr, "the main screen has no line level-up panel");
        return *p;
    }
    BeltLevelUpUI& openPanel(int lineId) {
        BeltLevelUpUI& p = panel();
        p.initUI([this](int state) { callbacks += std::to_string(state); }, lineId);
        return p;
    }
    eng::GameObject* node(const std::string& path) { return panel().gameObject().Find(path); }
    bool shown(const std::string& path) {
        eng::GameObject* o = node(path);
        return o && o->activeInHierarchy();
    }
    std::string textAt(const std::string& path) {
        eng::GameObject* o = node(path);
        auto* t = o ? o->GetComponent<eng::ui::Text>() : nullptr;
        return t ? t->text() : "<no text " + path + ">";
    }
    bool clickable(const std::string& path) {
        eng::GameObject* o = node(path);
        auto* b = o ? o->GetComponent<eng::ui::Button>() : nullptr;
        return b && b->interactable();
    }
    // A click as the button delivers it, inert or not (taps can race a refresh).
    void click(const std::string& path) {
        eng::GameObject* o = node(path);
        auto* b = o ? o->GetComponent<eng::ui::Button>() : nullptr;
        ASSERT_NE(b, nullptr) << path;
        b->onClick.invoke();
    }

    BigInteger price(int id, int lv) const {
        return game->getBeltUpNeedGold(id, BeltUpType::beltSpeed, lv);
    }
    BigInteger priceOf(int id, int lv, int levels) const {
        BigInteger sum(0);
        for (int i = 0; i < levels; ++i)
            sum = sum + price(id, lv + i);
        return sum;
    }

    bool videoReady = true;
    int videosShown = 0;
    std::vector<CommonWorkFlow::Callback<>> pendingVideos;
    std::string callbacks;
};

} // namespace upgrades_test
