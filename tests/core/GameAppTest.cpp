// What the game tells the engine: the options it adds to the command line.

#include "game/core/GameApp.h"

#include "engine/core/WallClock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Ties the parser to the options it fills: parsing through cl writes the game's values into the
// game member beside it. Each test case builds a new one so that no value carries over from an
// earlier parse.
struct GameCommandLine {
    eng::CommandLine cl;
    GameOptions game;
    GameCommandLine() { addGameOptions(cl, game); }
};

TEST(GameOptionsTest, HelpListsEveryOptionInItsPlace) {
    GameCommandLine c;
    // Compares the whole text, so order, spacing and wording all count. Options of the engine,
    // such as --headless, and of the game, such as --clock-offset, share one list.
    EXPECT_EQ(c.cl.usage("scoopworks"),
              "usage: scoopworks [options]\n"
              "  --headless            run without a window (fixed 1/60 s step)\n"
              "  --frames N            run N frames, then close as a player would (saves)\n"
              "  --data-dir DIR        keep saves and preferences in DIR\n"
              "  --clock-offset S      shift the wall clock the game reads by S seconds\n"
              "  --seed N              seed the random source\n"
              "  --script FILE         touches, taps and screenshots to play (docs/scripting.md)\n"
              "  --screenshot [N:]FILE write frame N (repeatable), or else the last frame, as PNG\n"
              "  --report FILE|-       write the game state and what is on screen as JSON at exit\n"
              "  --language N          start in language N (0-8)\n"
              "  --help                show this text\n");
}

TEST(GameOptionsTest, GoodValuesAreKept) {
    GameCommandLine c;
    std::string error;
    // Two of the values begin with a dash and must still be taken as values, not as options. The 8
    // is the highest language allowed.
    ASSERT_TRUE(c.cl.parse(
        {"--clock-offset", "-86400.5", "--report", "-", "--language", "8", "--headless"}, error))
        << error;
    EXPECT_EQ(c.game.clockOffsetSeconds, -86400.5);
    EXPECT_EQ(c.game.reportFile, "-");
    EXPECT_EQ(c.game.language, 8);
    // Engine options are read in the same pass but kept apart from the game's.
    EXPECT_TRUE(c.cl.engine().headless);

    // The ends of the clock's range are inside it.
    const double limit = eng::WallClock::kMaxOffsetSeconds;
    for (const double s : {limit, -limit}) {
        GameCommandLine edge;
        // to_string writes six decimals; the limit is a whole number of seconds, so it reads back
        // exactly.
        ASSERT_TRUE(edge.cl.parse({"--clock-offset", std::to_string(s)}, error)) << error;
        EXPECT_EQ(edge.game.clockOffsetSeconds, s);
    }
}

TEST(GameOptionsTest, BadValuesAreRefusedWithOneLine) {
    struct Case {
        Args args;
        // Fragments that must each appear somewhere in the message, usually the option's name and
        // the refused value.
        std::vector<const char*> mentions;
    };
    // "nan" and "inf" are valid spellings of floating-point values and 1e999 is too large for a
    // double, so reading a number is not enough: it must also be finite and in range. An empty
    // value and a missing one are both refused.
    const Case cases[] = {
        {{"--clock-offset", "soon"}, {"--clock-offset", "\"soon\""}},
        {{"--clock-offset", "nan"}, {"--clock-offset", "nan"}},
        {{"--clock-offset", "inf"}, {"--clock-offset", "inf"}},
        {{"--clock-offset", "1e999"}, {"--clock-offset", "1e999"}},
        // 2^40 s: converted unchecked, it wrapped to a date in the 18th century.
        {{"--clock-offset", "1099511627776"},
         {"--clock-offset", "-3155760000 to 3155760000", "\"1099511627776\""}},
        {{"--clock-offset", "-3155760001"}, {"--clock-offset", "3155760000"}},
        {{"--language", "9"}, {"--language", "0 to 8", "\"9\""}},
        {{"--language", "-1"}, {"--language", "-1"}},
        {{"--language", ""}, {"--language"}},
        {{"--report", ""}, {"--report"}},
        {{"--report"}, {"--report", "needs a value"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        GameCommandLine line;
        std::string error;
        EXPECT_FALSE(line.cl.parse(c.args, error));
        for (const char* m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << error;
        // The message has to fit on one line, without even a trailing newline.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

} // namespace
