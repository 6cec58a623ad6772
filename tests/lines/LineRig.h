#pragma once
// One line row built by code, as the line template lays it out
// (docs/line-layout.md): the line, its input belt with a segment and a
// grinder, its output belt with a stand-in ice-cream machine that counts the
// material it is given. The line itself is whatever Engine the build has;
// these suites only use what the parts ask of it.

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/lines/Belt.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/BeltItems.h"
#include "game/lines/Engine.h"
#include "game/lines/Grinders.h"
#include "game/save/Archive.h"

namespace linetest {

class CountingMachine : public Mechanism {
public:
    void addMaterialNum(int num) override { materialNum += num; }
    void accelerateSpeed(float num) override { accelerated += num; }
    void startSlowDownTween() override { ++slowDowns; }
    float accelerated = 0.0f;
    int slowDowns = 0;
};

class LineRig : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Time::reset();
        eng::Random::seed(7);
        world = std::make_unique<eng::World>();
        row = &world->CreateObject("line");
        line = &row->AddComponent<Engine>();
        line->id = 1;
        auto& inObj = row->CreateChild("BeltIn");
        inObj.transform().setLocalPosition({0.0f, 0.8f, 0.0f});
        in = &inObj.AddComponent<BeltEngine>();
        auto& outObj = row->CreateChild("BeltOut");
        outObj.transform().setLocalPosition({0.0f, -1.8f, 0.0f});
        out = &outObj.AddComponent<BeltEngine>();
        line->beltIn.set(in);
        line->beltOut.set(out);

        auto& seg = inObj.CreateChild("Segment");
        seg.transform().setLocalPosition({1.0f, -0.15f, 0.0f});
        auto& box = seg.AddComponent<eng::BoxCollider2D>();
        box.setSize({4.4f, 0.3f});
        box.setLayer(LineLayer::belt);
        box.setFriction(0.0f); // items are carried by their speed, as on the real belts
        segment = &seg.AddComponent<Belt>();
        in->mechanisms.emplace_back(segment);

        machine = &outObj.CreateChild("IceCream").AddComponent<CountingMachine>();
        out->iceCream.set(machine);
    }

    void TearDown() override {
        world.reset();
        eng::Time::reset();
    }

    // A grinder of type G at its place on the input belt, wired as the line
    // template wires it.
    template <class G> G& addGrinder(bool withGears = true) {
        auto& obj = in->gameObject().CreateChild("Grinder");
        obj.transform().setLocalPosition({3.9f, -1.5f, 0.0f});
        if (withGears) {
            obj.CreateChild("GearLeft");
            obj.CreateChild("GearRight");
        }
        auto& col = obj.AddComponent<eng::BoxCollider2D>();
        col.setTrigger(true);
        G& g = obj.AddComponent<G>();
        in->gearGrinder.set(&g);
        return g;
    }

    // An item of type T lying on belt at local (x, y), started by the line.
    template <class T> T& addItem(BeltEngine& belt, float x, float y, int type = 0) {
        auto& obj = belt.gameObject().CreateChild("item");
        obj.transform().setLocalPosition({x, y, 0.0f});
        obj.AddComponent<eng::Rigidbody2D>();
        obj.AddComponent<eng::CircleCollider2D>().setRadius(
            std::is_same_v<T, BeltItemOut> ? 0.14f : 0.28f);
        T& item = obj.AddComponent<T>();
        item.itemType = type;
        item.setEngine(line);
        belt.addItemMechanism(item);
        return item;
    }

    // A contact with a belt segment, as the physics reports it.
    static eng::Collision2D segmentContact(Belt& on) {
        eng::Collision2D c;
        c.otherObject = &on.gameObject();
        c.otherLayer = LineLayer::belt;
        return c;
    }

    // Something touches a grinder's collider.
    static eng::Collision2D touchBy(Mechanism& m) {
        eng::Collision2D c;
        c.otherObject = &m.gameObject();
        c.otherLayer = LineLayer::item;
        return c;
    }

    void seconds(float s) {
        const int n = static_cast<int>(s * 60.0f + 0.5f);
        for (int i = 0; i < n; ++i) world->frame(1.0f / 60.0f);
    }

    std::unique_ptr<eng::World> world;
    eng::GameObject* row = nullptr;
    Engine* line = nullptr;
    BeltEngine* in = nullptr;
    BeltEngine* out = nullptr;
    Belt* segment = nullptr;
    CountingMachine* machine = nullptr;
};

} // namespace linetest
