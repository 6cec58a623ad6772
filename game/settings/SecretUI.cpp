/*
 * Drives the consent panel from taps on its buttons. Awake hooks each tagged button once, after
 * which taps arrive as numbers in clickBtn, or in showDataMgr. The two show methods put their own
 * view back to its first page and hide the other view. The action given to showStart waits in
 * thisAtion until accept runs it.
 */
#include "game/settings/SecretUI.h"

#include "engine/app/Application.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "game/base/Ports.h"
#include "game/save/ArchiveMgr.h"

namespace {
void setShown(eng::GameObject* parent, const char* child, bool shown) {
    if (!parent) return;
    if (eng::GameObject* o = parent->Find(child)) o->SetActive(shown);
}

// Shows a view of the panel, popping it in when it was hidden.
void showView(eng::GameObject* view) {
    // A view that is already active returns here, so its pop-in does not replay.
    if (!view || view->activeSelf()) return;
    view->SetActive(true);
    CommonWorkFlow::BaseUI::playAtion(view->transform());
}

// Walks the whole subtree; an object is hooked only if it carries both a SecretBtn and a Button.
// The listeners hold the panel by reference, so it must outlive their use.
void wireButtons(eng::GameObject& o, SecretUI& panel) {
    if (auto* tag = o.GetComponent<SecretBtn>())
        if (auto* button = o.GetComponent<eng::ui::Button>()) {
            const int type = tag->btnType;
            button->onClick.addListener([&panel, type] {
                // kShowDataMgr is -1, which clickBtn would drop in its default case, so it is
                // routed here.
                if (type == SecretBtn::kShowDataMgr)
                    panel.showDataMgr();
                else
                    panel.clickBtn(type);
            });
        }
    for (const auto& child : o.children())
        wireButtons(*child, panel);
}
} // namespace

void SecretBtn::Deserialize(eng::FieldReader& f) {
    f.read("btnType", btnType);
}

void SecretUI::Deserialize(eng::FieldReader& f) {
    eng::readRef(f, "startUI", startUI);
    eng::readRef(f, "dataMgrUI", dataMgrUI);
}

void SecretUI::Awake() {
    wireButtons(gameObject(), *this);
}

void SecretUI::showStart(std::function<void()> ation) {
    thisAtion = std::move(ation);
    gameObject().SetActive(true);
    // Restores the first question, since an earlier decline (case 1) may have left the second one
    // showing.
    setShown(startUI.get(), "askbg", true);
    setShown(startUI.get(), "reAskbg", false);
    if (eng::GameObject* data = dataMgrUI.get()) data->SetActive(false);
    showView(startUI.get());
}

void SecretUI::showDataMgr() {
    gameObject().SetActive(true);
    if (eng::GameObject* start = startUI.get()) start->SetActive(false);
    setShown(dataMgrUI.get(), "btnbg", true);
    setShown(dataMgrUI.get(), "collectMsg", false);
    showView(dataMgrUI.get());
}

void SecretUI::clickBtn(int btnType) {
    switch (btnType) {
    case 0:
    case 2:
        accept();
        break;
    case 1:
        setShown(startUI.get(), "askbg", false);
        setShown(startUI.get(), "reAskbg", true);
        break;
    case 3:
    case 6:
        quitGame();
        break;
    case 4:
        deleteDataAndQuit();
        break;
    case 5:
        setShown(dataMgrUI.get(), "btnbg", false);
        setShown(dataMgrUI.get(), "collectMsg", true);
        break;
    case 7:
    case 9:
        close();
        break;
    case 8:
        if (eng::GameObject* start = startUI.get())
            if (eng::GameObject* ask = start->Find("askbg")) {
                eng::GameObject* msg1 = ask->Find("msg1");
                eng::GameObject* msg2 = ask->Find("msg2");
                if (msg1 && msg2) {
                    // Read before either message changes, so each tap swaps the pair: msg1 on and
                    // msg2 off becomes msg1 off and msg2 on, and the next tap turns them back.
                    const bool wasShown = msg1->activeSelf();
                    msg1->SetActive(!wasShown);
                    msg2->SetActive(wasShown);
                }
            }
        break;
    default:
        break;
    }
}

void SecretUI::close() {
    gameObject().SetActive(false);
}

void SecretUI::accept() {
    // Closing comes first because no member may be touched once the action has run. An empty
    // action is skipped.
    close();
    // The action may destroy this panel: it runs from a copy.
    if (auto action = thisAtion) action();
}

void SecretUI::quitGame() {
    Ports::record("quitGame()");
    if (auto* app = eng::Application::current()) app->requestQuit();
}

void SecretUI::deleteDataAndQuit() {
    if (ArchiveMgr* archives = ArchiveMgr::getInst()) {
        archives->deleteSavedData();
    } else {
        // Without the save manager there is no archive, but the preferences
        // still go.
        eng::PlayerPrefs::DeleteAll();
        std::string error;
        // A failed removal is only logged; the quit below goes ahead either way.
        if (!eng::removeFileAndCopies(eng::PlayerPrefs::file(), error))
            eng::log::error("preferences not deleted: " + error);
    }
    quitGame();
}
