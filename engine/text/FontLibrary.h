#pragma once
// The game's fonts as listed in <assets>/Fonts/fonts.json: families (each a
// regular and a bold face, a file and a face index inside a collection) and,
// per language index, a fallback chain of families and the paragraph
// direction. Font files are read on first use, so a language never pays for
// the faces it does not draw.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng::text {

using FaceId = std::uint16_t;

enum class Direction : std::uint8_t { LeftToRight, RightToLeft };
enum class Weight : std::uint8_t { Regular, Bold };

struct FaceInfo {
    std::string family; // key in the list: "latin", "cjk-sc", ...
    std::string name;   // "Noto Sans CJK SC"
    std::string file;   // below the fonts folder
    int index = 0;      // face inside a .ttc collection
    Weight weight = Weight::Regular;
};

struct LanguageFonts {
    std::string name; // "Chinese"
    std::string tag;  // BCP 47, handed to the shaper: "zh-Hans"
    Direction direction = Direction::LeftToRight;
    std::vector<FaceId> regular, bold; // fallback chains, the language's own face first
    // Line box in em when the list gives one (0: see lineMetrics()).
    float ascender = 0, descender = 0;

    const std::vector<FaceId>& chain(Weight w) const { return w == Weight::Bold ? bold : regular; }
};

// Vertical metrics in em (font units / units per em); descender is positive
// below the baseline.
struct FaceMetrics {
    float ascender = 0.8f, descender = 0.2f, lineGap = 0.0f;
    int unitsPerEm = 1000;
};

// 8-bit coverage, rows top down; left/top place the bitmap relative to the
// glyph origin on the baseline (top is up).
struct GlyphBitmap {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<std::uint8_t> coverage;
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The list and fonts under <asset root>/Fonts/ (eng::Resources::root()).
    bool loadFromAssets(std::string& error);
    // The list at fontsDir/fonts.json; font files are looked up in fontsDir.
    bool load(const std::filesystem::path& fontsDir, std::string& error);

    int languageCount() const;
    // An index outside the list gets the first language.
    const LanguageFonts& language(int index) const;

    // The box a line of the language occupies, in em: the list's lineMetrics
    // for the language when given, else the first face's ascender and
    // descender scaled to the list's lineHeight (or as they are without one).
    FaceMetrics lineMetrics(int language, Weight weight);

    std::size_t faceCount() const;
    const FaceInfo& faceInfo(FaceId id) const;
    // 0 when the face has no glyph for c or its file does not load.
    std::uint32_t glyphIndex(FaceId id, char32_t c);
    FaceMetrics metrics(FaceId id);
    // The family name inside the font file itself, e.g. "Noto Sans CJK JP":
    // shows that a list entry's face index picks the face it means.
    std::string familyNameInFile(FaceId id);
    // Bytes of font files read so far.
    std::size_t loadedBytes() const;

    // Renders a glyph at sizePx (em size in pixels), shifted right by
    // offsetX (a fraction of a pixel, for sub-pixel placement); with
    // outlinePx > 0 it renders the glyph grown by that radius instead, the
    // shape an outline is drawn from.
    bool rasterize(FaceId id, std::uint32_t glyph, int sizePx, float outlinePx, float offsetX,
                   GlyphBitmap& out);

    // The shaper's view of a face; defined in FontFace.h for engine/text only.
    struct Face;
    Face* face(FaceId id);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace eng::text
