/*
 * Animates one property of the object a component sits on: the alpha of an image, sprite or text,
 * or a position, rotation or scale. A play call passes its two ends to StyleFunction in
 * ValueTweener, which asks hasTarget, stops the run in progress and builds tweens that read
 * through current and write through apply; the classes here supply those for their own property.
 * Every leg goes through SetingTweener, so _currentTweener is the handle that pausing, resuming,
 * stopRun and the destructor act on. Playing in reverse is the same run with the ends swapped.
 */
#include "game/framework/DoTweener.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace CommonWorkFlow {

namespace {

// [x, y, z] or {"x": .., "y": .., "z": ..}; missing parts keep their value.
void readVec3(eng::FieldReader& f, const char* key, eng::Vec3& out) {
    const nlohmann::json* v = f.take(key);
    if (!v) return;
    float* parts[3] = {&out.x, &out.y, &out.z};
    // Parts are parsed into a copy that reaches out only once the whole value is accepted, so a
    // bad entry cannot leave a half-changed vector. With out at (1, 1, 1), [2] gives (2, 1, 1),
    // while [2, "a"] is reported and leaves (1, 1, 1).
    eng::Vec3 read = out;
    float* into[3] = {&read.x, &read.y, &read.z};
    bool ok = false;
    if (v->is_array() && v->size() <= 3) {
        ok = true;
        for (std::size_t i = 0; i < v->size(); ++i) {
            ok = ok && (*v)[i].is_number();
            if (ok) *into[i] = (*v)[i].get<float>();
        }
    } else if (v->is_object()) {
        static const char* const kNames[] = {"x", "y", "z"};
        ok = true;
        std::size_t known = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            auto it = v->find(kNames[i]);
            if (it == v->end()) continue;
            ++known;
            ok = ok && it->is_number();
            if (ok) *into[i] = it->get<float>();
        }
        // An unknown key rejects the whole object: {"x": 1, "w": 2} has two entries but only one
        // known name.
        ok = ok && known == v->size();
    }
    if (!ok) {
        f.fail(key, "[x, y, z] or {\"x\", \"y\", \"z\"} numbers");
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) *parts[i] = *into[i];
}

// Brings an angle into (-180, 180]. fmod keeps the sign, so 270 becomes -90 and -340 becomes 20;
// -180 becomes 180, so an exact half turn goes the positive way.
float shortestTurn(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

} // namespace

// ---- DoTweener ---------------------------------------------------------------

DoTweener::~DoTweener() {
    // The run's callbacks point at this component.
    if (_currentTweener.isActive()) _currentTweener.kill();
}

void DoTweener::Awake() {
    // Filled in only when empty, so a handler set earlier stays; DoAwake runs afterwards and can
    // still replace it.
    if (!OnComplete) OnComplete = [this] { TweenAnim(); };
    DoAwake();
}

void DoTweener::Start() {
    DoStart();
    if (IsStartRun) PlayForward();
    // Cleared after the call, not before: during PlayForward, handOverToText may copy the flag to
    // the text fade.
    IsStartRun = false;
}

void DoTweener::OnDestroy() {
    stopRun();
}

void DoTweener::Deserialize(eng::FieldReader& f) {
    if (const nlohmann::json* it = f.take("easeStyle")) {
        // Stays empty for an unknown name, a wrong type or a number outside the range, and
        // easeStyle then keeps its value. InOutBounce is the highest number accepted, so an ease
        // placed after it in the enum would need this bound moved.
        std::optional<eng::Ease> e;
        if (it->is_string())
            e = eng::easing::fromName(it->get<std::string>());
        else if (it->is_number_integer() && it->get<int>() >= 0 &&
                 it->get<int>() <= static_cast<int>(eng::Ease::InOutBounce))
            e = static_cast<eng::Ease>(it->get<int>());
        if (e)
            easeStyle = *e;
        else
            f.fail("easeStyle", "an ease name (\"OutQuad\") or its number");
    }
    f.read("IsStartRun", IsStartRun);
    f.readEnum("style", style,
               {{"Once", Style::Once},
                {"Loop", Style::Loop},
                {"Repeatedly", Style::Repeatedly},
                {"PingPong", Style::PingPong}});
}

void DoTweener::TweenAnim() {
    // Design-time listeners hear only the first run that completes.
    auto listeners = OnCompleted;
    // Cleared before the listeners run, so one that adds itself or another to OnCompleted is kept
    // for the next completion instead of being wiped.
    OnCompleted.clear();
    listeners();
}

// Called by tweenTo for each leg. An override must still store the tween, or stopRun and the pause
// calls would act on an older one.
void DoTweener::SetingTweener(eng::Tween _tweener) {
    if (!_tweener) return;
    _tweener.ease(easeStyle);
    _currentTweener = _tweener;
}

void DoTweener::HctStatePause() {
    _currentTweener.pause();
}

void DoTweener::HctStatePlay() {
    _currentTweener.play();
}

