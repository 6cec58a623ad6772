// Shaping and font choice: Arabic joins and reads right to left, CJK texts
// draw from the language's own face, the fallback chain fills gaps per
// character, and the shipped fonts cover every text of the game.

#include "TextTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace eng::text;
using namespace texttest;

namespace {

LayoutOptions optionsFor(int language, int size = 48) {
    LayoutOptions o;
    o.language = language;
    o.fontSize = size;
    return o;
}

const PlacedGlyph* glyphAtByte(const TextLayout& t, std::uint32_t byte) {
    for (const auto& g : t.glyphs)
        if (g.cluster == byte) return &g;
    return nullptr;
}

} // namespace

TEST(TextShaping, ArabicLettersJoinAndRunRightToLeft) {
    GlyphAtlas atlas;
    const std::string word = "مرحبا";
    const auto joined = layout(fonts(), atlas, word, optionsFor(Arabic));
    ASSERT_EQ(joined.missingGlyphs, 0);
    EXPECT_EQ(joined.direction, Direction::RightToLeft);

    // Each letter is two bytes. In the word every one takes a joining form
    // (initial, final, initial, medial, final), never the isolated one.
    float previousX = 1e9f;
    for (std::uint32_t byte = 0; byte < word.size(); byte += 2) {
        const auto alone = layout(fonts(), atlas, word.substr(byte, 2), optionsFor(Arabic));
        ASSERT_EQ(alone.glyphs.size(), 1u);
        const PlacedGlyph* g = glyphAtByte(joined, byte);
        ASSERT_NE(g, nullptr) << "letter at byte " << byte;
        EXPECT_NE(g->glyph, alone.glyphs[0].glyph) << "letter at byte " << byte << " is isolated";
        EXPECT_EQ(fonts().faceInfo(g->face).family, "arabic");
        // Logical order runs from the right edge leftwards.
        EXPECT_LT(g->x, previousX) << "letter at byte " << byte;
        previousX = g->x;
    }
}

TEST(TextShaping, NumbersAndLatinInsideArabicReadLeftToRight) {
    GlyphAtlas atlas;
    // "Found on line 24" in Arabic, then a Latin word inside an Arabic line.
    const std::string line = "مكان الظهور: الخط 24";
    const auto t = layout(fonts(), atlas, line, optionsFor(Arabic));
    const auto* two = glyphAtByte(t, static_cast<std::uint32_t>(line.find('2')));
    const auto* four = glyphAtByte(t, static_cast<std::uint32_t>(line.find('4')));
    const auto* first = glyphAtByte(t, 0);
    ASSERT_TRUE(two && four && first);
    EXPECT_LT(two->x, four->x);   // the number reads left to right
    EXPECT_LT(four->x, first->x); // and, coming last, sits at the left end

    const std::string mixed = "ماسات Diamonds مجانية";
    const auto m = layout(fonts(), atlas, mixed, optionsFor(Arabic));
    const auto* d = glyphAtByte(m, static_cast<std::uint32_t>(mixed.find('D')));
    const auto* s = glyphAtByte(m, static_cast<std::uint32_t>(mixed.find('s', mixed.find('D'))));
    const auto* before = glyphAtByte(m, 0);
    const auto* after = glyphAtByte(m, static_cast<std::uint32_t>(mixed.rfind(' ') + 1));
    ASSERT_TRUE(d && s && before && after);
    EXPECT_LT(d->x, s->x);
    EXPECT_GT(before->x, s->x); // the Arabic word before it is on its right
    EXPECT_LT(after->x, d->x);  // the one after it on its left
    EXPECT_EQ(fonts().faceInfo(d->face).family, "latin");
}

TEST(TextShaping, CjkTextsUseTheirLanguagesFace) {
    GlyphAtlas atlas;
    const struct {
        int language;
        const char* family;
        const char* nameInFile; // proves the face index inside a collection
    } cases[] = {{Chinese, "cjk-sc", "Noto Sans CJK SC"},
                 {Japanese, "cjk-jp", "Noto Sans CJK JP"},
                 {Korean, "cjk-kr", "Noto Sans CJK KR"}};
    for (const auto& c : cases) {
        for (int id : {147, 10}) {
            const std::string text = tableText(id, c.language);
            const auto t = layout(fonts(), atlas, text, optionsFor(c.language));
            EXPECT_EQ(t.missingGlyphs, 0) << text;
            ASSERT_FALSE(t.glyphs.empty());
            for (const auto& g : t.glyphs) {
                EXPECT_NE(g.glyph, 0u) << text;
                EXPECT_EQ(fonts().faceInfo(g.face).family, c.family) << text;
            }
            EXPECT_EQ(fonts().familyNameInFile(t.glyphs[0].face), c.nameInFile);
        }
    }
}

