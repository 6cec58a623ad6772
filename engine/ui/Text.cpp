#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace eng::ui {

// ---- shared fonts and atlas -------------------------------------------------

namespace {

struct Shared {
    text::FontLibrary fonts;
    text::GlyphAtlas atlas;
    std::vector<std::shared_ptr<Texture>> pages;
    bool loaded = false;
    std::uint64_t rootGeneration = 0; // the asset root the fonts belong to
};

Shared& sharedRaw() {
    static Shared s;
    return s;
}

// Bumped whenever the fonts change, so every text lays out again.
int g_fontGeneration = 0;

Shared& shared() {
    Shared& s = sharedRaw();
    // The fonts are the asset root's: tools and tests set the root after
    // start, and glyphs of another root's fonts would be wrong ones.
    if (s.rootGeneration != Resources::generation()) {
        s.rootGeneration = Resources::generation();
        s.atlas.clear();
        s.pages.clear();
        std::string error;
        s.loaded = s.fonts.loadFromAssets(error);
        ++g_fontGeneration;
        if (!s.loaded) log::error("UI texts have no fonts: " + error);
    }
    return s;
}

int g_language = 1;

} // namespace

bool TextResources::loadFonts(const std::filesystem::path& dir, std::string& error) {
    Shared& s = sharedRaw();
    s.atlas.clear();
    s.pages.clear();
    s.loaded = s.fonts.load(dir, error);
    ++g_fontGeneration;
    s.rootGeneration = Resources::generation();
    return s.loaded;
}

text::FontLibrary& TextResources::fonts() {
    return shared().fonts;
}
text::GlyphAtlas& TextResources::atlas() {
    return shared().atlas;
}

const Texture* TextResources::pageTexture(std::size_t i) {
    Shared& s = shared();
    if (i >= s.atlas.pageCount()) return nullptr;
    if (s.pages.size() < s.atlas.pageCount()) {
        s.pages.resize(s.atlas.pageCount());
    }
    text::AtlasPage& page = s.atlas.page(i);
    auto& tex = s.pages[i];
    if (!tex) {
        tex = Texture::fromPixels(page.width, page.height, page.pixels.data());
        page.markClean();
    } else if (page.isDirty()) {
        // Only the rows and columns that changed go up again.
        const text::DirtyRect d = page.dirty;
        const int w = d.x1 - d.x0, h = d.y1 - d.y0;
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                       4);
        for (int y = 0; y < h; ++y)
            std::copy_n(
                page.pixels.data() + (static_cast<std::size_t>(d.y0 + y) * page.width + d.x0) * 4,
                static_cast<std::size_t>(w) * 4, rows.data() + static_cast<std::size_t>(y) * w * 4);
        tex->update(d.x0, d.y0, w, h, rows.data());
        page.markClean();
    }
    return tex.get();
}

// ---- text -------------------------------------------------------------------

void Text::setLanguage(int language) {
    g_language = language;
}
int Text::language() {
    return g_language;
}

float Text::layoutScale() const {
    const Canvas* c = canvas();
    const float s = c ? c->scaleFactor() : 1.0f;
    return s > 0 ? s : 1.0f;
}

Text::Key Text::currentKey(float s) const {
    const Rect r = rectTransform().rect();
    Key k;
    k.text = m_text;
    k.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * s)));
    k.minSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(minSize) * s)));
    k.maxSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(maxSize) * s)));
    k.language = g_language;
    k.fonts = g_fontGeneration;
    k.width = std::max(0.0f, r.width * s);
    k.height = std::max(0.0f, r.height * s);
    k.lineSpacing = lineSpacing;
    k.outline = std::max(0.0f, outlineWidth * s);
    k.shadowX = shadowOffset.x * s;
    k.shadowY = -shadowOffset.y * s; // the layout counts y downwards
    k.wrap = wrap;
    k.bestFit = bestFit;
    k.bold = bold;
    k.shadow = shadow;
    k.alignment = alignment;
    return k;
}

