#pragma once
// A world with one screen canvas at the reference 1080 x 1920, so canvas
// units are screen pixels; helpers to build nodes and to move the finger in
// screen space (y up), and a sink that keeps what the canvases draw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderSink.h"

namespace uitest {

struct RecordingSink : eng::ui::UIRenderSink {
    std::vector<eng::ui::UIQuad> quads;
    void quad(const eng::ui::UIQuad& q) override { quads.push_back(q); }
};

// Anchored at the parent's centre with this size and offset.
inline eng::ui::RectLayout at(float x, float y, float w, float h) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {w, h}, {x, y}};
}

// Filling the parent.
inline eng::ui::RectLayout stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }

class UIWorld : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    UIWorld() {
        eng::Time::reset();
        eng::Input::reset();
        eng::ui::EventSystem::reset();
        eng::ui::Canvas::setScreenSize({1080, 1920});
        canvasObject = &world.CreateObject("Canvas");
        scaler = &canvasObject->AddComponent<eng::ui::CanvasScaler>();
        canvas = &canvasObject->AddComponent<eng::ui::Canvas>();
    }
    ~UIWorld() override {
        eng::Input::reset();
        eng::ui::EventSystem::reset();
        eng::ui::Canvas::setScreenSize({0, 0});
        eng::Time::reset();
    }

    eng::GameObject& node(eng::GameObject& parent, const std::string& name,
                          const eng::ui::RectLayout& layout) {
        eng::GameObject& o = parent.CreateChild(name);
        eng::ui::rectTransformOf(o).setLayout(layout);
        return o;
    }
    eng::GameObject& node(const std::string& name, const eng::ui::RectLayout& layout) {
        return node(*canvasObject, name, layout);
    }
    eng::ui::Image& image(eng::GameObject& parent, const std::string& name,
                          const eng::ui::RectLayout& layout) {
        return node(parent, name, layout).AddComponent<eng::ui::Image>();
    }
    eng::ui::Image& image(const std::string& name, const eng::ui::RectLayout& layout) {
        return image(*canvasObject, name, layout);
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.frame(kDt);
            eng::Input::endFrame();
        }
    }
    // The finger in screen space (y up), one frame per step.
    static eng::Vec2 window(eng::Vec2 screen) {
        return {screen.x, eng::ui::Canvas::screenSize().y - screen.y};
    }
    void press(eng::Vec2 p) {
        eng::Input::simulate(true, window(p));
        frame();
    }
    void moveTo(eng::Vec2 p) {
        eng::Input::simulate(true, window(p));
        frame();
    }
    void release(eng::Vec2 p) {
        eng::Input::simulate(false, window(p));
        frame();
    }
    void tap(eng::Vec2 p) {
        press(p);
        release(p);
    }
    // Presses at from, moves in steps frames to to, and lifts there.
    void drag(eng::Vec2 from, eng::Vec2 to, int steps) {
        press(from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        release(to);
    }

    eng::World world;
    eng::GameObject* canvasObject = nullptr;
    eng::ui::CanvasScaler* scaler = nullptr;
    eng::ui::Canvas* canvas = nullptr;
};

} // namespace uitest
