/*
 * Switches a list of plate objects so that the one whose 1-based position matches a given index is
 * active and the others are not.
 */
#include "game/lines/Pai.h"

#include "engine/core/FieldReader.h"
#include "engine/scene/GameObject.h"

void Pai::Deserialize(eng::FieldReader& f) {
    eng::readRefs(f, "pais", pais);
}

void Pai::Awake() {
    collect();
}

void Pai::collect() {
    // A list already filled, by the template or an earlier call, is kept, so initUI can run before
    // Awake.
    if (!pais.empty()) return;
    for (const char* name : {"1", "2", "3"})
        if (eng::GameObject* plate = gameObject().Find(name)) {
            pais.emplace_back();
            pais.back().set(plate);
        }
}

void Pai::initUI(int index) {
    collect();
    for (std::size_t k = 0; k < pais.size(); ++k)
        if (eng::GameObject* plate = pais[k].get()) {
            // Index 2 turns on pais[1]; 0 matches no plate.
            const bool on = static_cast<int>(k) + 1 == index;
            if (plate->activeSelf() != on) plate->SetActive(on);
        }
}

int Pai::shown() const {
    for (std::size_t k = 0; k < pais.size(); ++k)
        if (const eng::GameObject* plate = pais[k].get(); plate && plate->activeSelf())
            return static_cast<int>(k) + 1;
    return 0;
}
