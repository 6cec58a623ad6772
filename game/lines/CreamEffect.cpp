#include "game/lines/CreamEffect.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "game/framework/AnimationHelpers.h"

// ---- CreamEffect ------------------------------------------------------------

void CreamEffect::Deserialize(eng::FieldReader& f) {
    f.read("supperCream", supperCream);
    f.read("supperCreamTr", supperCreamTr);
}

void CreamEffect::setSuperCream(bool b) {
    supperCream = b;
    eng::GameObject* glow = supperCreamClone.get();
    if (!b) {
        if (glow && glow->activeSelf()) glow->SetActive(false);
        return;
    }
    if (glow) {
        glow->SetActive(true);
        return;
    }
    if (supperCreamTr.empty()) return;
    glow = eng::Prefabs::Instantiate(supperCreamTr, &gameObject());
    if (!glow) {
        eng::log::error("CreamEffect on " + gameObject().path() + ": the glow " + supperCreamTr +
                        " does not build");
        return;
    }
    glow->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    glow->SetActive(true);
    supperCreamClone = glow;
}

// ---- MyAnimationEvent -------------------------------------------------------

void MyAnimationEvent::Awake() { ani = GetComponent<CommonWorkFlow::ControlAnimation>(); }

void MyAnimationEvent::OnAnimationEvent(const eng::AnimationEvent& event) {
    if (event.name == "anifinishEvent")
        anifinishEvent();
    else if (event.name == "addAutoEvent")
        addAutoEvent();
}

void MyAnimationEvent::addAniEvent() {
    auto* animator = GetComponent<eng::Animator>();
    const eng::AnimatorController* ctl = animator ? animator->controller() : nullptr;
    if (!ctl) return;
    // Loaded controllers and clips are shared by every object that uses
    // them: the cue goes into this object's own copies.
    auto copy = std::make_shared<eng::AnimatorController>(*ctl);
    bool added = false;
    for (auto& st : copy->states) {
        if (!st.clip || st.clip->name != buildState) continue;
        auto clip = std::make_shared<eng::AnimationClip>(*st.clip);
        eng::AnimationEvent cue;
        cue.time = autoEventTime;
        cue.name = "addAutoEvent";
        clip->events.push_back(cue);
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        st.clip = std::move(clip);
        added = true;
    }
    if (!added) return;
    animator->setController(std::shared_ptr<const eng::AnimatorController>(std::move(copy)));
}

void MyAnimationEvent::anifinishEvent() {
    if (auto* a = ani.get()) a->play(restState);
}

void MyAnimationEvent::addAutoEvent() {
    if (auto* a = ani.get()) a->play(restState);
}
