#pragma once
// Registers the UI components under the names scene and prefab files use:
// RectTransform, Canvas, CanvasScaler, CanvasGroup, RectMask, Image, Text,
// Button, Toggle, ToggleGroup, Slider, ScrollRect. Safe to call more than
// once.

namespace eng::ui {
void registerUIComponents();
}
