// Colours and fields as content files write them, and what is refused.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/FieldReader.h"

namespace {

using nlohmann::json;

TEST(ContentColor, EveryFormOurFilesUseAndNothingElse) {
    struct Good {
        const char* text;
        eng::Color want;
    };
    // Arrays hold three or four fractions and strings hold six or eight hex digits, with or
    // without '#' and in either case. Leaving out alpha gives an opaque colour, as [1, 0.5, 0]
    // shows.
    const Good good[] = {
        {R"([1, 0.5, 0])", {1, 0.5f, 0, 1}},
        {R"([0, 0, 0, 0.25])", {0, 0, 0, 0.25f}},
        {R"("#336699")", eng::Color::bytes(0x33, 0x66, 0x99)},
        {R"("#33669980")", eng::Color::bytes(0x33, 0x66, 0x99, 0x80)},
        {R"("FFF3E4FF")", eng::Color::bytes(0xFF, 0xF3, 0xE4, 0xFF)},
        {R"("fff3e4")", eng::Color::bytes(0xFF, 0xF3, 0xE4)},
    };
    for (const Good& g : good) {
        SCOPED_TRACE(g.text);
        auto c = eng::parseColor(json::parse(g.text));
        ASSERT_TRUE(c);
        EXPECT_EQ(*c, g.want);
    }
    // Near misses of the accepted forms: five digits, five components, a string among the numbers.
    // [255, 128, 0] is refused and not scaled, so byte values have to be written in hex.
    for (const char* bad :
         {R"(12)", R"([1, 1])", R"([1, 1, 1, 1, 1])", R"([255, 128, 0])", R"([1, "1", 1])",
          R"("#12345")", R"("#GG0000")", R"("")", R"({"r": 1, "g": 1, "b": 1})", R"(null)"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::parseColor(json::parse(bad)));
    }
}

// A read returns true only when it stored a value. Both a missing key and a wrong one return false
// and leave the variable alone, but just the wrong one adds an error. Errors pile up in the order
// of the reads, so reordering the calls changes the expected list.
TEST(ContentFields, AMissingKeyKeepsItsValueAndAWrongOneIsNamed) {
    const auto fields = json::parse(R"({ "speed": 2, "count": 3.5, "mode": "Fast", "tint": 12,
                                         "small": 300, "colors": { "normal": [1, 1, 1], "presed": 1 },
                                         "steps": [ { "t": 0 }, { "t": "late" } ], "extra": 1 })");
    eng::ContentErrors errors;
    eng::FieldReader r(fields, "Scenes/x.json: node 'A', component B", errors);
    float speed = 0, absent = 7;
    int count = 1;
    std::int8_t small = 0;
    eng::Color tint = eng::Color::white();
    enum class Mode { Slow, Fast } mode = Mode::Slow;
    EXPECT_TRUE(r.read("speed", speed));
    EXPECT_FALSE(r.read("absent", absent));
    EXPECT_FALSE(r.read("count", count));
    EXPECT_FALSE(r.read("small", small));
    EXPECT_FALSE(r.read("tint", tint));
    EXPECT_TRUE(r.readEnum("mode", mode, {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}}));
    eng::Color normal;
    // Keys left unread in a nested object are reported as errors when its callback is done:
    // 'colors.presed' is already in the list below, before reportUnread is called.
    r.object("colors", [&](eng::FieldReader& c) { c.read("normal", normal); });
    std::vector<float> steps;
    // The callback runs for both elements even though the second is bad. Its t stays at -1, and
    // the error path carries the index, 'steps[1].t'.
    r.each("steps", [&](eng::FieldReader& s) {
        float t = -1;
        s.read("t", t);
        steps.push_back(t);
    });
    EXPECT_FLOAT_EQ(speed, 2);
    EXPECT_FLOAT_EQ(absent, 7); // missing keeps the default
    EXPECT_EQ(count, 1);        // wrong leaves the value alone
    EXPECT_EQ(tint, eng::Color::white());
    EXPECT_EQ(mode, Mode::Fast);
    EXPECT_EQ(steps, (std::vector<float>{0, -1}));
    const std::string at = "Scenes/x.json: node 'A', component B, key ";
    EXPECT_EQ(errors.errors(),
              (std::vector<std::string>{
                  at + "'count': expected a whole number from -2147483648 to 2147483647, got 3.5",
                  at + "'small': expected a whole number from -128 to 127, got 300",
                  at + "'tint': expected " + std::string(eng::kColorForms) + ", got 12",
                  at + "'colors.presed': unknown key",
                  at + "'steps[1].t': expected a number, got \"late\"",
              }));
    // At the top level the caller picks the severity and the moment. 'count', 'small' and 'tint'
    // failed to convert but count as read, so 'extra' is the one key reported.
    r.reportUnread(eng::FieldReader::Unread::Warning);
    EXPECT_EQ(errors.warnings(), (std::vector<std::string>{at + "'extra': unknown key"}));
}

} // namespace
