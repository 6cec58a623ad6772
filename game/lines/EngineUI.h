#pragma once
// The panel of one line, on a world-space canvas in the line's row: the lock
// plate while the line is locked, and the place of the level button (the
// button itself comes with the line level-up panel). Flying gold texts are
// made as its children.
//
// Template fields: "lockPlate", "levelButton", "lockText", "nameText"
// (paths; each may be absent, and then the child of that name is used:
// "LockPlate", "LevelButton", "LockPlate/Text", "LockPlate/Name").

#include <memory>
#include <string>

#include "engine/scene/ObjectRef.h"
#include "game/save/Archive.h"

class Engine;
class GameMgr;

class EngineUI : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shows the lock plate (no record, or locked) or the button's place.
    void initUI(std::shared_ptr<EngineInfo> info, int openLv, Engine* line);
    void upGrade();
    void updateUI();
    // Starts the panel's refresh loop for as long as the panel is active.
    void autoUpdate();
    // Re-reads the panel's texts (language changes).
    void switchLanguage(const std::string& ignored = {});

    // Whether the line's record says it is open for play.
    bool isUnlocked() const;
    // The text id of a line's name in the text table.
    static int lineNameTextId(int lineId);

    eng::ObjectRef<eng::GameObject> lockPlate;
    eng::ObjectRef<eng::GameObject> levelButton;
    eng::ObjectRef<eng::GameObject> lockText;
    eng::ObjectRef<eng::GameObject> nameText;
    eng::Handle<Engine> engine;
    std::shared_ptr<EngineInfo> info;
    int openLv = 1;
    int lineId = 0;

private:
    eng::Routine refreshLoop();
    void showState();
    void listenToLanguage(bool on);
    eng::RoutineId m_loop = 0;
    eng::Handle<GameMgr> m_listenedTo;
};
