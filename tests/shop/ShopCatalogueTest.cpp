// The shop's catalogue: read whole or not at all, with one error that names
// the file, what is wrong and how to fix it; and the prize draw, measured
// against the weights it is meant to follow.

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/res/Resources.h"
#include "game/save/ArchiveMgr.h"
#include "game/save/Config.h"
#include "game/shop/ShopCooldowns.h"
#include "tests/engine/EngineTestSupport.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Parses the asset afresh on each call, so a test may edit the returned value without the change
// reaching the next case.
nlohmann::json shippedCatalogue() {
    std::ifstream in(std::filesystem::path(SW_ASSET_DIR) / "Resources/Config/ShopInfoJson.json");
    return nlohmann::json::parse(in);
}

// What load() heard from the log, in order of arrival; messages of other levels are dropped.
struct Loaded {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// Loads the catalogue from a resource root holding only that text (none: no file).
Loaded load(const std::optional<std::string>& text) {
    engtest::TempDir assets;
    std::filesystem::create_directories(assets / "Resources/Config");
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // LoadShopInfo reads the file.
    if (text) std::ofstream(assets / "Resources/Config/ShopInfoJson.json") << *text;
    const auto oldRoot = eng::Resources::root();
    eng::Resources::setRoot(assets.path());
    Loaded out;
    // The sink writes into the local `out`, so the old sink has to be back before load() returns;
    // a message logged later would otherwise reach a dead object.
    auto old = eng::log::setSink([&](eng::log::Level level, std::string_view m) {
        if (level == eng::log::Level::Error) out.errors.emplace_back(m);
        if (level == eng::log::Level::Warning) out.warnings.emplace_back(m);
    });
    // The result lands in the static lists of Config, which is why the tests look there after
    // load() has returned.
    ArchiveMgr::LoadShopInfo();
    eng::log::setSink(std::move(old));
    eng::Resources::setRoot(oldRoot);
    return out;
}

// One list that still holds an item makes this false, so a half-cleared catalogue does not pass as
// refused.
bool catalogueEmpty() {
    return Config::BonusInfo.empty() && Config::DiamondInfo.empty() && Config::BoostInfo.empty() &&
           Config::BonusWeightInfo.empty();
}

TEST(ShopCatalogue, TheShippedCatalogueLoadsWholeAndQuietly) {
    const Loaded r = load(shippedCatalogue().dump());
    // The streamed part is evaluated only when the check fails, and then there is a first message
    // to show.
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    ASSERT_EQ(Config::BonusInfo.size(), 3u);
    ASSERT_EQ(Config::DiamondInfo.size(), 1u);
    ASSERT_EQ(Config::BoostInfo.size(), 5u);
    EXPECT_FALSE(Config::BonusWeightInfo.empty());
    EXPECT_EQ(Config::BoostInfo[4].AcquireType, "Profit");
    EXPECT_GT(Config::DiamondInfo[0].TimeCD, 0);
}

TEST(ShopCatalogue, BadDataIsRefusedWholeWithAnErrorNamingFileFaultAndFix) {
    using Edit = std::function<void(nlohmann::json&)>;
    // `edit` breaks a fresh copy of the shipped catalogue; `names` is the piece of the error text
    // that tells this fault from the others.
    struct Case {
        const char* label;
        Edit edit; // nullptr: no file at all
        const char* names;
    };
    // Each entry brings in one fault. An erased weight is reported as 0, just like a weight
    // written as 0, and erasing index 2 of the three boxes gives "2 items instead of 3".
    const Case cases[] = {
        {"no file", nullptr, "the file is missing"},
        {"not an object", [](auto& j) { j = nlohmann::json::array(); }, "not a JSON object"},
        {"no Boost", [](auto& j) { j.erase("Boost"); }, "the key \"Boost\" is missing"},
        {"no BonusWeight", [](auto& j) { j.erase("BonusWeight"); },
         "the key \"BonusWeight\" is missing"},
        {"Diamond not an array", [](auto& j) { j["Diamond"] = 5; },
         "the key \"Diamond\" is not an array"},
        {"a box too few", [](auto& j) { j["Bonus"].erase(2); },
         "\"Bonus\" holds 2 items instead of 3"},
        {"zero weight", [](auto& j) { j["BonusWeight"][1]["Weight2"] = 0; },
         "BonusWeight[1] has the Weight2 0"},
        {"negative weight", [](auto& j) { j["BonusWeight"][0]["Weight3"] = -4; },
         "BonusWeight[0] has the Weight3 -4"},
        {"missing weight", [](auto& j) { j["BonusWeight"][2].erase("Weight1"); },
         "BonusWeight[2] has the Weight1 0"},
        {"unknown prize", [](auto& j) { j["BonusWeight"][3]["Type"] = "Gem"; },
         "BonusWeight[3] has the unknown prize Type \"Gem\""},
        {"prize worth nothing", [](auto& j) { j["BonusWeight"][0]["AcquireCount"] = 0; },
         "BonusWeight[0] has the AcquireCount 0"},
        {"weight not whole", [](auto& j) { j["BonusWeight"][0]["Weight1"] = 2.5; },
         "BonusWeight[0], key 'Weight1'"},
        {"price below zero", [](auto& j) { j["Boost"][3]["Cost"] = -10; },
         "Boost[3] has the Cost -10"},
        {"cool-down below zero", [](auto& j) { j["Diamond"][0]["TimeCD"] = -1; },
         "Diamond[0] has the TimeCD -1"},
        {"boost in a skip's place", [](auto& j) { j["Boost"][1]["AcquireType"] = "Profit"; },
         "Boost[1] has the AcquireType \"Profit\" instead of \"Skip\""},
        {"free box for diamonds", [](auto& j) { j["Bonus"][0]["CostType"] = "Diamond"; },
         "Bonus[0] has the CostType \"Diamond\" instead of \"ADS\""},
        {"price as text", [](auto& j) { j["Bonus"][1]["Cost"] = "10"; }, "Bonus[1], key 'Cost'"},
        {"weights past 32 bits",
         [](auto& j) {
             // Each weight fits a signed 32-bit integer (at most 2147483647), but the two add up
             // to at least 4000000000, so only a check of the column's sum can refuse them.
             j["BonusWeight"][0]["Weight1"] = 2000000000;
             j["BonusWeight"][1]["Weight1"] = 2000000000;
         },
         "the Weight1 column sums to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<std::string> text;
        // An empty std::function tests false, so the "no file" case leaves text unset and load()
        // writes nothing.
        if (c.edit) {
            auto j = shippedCatalogue();
            c.edit(j);
            text = j.dump();
        }
        load(shippedCatalogue().dump()); // a full catalogue from before must not survive
        // Without this, a preload that failed would make the emptiness check below pass for the
        // wrong reason.
        ASSERT_FALSE(catalogueEmpty());
        const Loaded r = load(text);
        EXPECT_TRUE(catalogueEmpty());
        // One error per refusal, and an assertion because the next line indexes it.
        ASSERT_EQ(r.errors.size(), 1u);
        const std::string& e = r.errors[0];
        EXPECT_NE(e.find("Config/ShopInfoJson.json"), std::string::npos) << e;
        EXPECT_NE(e.find(c.names), std::string::npos) << e;
        // The advice and the consequence are the same for each fault, even one that has nothing to
        // do with weights.
        EXPECT_NE(e.find("Weight1, Weight2 and Weight3 of at least 1"), std::string::npos) << e;
        EXPECT_NE(e.find("The shop shows no items"), std::string::npos) << e;
    }
}

TEST(ShopCatalogue, AnAbsentTextKeyReadsEmptyWithAWarningNamingIt) {
    auto j = shippedCatalogue();
    j["Boost"][0].erase("Icon2");
    j["Boost"][0].erase("AcquireDiamondCount"); // numbers read as 0 without a word
    const Loaded r = load(j.dump());
    EXPECT_TRUE(r.errors.empty());
    ASSERT_EQ(Config::BoostInfo.size(), 5u);
    EXPECT_EQ(Config::BoostInfo[0].Icon2, "");
    // Two keys were erased but one warning is expected, which proves the missing number stays
    // silent.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("Boost[0], key 'Icon2'"), std::string::npos) << r.warnings[0];
}

// ---------------------------------------------------------------------------
// the draw

// The 99 % point of the chi-square distribution for 1..12 degrees of freedom.
constexpr double kChiSquare99[] = {6.635,  9.210,  11.345, 13.277, 15.086, 16.812,
                                   18.475, 20.090, 21.666, 23.209, 24.725, 26.217};

TEST(ShopDraw, HundredThousandSeededBoxesFollowTheWeightsOfEachColumn) {
    // Loads again because Config is shared and an earlier test may have left it empty or altered.
    ASSERT_TRUE(load(shippedCatalogue().dump()).errors.empty());
    const auto& prizes = Config::BonusWeightInfo;
    ASSERT_GE(prizes.size(), 2u);
    // Twelve bounds cover at most 13 prizes; fewer than two prizes would leave no degree of
    // freedom and index before the table.
    ASSERT_LE(prizes.size(), std::size(kChiSquare99) + 1);
    ShopCooldowns shop([](auto&&...) {});
    // Works out totalWeight from Config's current prizes, so it has to follow the load and come
    // before the draws.
    shop.GainAllWeight();
    constexpr int kDraws = 100000;
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE("Weight" + std::to_string(column + 1));
        // Seeding per column makes each column's result repeatable and independent of the columns
        // drawn before it.
        eng::Random::seed(20261225);
        std::vector<int> seen(prizes.size(), 0);
        for (int i = 0; i < kDraws; ++i) {
            const int p = shop.RandomShopBonus(column);
            ASSERT_GE(p, 0);
            ASSERT_LT(p, static_cast<int>(prizes.size()));
            ++seen[static_cast<std::size_t>(p)];
        }
        double chi = 0.0;
        for (std::size_t i = 0; i < prizes.size(); ++i) {
            const int w = column == 0   ? prizes[i].Weight1
                          : column == 1 ? prizes[i].Weight2
                                        : prizes[i].Weight3;
            // The cast keeps the product out of int, where 100000 draws times a weight of 30000
            // would already overflow. The loader's minimum weight of 1 keeps the divisor below
            // above zero. With 25000 expected and 25100 seen, a prize adds 10000 / 25000 = 0.4.
            const double expected = kDraws * static_cast<double>(w) / shop.totalWeight[column];
            chi += (seen[i] - expected) * (seen[i] - expected) / expected;
        }
        // The counts must add up to kDraws, so one of them is not free. Five prizes give 4 degrees
        // of freedom and the bound at index 3, 13.277.
        const std::size_t df = prizes.size() - 1;
        std::printf(
            "shop draw Weight%d: chi-square %.3f, %zu degrees of freedom, 99%% bound %.3f\n",
            column + 1, chi, df, kChiSquare99[df - 1]);
        EXPECT_LT(chi, kChiSquare99[df - 1]);
    }
}

TEST(ShopDraw, AColumnThatWeighsNothingAlwaysGivesTheFirstPrize) {
    // Written straight into Config, since the loader refuses zero weights.
    Config::BonusWeightInfo = {{"Skip", 0, 0, 0, 60}, {"Pest", 0, 0, 0, 60}};
    ShopCooldowns shop([](auto&&...) {});
    shop.GainAllWeight();
    // Columns -1 and 3 lie outside the three weights and must give index 0 as well. The repeats
    // show that chance plays no part.
    for (int column : {0, 1, 2, -1, 3})
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(shop.RandomShopBonus(column), 0);
    // Even an empty table gives 0, so a caller cannot take the index as proof that a prize exists.
    Config::BonusWeightInfo.clear();
    shop.GainAllWeight();
    EXPECT_EQ(shop.RandomShopBonus(1), 0);
}

} // namespace
