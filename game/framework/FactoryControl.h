#pragma once
// The factory's touch input as the windows over it see it: a window that is
// up blocks it, and closing one gives it back a moment later, once the touch
// that closed the window is over. The game state registers itself while it
// runs; with nothing registered the windows leave input alone.

namespace CommonWorkFlow {

class FactoryControl {
public:
    virtual ~FactoryControl() = default;
    virtual void blockControl() = 0;
    virtual void delayControl() = 0;

    static FactoryControl* current() { return s_current; }
    // nullptr: no factory.
    static void setCurrent(FactoryControl* control) { s_current = control; }

private:
    static inline FactoryControl* s_current = nullptr;
};

} // namespace CommonWorkFlow
