/*
 * Classifies the screen by its height / width ratio, converts colours to and from hexadecimal
 * text, and moves objects along Bezier arcs. DeviceUtil measures once in Awake, and its scale is
 * later derived from the stored ratio and class. For a move, InitEmit works out a duration and
 * begin stores the curve; Update then advances it by frame time until the target is reached and
 * the callback has run.
 */
#include "game/framework/ScreenUtils.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace CommonWorkFlow {

// ---- screen classes --------------------------------------------------------

DeviceUtil::~DeviceUtil() {
    if (instance == this) instance = nullptr;
}

// 1920 x 1080 held upright is 1.78 and Standard, 2340 x 1080 is 2.17 and 2k, and 2048 x 1536 is
// 1.33 and Pad. Exactly 2.0 counts as 2k, while exactly 1.7f counts as Pad.
ScreenType DeviceUtil::classify(float r) {
    if (r >= 2.0f) return ScreenType::Screen_2k;
    if (r > 1.7f) return ScreenType::Screen_Standard;
    return ScreenType::Screen_Pad;
}

float DeviceUtil::screenScale(float r, ScreenType type) {
    // 16:9 divided by the ratio: 2.17 gives about 0.82, and a 4:3 tablet gives 1.33. A Standard
    // screen of ratio 1.75 would give 1.016 and is held at 1.
    const float x = 1.7777778f / r;
    if (x > 1.0f) return type == ScreenType::Screen_Pad ? x : 1.0f;
    return x;
}

void DeviceUtil::Awake() {
    instance = this;
    float w = static_cast<float>(overrideWidth), h = static_cast<float>(overrideHeight);
    // The overrides count only as a pair: if either is not positive, both sides come from the
    // canvas.
    if (w <= 0.0f || h <= 0.0f) {
        // The screen the canvas lays the UI out on. The configured window
        // size is only what was asked for: a phone's screen is what it is,
        // and a desktop window may have been resized.
        const eng::Vec2 screen = eng::ui::Canvas::screenSize();
        w = screen.x;
        h = screen.y;
    }
    ratio = h / w;
    curScreenType = classify(ratio);
}

// ---- colours as text -------------------------------------------------------

