#include "game/lines/Mechanism.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/lines/Engine.h"

void Mechanism::Deserialize(eng::FieldReader& fields) { fields.read("itemType", itemType); }

void Mechanism::setEngine(Engine* line) { engine = line; }

void Mechanism::AddForceX(float forceNum) {
    if (auto* body = thisRigidbody2D.get())
        body->addForce({forceNum, static_cast<float>(eng::Random::Range(0, 50))});
}

void Mechanism::getEngine() {
    // Parts sit on a belt and belts on their line; anything placed elsewhere
    // (a template previewed on its own) simply has no line.
    eng::GameObject* belt = gameObject().parent();
    eng::GameObject* row = belt ? belt->parent() : nullptr;
    Engine* line = row ? row->GetComponent<Engine>() : nullptr;
    engine = line;
    engineId = line ? line->id : 0;
}

void Mechanism::setLight(int n) {
    eng::GameObject* lights = gameObject().Find("lights");
    if (!lights) return;
    for (int i = 0; i < 4; ++i)
        if (auto* light = lights->Find("lightSp" + std::to_string(i))) light->SetActive(i < n);
}

Engine* Mechanism::line() const { return engine.get(); }
