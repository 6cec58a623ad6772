// Placeholder until the dialogs land.
#include "game/ui/UITipPanel.h"

void UITipPanel::OnShow(gameEventType _type, int id) {
    myType = _type;
    if (_type == gameEventType::none) infoID = id;
}
