#pragma once
// Screen classes for adapting the 16:9 portrait layout to taller phones and
// to tablets, Bezier moves, and colours as eight hexadecimal digits.

#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "game/framework/Callback.h"

namespace CommonWorkFlow {

enum class ScreenType : int { Screen_Standard = 0, Screen_Pad = 1, Screen_2k = 2 };

// Classifies the screen once, when created, from its height / width ratio.
class DeviceUtil : public eng::Component {
public:
    ~DeviceUtil() override;
    static DeviceUtil* getInst() { return instance; }
    void Awake() override;

    static ScreenType classify(float ratio);
    // The factory view's scale for the screen: below 1 on taller screens,
    // above 1 only on tablets.
    static float screenScale(float ratio, ScreenType type);
    float getScreenScale() const { return screenScale(ratio, curScreenType); }

    // Set before the component wakes to classify another screen (tests,
    // previews); otherwise the screen the UI canvas lays out on is used.
    static inline int overrideWidth = 0;
    static inline int overrideHeight = 0;

    ScreenType curScreenType = ScreenType::Screen_Standard;
    float ratio = 16.0f / 9.0f;

private:
    static inline DeviceUtil* instance = nullptr;
};

class HexColor {
public:
    // "FFFFFFFF" for opaque white: red, green, blue, alpha, upper case.
    static std::string ColorToHex(const eng::Color& color);
    // Four two-digit pairs in either case; std::nullopt-free: a text that is
    // not eight hexadecimal digits gives opaque white.
    static eng::Color HexToColor(std::string_view hex);
    // Exactly eight characters from 0-9 and A-F (upper case only).
    static bool IsHexColor(std::string_view strInput);
};

struct Bezier3 {
    eng::Vec3 a, b, c;
};
struct Bezier4 {
    eng::Vec3 a, b, c, d;
};

// Moves its object along a quadratic arc to a target, then calls back.
class BezierBase : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Update() override;

    void InitEmit(eng::Vec3 startPosition, eng::Vec3 totalTarget, Callback<> callback);
    void InitEmit(eng::Vec3 startPosition, eng::Vec3 totalTarget, Callback<> callback,
                  float UnitSpeed);

    eng::Vec3 LogicPosition() const { return objectPosition; }
    void setLogicPosition(eng::Vec3 p);
    bool BezierOver() const { return BezierEnd; }
    float MoveSpeed() const { return moveSpeed; }
    void setMoveSpeed(float s) { moveSpeed = s; }

    static eng::Vec3 Bezier3At(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, float t);
    static eng::Vec3 Bezier3At(const Bezier3& bz, float t) { return Bezier3At(bz.a, bz.b, bz.c, t); }
    static eng::Vec3 Bezier4At(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d, float t);
    static eng::Vec3 Bezier4At(const Bezier4& bz, float t) {
        return Bezier4At(bz.a, bz.b, bz.c, bz.d, t);
    }
    static eng::Vec3 JumpAt(eng::Vec3 startPos, eng::Vec3 endPos, float height, float t);
    static eng::Vec3 CaculateTopPoint(eng::Vec3 startP, eng::Vec3 endP, float height,
                                      float rotateDegree);

    Callback<> mCallback;
    Bezier3 mBezier3;
    float moveSpeed = 1.0f;
    float mPassedTime = 0.0f;
    eng::Vec3 mNextPostion;
    int jumpHeight = 0;
    eng::Vec3 mStartPosition, mTargetPoint;
    float mTotalTime = 0.0f;
    eng::Vec3 objectPosition;
    bool BezierEnd = true;

private:
    void begin(eng::Vec3 start, eng::Vec3 target, Callback<> callback, float seconds);
};

} // namespace CommonWorkFlow
