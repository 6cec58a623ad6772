#pragma once
// Widgets the finger works: the shared state look (Selectable) and Button.
//
// A selectable is usable when its own interactable flag is on and every
// canvas group above it allows it. It shows its state by tinting its target
// graphic (its own image unless a file names another): normal, pressed
// while the finger is down on it, disabled while unusable. An unusable
// widget still stops the touch, so nothing behind it reacts either.

#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UICommon.h"

namespace eng::ui {

class Graphic;
class Text;

struct ColorBlock {
    Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressed{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f; // seconds of unscaled time
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Pressed, Disabled };

    bool interactable() const { return m_interactable; }
    void setInteractable(bool on);
    // The flag and the canvas groups above.
    bool isInteractable() const;

    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g);

    State currentState() const;
    // The label below the widget (its first Text under it), which games grey
    // along with the widget.
    Text* caption() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Deserialize(FieldReader& fields) override;

protected:
    bool pointerDown() const { return m_pointerDown; }

private:
    Color tintFor(State s) const;
    void startTransition(bool instant);

    bool m_interactable = true;
    bool m_pointerDown = false;
    bool m_pointerInside = false;
    UIRef<Graphic> m_target;
    bool m_targetSet = false;
    State m_shown = State::Normal;
    Handle<Graphic> m_tinted; // the graphic the look was last put on
    Color m_from, m_to;
    float m_fadeElapsed = 0.0f;
    bool m_fading = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    // When the finger lifts over the button it went down on, with no drag
    // in between.
    Signal<> onClick;
    // When the finger goes down on a usable button: analytics count presses.
    Signal<> onPress;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    // Runs before the onClick of every button: one place for the game's
    // click sound instead of a line in each handler. Empty clears it.
    static void setClickHook(std::function<void()> hook);
};

} // namespace eng::ui
