/*
 * Shows the popup for a newly opened line and then removes its own object. Awake fills in the
 * references that the fields left unset, so it has to run before init, which sets the sprite,
 * starts the tween and launches the coroutine that destroys the object.
 */
#include "game/upgrades/OpenNewBeltEffectUI.h"

#include "engine/core/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

#include <cstdio>

void OpenNewBeltEffectUI::Deserialize(eng::FieldReader& f) {
    eng::readRef(f, "creamImg", creamImg);
    eng::readRef(f, "ani", ani);
}

void OpenNewBeltEffectUI::Awake() {
    if (!creamImg.isSet())
        if (eng::GameObject* o = gameObject().Find("ani/creamImg"))
            creamImg.set(o->GetComponent<eng::ui::Image>());
    if (!ani.isSet()) ani.set(gameObject().Find("ani"));
}

std::string OpenNewBeltEffectUI::creamSprite(int lineId) {
    const int flavour = lineId < 1 ? 1 : (lineId - 1) % 20 + 1;
    char name[32];
    std::snprintf(name, sizeof name, "engine/icecream_%02d", flavour);
    return name;
}

void OpenNewBeltEffectUI::init(int lineId) {
    id = lineId;
    if (eng::ui::Image* img = creamImg.get()) img->setSprite(creamSprite(id));
    play();
    StartCoroutine(removeLater());
}

void OpenNewBeltEffectUI::play() {
    eng::GameObject* group = ani.get();
    if (!group) return;
    // Pops in with an overshoot, wobbles once, and fades out at the end.
    eng::Transform& tr = group->transform();
    tr.setLocalScale({0.2f, 0.2f, 1.0f});
    // The steps add up to 0.45 + 2 * 0.35 + 0.6 + 0.3 = 2.05 s, which at normal time scale ends
    // inside kLifetime.
    auto seq = eng::Sequence::create();
    seq.append(eng::Tween::scale(*group, {1.0f, 1.0f, 1.0f}, 0.45f).ease(eng::Ease::OutBack));
    seq.append(eng::Tween::scale(*group, {1.06f, 1.06f, 1.0f}, 0.35f)
                   .ease(eng::Ease::InOutSine)
                   .loops(2, eng::LoopType::Yoyo));
    seq.appendInterval(0.6f);
    seq.append(eng::Tween::scale(*group, {0.0f, 0.0f, 1.0f}, 0.3f).ease(eng::Ease::InBack));
    seq.unscaled();
}

eng::Routine OpenNewBeltEffectUI::removeLater() {
    co_await eng::WaitForSeconds{kLifetime};
    if (auto* w = eng::World::current()) w->Destroy(gameObject());
}
