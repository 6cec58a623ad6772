#pragma once
// An ice-cream machine from its template on the output belt of a stand-in
// line (a record with a level, the line's names), with the line manager for
// the gift flag, and every sale the machine makes written down.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Prefabs.h"
#include "game/GameComponents.h"
#include "game/lines/BeltScroll.h"
#include "game/lines/Engine.h"
#include "game/lines/IceCreamMachines.h"
#include "game/lines/MyPool.h"
#include "game/lines/ScrollMove.h"
#include "tests/core/GameFixture.h"

namespace testing_support {

class IceCreamFixture : public GameFixture {
protected:
    using Sale = std::pair<int, int>; // scale, times

    void SetUp() override {
        GameFixture::SetUp();
        registerGameComponents();
        // A level table that opens no line: the line manager is here for
        // its gift flag and builds nothing of its own.
        startGame(levels({{1, 100, 0, 0}, {2, 200, 0, 0}}));
        // The line's pools, with its ice-cream animation registered as the
        // line does when it starts.
        pool = &world->CreateObject("MyPool").AddComponent<MyPool>();
        pool->createCreamAniPoolPrefab("creamAni1");
        auto& manager = world->CreateObject("LineManager");
        auto& camera = world->CreateObject("FactoryCamera").AddComponent<eng::Camera>();
        manager.AddComponent<ScrollMove>().mainCamera.set(&camera);
        scroll = &manager.AddComponent<BeltScroll>();
    }

    // The machine of template name ("IceCream", "IceCreamBlock",
    // "IceCreamTwoBlock") on a line at level lv, running at the level's
    // resting speeds (bottom speed of level 1 unless given).
    template <class T> T& machine(const std::string& name, int lv, float bottom = 0.896f) {
        auto& lineObj = world->CreateObject("line1");
        line = &lineObj.AddComponent<Engine>();
        line->id = 1;
        line->creamAniName = "creamAni1";
        line->info = std::make_shared<EngineInfo>();
        line->info->id = 1;
        line->info->lv = lv;
        line->info->state = 2;
        auto& beltOut = lineObj.CreateChild("BeltOut");
        beltOut.transform().setLocalPosition({0.0f, -1.8f, 0.0f});
        eng::GameObject* o = eng::Prefabs::Instantiate("Prefabs/Lines/" + name, &beltOut);
        EXPECT_NE(o, nullptr);
        T* m = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(m, nullptr);
        m->setEngine(line);
        m->onSale = [this](int scale, int times) { sales.emplace_back(scale, times); };
        m->init({"creamAni1"});
        m->setVelocity(1.0f, bottom);
        m->setPreVelocity(1.0f, bottom);
        m->play();
        return *m;
    }

    void setLevel(int lv) { line->info->lv = lv; }

    // Frames until done holds; false when it has not after seconds.
    bool runUntil(const std::function<bool()>& done, float seconds = 20.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    void runFor(float seconds) { frames(static_cast<int>(seconds * 60.0f)); }

    static void feed(Mechanism& m, int pieces) {
        for (int i = 0; i < pieces; ++i) m.addMaterialNum(1);
    }

    Engine* line = nullptr;
    BeltScroll* scroll = nullptr;
    MyPool* pool = nullptr;
    std::vector<Sale> sales;
};

} // namespace testing_support
