// Placeholder until the top bar lands.
#include "game/ui/UILevelUpPanel.h"

void UILevelUpPanel::OnShow(int /*level*/) {}
