#include "game/lines/FlyGold.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Characters as the player sees them: unit suffixes could one day be more
// than ASCII, and a byte count would push such a text too far right.
int characterCount(const std::string& s) {
    int n = 0;
    for (const unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

void FlyGold::Awake() {
    auto& rt = eng::ui::rectTransformOf(gameObject());
    rectTransform = &rt;
    txt = GetComponent<eng::ui::Text>();
    oriPos = rt.anchoredPosition();
}

void FlyGold::fly(const std::string& priceStr, std::function<void()> ation, int /*num*/,
                  bool colorType) {
    eng::ui::RectTransform* rt = rectTransform.get();
    eng::ui::Text* text = txt.get();
    if (!rt || !text) {
        eng::log::warn("FlyGold on '" + gameObject().name() + "' has no text to fly");
        if (ation) ation();
        return;
    }
    // A text taken again before its last flight ended starts over.
    eng::tweens::killTarget(gameObject());

    // Longer amounts start further right, so the "+$" stays near one place.
    const float x = 20.0f * static_cast<float>(characterCount(priceStr)) - 230.0f;
    rt->setAnchoredPosition({x, oriPos.y});
    text->setText("+$" + priceStr);
    // Multiplied sales stand out in red.
    const float c = colorType ? 0.28f : 1.0f;
    text->setColor({1.0f, c, c, 1.0f});
    toPos = rt->anchoredPosition().y;
    topY = toPos + distance;

    // Unscaled, like the rise: a slowed or stopped game still pops its texts.
    transform().setLocalScale({1.65f, 1.65f, 0.0f});
    eng::Tween::scale(gameObject(), {2.5f, 2.5f, 2.5f}, 0.28f)
        .ease(eng::Ease::OutBack)
        .unscaled();

    eng::Tween::to([this] { return toPos; },
                   [this, x](float y) {
                       toPos = y;
                       if (auto* r = rectTransform.get()) r->setAnchoredPosition({x, y});
                   },
                   topY, delayTime)
        .ease(eng::Ease::OutCubic)
        .unscaled()
        .link(*this)
        .onComplete([this, ation = std::move(ation)] {
            auto done = eng::Sequence::create();
            done.appendInterval(0.4f)
                .appendCallback([ation] {
                    if (ation) ation();
                })
                .unscaled()
                .link(*this);
        });
}
