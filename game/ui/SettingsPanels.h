#pragma once
// What the main screen needs of the privacy consent panel, which sits above
// it in the module graph (game/settings): the panel derives from this, and
// the main screen finds it on the template it made.

#include "game/framework/BaseUI.h"

#include <functional>

// A window like the others: while up it counts as open and hides the finger.
class ConsentPanel : public CommonWorkFlow::BaseUI {
public:
    // The consent page; ation runs when the player accepts.
    virtual void showStart(std::function<void()> ation) = 0;
    // The data management page.
    virtual void showDataMgr() = 0;
};
