#include "game/platform/MusicControl.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/core/Report.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {
constexpr std::pair<const char*, MusicControl::Clip MusicControl::*> kClipFields[] = {
    {"fashe", &MusicControl::fashe},
    {"huishou", &MusicControl::huishou},
    {"xiaohui", &MusicControl::xiaohui},
    {"pengzhuang", &MusicControl::pengzhuang},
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
        if (fields.read(key, path)) this->*member = path.empty() ? nullptr : eng::AudioClip::load(path);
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

void MusicControl::leave() {
    if (inst != this) return;
    inst = nullptr;
    eng::ui::Button::setClickHook(nullptr);
}

const MusicControl::Clip* MusicControl::clipOf(soundType type) const {
    switch (type) {
    case soundType::fashe: return &fashe;
    case soundType::huishou: return &huishou;
    case soundType::pengzhuang: return &pengzhuang;
    case soundType::thunder: return &thunder;
    case soundType::dogEat: return &dogEat;
    case soundType::buttonClick: return &buttonClick;
    case soundType::timeDown: return &timeDown;
    case soundType::scoreRoll: return &scoreRoll;
    case soundType::getGold: return &getGold;
    // Its clip is set but never played.
    case soundType::xiaohui: return nullptr;
    }
    return nullptr;
}

void MusicControl::playSound(soundType type) {
    if (!soundOpen) return;
    if (type == soundType::pengzhuang || type == soundType::thunder) {
        const float now = static_cast<float>(eng::Time::time());
        std::erase_if(soundTimes, [now](float t) { return now - t > kBurstWindow; });
        if (soundTimes.size() > kBurstMax) return;
        soundTimes.push_back(now);
    }
    const Clip* clip = clipOf(type);
    if (!clip || !*clip || !audioSource) return;
    if (audioSource->PlayOneShot(*clip)) ++m_played;
}

void installSoundReport() {
    addReportSection("sound", [](nlohmann::ordered_json& v) {
        const MusicControl* control = MusicControl::getInst();
        v["on"] = control ? control->soundOpen : eng::PlayerPrefs::GetInt("soundOpen", 1) == 1;
        v["played"] = eng::Audio::played();
        v["dropped"] = eng::Audio::dropped();
    });
}
