#pragma once
// The platform bridge as the start scene brings it up: the SDK supervisor
// (with the desktop host and its simulated ad SDK, or a native side the test
// installs first) and PlatformHelper, in a scratch data directory whose
// platform.json the test may write. Reads back analytics.jsonl and the log.

#include "engine/core/Log.h"
#include "game/GameComponents.h"
#include "game/platform/AnalyticsLog.h"
#include "game/platform/DesktopHost.h"
#include "game/platform/PlatformHelper.h"
#include "game/platform/SDKSupervisor.h"
#include "tests/core/GameFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

class PlatformFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameComponents();
        m_oldSink = eng::log::setSink([this](eng::log::Level level, std::string_view m) {
            if (level != eng::log::Level::Info) problems.emplace_back(m);
        });
    }
    void TearDown() override {
        world.reset();
        eng::log::setSink(std::move(m_oldSink));
        GameFixture::TearDown();
    }

    void writeSettings(const std::string& text) {
        std::ofstream(dir / std::string(DesktopHost::kSettingsFile)) << text;
    }

    // The supervisor and the facade on their own objects, through their
    // first frame, as the scene file places them.
    void bringUp() {
        sdk = &world->CreateObject("SDKSupervisorDemo").AddComponent<SDKSupervisorDemo>();
        helper = &world->CreateObject("PlatformHelper").AddComponent<PlatformHelper>();
        helper->umeng_key = "5e9c1a7b3f2d4e6a8b0c1d2e";
        frames(1);
    }

    DesktopHost* host() const { return dynamic_cast<DesktopHost*>(eng::NativeBridge::current()); }

    // Hands the SDK supervisor a message as the native side would.
    void deliver(const std::string& message) {
        eng::NativeBridge::current()->post(message);
        frames(1);
    }

    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / std::string(AnalyticsLog::kFileName));
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // Design event names, oldest first.
    std::vector<std::string> designs() const {
        std::vector<std::string> out;
        for (const auto& e : events())
            if (e["kind"] == "design") out.push_back(e["name"]);
        return out;
    }
    void clearEvents() { std::filesystem::remove(dir / std::string(AnalyticsLog::kFileName)); }

    bool logged(const std::string& part) const {
        for (const auto& p : problems)
            if (p.find(part) != std::string::npos) return true;
        return false;
    }

    SDKSupervisorDemo* sdk = nullptr;
    PlatformHelper* helper = nullptr;
    std::vector<std::string> problems; // warnings and errors

private:
    eng::log::Sink m_oldSink;
};

} // namespace testing_support
