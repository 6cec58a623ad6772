#pragma once
// The UI toolkit in one include.
//
//   Canvas.h         Canvas (screen overlay, sorting), CanvasScaler (reference
//                    1080 x 1920, width-or-height match), the screen size
//   RectTransform.h  anchors, pivot, size; rectangles, world corners, layout
//   Graphic.h        Graphic (colour, tint, material, touchability),
//                    RectMask (clip a subtree), CanvasGroup (fade, inert)
//   Image.h          sprites: simple, 9-slice, bar and pie fills
//   Text.h           texts in the current language, best fit, outline, shadow
//   Selectable.h     the state look of widgets; Button
//   Toggle.h         Toggle, ToggleGroup
//   Slider.h         Slider
//   ScrollRect.h     scroll views with inertia and elastic ends
//   EventSystem.h    the finger: hit tests, pointer events, pointerOverUI()
//   UIRenderSink.h   the quads a canvas draws, for a renderer or a test
//   UIComponents.h   registration of the components for scene files

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIRenderSink.h"
