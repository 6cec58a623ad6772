#include "game/framework/BaseUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/base/Ports.h"
#include "game/framework/FactoryControl.h"

namespace CommonWorkFlow {

namespace {
void showGuideAndReleaseInput() {
    if (MainScreenPort* main = Ports::mainScreen()) {
        main->showGuide(true);
        if (FactoryControl* factory = FactoryControl::current()) factory->delayControl();
    }
}
} // namespace

void BaseUI::OnEnable() {
    if (MainScreenPort* main = Ports::mainScreen())
        main->setOpenWindowCount(main->openWindowCount() + 1);
    StartCoroutine(blockFactory());
}

eng::Routine BaseUI::blockFactory() {
    // The touch that opened the window is still being handled this frame;
    // blocking later keeps it from being swallowed half-way. A window closed
    // before then stops this routine, so the pointer is never hidden for a
    // window that is already gone.
    co_await eng::WaitForEndOfFrame{};
    co_await eng::WaitForEndOfFrame{};
    if (MainScreenPort* main = Ports::mainScreen()) {
        main->showGuide(false);
        if (FactoryControl* factory = FactoryControl::current()) factory->blockControl();
    }
}

void BaseUI::OnDisable() {
    if (MainScreenPort* main = Ports::mainScreen())
        main->setOpenWindowCount(main->openWindowCount() - 1);
    showGuideAndReleaseInput();
}

void BaseUI::OnDestroy() {
    // A window destroyed while visible was hidden first, which already
    // lowered the count.
    showGuideAndReleaseInput();
}

eng::Sequence BaseUI::playAtion(eng::Transform& tr) {
    const float s = tr.localScale().x;
    tr.setLocalScale({0.35f * s, 0.35f * s, 1.0f});
    auto seq = eng::Sequence::create();
    seq.append(eng::Tween::scale(tr.gameObject(), {s, s, s}, 0.4f).ease(eng::Ease::OutBack));
    seq.unscaled();
    return seq;
}

} // namespace CommonWorkFlow
