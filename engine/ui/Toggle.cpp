/*
 * Keeps on/off switches and the groups that make them exclusive in step. A toggle joins its
 * group's list while enabled and leaves it when disabled or destroyed; m_registered records the
 * list it is actually in, whereas m_group only names the wanted one. Changes pass through
 * Toggle::set, which asks the group whether switching off is allowed and, when turning on, has it
 * switch the others off through the same method.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ui/Graphic.h"

namespace eng::ui {

// ---- toggle -----------------------------------------------------------------

Toggle::~Toggle() {
    if (m_registered) m_registered->remove(*this);
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
    if (m_isOn == on) return;
    ToggleGroup* g = m_registered;
    // Refused only if this is the sole toggle on; with two on, either may go off.
    if (!on && g && !g->allowSwitchOff) {
        const auto onNow = g->activeToggles();
        if (onNow.size() == 1 && onNow.front() == this) return; // one must stay on
    }
    // Must precede turnedOn: with this toggle already counted, the old one finds two on and may
    // switch off. Otherwise it would be the last one on and refuse.
    m_isOn = on;
    if (on && g) g->turnedOn(*this, notify);
    showCheck();
    if (notify) onValueChanged.invoke(m_isOn);
}

ToggleGroup* Toggle::group() const { return m_group.get(*this); }

void Toggle::setGroup(ToggleGroup* group) {
    if (m_registered) m_registered->remove(*this);
    m_registered = nullptr;
    m_group.set(group);
    // A disabled toggle only stores the reference; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->add(*this);
        m_registered = group;
        if (m_isOn) group->turnedOn(*this, true);
    }
}

Graphic* Toggle::graphic() const { return m_graphic.get(*this); }

void Toggle::setGraphic(Graphic* g) {
    m_graphic.set(g);
    showCheck();
}

void Toggle::showCheck() {
    if (Graphic* g = graphic()) g->setFade(m_isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    setIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group(); g && g != m_registered) {
        g->add(*this);
        m_registered = g;
        // A toggle keeps its state while disabled, so one returning on takes over from whichever
        // was chosen meanwhile.
        if (m_isOn) g->turnedOn(*this, true);
    }
    showCheck();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (m_registered) m_registered->remove(*this);
    m_registered = nullptr;
}

void Toggle::Deserialize(FieldReader& f) {
    Selectable::Deserialize(f);
    f.read("isOn", m_isOn);
    std::string path;
    f.read("group", path);
    if (!path.empty()) m_group.setPath(path);
    path.clear();
    f.read("graphic", path);
    if (!path.empty()) m_graphic.setPath(path);
}

// ---- group ------------------------------------------------------------------

ToggleGroup::~ToggleGroup() {
    // Clears the back pointers, so toggles outliving the group don't call into it.
    for (Toggle* t : m_toggles) t->m_registered = nullptr;
}

void ToggleGroup::add(Toggle& t) {
    if (std::find(m_toggles.begin(), m_toggles.end(), &t) == m_toggles.end()) m_toggles.push_back(&t);
}

void ToggleGroup::remove(Toggle& t) {
    m_toggles.erase(std::remove(m_toggles.begin(), m_toggles.end(), &t), m_toggles.end());
}

void ToggleGroup::turnedOn(Toggle& on, bool notify) {
    // Walks a copy because set can run listeners that change m_toggles.
    const auto others = m_toggles;
    for (Toggle* t : others)
        if (t != &on && t->isOn()) t->set(false, notify);
}

bool ToggleGroup::anyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : m_toggles)
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Lifted for the loop, or the last toggle on would refuse to go off; the group's own setting
    // is restored afterwards.
    allowSwitchOff = true;
    const auto all = m_toggles;
    for (Toggle* t : all) t->set(false, notify);
    allowSwitchOff = allowed;
}

void ToggleGroup::Start() {
    if (allowSwitchOff || m_toggles.empty()) return;
    // The first toggle is the earliest registered, and its listeners are notified.
    if (!anyTogglesOn()) m_toggles.front()->setIsOn(true);
}

void ToggleGroup::Deserialize(FieldReader& f) { f.read("allowSwitchOff", allowSwitchOff); }

} // namespace eng::ui
