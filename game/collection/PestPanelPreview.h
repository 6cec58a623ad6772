#pragma once
// Sets up the pest screen for the preview tool, which shows templates
// without the game state: the show of a caught pest. Only the preview
// templates (Prefabs/Preview) use it.
//
// Fields: "catchPest" (the pest id to show, -1 for none).

#include "engine/scene/Component.h"

class PestPanelPreview : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Start() override;

    int catchPest = -1;
};
