#pragma once
// The state machine an Animator runs: named states, each playing one clip
// at a speed, and transitions between them on float parameters or on the
// clip reaching a point.
//
// A controller is a JSON resource, e.g. Resources/Animations/Machine.json:
//
//   {
//     "defaultState": "idle",               default: the first state
//     "parameters": { "snSpeed": 0, "level": 0 },
//     "states": [
//       { "name": "idle",
//         "clip": "Animations/Machine/idle",  a clip resource, or a clip object inline,
//                                            or left out for a state that shows nothing
//         "speed": 1,                         default 1; negative plays backwards
//         "speedParameter": "snSpeed",        optional: the speed is multiplied by it
//         "loop": true,                       default: the clip's own flag
//         "transitions": [
//           { "to": "work",
//             "conditions": [ { "parameter": "level", "mode": "Greater", "threshold": 0.5 } ] },
//           { "to": "rest", "exitTime": 0.75 },   normalised time of the state
//           { "to": "done", "onEnd": true }       the same as exitTime 1
//         ] },
//       ...
//     ]
//   }
//
// A transition fires when all its conditions hold (Greater: above the
// threshold, Less: below it) and, when it has an exit time, the state's
// normalised time has reached it; it needs at least one of the two. The first
// transition that fires, in the order written, wins. Changes are immediate:
// sprites have nothing to blend.

#include "engine/anim/AnimationClip.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

enum class ConditionMode { Greater, Less };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Greater;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string to;
    int toIndex = -1;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // may be empty
    float speed = 1.0f;
    std::string speedParameter;
    bool loop = false;
    std::vector<AnimatorTransition> transitions;

    float length() const { return clip ? clip->length : 0.0f; }
};

class AnimatorController {
public:
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<std::pair<std::string, float>> parameters; // with their starting values

    int indexOf(std::string_view stateName) const;

    // nullptr with a reason in error when the description is wrong.
    static std::shared_ptr<const AnimatorController> fromJson(const nlohmann::json& doc,
                                                              std::string& error);
    // By resource path, read once and kept; nullptr (and a logged error) when
    // missing or wrong.
    static std::shared_ptr<const AnimatorController> load(std::string_view resourcePath);
    // Forgets loaded controllers and clips, for tools that reload them.
    static void clearCache();
};

} // namespace eng
