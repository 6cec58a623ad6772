#pragma once
// A listener that writes what it hears as "<tag>:<event> <other object>@<step>"
// (the tag is the object's name unless set), for tests to compare as text.

#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/EngineTestSupport.h"

#include <functional>
#include <string>

namespace physicstest {

class ContactLog : public eng::Component, public eng::ContactListener2D {
public:
    engtest::Events* log = nullptr;
    std::string tag;
    std::function<void(const eng::Collision2D&)> onEnter;
    void note(const char* what, const eng::Collision2D& c) {
        auto* o = c.otherObject.get();
        log->push_back((tag.empty() ? gameObject().name() : tag) + ":" + what + " " +
                       (o ? o->name() : "-") + "@" + std::to_string(eng::Physics2D::stats().steps));
    }
    void OnCollisionEnter2D(const eng::Collision2D& c) override {
        note("enter", c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionExit2D(const eng::Collision2D& c) override { note("exit", c); }
    void OnTriggerEnter2D(const eng::Collision2D& c) override { note("tenter", c); }
    void OnTriggerExit2D(const eng::Collision2D& c) override { note("texit", c); }
};

} // namespace physicstest
