#pragma once
// Shared helpers for the engine suites: a component that writes every
// notification to a log, a world fixture with fresh clocks, a log capture and
// a throw-away directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engtest {

using Events = std::vector<std::string>;

// Writes "<tag>:<notification>" for each call; hooks let a test act from
// inside a notification.
class Probe : public eng::Component {
public:
    Probe(Events& log, std::string tag) : m_log(&log), m_tag(std::move(tag)) {}

    std::function<void(Probe&)> onAwake, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

    void Awake() override { note("Awake", onAwake); }
    void OnEnable() override { note("OnEnable", {}); }
    void Start() override { note("Start", onStart); }
    void Update() override { note("Update", onUpdate); }
    void LateUpdate() override { note("LateUpdate", onLateUpdate); }
    void OnDisable() override { note("OnDisable", onDisable); }
    void OnDestroy() override { note("OnDestroy", onDestroy); }

    void note(std::string_view what) { m_log->push_back(m_tag + ":" + std::string(what)); }
    const std::string& tag() const { return m_tag; }

private:
    void note(std::string_view what, const std::function<void(Probe&)>& hook) {
        note(what);
        if (hook) hook(*this);
    }
    Events* m_log;
    std::string m_tag;
};

// Entries of log that start with prefix, in order.
inline Events only(const Events& log, std::string_view prefix) {
    Events out;
    for (const auto& e : log)
        if (std::string_view(e).substr(0, prefix.size()) == prefix) out.push_back(e);
    return out;
}

inline int count(const Events& log, std::string_view entry) {
    int n = 0;
    for (const auto& e : log)
        if (e == entry) ++n;
    return n;
}

// Clocks are global; every world test starts from frame 0 at time 0.
struct FreshClocks {
    FreshClocks() { eng::Time::reset(); }
    ~FreshClocks() { eng::Time::reset(); }
};

class WorldTest : public ::testing::Test {
protected:
    FreshClocks clocks;
    eng::World world;
    Events log;

    Probe& addProbe(eng::GameObject& o, std::string tag) {
        return o.AddComponent<Probe>(log, std::move(tag));
    }
    void frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
};

// Collects what the engine reports while it lives.
class LogCapture {
public:
    LogCapture() {
        m_old = eng::log::setSink([this](eng::log::Level level, std::string_view m) {
            if (level == eng::log::Level::Error) errors.emplace_back(m);
        });
    }
    ~LogCapture() { eng::log::setSink(std::move(m_old)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors;

private:
    eng::log::Sink m_old;
};

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sw-engine-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace engtest
