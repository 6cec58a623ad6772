// Every machine kind keeps making batches for as long as material lasts, at
// every nozzle count and at the speeds the line can give it.

#include "tests/lines/IceCreamFixture.h"

#include <tuple>

using testing_support::IceCreamFixture;

namespace {

enum class Pace { resting, speedEvent, touch };

class IceCreamCycleTest
    : public IceCreamFixture,
      public ::testing::WithParamInterface<std::tuple<const char*, int, Pace>> {
protected:
    Mechanism& build(const std::string& kind, int lv) {
        if (kind == "IceCream") return machine<IceCream>(kind, lv);
        if (kind == "IceCreamBlock") return machine<IceCreamBlock>(kind, lv);
        return machine<IceCreamTwoBlock>(kind, lv);
    }
};

TEST_P(IceCreamCycleTest, BatchesKeepComingWithPlentyOfMaterial) {
    const auto [kind, lv, pace] = GetParam();
    Mechanism& m = build(kind, lv);
    if (pace == Pace::speedEvent) {
        m.setVelocity(3.0f, 10.0f);
        m.setPreVelocity(3.0f, 10.0f);
    }
    feed(m, 100000);
    for (int window = 0; window < 8; ++window) {
        SCOPED_TRACE(window);
        const std::size_t before = sales.size();
        for (int s = 0; s < 30; ++s) {
            // A player tapping the input belt now and then.
            if (pace == Pace::touch && s % 6 == 0) m.accelerateSpeed(5.0f);
            if (pace == Pace::touch && s % 6 == 2) m.startSlowDownTween();
            runFor(1.0f);
        }
        ASSERT_GT(sales.size(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , IceCreamCycleTest,
    ::testing::Combine(::testing::Values("IceCream", "IceCreamBlock", "IceCreamTwoBlock"),
                       ::testing::Values(1, 9, 10, 25, 75, 100),
                       ::testing::Values(Pace::resting, Pace::speedEvent, Pace::touch)));

} // namespace
