#pragma once
// The offer dialog: a line upgrade for a video or diamonds, or the claim of
// a random event.

#include "engine/scene/Component.h"
#include "game/base/GameTypes.h"

class UITipPanel : public eng::Component {
public:
    void OnShow(gameEventType _type, int id);
    gameEventType myType = gameEventType::none;
    int infoID = 0;
    int costCount = 5;
};
