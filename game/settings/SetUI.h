#pragma once
// The settings panel, made by the top bar's settings button.
// (Placeholder: wired by the settings work.)

#include "game/framework/BaseUI.h"

class SetUI : public CommonWorkFlow::BaseUI {};
