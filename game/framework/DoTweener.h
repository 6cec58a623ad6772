#pragma once
// Components that animate one property of their object from a start value to
// an end value, in one of four repeat styles, and report the end of a single
// run. They are placed at design time with their values filled in and by
// default start on their object's first frame; the pest screens also start,
// pause and resume them from code.
//
//   Once        jump to the start, run to the end, then OnComplete
//   Loop        jump to the start and run to the end, for ever
//   Repeatedly  jump to the start, run to the end and back once
//   PingPong    run from wherever the value is to the end, then back and
//               forth for ever
//
// Scene fields: "easeStyle" (ease name), "IsStartRun", "style" (0..3 or
// name), and each member's start, end and duration fields by their names.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/framework/Callback.h"

#include <string>

namespace eng {
class SpriteRenderer;
class Transform;
namespace ui {
class Image;
class RectTransform;
class Text;
} // namespace ui
} // namespace eng

namespace CommonWorkFlow {

enum class Style : int { Once = 0, Loop = 1, Repeatedly = 2, PingPong = 3 };

using DoTweenerComplete = Callback<>;

class DoTweener : public eng::Component {
public:
    ~DoTweener() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Deserialize(eng::FieldReader& fields) override;

    virtual void DoAwake() {}
    virtual void DoStart() {}
    virtual void PlayForward() {}
    virtual void PlayReverse() {}
    virtual void SetAlpha(float /*startalpha*/, float /*alpha*/, float /*animTime*/,
                          Style /*style*/) {}
    // Gives the tween this component's ease and remembers it as the current
    // run; an empty tween is ignored.
    virtual void SetingTweener(eng::Tween _tweener);
    virtual void HctStatePause();
    virtual void HctStatePlay();
    virtual void InitHCTweener() {}

    // Takes the start and end values from the object as it is now (tools
    // that place these components call it).
    void Reset() {
        StartValue();
        EndValue();
    }

    eng::Ease easeStyle = eng::Ease::Linear;
    bool IsStartRun = true;
    Style style = Style::Once;
    // Told once, when the first Once run ends; then forgotten.
    Callback<> OnCompleted;
    // Called whenever a Once run ends; tells OnCompleted unless replaced.
    DoTweenerComplete OnComplete;
    eng::Tween _currentTweener;

protected:
    virtual void TweenAnim();
    virtual void StartValue() {}
    virtual void EndValue() {}

    // Stops the run in progress, so a new one does not fight it.
    void stopRun();
};

// The four styles over a value of type T; members say how to read and write
// their property and which runs ignore the game's time scale.
template <class T> class ValueTweener : public DoTweener {
public:
    void One(T from, T to) { One(from, to, runTime()); }
    void One(T from, T to, float time) {
        if (!prepare()) return;
        apply(from);
        tweenTo(to, time, unscaledRun(Style::Once, false)).onComplete([this] {
            auto done = OnComplete;
            done();
        });
    }

    void Loop(T from, T to) { Loop(from, to, runTime()); }
    void Loop(T from, T to, float time) {
        if (!prepare()) return;
        loopLeg(from, to, time);
    }

    void Repeatedly(T from, T to) { Repeatedly(from, to, runTime()); }
    void Repeatedly(T from, T to, float time) {
        if (!prepare()) return;
        apply(from);
        tweenTo(to, time, unscaledRun(Style::Repeatedly, false)).onComplete([this, from, time] {
            tweenTo(from, time, unscaledRun(Style::Repeatedly, true));
        });
    }

    void PingPong(T from, T to) { PingPong(from, to, runTime()); }
    void PingPong(T from, T to, float time) {
        if (!prepare()) return;
        pingLeg(from, to, time);
    }

    void StyleFunction(T from, T to) {
        switch (style) {
        case Style::Once:
            One(from, to);
            break;
        case Style::Loop:
            Loop(from, to);
            break;
        case Style::Repeatedly:
            Repeatedly(from, to);
            break;
        case Style::PingPong:
            PingPong(from, to);
            break;
        }
    }

protected:
    // Whether there is a property to animate.
    virtual bool hasTarget() { return true; }
    virtual T current() = 0;
    virtual void apply(T value) = 0;
    virtual float runTime() const = 0;
    // returnLeg: the way back of a Repeatedly run.
    virtual bool unscaledRun(Style /*s*/, bool /*returnLeg*/) const { return false; }
    // The end a run from value at should aim for (angles take the short
    // way round).
    virtual T towards(T /*at*/, T to) const { return to; }

private:
    bool prepare() {
        if (!hasTarget()) return false;
        stopRun();
        return true;
    }

    eng::Tween tweenTo(T to, float time, bool unscaled) {
        eng::Tween t = eng::Tween::to([this] { return current(); }, [this](T v) { apply(v); },
                                      towards(current(), to), time);
        // Tied to this component, not just its object: the callbacks reach
        // into it, and it may be destroyed on its own.
        t.link(*this);
        if (unscaled) t.unscaled();
        SetingTweener(t);
        return t;
    }

    void loopLeg(T from, T to, float time) {
        apply(from);
        tweenTo(to, time, unscaledRun(Style::Loop, false)).onComplete([this, from, to, time] {
            loopLeg(from, to, time);
        });
    }

    void pingLeg(T from, T to, float time) {
        tweenTo(to, time, unscaledRun(Style::PingPong, false)).onComplete([this, from, to, time] {
            pingLeg(to, from, time);
        });
    }
};

class HCTweenTextAlpha;

// Fades a UI image. An object without an image hands the fade over to a text
// fade on the same object (a label placed where an icon was expected).
class HCTweenAlpha : public ValueTweener<float> {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void PlayForward() override;
    void PlayReverse() override;
    float GetAlpha();

