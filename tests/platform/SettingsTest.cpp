/*
 * Checks how the desktop host's settings file is read: a missing file, a complete one and several
 * broken ones. Each test writes its text, if any, with writeSettings(), loads the settings and
 * looks at both the values and the problems the fixture collected. A file is taken whole or not at
 * all.
 */
#include "tests/platform/PlatformFixture.h"

namespace {
using testing_support::PlatformFixture;

class PlatformSettingsFile : public PlatformFixture {
protected:
    PlatformSettings load() {
        return PlatformSettings::load(dir / std::string(DesktopHost::kSettingsFile));
    }
};

TEST_F(PlatformSettingsFile, AMissingFileGivesTheDefaults) {
    // No file is a normal state: the defaults apply and nothing is logged.
    const PlatformSettings s = load();
    EXPECT_EQ(s.switchAdsSdk, "qn");
    EXPECT_TRUE(s.switchRebirth);
    EXPECT_EQ(s.isEU, "0");
    EXPECT_EQ(s.videoFillRate, 1.0);
    EXPECT_EQ(s.videoSeconds, 3.0);
    EXPECT_EQ(s.videoEnding, "reward");
    EXPECT_TRUE(problems.empty());
}

TEST_F(PlatformSettingsFile, EveryKeyIsRead) {
    // The values differ from the defaults checked above, so a key that was skipped would show.
    writeSettings(R"({"switchAdsSdk":"fyber","switchRebirth":false,"isEU":"1",
        "videoFillRate":0.25,"videoLoadSeconds":5,"videoSeconds":10.5,"videoEnding":"close"})");
    const PlatformSettings s = load();
    EXPECT_EQ(s.switchAdsSdk, "fyber");
    EXPECT_FALSE(s.switchRebirth);
    EXPECT_EQ(s.isEU, "1");
    EXPECT_EQ(s.videoFillRate, 0.25);
    EXPECT_EQ(s.videoLoadSeconds, 5.0);
    EXPECT_EQ(s.videoSeconds, 10.5);
    EXPECT_EQ(s.videoEnding, "close");
    EXPECT_TRUE(problems.empty());
}

TEST_F(PlatformSettingsFile, ABrokenFileIsNamedWithItsKeyAndGivesTheDefaults) {
    struct Row {
        const char* text;
        const char* key; // "" when the whole file is at fault
    };
    // The rows cover unreadable text, a wrong top-level type, wrong value types, values out of
    // range and an unknown key. Rows that name a key also carry a good "fyber", so getting "qn"
    // back proves that the good part is dropped too.
    const Row rows[] = {
        {"{\"switchAdsSdk\": \"fyber\",", ""},
        {"[\"qn\"]", ""},
        {R"({"switchAdsSdk":"fyber","switchRebirth":"yes"})", "switchRebirth"},
        {R"({"switchAdsSdk":"fyber","isEU":0})", "isEU"},
        {R"({"switchAdsSdk":"fyber","videoFillRate":1.5})", "videoFillRate"},
        {R"({"switchAdsSdk":"fyber","videoSeconds":-1})", "videoSeconds"},
        {R"({"switchAdsSdk":"fyber","videoLoadSeconds":"2"})", "videoLoadSeconds"},
        {R"({"switchAdsSdk":"fyber","videoEnding":"maybe"})", "videoEnding"},
        {R"({"switchAdsSdk":"fyber","fillrate":1})", "fillrate"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        problems.clear();
        writeSettings(r.text);
        const PlatformSettings s = load();
        EXPECT_EQ(s.switchAdsSdk, "qn") << "nothing of a broken file is used";
        // One entry per broken file, naming the file and, where a key is to blame, that key in
        // quotes.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(DesktopHost::kSettingsFile), std::string::npos) << problems[0];
        if (*r.key) {
            EXPECT_NE(problems[0].find(std::string("\"") + r.key + "\""), std::string::npos)
                << problems[0];
        }
    }
}

} // namespace
