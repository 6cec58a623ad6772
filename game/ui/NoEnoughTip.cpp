/*
 * Shows a short notice by moving the whole object on screen while its bubble slides up inside it,
 * then parks it far below again after TipTimer seconds. The object stays active throughout; only
 * its position hides it.
 */
#include "game/ui/NoEnoughTip.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LogicScheduler.h"
#include "game/ui/DialogParts.h"

namespace {
constexpr int kTextNoDiamonds = 147;
constexpr float kSlideFrom = -220.0f; // the bubble rises this far into place
} // namespace

// The template puts it at its resting place below the screen.
void NoEnoughTip::Awake() {
    bind();
}

void NoEnoughTip::bind() {
    // OnShow binds too, so the text is found even if it runs before Awake.
    if (m_bound) return;
    m_bound = true;
    TipText = dialog_parts::find<eng::ui::Text>(gameObject(), "Bubble/Text");
}

void NoEnoughTip::OnDisable() {
    TipAnimation.kill();
    place(kRestPos);
}

void NoEnoughTip::place(eng::Vec2 p) {
    if (auto* rt = GetComponent<eng::ui::RectTransform>()) rt->setAnchoredPosition(p);
}

void NoEnoughTip::OnShow(bool /*ignored*/) {
    bind();
    // Blocks repeats only during the 0.35 s slide; a later request replays it and extends the
    // showing.
    if (sliding()) return;
    gameObject().SetAsLastSibling();
    place(kShownPos);
    if (eng::GameObject* bubble = gameObject().Find("Bubble")) {
        if (auto* rt = bubble->GetComponent<eng::ui::RectTransform>()) {
            // The tween callbacks hold a handle, not the pointer, so they do nothing once the
            // bubble is gone.
            eng::Handle<eng::ui::RectTransform> h(rt);
            rt->setAnchoredPosition({0.0f, kSlideFrom});
            TipAnimation =
                eng::Tween::to([h] { return h.get() ? h.get()->anchoredPosition() : eng::Vec2{}; },
                               [h](eng::Vec2 v) {
                                   if (auto* r = h.get()) r->setAnchoredPosition(v);
                               },
                               eng::Vec2{0.0f, 0.0f}, kSlideSeconds)
                    .ease(eng::Ease::OutBack)
                    .unscaled()
                    .link(*bubble);
        }
    }
    dialog_parts::setTableText(TipText, kTextNoDiamonds);
    // Shown at 0 s as number 1 and again at 0.6 s as number 2, the timer due at 1 s finds 2 and
    // does nothing; the one at 1.6 s hides the tip.
    const int showing = ++m_showing;
    if (auto* s = dialog_parts::scheduler()) {
        eng::Handle<NoEnoughTip> me(this);
        s->Schedule(
            [me, showing] {
                NoEnoughTip* tip = me.get();
                if (tip && tip->m_showing == showing) tip->place(kRestPos);
            },
            TipTimer);
    }
}