TEST(TextShaping, FallbackChainFillsMissingCharactersOneByOne) {
    GlyphAtlas atlas;
    // Stray CJK and Arabic in an English line; Latin inside a Chinese one.
    const std::string english = "Free 無料 مجانًا";
    const auto e = layout(fonts(), atlas, english, optionsFor(English));
    EXPECT_EQ(e.missingGlyphs, 0);
    EXPECT_EQ(fonts().faceInfo(glyphAtByte(e, 0)->face).family, "latin");
    EXPECT_EQ(fonts().faceInfo(glyphAtByte(e, 5)->face).family, "cjk-sc");
    EXPECT_EQ(
        fonts()
            .faceInfo(glyphAtByte(e, static_cast<std::uint32_t>(english.rfind(' ') + 1))->face)
            .family,
        "arabic");

    const auto zh = layout(fonts(), atlas, "售价 Price", optionsFor(Chinese));
    EXPECT_EQ(zh.missingGlyphs, 0);
    EXPECT_EQ(fonts().faceInfo(glyphAtByte(zh, 0)->face).family, "cjk-sc");
}

TEST(TextShaping, BoldUsesTheBoldFaces) {
    GlyphAtlas atlas;
    auto o = optionsFor(Japanese);
    o.bold = true;
    const auto t = layout(fonts(), atlas, tableText(147, Japanese), o);
    ASSERT_FALSE(t.glyphs.empty());
    EXPECT_EQ(fonts().faceInfo(t.glyphs[0].face).weight, Weight::Bold);
    EXPECT_EQ(fonts().faceInfo(t.glyphs[0].face).family, "cjk-jp");
}

// The fonts the build ships must draw every text of the game in every
// language and both weights: a subset that lost a character, or a chain that
// lacks a script, fails here.
TEST(TextShaping, ShippedFontsCoverTheWholeTextTable) {
    const auto& rows = languageTable();
    ASSERT_GT(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), static_cast<std::size_t>(fonts().languageCount()) + 1);
    for (int lang = 0; lang < fonts().languageCount(); ++lang)
        EXPECT_EQ(rows[0][static_cast<std::size_t>(lang) + 1], fonts().language(lang).name)
            << "fonts.json and language.csv disagree on language " << lang;

    GlyphAtlas atlas;
    TextLayout t;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        for (int lang = 0; lang < fonts().languageCount(); ++lang) {
            const std::string& text = rows[r].at(static_cast<std::size_t>(lang) + 1);
            for (bool bold : {false, true}) {
                auto o = optionsFor(lang, 32);
                o.bold = bold;
                layout(fonts(), atlas, text, o, t);
                EXPECT_EQ(t.missingGlyphs, 0)
                    << "text " << rows[r][0] << " in " << fonts().language(lang).name
                    << (bold ? " bold: " : ": ") << text;
            }
        }
    }
}

TEST(TextShaping, BrokenUtf8StillLaysOut) {
    GlyphAtlas atlas;
    const std::string bad = std::string("Lv") + '\xC3' + "\xFF" + "5";
    const auto t = layout(fonts(), atlas, bad, optionsFor(English));
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_NE(glyphAtByte(t, 0), nullptr);
    EXPECT_NE(glyphAtByte(t, static_cast<std::uint32_t>(bad.size() - 1)), nullptr);
}

// Lines are stacked by the language's line box; no text of the table may
// reach into the line above or below.
TEST(TextShaping, TableTextsStayInsideTheirLineBox) {
    const auto& rows = languageTable();
    GlyphAtlas atlas;
    TextLayout t;
    const int size = 64;
    for (int lang = 0; lang < fonts().languageCount(); ++lang) {
        const auto& fontsOf = fonts().language(lang);
        const auto box = fonts().lineMetrics(lang, Weight::Regular);
        const float ascender = box.ascender * size, descender = box.descender * size;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            layout(fonts(), atlas, rows[r].at(static_cast<std::size_t>(lang) + 1),
                   optionsFor(lang, size), t);
            for (const auto& q : t.quads) {
                const float baseline = t.lines[q.line].baseline;
                EXPECT_LE(baseline - q.y0, ascender + 2)
                    << "text " << rows[r][0] << " in " << fontsOf.name;
                EXPECT_LE(q.y1 - baseline, descender + 2)
                    << "text " << rows[r][0] << " in " << fontsOf.name;
            }
        }
    }
}

TEST(TextFontList, AValueOfTheWrongKindRefusesTheListWithItsKey) {
    const auto dir = std::filesystem::temp_directory_path() / "sw-fontlist-test";
    std::filesystem::create_directories(dir);
    const std::string families = R"("families": { "latin": { "regular": { "file": "a.ttf" },
                                                              "bold": { "file": "b.ttf" } } })";
    struct Case {
        const char* languages;
        const char* problem;
    };
    const Case cases[] = {
        {R"([{ "name": "English", "direction": "sideways", "fallback": ["latin"] }])",
         "key 'languages[0].direction': expected one of ltr, rtl, got \"sideways\""},
        {R"([{ "name": "English", "fallback": "latin" }])",
         "key 'languages[0].fallback': expected an array of strings, got \"latin\""},
        {R"([{ "name": "English", "fallback": ["latin"], "lineMetrics": { "ascender": "1", "descender": 0.5 } }])",
         "key 'languages[0].lineMetrics.ascender': expected a number, got \"1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages);
        std::ofstream(dir / "fonts.json")
            << "{" << families << R"(, "languages": )" << c.languages << "}";
        FontLibrary fonts;
        std::string error;
        EXPECT_FALSE(fonts.load(dir, error));
        EXPECT_EQ(error, (dir / "fonts.json").string() + ", " + c.problem);
    }
    std::filesystem::remove_all(dir);
}
