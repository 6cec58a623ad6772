#pragma once
// Sets up an event panel for the preview tool, which shows templates without
// the game state: the dashboard at a chosen level, or a tip of a chosen type
// with a chosen award. Only the preview templates (Prefabs/Preview) use it.
//
// Fields: "dashboardLevel", "dashboardMultiple", "dashboardSeconds",
// "videoReady" (the dashboard); "tipType", "awardGold" (the event tip).

#include "engine/scene/Component.h"

#include <string>

class EventPanelPreview : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Start() override;
    void OnDestroy() override;

    int dashboardLevel = -1;
    float dashboardMultiple = 0.0f;
    int dashboardSeconds = 0;
    bool videoReady = true;
    int tipType = -1;
    std::string awardGold = "0";
};
