#pragma once
// The panel of one line, on a world-space canvas in the line's row. It
// follows the line's record: the lock plate while the line is out of reach,
// the unlock offer once it is the next line to open, and then the level
// button (price lit or greyed, level number, rebirth plates) with the video
// level-up button. It refreshes itself several times a second while the line
// runs, and carries out the level-ups bought with a video or with diamonds.
// Flying gold texts are made as its children.
//
// Template fields (paths; each may be absent, and then the child of the
// conventional name is used): "lockPlate" ("LockPlate"), "lockText"
// ("LockPlate/Text"), "nameText" ("LockPlate/Name"), "levelButton" — the
// group of the two buttons ("LevelButton"), "beltUpBtn"
// ("LevelButton/BeltUpBtn", with "Text", "lvTxt", "lvNum"), "adsUpBtn"
// ("LevelButton/AdsUpBtn", with "Text", "icon"), "curPai"
// ("LevelButton/CurPai"), "nextPar" ("LevelButton/NextPai");
// "canLockPre": the unlock offer's template.

#include "engine/scene/ObjectRef.h"
#include "game/base/BigInteger.h"
#include "game/framework/Callback.h"
#include "game/save/Archive.h"

#include <functional>
#include <memory>
#include <string>

class Engine;
class GameMgr;
class Pai;
namespace eng::ui {
class Button;
class Image;
class Text;
} // namespace eng::ui

// Rewarded videos as the line panels and the dialogs above them ask for
// them: the ad bridge's, unless a stand-in is set (tests, tools).
namespace LineVideo {
bool ready();
// Plays a video; isFinish runs once it was watched. Nothing without one.
void show(CommonWorkFlow::Callback<> isFinish);
struct StandIn {
    std::function<bool()> ready;
    std::function<void(CommonWorkFlow::Callback<>)> show;
};
// An empty stand-in gives the ad bridge back.
void setStandIn(StandIn standIn);
// The rebirth switch and the special-version flag of the host app.
bool rebirthOn();
bool specialVersion();
} // namespace LineVideo

// The grey look of a control that cannot be used. A kit button swaps to its
// "_disabled" sprite (the grey shader would turn its coloured face nearly
// black); other images take the grey shader. Texts turn grey (75/255) and
// drop their outline, and come back white.
namespace LinePanelLook {
void greyImage(eng::GameObject* object, bool grey);
void greyText(eng::ui::Text* text, bool grey);
} // namespace LinePanelLook

// What the panel hands a locked line's unlock offer (the offer itself sits
// above the lines, with the other upgrade panels).
class LineUnlockOffer : public eng::Component {
public:
    virtual void init(int id, std::shared_ptr<EngineInfo> info, Engine* line, int openLv) = 0;
};

class EngineUI : public eng::Component {
public:
    static constexpr float kGrey = 75.0f / 255.0f;

    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shows the lock plate, the unlock offer or the buttons, by the record.
    void initUI(std::shared_ptr<EngineInfo> info, int openLv, Engine* line);
    void upGrade();
    void updateUI();
    // Starts the panel's refresh loop for as long as the panel is active.
    void autoUpdate();
    void updateAdsBtn();
    // The level-ups of the offer dialog: ten levels (fewer near 100), free.
    void ADSButtonListener();
    void DiamondButtonListener();
    void closeBeltLevelUpUI();
    // Re-reads the panel's texts (language changes).
    void switchLanguage(const std::string& ignored = {});

    // Whether the line's record says it is open for play.
    bool isUnlocked() const;
    // Whether a rebirth would be offered for the line now (level 100).
    bool rebirthOffered() const;
    // Whether the level button is lit (affordable level, or rebirth offer).
    bool levelButtonLit() const { return m_lit; }
    // The text id of a line's name in the text table.
    static int lineNameTextId(int lineId);

    eng::ObjectRef<eng::GameObject> lockPlate;
    eng::ObjectRef<eng::GameObject> levelButton; // the group of both buttons
    eng::ObjectRef<eng::GameObject> lockText;
    eng::ObjectRef<eng::GameObject> nameText;
    eng::ObjectRef<eng::GameObject> beltUpBtn;
    eng::ObjectRef<eng::GameObject> adsUpBtn;
    eng::ObjectRef<Pai> curPai;
    eng::ObjectRef<Pai> nextPar;
    std::string canLockPre = "Prefabs/UI/beltUnlock";
    eng::Handle<eng::GameObject> canlockTr;
    eng::Handle<Engine> engine;
    std::shared_ptr<EngineInfo> info;
    BigInteger oneUpGold;
    int openLv = 1;
    int lineId = 0;

private:
    eng::Routine refreshLoop();
    void showState();
    void showUnlockOffer();
    void bindButtons();
    void upgradeMachine();
    void freeLevels();
    void lightLevelButton(bool lit, bool bounce);
    void listenToLanguage(bool on);
    eng::RoutineId m_loop = 0;
    eng::Handle<GameMgr> m_listenedTo;
    bool m_bound = false;
    bool m_lit = false;
    bool m_bouncing = false;
    bool m_adsHidden = false;
};