std::string HexColor::ColorToHex(const eng::Color& c) {
    // Clamps before scaling so that each channel fits two digits; 0.5 becomes 127.5, rounds to 128
    // and prints as "80".
    auto byte = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

eng::Color HexColor::HexToColor(std::string_view hex) {
    // Only the first eight characters are parsed, so longer text is accepted and its tail ignored;
    // shorter text gives white.
    if (hex.size() < 8) return eng::Color::white();
    return eng::parseHexColor(hex.substr(0, 8)).value_or(eng::Color::white());
}

bool HexColor::IsHexColor(std::string_view s) {
    if (s.size() != 8) return false;
    return std::all_of(s.begin(), s.end(),
                       [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'); });
}

// ---- Bezier moves ----------------------------------------------------------

namespace {
eng::Vec3 add(eng::Vec3 a, eng::Vec3 b) { return a + b; }
float length(eng::Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
} // namespace

void BezierBase::Deserialize(eng::FieldReader& f) {
    f.read("moveSpeed", moveSpeed);
    f.read("jumpHeight", jumpHeight);
}

// The ends are returned as given rather than computed, so rounding cannot shift them; Update
// relies on this when it compares the position with the target.
eng::Vec3 BezierBase::Bezier3At(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return c;
    const float u = 1.0f - t;
    return add(add(a * (u * u), b * (2.0f * t * u)), c * (t * t));
}

eng::Vec3 BezierBase::Bezier4At(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return d;
    const float u = 1.0f - t;
    return add(add(a * (u * u * u), b * (3.0f * t * u * u)),
               add(c * (3.0f * t * t * u), d * (t * t * t)));
}

// The added term 4 * height * t * (1 - t) is zero at both ends and equals height at t = 0.5. z
// stays at the start's value.
eng::Vec3 BezierBase::JumpAt(eng::Vec3 s, eng::Vec3 e, float height, float t) {
    return {s.x + t * (e.x - s.x), s.y + t * (e.y - s.y) + 4.0f * height * t * (1.0f - t), s.z};
}

// Gives the middle control point of the arc: the midpoint pushed sideways by height, scaled by the
// sine of the angle to the z axis, so a move along z gets no bulge. From (0,0,0) to (10,0,0) with
// height 2 and 90 degrees it is (5,2,0). The curve only bends towards this point: its own middle
// is at y = 1.
eng::Vec3 BezierBase::CaculateTopPoint(eng::Vec3 startP, eng::Vec3 endP, float height,
                                       float rotateDegree) {
    const eng::Vec3 d = endP - startP;
    const float len = length(d);
    const eng::Vec3 mid = (startP + endP) * 0.5f;
    if (len == 0.0f) return mid;
    // Angle between the forward axis (0, 0, 1) and d.
    const float cosAngle = std::clamp(d.z / len, -1.0f, 1.0f);
    const float angle = std::acos(cosAngle) * 57.29578f;
    // Rotate d about the forward (z) axis; a horizontal move bulges towards +y
    // whichever way it runs.
    const float deg = d.x > 0.0f ? rotateDegree : -rotateDegree;
    const float r = deg * 0.017453292f;
    eng::Vec3 rotated{d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r),
                      d.z};
    const float rl = length(rotated);
    if (rl > 0.0f) rotated = rotated * (1.0f / rl);
    return mid + rotated * (height * std::sin(angle * 0.017453292f));
}

void BezierBase::setLogicPosition(eng::Vec3 p) {
    transform().setLocalPosition(p);
    objectPosition = p;
}

// Starting again replaces a move in progress, and the earlier callback is dropped without being
// called.
void BezierBase::begin(eng::Vec3 start, eng::Vec3 target, Callback<> callback, float seconds) {
    mCallback = std::move(callback);
    mStartPosition = start;
    mTargetPoint = target;
    setLogicPosition(start);
    mTotalTime = seconds;
    mPassedTime = 0.0f;
    const eng::Vec3 top = CaculateTopPoint(start, target, static_cast<float>(jumpHeight), 90.0f);
    mBezier3 = {start, top, target};
    BezierEnd = false;
}

void BezierBase::InitEmit(eng::Vec3 start, eng::Vec3 target, Callback<> callback) {
    // A distance of 10 at speed 4 takes 2.5 seconds. A speed of zero or less gives zero seconds,
    // which ends the move on the next Update.
    const float seconds = moveSpeed > 0.0f ? length(target - start) / moveSpeed : 0.0f;
    begin(start, target, std::move(callback), seconds);
}

void BezierBase::InitEmit(eng::Vec3 start, eng::Vec3 target, Callback<> callback,
                          float UnitSpeed) {
    // The last argument is used as the duration of the move in seconds; moveSpeed plays no part
    // here.
    begin(start, target, std::move(callback), UnitSpeed);
}

void BezierBase::Update() {
    if (BezierEnd) return;
    mPassedTime += eng::Time::deltaTime();
    // A zero-length move is over at once.
    const float ratio = mTotalTime > 0.0f ? std::min(1.0f, mPassedTime / mTotalTime) : 1.0f;
    mNextPostion = Bezier3At(mBezier3, ratio);
    setLogicPosition(mNextPostion);
    if (transform().localPosition() == mTargetPoint) {
        if (mCallback) {
            objectPosition = {};
            mTargetPoint = {};
            // Calls a copy, so a callback that assigns mCallback does not destroy the function
            // object while it is running.
            auto cb = mCallback;
            cb();
        }
        mPassedTime = 0.0f;
        BezierEnd = true;
    }
}

} // namespace CommonWorkFlow
