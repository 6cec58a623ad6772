// Draws sample lines of three scripts into PNGs (in the test temp folder, or
// SW_TEXT_PREVIEW_DIR when set) for a person to look at, and checks that the
// ink lands inside the block the layout reports.

#include "TextTestSupport.h"

#include <cstdlib>
#include <filesystem>

using namespace eng::text;
using namespace texttest;

namespace {

std::filesystem::path previewDir() {
    if (const char* dir = std::getenv("SW_TEXT_PREVIEW_DIR")) return dir;
    return std::filesystem::path(::testing::TempDir()) / "sw-text-preview";
}

} // namespace

TEST(TextPreview, SampleLinesDrawInsideTheirBlock) {
    const struct {
        const char* name;
        int language;
        std::string text;
    } samples[] = {
        {"arabic", Arabic,
         tableText(26, Arabic) + "\n" + tableText(113, Arabic) + "\n" + tableText(66, Arabic)},
        {"chinese", Chinese, tableText(10, Chinese) + "\n" + tableText(22, Chinese)},
        {"russian", Russian, tableText(10, Russian) + "\n" + tableText(130, Russian)},
    };
    const auto dir = previewDir();
    std::filesystem::create_directories(dir);
    const std::uint32_t background = 0xFFE8F7FFu; // cream-100, opaque
    for (const auto& s : samples) {
        GlyphAtlas atlas;
        LayoutOptions o;
        o.language = s.language;
        o.fontSize = 40;
        o.boxWidth = 680;
        o.boxHeight = 360;
        o.hAlign = HAlign::Center;
        o.vAlign = VAlign::Middle;
        o.outline = 2;
        o.shadow = true;
        const auto t = layout(fonts(), atlas, s.text, o);
        EXPECT_EQ(t.missingGlyphs, 0) << s.name;
        EXPECT_TRUE(t.fits) << s.name;

        const int margin = 20;
        Image image(static_cast<int>(o.boxWidth) + 2 * margin,
                    static_cast<int>(o.boxHeight) + 2 * margin, background);
        LayerColors colors;
        colors.fill = 0xFF18345Au;    // choc-700 body text
        colors.outline = 0xFFFFFFFFu; // white
        colors.shadow = 0x60000000u;
        drawLayout(t, atlas, image, margin, margin, colors);
        const auto path = (dir / (std::string("text-") + s.name + ".png")).string();
        ASSERT_TRUE(writePng(path, image)) << path;
        std::printf("[ preview ] %s\n", path.c_str());

        // Ink only within the block, give or take outline, shadow and the
        // parts of letters that reach past the line box (Arabic marks).
        const int slack = 12;
        int ink = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                std::uint32_t px = 0;
                for (int c = 0; c < 4; ++c)
                    px |= std::uint32_t(image.rgba[(std::size_t(y) * image.width + x) * 4 + c])
                          << (8 * c);
                if (px == background) continue;
                ++ink;
                const float bx = float(x - margin), by = float(y - margin);
                EXPECT_TRUE(bx >= t.left - slack && bx <= t.left + t.width + slack &&
                            by >= t.top - slack && by <= t.top + t.height + slack)
                    << s.name << ": ink at " << x << "," << y;
                if (::testing::Test::HasFailure()) return;
            }
        EXPECT_GT(ink, 2000) << s.name;
    }
}
