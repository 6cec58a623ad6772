// The named item pools: registration by template path, reuse of idle
// objects, parking, and pools whose template is missing.

#include <gtest/gtest.h>

#include "tests/engine/EngineTestSupport.h"
#include "tests/lines/EngineFixture.h"

using MyPoolTest = linetest::EngineFixture;

TEST_F(MyPoolTest, ReturnedObjectsAreParkedApartAndReusedOnlyWhenIdle) {
    pool->createPoolPrefab("line3", 3, false);
    auto& belt = world->CreateObject("belt");
    Mechanism* a = pool->getPoolItem("line3", &belt);
    Mechanism* b = pool->getPoolItem("line3", &belt);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->poolName, "line3");
    EXPECT_EQ(a->curCout + 1, b->curCout);
    EXPECT_EQ(a->gameObject().parent(), &belt);

    a->curCout = 12;
    b->curCout = 40;
    a->play();
    pool->addPoolItem("line3", *a);
    pool->addPoolItem("line3", *b);
    pool->addPoolItem("line3", *b); // given back twice: still once in the list
    EXPECT_FALSE(a->isRun);
    EXPECT_EQ(a->transform().position(), (eng::Vec3{10000.0f, 1200.0f, 0.0f}));
    EXPECT_EQ(b->transform().position(), (eng::Vec3{10000.0f, 4000.0f, 0.0f}));
    EXPECT_EQ(pool->idleCount("line3"), 2u);

    auto& other = world->CreateObject("otherBelt");
    EXPECT_EQ(pool->getPoolItem("line3", &other), a);
    EXPECT_EQ(a->gameObject().parent(), &other);

    // The first idle one is still running: a new copy rather than waiting.
    b->play();
    Mechanism* c = pool->getPoolItem("line3", &other);
    ASSERT_TRUE(c);
    EXPECT_NE(c, b);
    EXPECT_EQ(c->curCout, pool->tototalMechanicsCount);
    EXPECT_EQ(pool->createdCount("line3"), 3u);
    EXPECT_EQ(pool->idleCount("line3"), 1u);
}

TEST_F(MyPoolTest, ANameKeepsTheTemplateItWasFirstRegisteredWith) {
    pool->createCreamPoolPrefab("cream_1", "cream9_1");
    pool->createCreamPoolPrefab("cream_2", "cream9_1");
    Mechanism* piece = pool->getPoolItem("cream9_1", nullptr);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->gameObject().name(), "cream_1");

    // Animation objects are fresh copies every time.
    pool->createCreamAniPoolPrefab("creamAni4");
    eng::GameObject* one = pool->getNewCreamAni("creamAni4");
    eng::GameObject* two = pool->getNewCreamAni("creamAni4");
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    EXPECT_EQ(pool->createdCount("creamAni4"), 0u);
}

TEST_F(MyPoolTest, AMissingTemplateIsSaidOnceByPathAndGivesNothing) {
    engtest::LogCapture errors;
    pool->createPoolPrefab("line33", 33, false);
    pool->createCreamAniPoolPrefab("creamAni33");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pool->getPoolItem("line33", nullptr), nullptr);
        EXPECT_EQ(pool->getNewCreamAni("creamAni33"), nullptr);
    }
    EXPECT_EQ(pool->getPoolItem("never", nullptr), nullptr);
    ASSERT_EQ(errors.errors.size(), 3u);
    EXPECT_NE(errors.errors[0].find("Prefabs/cream/line33"), std::string::npos);
    EXPECT_NE(errors.errors[1].find("Prefabs/Animation/cream/creamAni33"), std::string::npos);
    EXPECT_NE(errors.errors[2].find("'never'"), std::string::npos);

    // A template that is there but is no line part is refused once too.
    writeTemplate("Prefabs/cream/line34", R"({"name": "line34"})");
    pool->createPoolPrefab("line34", 34, false);
    EXPECT_EQ(pool->getPoolItem("line34", nullptr), nullptr);
    EXPECT_EQ(pool->getPoolItem("line34", nullptr), nullptr);
    EXPECT_EQ(errors.errors.size(), 4u);
    EXPECT_EQ(pool->tototalMechanicsCount, 0);
}