// Leaves a tween alone once it is complete, while the destructor kills whatever is still active.
// ValueTweener comes here when a run is requested; the later legs of Loop and PingPong skip it and
// simply replace _currentTweener.
void DoTweener::stopRun() {
    if (_currentTweener.isActive() && !_currentTweener.isComplete()) _currentTweener.kill();
}

// ---- alpha fades -------------------------------------------------------------

namespace {
// A missing graphic reads as opaque, so GetAlpha gives 1 when there is nothing to fade.
template <class G> float alphaOf(const G* g) {
    return g ? g->color().a : 1.0f;
}
template <class G> void setAlpha(G* g, float a) {
    if (!g) return;
    eng::Color c = g->color();
    c.a = a;
    g->setColor(c);
}
void readAlphaFields(eng::FieldReader& f, float& start, float& end, float& time) {
    f.read("StartAlpha", start);
    f.read("EndAlpha", end);
    // The scene key has the same spelling as the member; changing it here would make scenes that
    // use it fall back to the default duration.
    f.read("durtion", time);
}
} // namespace

eng::ui::Image* HCTweenAlpha::image() {
    if (!_sprite) _sprite = GetComponent<eng::ui::Image>();
    return _sprite.get();
}

void HCTweenAlpha::Deserialize(eng::FieldReader& f) {
    DoTweener::Deserialize(f);
    readAlphaFields(f, StartAlpha, EndAlpha, durtion);
}

float HCTweenAlpha::GetAlpha() {
    return alphaOf(image());
}
void HCTweenAlpha::apply(float a) {
    setAlpha(image(), a);
}
void HCTweenAlpha::StartValue() {
    StartAlpha = EndAlpha = GetAlpha();
}

// Not a plain query: without an image it also starts the text fade. The false result then makes
// ValueTweener drop the run on this component.
bool HCTweenAlpha::hasTarget() {
    if (image()) return true;
    handOverToText();
    return false;
}

void HCTweenAlpha::PlayForward() {
    // Must be set before StyleFunction, because that call can reach handOverToText, which picks
    // the direction from Forward.
    Forward = true;
    StyleFunction(StartAlpha, EndAlpha);
}

void HCTweenAlpha::PlayReverse() {
    Forward = false;
    StyleFunction(EndAlpha, StartAlpha);
}

void HCTweenAlpha::handOverToText() {
    // The id tells a handover that never happened from one whose fade has since gone, so at most
    // one text fade is created and later play calls are forwarded to it.
    if (!m_textFade.id()) {
        // This component has nothing to do here any more; it stays a moment
        // so that the code asking for the run can still reach it.
        eng::World* w = eng::World::current();
        // Removal is due one second later; if that call cannot be scheduled, the component is
        // destroyed right away.
        if (w && !Invoke([this, w] { w->Destroy(*this); }, 1.0f)) w->Destroy(*this);
        auto& fade = gameObject().AddComponent<HCTweenTextAlpha>();
        fade.StartAlpha = StartAlpha;
        fade.EndAlpha = EndAlpha;
        fade.durtion = durtion;
        fade.style = style;
        fade.IsStartRun = IsStartRun;
        m_textFade = fade;
    }
    // The text fade may have gone since (with the object, or on its own).
    HCTweenTextAlpha* fade = m_textFade.get();
    if (!fade) return;
    if (Forward)
        fade->PlayForward();
    else
        fade->PlayReverse();
}

// Also fills _sprite, which apply uses without looking it up. ValueTweener asks this before its
// first apply, and GetAlpha calls it just for the lookup.
bool HCTweenSpriteAlpha::hasTarget() {
    if (!_sprite) _sprite = GetComponent<eng::SpriteRenderer>();
    return _sprite.get() != nullptr;
}

void HCTweenSpriteAlpha::Deserialize(eng::FieldReader& f) {
    DoTweener::Deserialize(f);
    readAlphaFields(f, StartAlpha, EndAlpha, durtion);
}

float HCTweenSpriteAlpha::GetAlpha() {
    hasTarget();
    return alphaOf(_sprite.get());
}
void HCTweenSpriteAlpha::apply(float a) {
    setAlpha(_sprite.get(), a);
}
void HCTweenSpriteAlpha::StartValue() {
    StartAlpha = EndAlpha = GetAlpha();
}

void HCTweenSpriteAlpha::PlayForward() {
    Forward = true;
    StyleFunction(StartAlpha, EndAlpha);
}

void HCTweenSpriteAlpha::PlayReverse() {
    Forward = false;
    StyleFunction(EndAlpha, StartAlpha);
}

bool HCTweenTextAlpha::hasTarget() {
    if (!_text) _text = GetComponent<eng::ui::Text>();
    return _text.get() != nullptr;
}

void HCTweenTextAlpha::Deserialize(eng::FieldReader& f) {
    DoTweener::Deserialize(f);
    readAlphaFields(f, StartAlpha, EndAlpha, durtion);
}

