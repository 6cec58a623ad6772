#pragma once
// The game scene in miniature with the line panel's component types
// registered, and the shipped templates built under a line of the factory.

#include <string>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "game/GameComponents.h"
#include "tests/core/GameFixture.h"

namespace lines_test {

class LinePanelFixture : public testing_support::GameFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        GameFixture::SetUp();
        registerGameComponents();
    }
    void TearDown() override {
        eng::Time::setTimeScale(1.0f);
        GameFixture::TearDown();
    }

    eng::GameObject& instantiate(const std::string& path, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = eng::Prefabs::Instantiate(path, parent);
        if (!o) ADD_FAILURE() << path << " does not build";
        return *o;
    }

    // Whole frames covering at least s seconds.
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.999f)); }
};

} // namespace lines_test
