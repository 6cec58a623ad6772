// Placeholder: the flying texts land with the line panel.
#include "game/lines/FlyGold.h"

void FlyGold::Awake() {}
void FlyGold::fly(const std::string&, std::function<void()> ation, int, bool) {
    if (ation) ation();
}
