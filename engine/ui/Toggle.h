#pragma once
// On/off switches, alone or in a group where one is on at a time (tabs).
//
// A toggle shows its check mark graphic while on. In a group that does not
// allow switching off, pressing the toggle that is on changes nothing, and
// switching it off from code is refused: one stays on. Turning one on
// switches the others off first, each reporting its change, then reports
// its own.

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/ui/Selectable.h"

namespace eng::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;

    bool isOn() const { return m_isOn; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    ToggleGroup* group() const;
    void setGroup(ToggleGroup* group);

    Graphic* graphic() const;
    void setGraphic(Graphic* g);

    Signal<bool> onValueChanged;

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(FieldReader& fields) override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showCheck();

    bool m_isOn = false;
    UIRef<ToggleGroup> m_group;
    ToggleGroup* m_registered = nullptr;
    UIRef<Graphic> m_graphic;
};

class ToggleGroup : public Component {
public:
    ~ToggleGroup() override;

    bool allowSwitchOff = false;

    bool anyTogglesOn() const;
    std::vector<Toggle*> activeToggles() const;
    const std::vector<Toggle*>& toggles() const { return m_toggles; }
    void setAllTogglesOff(bool notify = true);

    // Without switching off allowed, a group with none on turns its first
    // toggle on.
    void Start() override;
    void Deserialize(FieldReader& fields) override;

private:
    friend class Toggle;
    void add(Toggle& t);
    void remove(Toggle& t);
    void turnedOn(Toggle& t, bool notify);

    std::vector<Toggle*> m_toggles;
};

} // namespace eng::ui
