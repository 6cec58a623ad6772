#pragma once
// Fitting the 16:9 portrait layout to the screen at hand, by the screen class
// DeviceUtil found: the UI canvas's scaler, wide panels on tablets and
// backgrounds on tall phones; and the grey look of controls that cannot be
// used.

#include "engine/scene/Component.h"
#include "game/framework/ScreenUtils.h"

#include <memory>

namespace eng {
class Material;
class Shader;
class SpriteRenderer;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace eng

namespace CommonWorkFlow {

// The screen class and height / width ratio: DeviceUtil's, or the canvas
// screen's when no DeviceUtil exists (tools, tests of single panels).
struct ScreenClass {
    ScreenType type = ScreenType::Screen_Standard;
    float ratio = 16.0f / 9.0f;
    static ScreenClass current();
};

// On the UI canvas: phones keep a balance of width and height, tablets keep
// the full reference height.
class UICanvasAdptiveCom : public eng::Component {
public:
    void Awake() override;
};

// On a wide panel: on tablets it becomes a 1080-wide column in the middle,
// full height, instead of stretching across the wider screen.
class UguiAdp : public eng::Component {
public:
    void Awake() override;
};

// On a background: on tall phones it grows with the screen so no edge shows.
class BgScaleAdp : public eng::Component {
public:
    void Start() override;
};

// Draws a control in grey to show that it cannot be used; callers undo it
// by clearing the material.
class ImageGrey {
public:
    static void OnImageGrey(eng::ui::Image* image);
    static void OnTextGrey(eng::ui::Text* text);
    static void OnSpriteGrey(eng::SpriteRenderer* spriteRenderer);
    static void OnRendererGrey(eng::SpriteRenderer* renderer);

    // The renderer's desaturating shader, looked up on first use.
    static std::shared_ptr<eng::Shader> ShaderGrey();
    // Shared by images, sprites and renderers; the UI knows it as greyed.
    static const eng::Material* mat();
    // Shared by texts.
    static const eng::Material* texMat();
};

} // namespace CommonWorkFlow
