#pragma once
// Animation clips: keyframe tracks on the animated object and its children,
// and named events at moments of the clip.
//
// A clip is a JSON resource, e.g. Resources/Animations/Machine/pump.json:
//
//   {
//     "name": "pump",              optional; default: the resource's file name
//     "length": 1.0,               seconds; default: the latest key or event
//     "loop": true,                default false; a state may say otherwise
//     "tracks": [
//       { "path": "Nozzle",        child path from the animated object; "" is itself
//         "property": "position",  position | rotation | scale | color | alpha |
//                                  sprite | active
//         "interpolation": "linear",  linear (default) | smooth | step
//         "keys": [ { "t": 0,   "v": [0, 0] },
//                   { "t": 0.5, "v": [0, 12] } ] },
//       { "path": "", "property": "rotation",
//         "keys": [ { "t": 0, "v": 0 }, { "t": 1, "v": -360 } ] },
//       { "path": "Body", "property": "sprite",
//         "keys": [ { "t": 0, "v": "machine_a_0" }, { "t": 0.25, "v": "machine_a_1" } ] },
//       { "path": "Glow", "property": "active",
//         "keys": [ { "t": 0, "v": false }, { "t": 0.8, "v": true } ] }
//     ],
//     "events": [ { "t": 1.0, "name": "anifinishEvent" },
//                 { "t": 0.5, "name": "AnimationFunc1", "float": 0, "int": 0, "string": "" } ]
//   }
//
// Values: position and scale are local, [x, y] or [x, y, z] (a missing z is
// left alone); rotation is local degrees about z; color is [r, g, b] or
// [r, g, b, a] in 0..1; alpha is one number; sprite a sprite name; active a
// boolean. Every key of a track has the same shape. Sprite and active tracks
// always step. Colour, alpha and sprite reach the target through its
// AnimatedProperties; a target without them ignores those tracks. A track
// whose path finds nothing is skipped. A key of the wrong kind or one not
// listed here refuses the clip, naming the key.

#include "engine/anim/AnimationCurve.h"

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

enum class TrackProperty { Position, Rotation, Scale, Color, Alpha, Sprite, Active };
enum class Interpolation { Linear, Smooth, Step };

struct AnimationEvent {
    float time = 0.0f;
    std::string name;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

class AnimationTrack {
public:
    struct Key {
        float time = 0.0f;
        std::array<float, 4> value{};
        std::string sprite;
    };

    std::string path;
    TrackProperty property = TrackProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    int width = 1; // numbers per key
    std::vector<Key> keys;

    // Builds the curves once the keys are in place.
    void prepare();
    std::array<float, 4> sampleNumbers(float time) const;
    const std::string& sampleSprite(float time) const;
    void apply(GameObject& root, float time) const;

private:
    const Key& stepKey(float time) const;
    std::vector<AnimationCurve> m_curves; // one per number, for linear and smooth
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // in time order

    // Puts root's objects where the clip has them at time seconds.
    void sample(GameObject& root, float time) const;

    // nullptr with a reason in error when the description is wrong.
    static std::shared_ptr<const AnimationClip> fromJson(const nlohmann::json& doc,
                                                         std::string& error);
    // By resource path, read once and kept; nullptr (and a logged error) when
    // missing or wrong.
    static std::shared_ptr<const AnimationClip> load(std::string_view resourcePath);
    static void clearCache();
};

} // namespace eng
