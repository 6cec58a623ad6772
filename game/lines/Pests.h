#pragma once
// Catching and removing the pest creatures of the lines (PestItemLife in
// BeltItems.h).
//
//   ColliderTag  names what a collider's object is ("tag": "Pest" on the
//                creature), so the finger and the remover know a creature
//                from a material item.
//   PestBirth    the finger: a press on a creature catches it. One in the
//                scene (on the line manager's object).
//   CheckPest    a remover on a line: a creature that touches it goes back
//                to its pool and the player gets nothing.

#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Component.h"

#include <string>

class PestItemLife;

class ColliderTag : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;
    // The creature a collider belongs to, when its object (or its body's
    // object) is tagged "Pest".
    static PestItemLife* pestOf(const eng::Collider2D* collider);

    std::string tag;
    static constexpr const char* kPest = "Pest";
};

class PestBirth : public eng::Component {
public:
    ~PestBirth() override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // A catch: the catch show, the creature back to its pool, one fragment.
    void GetItem(PestItemLife& pest);

    // Whether the press of this frame caught a creature. Evaluated once a
    // frame by whichever asks first, so the factory view can leave alone a
    // touch that was a catch, in whatever order the two run.
    static bool pressCaughtPest();
    // The creature under a screen point, through the main camera.
    static PestItemLife* pestAt(eng::Vec2 pixel);

private:
    bool evaluate();
    static inline PestBirth* instance = nullptr;
    long long m_frame = -1;
    bool m_caught = false;
};

class CheckPest : public eng::Component, public eng::ContactListener2D {
public:
    void OnCollisionEnter2D(const eng::Collision2D& c) override { remove(c); }
    void OnTriggerEnter2D(const eng::Collision2D& c) override { remove(c); }

private:
    void remove(const eng::Collision2D& c);
};
