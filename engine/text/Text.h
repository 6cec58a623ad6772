#pragma once
// Text: from a UTF-8 string to textured quads, without touching the GPU.
//
//   FontLibrary  the fonts the build put under <assets>/Fonts/ (fonts.json:
//                families, files, face index inside a .ttc, and per language
//                index a fallback chain and a paragraph direction). Files are
//                read on first use; system fonts are never looked at.
//   layout()     shapes the string with HarfBuzz (Arabic joining, marks,
//                kerning), splits it into runs by bidi level, script and
//                face (per-character fallback along the language's chain),
//                breaks lines (spaces, between CJK characters, no closing
//                punctuation at a line start), shrinks to fit if asked,
//                aligns, and returns positioned glyphs plus quads.
//   GlyphAtlas   rasterises each glyph once per (face, glyph, size, outline,
//                quarter-pixel offset) with FreeType into RGBA8 premultiplied
//                pages that remember their changed region.
//
// The renderer uploads dirty pages (GlyphAtlas::page(i).pixels, .dirty, then
// markClean()) and draws TextLayout::quads in order, tinting each by its
// layer (shadow, outline, fill). Quads are in pixels relative to the layout
// box's top-left corner, y down, on whole pixels: put the box on a whole
// pixel too. Colours are not part of the layout, so a fade or a colour tween
// needs no new layout.
//
//     eng::text::FontLibrary fonts;
//     std::string error;
//     fonts.loadFromAssets(error);
//     eng::text::GlyphAtlas atlas;
//     eng::text::LayoutOptions opt;
//     opt.fontSize = 40; opt.boxWidth = 600; opt.hAlign = eng::text::HAlign::Center;
//     opt.language = 7; // Arabic: right to left, Arabic face first
//     eng::TextLayout text = eng::text::layout(fonts, atlas, "مرحبا 123", opt);
//
// A layout holds no pointer into the atlas; it stays valid until the atlas is
// cleared. Single-threaded, like the rest of the engine.

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace eng {
using TextLayout = text::TextLayout;
} // namespace eng
