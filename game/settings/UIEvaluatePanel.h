#pragma once
// The rating prompt: one to five stars; five go to the store page.
// (Placeholder: filled by the rating work.)

#include "game/framework/BaseUI.h"

class UIEvaluateStarsButton : public eng::Component {};
class UIEvaluatePanel : public CommonWorkFlow::BaseUI {};
