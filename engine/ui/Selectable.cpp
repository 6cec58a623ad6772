/*
 * Shows a widget's state as a tint on its target graphic and turns touches into button signals.
 * Pointer events and setInteractable() change flags, currentState() derives the state from them,
 * and startTransition() sets up a fade that Update() carries out. Update() also compares the state
 * and the target with those last shown, which catches changes nobody announced. Button adds
 * onPress and onClick on top, both only while it is usable.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace eng::ui {
namespace {
Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
} // namespace

void Selectable::setInteractable(bool on) {
    if (m_interactable == on) return;
    m_interactable = on;
    // Forgets the press, so a widget switched on again under a held finger does not come back as
    // Pressed.
    if (!on) m_pointerDown = false;
    if (isActiveAndEnabled()) startTransition(false);
}

bool Selectable::isInteractable() const {
    return m_interactable && CanvasGroup::interactableOf(gameObject());
}

Graphic* Selectable::targetGraphic() const {
    // A target that was set is used even if it cannot be found; there is no falling back to the
    // widget's own graphic.
    if (m_targetSet) return m_target.get(*this);
    return gameObject().GetComponent<Graphic>();
}

void Selectable::setTargetGraphic(Graphic* g) {
    // Must come before m_target changes, while targetGraphic() still finds the old graphic.
    if (Graphic* old = targetGraphic()) old->setTint({});
    m_targetSet = true;
    m_target.set(g);
    startTransition(true);
}

// Disabled wins over a press. Pressed needs the finger both down and inside, so sliding off shows
// Normal and sliding back shows Pressed again.
Selectable::State Selectable::currentState() const {
    if (!isInteractable()) return State::Disabled;
    if (m_pointerDown && m_pointerInside) return State::Pressed;
    return State::Normal;
}

// Starts at the children, so a Text on the widget itself is not taken.
Text* Selectable::caption() const {
    for (const auto& child : gameObject().children())
        if (auto* t = child->GetComponentInChildren<Text>()) return t;
    return nullptr;
}

Color Selectable::tintFor(State s) const {
    Color c = colors.normal;
    if (s == State::Pressed) c = colors.pressed;
    if (s == State::Disabled) c = colors.disabled;
    const float m = colors.colorMultiplier;
    // Alpha is multiplied too: the default disabled alpha of 0.5 becomes 1.0 with a multiplier of
    // 2.
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::startTransition(bool instant) {
    // Recorded even when no tint is used, or Update() would start a transition every frame.
    m_shown = currentState();
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic();
    m_tinted = g;
    if (!g) return;
    // Starts from the tint now on the graphic, so a fade cut short by a new state goes on without
    // a jump.
    m_from = g->tint();
    m_to = tintFor(m_shown);
    m_fadeElapsed = 0.0f;
    // A duration of 0 sets the tint at once and keeps Update() from dividing by it.
    m_fading = !instant && colors.fadeDuration > 0.0f;
    if (!m_fading) g->setTint(m_to);
}

void Selectable::OnEnable() { startTransition(true); }

void Selectable::OnDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
    m_fading = false;
    // Sets the resting tint directly, because the fade has just been stopped.
    if (transition == Transition::ColorTint)
        if (Graphic* g = targetGraphic()) g->setTint(tintFor(isInteractable() ? State::Normal : State::Disabled));
}

void Selectable::Update() {
    // Groups above may change usability without telling the widget, and a
    // target named in a file may only now exist (or be gone).
    if (transition == Transition::ColorTint && Handle<Graphic>(targetGraphic()) != m_tinted)
        startTransition(true);
    else if (currentState() != m_shown)
        startTransition(false);
    if (!m_fading) return;
    Graphic* g = targetGraphic();
    if (!g) {
        m_fading = false;
        return;
    }
    m_fadeElapsed += Time::unscaledDeltaTime();
    // With the default 0.1 s, t is 0.5 after 0.05 s, so red going from 1.0 to 0.784 stands at
    // 0.892. The cap makes the last step land exactly on m_to.
    const float t = std::min(1.0f, m_fadeElapsed / colors.fadeDuration);
    g->setTint(lerp(m_from, m_to, t));
    if (t >= 1.0f) m_fading = false;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!isInteractable()) return;
    m_pointerDown = true;
    // Set here as well, so Pressed does not depend on an enter event having come first.
    m_pointerInside = true;
    startTransition(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_pointerDown = false;
    startTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    if (currentState() != m_shown) startTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    // Leaves m_pointerDown set, so the press resumes if the finger comes back.
    m_pointerInside = false;
    if (currentState() != m_shown) startTransition(false);
}

void Selectable::Deserialize(FieldReader& f) {
    // Sets the flag without a transition; OnEnable() or the next Update() brings the look into
    // line.
    f.read("interactable", m_interactable);
    f.readEnum("transition", transition,
               {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}});
    f.object("colors", [this](FieldReader& c) {
        c.read("normal", colors.normal);
        c.read("pressed", colors.pressed);
        c.read("disabled", colors.disabled);
        c.read("colorMultiplier", colors.colorMultiplier);
        c.read("fadeDuration", colors.fadeDuration);
    });
    std::string target;
    f.read("targetGraphic", target);
    if (!target.empty()) {
        m_targetSet = true;
        m_target.setPath(target);
    }
}

void Button::OnPointerDown(PointerEventData& e) {
    // Runs first, so the pressed state is already set when onPress listeners run.
    Selectable::OnPointerDown(e);
    if (isActiveAndEnabled() && isInteractable()) onPress.invoke();
}

namespace {
// One hook shared by all buttons, created on first use and so ready even for calls made during
// static initialization.
std::function<void()>& clickHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void Button::setClickHook(std::function<void()> hook) {
    clickHook() = std::move(hook);
}

void Button::OnPointerClick(PointerEventData&) {
    // Checked again because the button may have become unusable since the finger went down.
    if (!isActiveAndEnabled() || !isInteractable()) return;
    // Calling an empty std::function throws, hence the test.
    if (clickHook()) clickHook()();
    onClick.invoke();
}

} // namespace eng::ui
