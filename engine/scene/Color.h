#pragma once
// The colour type lives with the renderer; this name stays for code that
// thinks of colour as a scene value.
#include "engine/render/Color.h"