float HCTweenTextAlpha::GetAlpha() {
    hasTarget();
    return alphaOf(_text.get());
}
void HCTweenTextAlpha::apply(float a) {
    setAlpha(_text.get(), a);
}
void HCTweenTextAlpha::StartValue() {
    StartAlpha = EndAlpha = GetAlpha();
}

// ---- positions -----------------------------------------------------------------

namespace {
void readMoveFields(eng::FieldReader& f, eng::Vec3& from, eng::Vec3& to, float& time) {
    readVec3(f, "Form", from);
    readVec3(f, "To", to);
    f.read("MoveTime", time);
}
} // namespace

eng::Transform& HCTweenLocalPosition::target() {
    if (!my) my = &transform();
    return *my;
}

void HCTweenLocalPosition::Deserialize(eng::FieldReader& f) {
    DoTweener::Deserialize(f);
    readMoveFields(f, Form, To, MoveTime);
}

void HCTweenLocalPosition::StartValue() {
    Form = target().localPosition();
}
void HCTweenLocalPosition::EndValue() {
    To = target().localPosition();
}
eng::Vec3 HCTweenLocalPosition::current() {
    return target().localPosition();
}
void HCTweenLocalPosition::apply(eng::Vec3 v) {
    target().setLocalPosition(v);
}

eng::ui::RectTransform& HCTweenRectTranPosition::target() {
    if (auto* rt = my.get()) return *rt;
    eng::ui::RectTransform& rt = eng::ui::rectTransformOf(gameObject());
    my = rt;
    return rt;
}

void HCTweenRectTranPosition::Deserialize(eng::FieldReader& f) {
    DoTweener::Deserialize(f);
    readMoveFields(f, Form, To, MoveTime);
}

void HCTweenRectTranPosition::StartValue() {
    Form = current();
}
void HCTweenRectTranPosition::EndValue() {
    To = current();
}

eng::Vec3 HCTweenRectTranPosition::current() {
    eng::ui::RectTransform& rt = target();
    const eng::Vec2 p = rt.anchoredPosition();
    return {p.x, p.y, rt.transform().localPosition().z};
}

void HCTweenRectTranPosition::apply(eng::Vec3 v) {
    eng::ui::RectTransform& rt = target();
    rt.setAnchoredPosition({v.x, v.y});
    // Read after the anchored position is set, so the x and y written back are the ones that move
    // left behind and only z changes. Reading earlier would restore the old place.
    eng::Vec3 local = rt.transform().localPosition();
    local.z = v.z;
    rt.transform().setLocalPosition(local);
}

// ---- rotation ----------------------------------------------------------------

eng::Transform& HCTweenLocalRotation::target() {
    if (!my) my = &transform();
    return *my;
}

void HCTweenLocalRotation::Deserialize(eng::FieldReader& f) {
    DoTweener::Deserialize(f);
    readMoveFields(f, Form, To, MoveTime);
}

void HCTweenLocalRotation::PlayForward() {
    // mtweener is not cleared here, and PlayReverse neither checks nor sets it. In the repeating
    // styles it keeps the first leg, while _currentTweener moves on with each new one.
    if (mtweener) return;
    StyleFunction(Form, To);
    mtweener = _currentTweener;
}

void HCTweenLocalRotation::StartValue() {
    Form = current();
}
void HCTweenLocalRotation::EndValue() {
    To = current();
}

eng::Vec3 HCTweenLocalRotation::current() {
    // Only z turns a flat object; x and y are never applied.
    return {0.0f, 0.0f, target().rotation()};
}

void HCTweenLocalRotation::apply(eng::Vec3 v) {
    target().setRotation(v.z);
}

// The result may lie outside 0 to 360 so that the tween crosses the wrap: from 350 to 10 the turn
// is 20 and the aim is 370. Ends 360 apart, such as 0 and 360, give no turn at all.
eng::Vec3 HCTweenLocalRotation::towards(eng::Vec3 at, eng::Vec3 to) const {
    return {to.x, to.y, at.z + shortestTurn(to.z - at.z)};
}

// ---- scale ---------------------------------------------------------------------

eng::Transform& HCTweenScale::myTransform() {
    if (!tr) tr = &transform();
    return *tr;
}

void HCTweenScale::Deserialize(eng::FieldReader& f) {
    DoTweener::Deserialize(f);
    // Both scales default to 1 on each axis, so a partial value such as {"x": 2} stretches x and
    // leaves the others at 1.
    readVec3(f, "formScale", formScale);
    readVec3(f, "toScale", toScale);
    f.read("animTime", animTime);
}

void HCTweenScale::StartValue() {
    formScale = myTransform().localScale();
}
void HCTweenScale::EndValue() {
    toScale = myTransform().localScale();
}
void HCTweenScale::apply(eng::Vec3 v) {
    myTransform().setLocalScale(v);
}

} // namespace CommonWorkFlow
