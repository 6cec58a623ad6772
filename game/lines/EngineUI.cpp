#include "game/lines/EngineUI.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/lines/Engine.h"

namespace {

constexpr int kUnlocked = 2;

void setActive(const eng::ObjectRef<eng::GameObject>& ref, bool on) {
    if (eng::GameObject* o = ref.get(); o && o->activeSelf() != on) o->SetActive(on);
}

void setText(const eng::ObjectRef<eng::GameObject>& ref, const std::string& text) {
    if (eng::GameObject* o = ref.get())
        if (auto* t = o->GetComponent<eng::ui::Text>()) t->setText(text);
}

// An unset reference falls back to the child of the conventional name.
void fallBack(eng::ObjectRef<eng::GameObject>& ref, eng::GameObject& root, const char* path) {
    if (!ref.isSet()) ref.set(root.Find(path));
}

} // namespace

void EngineUI::Deserialize(eng::FieldReader& f) {
    eng::readRef(f, "lockPlate", lockPlate);
    eng::readRef(f, "levelButton", levelButton);
    eng::readRef(f, "lockText", lockText);
    eng::readRef(f, "nameText", nameText);
}

void EngineUI::Awake() {
    fallBack(lockPlate, gameObject(), "LockPlate");
    fallBack(levelButton, gameObject(), "LevelButton");
    fallBack(lockText, gameObject(), "LockPlate/Text");
    fallBack(nameText, gameObject(), "LockPlate/Name");
}

void EngineUI::OnEnable() {
    if (lineId <= 0) return; // not built for a line yet
    listenToLanguage(true);
    switchLanguage();
}

void EngineUI::OnDisable() { listenToLanguage(false); }

void EngineUI::OnDestroy() { listenToLanguage(false); }

int EngineUI::lineNameTextId(int id) { return id <= 19 ? 39 + id : 47 + id; }

bool EngineUI::isUnlocked() const { return info && info->state == kUnlocked; }

void EngineUI::initUI(std::shared_ptr<EngineInfo> i, int lv, Engine* line) {
    info = std::move(i);
    openLv = lv;
    engine = line;
    lineId = info ? info->id : (line ? line->id : lineId);
    // A line that may be opened but is not yet keeps the plate until the
    // unlock offer takes its place.
    showState();
    listenToLanguage(true);
    switchLanguage();
}

void EngineUI::showState() {
    const bool open = isUnlocked();
    setActive(lockPlate, !open);
    setActive(levelButton, open);
}

void EngineUI::upGrade() {
    updateUI();
    switchLanguage();
}

void EngineUI::updateUI() {
    // The record is shared with the game state: an unlock shows here at the
    // next refresh, whoever made it.
    showState();
}

void EngineUI::switchLanguage(const std::string&) {
    setText(lockText, " LV " + std::to_string(openLv));
    if (const GameDataMgr* data = GameDataMgr::getInst(); data && lineId > 0)
        setText(nameText, data->getLanguageTxt(lineNameTextId(lineId)));
}

void EngineUI::listenToLanguage(bool on) {
    const CommonWorkFlow::Callback<std::string> me(this, &EngineUI::switchLanguage);
    // Off: from the state it was added to, if that still exists.
    if (GameMgr* before = m_listenedTo.get()) before->languageEvent -= me;
    m_listenedTo.reset();
    if (!on) return;
    if (GameMgr* game = GameMgr::getInst()) {
        game->languageEvent += me;
        m_listenedTo = game;
    }
}

void EngineUI::autoUpdate() {
    if (m_loop) StopCoroutine(m_loop);
    m_loop = StartCoroutine(refreshLoop());
}

eng::Routine EngineUI::refreshLoop() {
    // Stopped with the panel: a coroutine ends when its component goes off.
    for (;;) {
        updateUI();
        co_await eng::WaitForSeconds{eng::Random::Range(0.2f, 0.32f)};
    }
}