    eng::Handle<eng::ui::Image> _sprite;
    float StartAlpha = 0.0f;
    float EndAlpha = 1.0f;
    float durtion = 1.0f;
    bool Forward = true;

protected:
    void StartValue() override;
    bool hasTarget() override;
    float current() override { return GetAlpha(); }
    void apply(float a) override;
    float runTime() const override { return durtion; }

private:
    eng::ui::Image* image();
    void handOverToText();
    eng::Handle<HCTweenTextAlpha> m_textFade;
};

// Fades a sprite renderer; without one it does nothing.
class HCTweenSpriteAlpha : public ValueTweener<float> {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void PlayForward() override;
    void PlayReverse() override;
    float GetAlpha();

    eng::Handle<eng::SpriteRenderer> _sprite;
    float StartAlpha = 0.0f;
    float EndAlpha = 1.0f;
    float durtion = 1.0f;
    bool Forward = true;

protected:
    void StartValue() override;
    bool hasTarget() override;
    float current() override { return GetAlpha(); }
    void apply(float a) override;
    float runTime() const override { return durtion; }
};

// Fades a UI text.
class HCTweenTextAlpha : public ValueTweener<float> {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void PlayForward() override { StyleFunction(StartAlpha, EndAlpha); }
    void PlayReverse() override { StyleFunction(EndAlpha, StartAlpha); }
    float GetAlpha();

    eng::Handle<eng::ui::Text> _text;
    float StartAlpha = 0.0f;
    float EndAlpha = 1.0f;
    float durtion = 1.0f;

protected:
    void StartValue() override;
    bool hasTarget() override;
    float current() override { return GetAlpha(); }
    void apply(float a) override;
    float runTime() const override { return durtion; }
};

// Moves the local position.
class HCTweenLocalPosition : public ValueTweener<eng::Vec3> {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void PlayForward() override { StyleFunction(Form, To); }
    void PlayReverse() override { StyleFunction(To, Form); }

    eng::Transform* my = nullptr;
    eng::Vec3 Form{};
    eng::Vec3 To{};
    float MoveTime = 1.0f;

protected:
    void StartValue() override;
    void EndValue() override;
    eng::Vec3 current() override;
    void apply(eng::Vec3 v) override;
    float runTime() const override { return MoveTime; }
    eng::Transform& target();
};

// The same as HCTweenLocalPosition, under the name older panels use.
class HCTweenPosition : public HCTweenLocalPosition {};

// Moves a UI node's anchored position (z rides along in the local position),
// on unscaled time so panels slide in while the game is paused; only the way
// back of a Repeatedly run follows the game's clock.
class HCTweenRectTranPosition : public ValueTweener<eng::Vec3> {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void PlayForward() override { StyleFunction(Form, To); }
    void PlayReverse() override { StyleFunction(To, Form); }

    eng::Handle<eng::ui::RectTransform> my;
    eng::Vec3 Form{};
    eng::Vec3 To{};
    float MoveTime = 1.0f;

protected:
    void StartValue() override;
    void EndValue() override;
    eng::Vec3 current() override;
    void apply(eng::Vec3 v) override;
    float runTime() const override { return MoveTime; }
    bool unscaledRun(Style s, bool returnLeg) const override {
        return !(s == Style::Repeatedly && returnLeg);
    }

private:
    eng::ui::RectTransform& target();
};

// Turns the object in the world. Angles are Euler degrees; the world is flat,
// so z is the turn and x, y are kept for the values designers enter. Only the
// first PlayForward of a component starts it.
class HCTweenLocalRotation : public ValueTweener<eng::Vec3> {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void PlayForward() override;
    void PlayReverse() override { StyleFunction(To, Form); }

    eng::Transform* my = nullptr;
    eng::Vec3 Form{};
    eng::Vec3 To{};
    float MoveTime = 1.0f;
    eng::Tween mtweener;

protected:
    void StartValue() override;
    void EndValue() override;
    eng::Vec3 current() override;
    void apply(eng::Vec3 v) override;
    float runTime() const override { return MoveTime; }
    eng::Vec3 towards(eng::Vec3 at, eng::Vec3 to) const override;

private:
    eng::Transform& target();
};

// Scales the object. A single pop plays on unscaled time, so it finishes
// while the game is paused; repeating styles follow the game's clock.
class HCTweenScale : public ValueTweener<eng::Vec3> {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void PlayForward() override { StyleFunction(formScale, toScale); }
    void PlayReverse() override { StyleFunction(toScale, formScale); }
    eng::Transform& myTransform();

    eng::Transform* tr = nullptr;
    eng::Vec3 formScale{1.0f, 1.0f, 1.0f};
    eng::Vec3 toScale{1.0f, 1.0f, 1.0f};
    float animTime = 1.0f;

protected:
    void StartValue() override;
    void EndValue() override;
    eng::Vec3 current() override { return myTransform().localScale(); }
    void apply(eng::Vec3 v) override;
    float runTime() const override { return animTime; }
    bool unscaledRun(Style s, bool /*returnLeg*/) const override { return s == Style::Once; }
};

} // namespace CommonWorkFlow
