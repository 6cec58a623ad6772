/*
 * Turns the belt speed into visible motion: Drive derives an angle step from velocity and radius,
 * while changeState switches the speed effect or the piston clip, with state 1 as the accelerated
 * look.
 */
#include "game/lines/Gears.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace {
void turn(eng::Transform& t, float degrees) { t.setLocalRotation(t.localRotation() + degrees); }
} // namespace

void Gear::Deserialize(eng::FieldReader& f) {
    Mechanism::Deserialize(f);
    f.read("radius", radius);
}

void Gear::Awake() {
    speedSp = gameObject().Find("Gear_speed");
    if (auto* sp = speedSp.get()) sp->SetActive(false);
}

void Gear::Drive() {
    // A zero radius cannot be divided by, so the gear stands still.
    if (radius == 0.0f) return;
    // With velocity 0.74 and radius 0.74 this gives 57.3 degrees per second, about 1.15 degrees in
    // a 0.02 second step.
    angular = velocity / radius * kDegreesPerRadian;
    turn(transform(), angular * eng::Time::deltaTime());
}

void Gear::changeState(int state) {
    if (auto* sp = speedSp.get()) sp->SetActive(state == 1);
}

void GearYing::Deserialize(eng::FieldReader& f) {
    Mechanism::Deserialize(f);
    f.read("radius", radius);
}

void GearYing::Drive() {
    if (radius == 0.0f) return;
    angular = velocity / radius * kDegreesPerRadian;
    turn(transform(), angular * eng::Time::deltaTime());
}

void Huosai::Awake() { ani = GetComponent<CommonWorkFlow::ControlAnimation>(); }

void Huosai::Start() {
    if (auto* a = ani.get()) a->play("huosai");
}

void Huosai::changeState(int state) {
    if (auto* a = ani.get()) a->play(state == 1 ? "huosai_1" : "huosai");
}