const text::TextLayout& Text::layout() const {
    text::FontLibrary& fonts = TextResources::fonts(); // may load them, which changes the key
    const float s = layoutScale();
    Key k = currentKey(s);
    if (m_laidOut && k == m_key && s == m_scale) return m_layout;
    m_key = std::move(k);
    m_scale = s;
    m_laidOut = true;

    text::LayoutOptions o;
    o.fontSize = m_key.fontSize;
    // A box of 0 would mean "unbounded" to the layout; a collapsed
    // rectangle should still wrap at every word.
    o.boxWidth = std::max(m_key.width, 0.5f);
    o.boxHeight = std::max(m_key.height, 0.5f);
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    o.hAlign = column == 0 ? text::HAlign::Start
                           : (column == 1 ? text::HAlign::Center : text::HAlign::End);
    o.vAlign =
        row == 0 ? text::VAlign::Top : (row == 1 ? text::VAlign::Middle : text::VAlign::Bottom);
    o.wrap = m_key.wrap;
    o.bestFit = m_key.bestFit;
    o.minSize = m_key.minSize;
    o.maxSize = m_key.maxSize;
    o.lineSpacing = m_key.lineSpacing;
    o.language = m_key.language;
    o.bold = m_key.bold;
    o.outline = m_key.outline;
    o.shadow = m_key.shadow;
    o.shadowX = m_key.shadowX;
    o.shadowY = m_key.shadowY;
    text::layout(fonts, TextResources::atlas(), m_text, o, m_layout);
    return m_layout;
}

int Text::resolvedFontSize() const {
    const auto& l = layout();
    return static_cast<int>(std::lround(static_cast<float>(l.fontSize) / m_scale));
}

bool Text::fits() const {
    return layout().fits;
}

Vec2 Text::preferredSize() const {
    const auto& l = layout();
    return {l.width / m_scale, l.height / m_scale};
}

void Text::buildMesh(UIMesh& out) const {
    if (m_text.empty()) return;
    const text::TextLayout& l = layout();
    const Rect r = rectTransform().rect();
    const float inv = 1.0f / m_scale;
    // The box's top-left corner, where the layout's pixels start, moved onto
    // a whole screen pixel so the glyphs' whole pixels land on the screen's.
    // Only a screen canvas has world units of one pixel; on a world canvas a
    // whole unit is many pixels, and rounding to it would move the text off
    // its box by up to half a unit.
    float left = r.x, top = r.yMax();
    const Affine2D m = transform().localToWorld();
    const Canvas* c = canvas();
    const bool screenPixels = !c || !c->isWorldSpace();
    if (screenPixels && m.b == 0.0f && m.c == 0.0f && m.a != 0.0f && m.d != 0.0f) {
        const Vec3 w = m.apply({left, top, 0.0f});
        left += (std::round(w.x) - w.x) / m.a;
        top += (std::round(w.y) - w.y) / m.d;
    }
    for (const text::GlyphQuad& g : l.quads) {
        MeshQuad q;
        const float x0 = left + g.x0 * inv, x1 = left + g.x1 * inv;
        const float yTop = top - g.y0 * inv, yBottom = top - g.y1 * inv;
        q.position = {Vec2{x0, yBottom}, Vec2{x1, yBottom}, Vec2{x1, yTop}, Vec2{x0, yTop}};
        q.uv = {Vec2{g.u0, g.v1}, Vec2{g.u1, g.v1}, Vec2{g.u1, g.v0}, Vec2{g.u0, g.v0}};
        q.texture = TextResources::pageTexture(g.page);
        // Shadows and outlines keep their own colour and only take the
        // text's alpha, so a fading label fades them too.
        switch (g.layer) {
        case text::QuadLayer::Shadow:
            q.color = shadowColor;
            q.ownColor = true;
            break;
        case text::QuadLayer::Outline:
            q.color = outlineColor;
            q.ownColor = true;
            break;
        case text::QuadLayer::Fill:
            break;
        }
        out.push_back(q);
    }
}

void Text::Deserialize(FieldReader& f) {
    Graphic::Deserialize(f);
    f.read("text", m_text);
    f.read("fontSize", fontSize);
    f.read("bold", bold);
    f.readEnum("alignment", alignment,
               {{"UpperLeft", Anchor::UpperLeft},
                {"UpperCenter", Anchor::UpperCenter},
                {"UpperRight", Anchor::UpperRight},
                {"MiddleLeft", Anchor::MiddleLeft},
                {"MiddleCenter", Anchor::MiddleCenter},
                {"MiddleRight", Anchor::MiddleRight},
                {"LowerLeft", Anchor::LowerLeft},
                {"LowerCenter", Anchor::LowerCenter},
                {"LowerRight", Anchor::LowerRight}});
    f.read("wrap", wrap);
    f.read("lineSpacing", lineSpacing);
    f.read("bestFit", bestFit);
    f.read("minSize", minSize);
    f.read("maxSize", maxSize);
    f.read("outlineWidth", outlineWidth);
    f.read("outlineColor", outlineColor);
    f.read("shadow", shadow);
    f.read("shadowOffset", shadowOffset);
    f.read("shadowColor", shadowColor);
}

} // namespace eng::ui
