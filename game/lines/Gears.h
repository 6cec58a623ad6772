#pragma once
// The decorative parts of a belt: gears and rollers that turn with the belt
// speed, and a piston that pumps. They take the belt's speed like the belt
// segments do and only change how the line looks.
//
// Template fields: Gear and GearYing "radius" (world units; a negative
// radius turns the part the other way, for the output belt whose surface
// runs towards -x). Huosai has none: it drives the ControlAnimation on its
// object (states "huosai" and "huosai_1").

#include "engine/scene/Handle.h"
#include "game/framework/AnimationHelpers.h"
#include "game/lines/Mechanism.h"

// Degrees per radian: belt speed over radius is radians per second.
inline constexpr float kDegreesPerRadian = 57.29578f;

// A gear with a speed effect (child "Gear_speed") shown in the accelerated look.
class Gear : public Mechanism {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Drive() override;
    void changeState(int state) override;

    float angular = 0.0f;
    float radius = 0.74f;
    eng::Handle<eng::GameObject> speedSp;
};

// A plain turning gear or roller.
class GearYing : public Mechanism {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Drive() override;

    float angular = 0.0f;
    float radius = 0.74f;
};

// The piston: pumps slowly, or fast in the accelerated look.
class Huosai : public Mechanism {
public:
    void Awake() override;
    void Start() override;
    void changeState(int state) override;

    eng::Handle<CommonWorkFlow::ControlAnimation> ani;
};
