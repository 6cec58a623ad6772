#pragma once
// The language panel.

#include "engine/scene/Component.h"

class MyLanguageUI : public eng::Component {};
