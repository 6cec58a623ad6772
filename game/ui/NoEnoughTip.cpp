// Placeholder until the dialogs land.
#include "game/ui/NoEnoughTip.h"

void NoEnoughTip::OnShow(bool /*ignored*/) {}
