#pragma once
// The game scene with the platform the start scene brings up (the SDK
// supervisor with the desktop host, and the platform helper) in place before
// the main screen starts, as a player in or out of the EU meets it.

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/base/Ports.h"
#include "game/data/GameDataUtils.h"
#include "game/platform/AnalyticsLog.h"
#include "game/platform/DesktopHost.h"
#include "game/platform/PlatformHelper.h"
#include "game/platform/SDKSupervisor.h"
#include "game/settings/SecretUI.h"
#include "game/ui/GameUIMgr.h"
#include "tests/lines/GameSceneFixture.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace settings_test {

class SettingsFixture : public testing_support::GameSceneFixture {
protected:
    // A returning player at level 8 away for awaySeconds; inEU as the host
    // answers it; agreed as saved.
    void startPlaying(bool inEU, bool agreed = false, int awaySeconds = 600) {
        std::ofstream(dir / std::string(DesktopHost::kSettingsFile))
            << R"({"isEU": ")" << (inEU ? "1" : "0") << R"("})";
        withLines({{1, 30}, {2, 10}}, 8);
        beforeLoad = [=, this](Archive& a) {
            a.secretAgree = agreed;
            a.lastOffLineTime =
                GameDataUtils::getCurTicks() - static_cast<std::int64_t>(awaySeconds) * 10'000'000;
            // After the save manager and before the game, as the start scene
            // places them.
            world->CreateObject("SDKSupervisorDemo").AddComponent<SDKSupervisorDemo>();
            world->CreateObject("PlatformHelper").AddComponent<PlatformHelper>();
        };
        startFactory();
    }

    GameUIMgr& main() { return *GameUIMgr::getInst(); }
    SecretUI* consent() { return main().gameObject().GetComponentInChildren<SecretUI>(); }

    static void tap(eng::GameObject& root, const std::string& path) {
        eng::GameObject* o = root.Find(path);
        auto* b = o ? o->GetComponent<eng::ui::Button>() : nullptr;
        ASSERT_TRUE(b) << "no button " << path;
        b->onClick.invoke();
    }
    static bool shown(eng::GameObject& root, const std::string& path) {
        eng::GameObject* o = root.Find(path);
        return o && o->activeInHierarchy();
    }

    std::vector<std::string> analyticsLines() const {
        std::vector<std::string> out;
        std::ifstream in(dir / std::string(AnalyticsLog::kFileName));
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    static bool called(const std::string& prefix) {
        const auto& calls = Ports::calls();
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.starts_with(prefix); });
    }
};

} // namespace settings_test
