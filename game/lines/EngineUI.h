#pragma once
// The panel of one line, on a world-space canvas in the line's row: the lock
// plate while the line is locked, and the place of the level button (the
// button itself comes with the line level-up panel). Flying gold texts are
// made as its children.
//
// Template fields: "lockPlate", "levelButton", "lockText" (paths; each may
// be absent).

#include <memory>

#include "engine/scene/ObjectRef.h"
#include "game/save/Archive.h"

class Engine;

class EngineUI : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;

    // Shows the lock plate (no record, or locked) or the button's place.
    void initUI(std::shared_ptr<EngineInfo> info, int openLv, Engine* line);
    void upGrade();
    void updateUI();
    // Starts the panel's refresh loop for as long as the panel is active.
    void autoUpdate();

    eng::ObjectRef<eng::GameObject> lockPlate;
    eng::ObjectRef<eng::GameObject> levelButton;
    eng::ObjectRef<eng::GameObject> lockText;
    eng::Handle<Engine> engine;
    std::shared_ptr<EngineInfo> info;
    int openLv = 1;

private:
    eng::Routine refreshLoop();
    eng::RoutineId m_loop = 0;
};
