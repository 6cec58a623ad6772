/*
 * Reads animation clips from JSON and writes their values for a given time onto an object tree.
 * Loading goes through a cache keyed by resource path; on a miss the text is parsed and each track
 * and event is checked, with the reason for a failure passed up as a string and logged at the top.
 * A track must be prepared once its keys are in, since sampling relies on their order and on the
 * curves built from them. Sampling a clip then lets each track find its target by path from the
 * root and set one property there.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/Log.h"
#include "engine/core/FieldReader.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

namespace eng {

// ---------------------------------------------------------------------------
// Tracks
// ---------------------------------------------------------------------------

void AnimationTrack::prepare() {
    // Keys with equal times keep their file order, and stepKey picks the last of them: with keys
    // at 0, 1 and 1, time 1 gives the third.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    m_curves.clear();
    // No curves is the sign for sampleNumbers to hold a key's value instead of blending, so an
    // active track steps even when its interpolation says linear.
    if (interpolation == Interpolation::Step || property == TrackProperty::Sprite ||
        property == TrackProperty::Active)
        return;
    const std::size_t n = keys.size();
    auto slope = [&](std::size_t a, std::size_t b, int c) {
        // Two keys at the same time would divide by zero; they get a flat slope instead.
        const float dt = keys[b].time - keys[a].time;
        return dt > 0.0f ? (keys[b].value[c] - keys[a].value[c]) / dt : 0.0f;
    };
    for (int c = 0; c < width; ++c) {
        std::vector<Keyframe> frames(n);
        for (std::size_t i = 0; i < n; ++i) {
            Keyframe& k = frames[i];
            k.time = keys[i].time;
            k.value = keys[i].value[c];
            // Example: keys at times 0, 1, 3 with values 0, 2, 3. Linear gives the middle key 2
            // coming in and 0.5 going out; smooth gives it (3 - 0) / (3 - 0) = 1 on both sides.
            if (interpolation == Interpolation::Linear) {
                // The slopes of the segments either side make the Hermite
                // curve straight between keys.
                k.inTangent = i > 0 ? slope(i - 1, i, c) : 0.0f;
                k.outTangent = i + 1 < n ? slope(i, i + 1, c) : 0.0f;
            } else if (i > 0 && i + 1 < n) {
                // Smooth: through each inner key along its neighbours'
                // chord, flat at the ends.
                k.inTangent = k.outTangent = slope(i - 1, i + 1, c);
            }
        }
        m_curves.emplace_back(std::move(frames));
    }
}

const AnimationTrack::Key& AnimationTrack::stepKey(float time) const {
    // The last key at or before time; before the first key, the first.
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time)
        ++i;
    // Needs at least one key; both callers test for an empty track first.
    return keys[i];
}

// Yields zeros for a track without keys, the held key when there are no curves, and otherwise one
// curve's value per number, with the slots past width left at 0.
std::array<float, 4> AnimationTrack::sampleNumbers(float time) const {
    if (keys.empty()) return {};
    if (m_curves.empty()) return stepKey(time).value;
    std::array<float, 4> out{};
    for (int c = 0; c < width; ++c)
        out[c] = m_curves[c].Evaluate(time);
    return out;
}

// The reference points into the track's own key or to a static empty string, so it must not be
// kept across a change to keys.
const std::string& AnimationTrack::sampleSprite(float time) const {
    static const std::string none;
    return keys.empty() ? none : stepKey(time).sprite;
}

void AnimationTrack::apply(GameObject& root, float time) const {
    if (keys.empty()) return;
    GameObject* target = root.Find(path);
    // A path that finds nothing is skipped silently, and the clip's other tracks still apply.
    if (!target) return;
    Transform& tr = target->transform();
    switch (property) {
    case TrackProperty::Position:
    case TrackProperty::Scale: {
        const auto v = sampleNumbers(time);
        // Starting from the current value keeps z for two-number tracks: [3, 4] on a local
        // position of (0, 0, 7) gives (3, 4, 7).
        Vec3 cur = property == TrackProperty::Position ? tr.localPosition() : tr.localScale();
        cur.x = v[0];
        cur.y = v[1];
        if (width > 2) cur.z = v[2];
        if (property == TrackProperty::Position)
            tr.setLocalPosition(cur);
        else
            tr.setLocalScale(cur);
        break;
    }
    case TrackProperty::Rotation:
        tr.setLocalRotation(sampleNumbers(time)[0]);
        break;
    case TrackProperty::Color: {
        const auto v = sampleNumbers(time);
        forEachAnimatedProperties(*target, [&](AnimatedProperties& p) {
            Color c = p.animatedColor();
            c.r = v[0];
            c.g = v[1];
            c.b = v[2];
            // With three numbers each component keeps its own alpha, so a separate alpha track can
            // drive it.
            if (width > 3) c.a = v[3];
            p.setAnimatedColor(c);
        });
        break;
    }
    case TrackProperty::Alpha: {
        const float a = sampleNumbers(time)[0];
        forEachAnimatedProperties(*target, [&](AnimatedProperties& p) {
            Color c = p.animatedColor();
            c.a = a;
            p.setAnimatedColor(c);
        });
        break;
    }
    case TrackProperty::Sprite: {
        const std::string& name = sampleSprite(time);
        forEachAnimatedProperties(*target,
                                  [&](AnimatedProperties& p) { p.setAnimatedSprite(name); });
        break;
    }
    case TrackProperty::Active:
        // readKey stores true as 1 and false as 0, and a parsed active track has no curves, so
        // this value is one key's and not a blend.
        target->SetActive(sampleNumbers(time)[0] != 0.0f);
        break;
    }
}

// ---------------------------------------------------------------------------
// Clips
// ---------------------------------------------------------------------------

void AnimationClip::sample(GameObject& root, float time) const {
    // Tracks run in clip order, so when two set the same property of one object the later one
    // wins.
    for (const auto& t : tracks)
        t.apply(root, time);
}

namespace {

// Ties a property's name in the JSON to how many numbers one of its keys may hold.
struct PropertyInfo {
    const char* name;
    TrackProperty property;
    int minWidth, maxWidth; // 0: not numbers
};
constexpr PropertyInfo kProperties[] = {
    {"position", TrackProperty::Position, 2, 3}, {"rotation", TrackProperty::Rotation, 1, 1},
    {"scale", TrackProperty::Scale, 2, 3},       {"color", TrackProperty::Color, 3, 4},
    {"alpha", TrackProperty::Alpha, 1, 1},       {"sprite", TrackProperty::Sprite, 0, 0},
    {"active", TrackProperty::Active, 1, 1},
};

// Reads one key into key. width is shared by the keys of a track: it comes in as -1, the first key
// sets it and the rest must match, because sampling uses one width for the whole track. After a
// position key [1, 2], a key [1, 2, 3] is refused.
bool readKey(const nlohmann::json& j, const PropertyInfo& info, AnimationTrack::Key& key,
             int& width, std::string& error) {
    if (!j.is_object() || !j.contains("t") || !j["t"].is_number() || !j.contains("v")) {
        error = "a key needs a number \"t\" and a value \"v\"";
        return false;
    }
    key.time = j["t"].get<float>();
    const auto& v = j["v"];
    int w = 0;
    if (info.property == TrackProperty::Sprite) {
        if (!v.is_string()) {
            error = "a sprite key's value is a sprite name";
            return false;
        }
        key.sprite = v.get<std::string>();
    } else if (info.property == TrackProperty::Active) {
        if (!v.is_boolean()) {
            error = "an active key's value is true or false";
            return false;
        }
        key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
        w = 1;
    } else if (v.is_number()) {
        // A bare number counts as a list of one, so 0.5 and [0.5] mean the same.
        key.value[0] = v.get<float>();
        w = 1;
    } else if (v.is_array() && v.size() <= 4) {
        for (const auto& e : v) {
            if (!e.is_number()) {
                error = "key values are numbers";
                return false;
            }
            // The size test on the array keeps w within the four slots of value.
            key.value[static_cast<std::size_t>(w++)] = e.get<float>();
        }
    } else {
        error = "key value has the wrong shape";
        return false;
    }
    // Sprite keys have a maxWidth of 0 and skip this test. A position key of [1] fails it with "a
    // position key needs 2 to 3 numbers".
    if (info.maxWidth > 0 && (w < info.minWidth || w > info.maxWidth)) {
        error = std::string("a ") + info.name + " key needs " + std::to_string(info.minWidth) +
                (info.minWidth == info.maxWidth ? "" : " to " + std::to_string(info.maxWidth)) +
                " numbers";
        return false;
    }
    if (width < 0) width = w;
    if (w != width) {
        error = "keys of one track differ in shape";
        return false;
    }
    return true;
}

bool readTrack(const nlohmann::json& j, AnimationTrack& track, std::string& error) {
    if (!j.is_object()) {
        error = "a track is an object";
        return false;
    }
    ContentErrors problems;
    FieldReader r(j, "track", problems);
    r.read("path", track.path);
    std::string prop;
    r.read("property", prop);
    std::string interp = "linear";
    r.read("interpolation", interp);
    // The keys are read by hand further down; claiming the field here keeps it from being reported
    // as unread.
    r.take("keys");
    r.reportUnread(FieldReader::Unread::Error);
    if (problems.failed()) {
        error = problems.summary();
        return false;
    }
    const PropertyInfo* info = nullptr;
    for (const auto& p : kProperties)
        if (prop == p.name) info = &p;
    if (!info) {
        error = "unknown track property \"" + prop + "\"";
        return false;
    }
    track.property = info->property;
    if (interp == "linear")
        track.interpolation = Interpolation::Linear;
    else if (interp == "smooth")
        track.interpolation = Interpolation::Smooth;
    else if (interp == "step")
        track.interpolation = Interpolation::Step;
    else {
        error = "unknown interpolation \"" + interp + "\"";
        return false;
    }
    const auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty()) {
        error = "track \"" + track.path + "\" " + prop + " has no keys";
        return false;
    }
    int width = -1;
    for (const auto& k : *keys) {
        AnimationTrack::Key key;
        if (!readKey(k, *info, key, width, error)) {
            error = "track \"" + track.path + "\" " + prop + ": " + error;
            return false;
        }
        track.keys.push_back(std::move(key));
    }
    // Sprite keys hold no numbers and leave width at 0, which is raised to 1 here.
    track.width = std::max(width, 1);
    // Must come after property, interpolation, width and keys are all set, since prepare reads
    // each of them.
    track.prepare();
    return true;
}

// The transparent comparison lets load look up a string_view without building a string.
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& clipCache() {
    static RootCache<std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>>
        cache;
    return cache.get();
}

} // namespace

std::shared_ptr<const AnimationClip> AnimationClip::fromJson(const nlohmann::json& doc,
                                                             std::string& error) {
    // The JSON library throws on a bad conversion; the catch turns that into a message and
    // nullptr, like the other failures.
    try {
        if (!doc.is_object()) {
            error = "a clip is a JSON object";
            return nullptr;
        }
        auto clip = std::make_shared<AnimationClip>();
        ContentErrors problems;
        FieldReader r(doc, "clip", problems);
        r.read("name", clip->name);
        r.read("loop", clip->loop);
        float latest = 0.0f;
        if (auto t = doc.find("tracks"); t != doc.end()) {
            if (!t->is_array()) {
                error = "\"tracks\" is an array";
                return nullptr;
            }
            for (const auto& tj : *t) {
                AnimationTrack track;
                if (!readTrack(tj, track, error)) return nullptr;
                // back() is the latest key because readTrack refuses an empty track and has sorted
                // the keys.
                latest = std::max(latest, track.keys.back().time);
                clip->tracks.push_back(std::move(track));
            }
        }
        if (auto e = doc.find("events"); e != doc.end()) {
            if (!e->is_array()) {
                error = "\"events\" is an array";
                return nullptr;
            }
            for (const auto& ej : *e) {
                if (!ej.is_object() || !ej.contains("t") || !ej["t"].is_number() ||
                    !ej.contains("name") || !ej["name"].is_string()) {
                    error = "an event needs a number \"t\" and a string \"name\"";
                    return nullptr;
                }
                AnimationEvent ev;
                // Field errors of events gather in the same problems as the clip's own and are
                // reported together at the end, while a wrong shape returns at once.
                FieldReader er(ej, "event \"" + ej["name"].get<std::string>() + "\"", problems);
                er.read("t", ev.time);
                er.read("name", ev.name);
                er.read("float", ev.floatParameter);
                er.read("int", ev.intParameter);
                er.read("string", ev.stringParameter);
                er.reportUnread(FieldReader::Unread::Error);
                latest = std::max(latest, ev.time);
                clip->events.push_back(std::move(ev));
            }
            // Events at the same time keep their file order.
            std::stable_sort(
                clip->events.begin(), clip->events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        // The length defaults to the last key or event, and a "length" in the file replaces it,
        // even with a shorter one. Keys ending at 1.5 and an event at 2 give 2.
        clip->length = latest;
        r.read("length", clip->length);
        r.take("tracks");
        r.take("events");
        r.reportUnread(FieldReader::Unread::Error);
        if (problems.failed()) {
            error = problems.summary();
            return nullptr;
        }
        if (clip->length < 0.0f) {
            error = "a clip's length is not negative";
            return nullptr;
        }
        return clip;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("bad value in clip: ") + e.what();
        return nullptr;
    }
}

// Only clips that loaded are cached, so asking again for a missing or broken one reads and logs
// again.
std::shared_ptr<const AnimationClip> AnimationClip::load(std::string_view resourcePath) {
    auto& cache = clipCache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    auto text = Resources::loadText(resourcePath);
    if (!text) {
        log::error("animation clip not found: " + std::string(resourcePath));
        return nullptr;
    }
    // With exceptions turned off, bad text gives a discarded value, and error keeps its "not
    // JSON".
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    std::string error = "not JSON";
    std::shared_ptr<const AnimationClip> clip;
    if (!doc.is_discarded()) {
        // A clip without a name takes the last part of its path: "door/open" becomes "open".
        if (doc.is_object() && !doc.contains("name")) {
            const auto slash = resourcePath.rfind('/');
            doc["name"] = std::string(
                slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
        }
        clip = fromJson(doc, error);
    }
    if (!clip) {
        log::error(Resources::fileName(resourcePath) + ": " + error);
        return nullptr;
    }
    cache.emplace(std::string(resourcePath), clip);
    return clip;
}

void AnimationClip::clearCache() {
    // Clips still held elsewhere live on through their shared_ptr; the next load of a path makes a
    // new clip.
    clipCache().clear();
}

} // namespace eng
