/*
 * Fits a 16:9 portrait layout to the screen and hands out the shared grey materials. The three
 * components each ask ScreenClass::current() for the class and ratio once, on waking or starting,
 * so a later change of screen is not followed. The panel and background components leave their
 * design-time values alone outside their own class. ImageGrey's setters draw on two materials made
 * on first use and then kept in file-level statics.
 */
#include "game/framework/Adaptation.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace CommonWorkFlow {

ScreenClass ScreenClass::current() {
    if (DeviceUtil* d = DeviceUtil::getInst()) return {d->curScreenType, d->ratio};
    const eng::Vec2 s = eng::ui::Canvas::screenSize();
    ScreenClass c;
    // A screen without a size yet keeps the default 16:9 ratio, which also avoids dividing by
    // zero.
    if (s.x > 0.0f && s.y > 0.0f) c.ratio = s.y / s.x;
    c.type = DeviceUtil::classify(c.ratio);
    return c;
}

void UICanvasAdptiveCom::Awake() {
    auto* scaler = GetComponent<eng::ui::CanvasScaler>();
    if (!scaler) return;
    scaler->matchWidthOrHeight =
        ScreenClass::current().type == ScreenType::Screen_Pad ? 1.0f : 0.5f;
}

void UguiAdp::Awake() {
    if (ScreenClass::current().type != ScreenType::Screen_Pad) return;
    eng::ui::RectTransform& rt = eng::ui::rectTransformOf(gameObject());
    // Both x anchors at 0.5 give the panel a width of its own instead of the parent's. They come
    // before the size call, which works from the anchors in force.
    rt.setAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    rt.setPivot({0.5f, 0.5f});
    rt.setSizeWithCurrentAnchors(eng::ui::RectTransform::Axis::Horizontal, 1080.0f);
}

void BgScaleAdp::Start() {
    const ScreenClass screen = ScreenClass::current();
    if (screen.type != ScreenType::Screen_2k) return;
    // A 1080x2400 screen has ratio 2.222, and 2.222 / 1.777 scales the background by about 1.25.
    // The factor multiplies the present scale, so applying it twice would enlarge twice.
    transform().setLocalScale(transform().localScale() * (screen.ratio / 1.777f));
}

namespace {
std::shared_ptr<eng::Shader> s_shader;
const eng::Material* _mat = nullptr;
std::unique_ptr<eng::Material> _texMat;
} // namespace

std::shared_ptr<eng::Shader> ImageGrey::ShaderGrey() {
    if (!s_shader) s_shader = eng::Shader::find("Grey");
    return s_shader;
}

const eng::Material* ImageGrey::mat() {
    if (!_mat) _mat = &eng::Material::grey();
    return _mat;
}

const eng::Material* ImageGrey::texMat() {
    if (!_texMat) {
        auto shader = ShaderGrey();
        // Nothing is stored when the shader is not found, so the next call looks again.
        if (!shader) return nullptr;
        _texMat = std::make_unique<eng::Material>(std::move(shader));
    }
    return _texMat.get();
}

void ImageGrey::OnImageGrey(eng::ui::Image* image) {
    if (image) image->setMaterial(mat());
}

void ImageGrey::OnTextGrey(eng::ui::Text* text) {
    if (text) text->setMaterial(texMat());
}

void ImageGrey::OnSpriteGrey(eng::SpriteRenderer* spriteRenderer) {
    if (spriteRenderer) spriteRenderer->setMaterial(mat());
}

void ImageGrey::OnRendererGrey(eng::SpriteRenderer* renderer) {
    OnSpriteGrey(renderer);
}

} // namespace CommonWorkFlow
