#pragma once
// A UI text: a string laid out in the node's rectangle in the current
// language's fonts (CJK faces for Chinese, Japanese and Korean, right to
// left for Arabic), drawn as glyph quads from the shared glyph atlas.
//
// Alignment names the authored look; left and right follow the reading
// direction, so a left-aligned label reads from the right in Arabic.
// Best fit shrinks the font from maxSize down to minSize until the text
// fits the rectangle (long translations in fixed buttons). Outline and
// shadow draw beneath the letters in their own colours.
//
// Glyphs are rasterised at screen pixels (font size times the canvas scale)
// so texts stay sharp on any phone; sizes and offsets here are canvas units.
// The layout is redone only when something it depends on changes.

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/TextTarget.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

class Text : public Graphic, public TextTarget {
public:
    enum class Anchor {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    void setText(const std::string& text) override { m_text = text; }
    const std::string& text() const override { return m_text; }

    int fontSize = 40;
    bool bold = false;
    Anchor alignment = Anchor::UpperLeft;
    // Break lines at the rectangle's width; off, lines run past it.
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minSize = 28;
    int maxSize = 40;

    float outlineWidth = 0.0f; // canvas units; 0 for none
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.5f};
    bool shadow = false;
    Vec2 shadowOffset{2.0f, -2.0f}; // canvas units, y up
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};

    // The game's language index (0 Chinese, 1 English, ... 7 Arabic): picks
    // the fonts and the reading direction of every text.
    static void setLanguage(int language);
    static int language();

    // After layout: the font size used (best fit may shrink it), whether
    // the text fits its rectangle, and the size of the laid-out block, all
    // in canvas units.
    int resolvedFontSize() const;
    bool fits() const;
    Vec2 preferredSize() const;
    // The glyphs as laid out in screen pixels, for tests and tools.
    const text::TextLayout& layout() const;

    // Text is a decoration by default: labels should not swallow the touch
    // meant for the button they sit on.
    Text() { setRaycastTarget(false); }

    void buildMesh(UIMesh& out) const override;
    void Deserialize(FieldReader& fields) override;

private:
    struct Key {
        std::string text;
        int fontSize = 0, minSize = 0, maxSize = 0, language = 0, fonts = 0;
        float width = 0, height = 0, lineSpacing = 0, outline = 0, shadowX = 0, shadowY = 0;
        bool wrap = false, bestFit = false, bold = false, shadow = false;
        Anchor alignment = Anchor::UpperLeft;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key currentKey(float scale) const;
    float layoutScale() const;

    std::string m_text;
    mutable Key m_key;
    mutable bool m_laidOut = false;
    mutable float m_scale = 1.0f;
    mutable text::TextLayout m_layout;
};

// The fonts and glyph atlas the UI texts share, with one texture per atlas
// page kept in step with the page before each draw. Fonts load from the
// assets on first use and again whenever the asset root moves; without them
// texts lay out empty (and say so once per asset root).
class TextResources {
public:
    // Loads the font list of another folder instead (tools, tests), until
    // the asset root moves.
    static bool loadFonts(const std::filesystem::path& fontsDir, std::string& error);
    static text::FontLibrary& fonts();
    static text::GlyphAtlas& atlas();
    // The texture of a page, with the page's new glyphs copied in.
    static const Texture* pageTexture(std::size_t page);
};

} // namespace eng::ui
