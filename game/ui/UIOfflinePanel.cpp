// Placeholder until the dialogs land.
#include "game/ui/UIOfflinePanel.h"

void UIOfflinePanel::OnShow(int /*seconds*/) {}
