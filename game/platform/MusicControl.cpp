/*
 * Loads the scene's clips through one table of field names and plays them by kind. Start makes the
 * component the one that play() reaches and gives each button its click sound; leave() undoes
 * both, whether through OnDestroy or the destructor.
 */
#include "game/platform/MusicControl.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/core/Report.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace {
// In the order of soundType, so a kind is its index.
constexpr std::pair<const char*, MusicControl::Clip MusicControl::*> kClipFields[] = {
    {"fashe", &MusicControl::fashe},
    {"huishou", &MusicControl::huishou},
    {"pengzhuang", &MusicControl::pengzhuang},
    {"xiaohui", &MusicControl::xiaohui},
    {"thunder", &MusicControl::thunder},
    {"dogEat", &MusicControl::dogEat},
    {"buttonClick", &MusicControl::buttonClick},
    {"timeDown", &MusicControl::timeDown},
    {"scoreRoll", &MusicControl::scoreRoll},
    {"getGold", &MusicControl::getGold},
};
} // namespace

void MusicControl::play(soundType type) {
    if (inst) inst->playSound(type);
}

MusicControl::~MusicControl() {
    leave();
}

void MusicControl::Deserialize(eng::FieldReader& fields) {
    for (const auto& [key, member] : kClipFields) {
        std::string path;
        // A field the scene leaves out keeps its clip, while an empty path clears it.
        if (fields.read(key, path))
            this->*member = path.empty() ? nullptr : eng::AudioClip::load(path);
    }
    fields.read("pretTime", pretTime);
}

void MusicControl::Start() {
    inst = this;
    audioSource = GetComponent<eng::AudioSource>();
    soundOpen = eng::PlayerPrefs::GetInt("soundOpen", 1) == 1;
    eng::ui::Button::setClickHook([] { play(soundType::buttonClick); });
}

void MusicControl::OnDestroy() {
    leave();
}

// Does nothing unless this is the current control, so a second call is harmless and an older
// control cannot unhook one that started after it.
void MusicControl::leave() {
    if (inst != this) return;
    inst = nullptr;
    eng::ui::Button::setClickHook(nullptr);
}

const MusicControl::Clip* MusicControl::clipOf(soundType type) const {
    const auto index = static_cast<std::int32_t>(type);
    // xiaohui has its clip but is never played.
    if (type == soundType::xiaohui || index < 0 || index >= std::ssize(kClipFields)) return nullptr;
    return &(this->*kClipFields[index].second);
}

void MusicControl::playSound(soundType type) {
    if (!soundOpen) return;
    // With starts at 0.00, 0.05, 0.10 and 0.15, the list holds four, so a call at 0.17 is held
    // back. At 0.20 the first has left the window and the sound may start. Calls held back are not
    // noted, so they do not lengthen the wait.
    if (type == soundType::pengzhuang || type == soundType::thunder) {
        const float now = static_cast<float>(eng::Time::time());
        std::erase_if(soundTimes, [now](float t) { return now - t > kBurstWindow; });
        if (soundTimes.size() > kBurstMax) {
            ++m_limited;
            return;
        }
        soundTimes.push_back(now);
    }
    const Clip* clip = clipOf(type);
    if (!clip || !*clip || !audioSource) return;
    if (audioSource->PlayOneShot(*clip)) ++m_played;
}

void installSoundReport() {
    addReportSection("sound", [](nlohmann::ordered_json& v) {
        const MusicControl* control = MusicControl::getInst();
        // Without a control the preference is read by the same rule as in Start.
        v["on"] = control ? control->soundOpen : eng::PlayerPrefs::GetInt("soundOpen", 1) == 1;
        v["played"] = eng::Audio::played();
        v["limited"] = control ? control->limited() : 0;
        v["dropped"] = eng::Audio::dropped();
    });
}
