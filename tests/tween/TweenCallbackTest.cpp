// A tween callback may replace or clear itself while it runs; whatever it
// leaves in its place is what runs next.

#include "engine/tween/Tween.h"

#include "engine/scene/World.h"
#include "tests/engine/EngineTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

using eng::Tween;
using engtest::Events;

class TweenCallbackTest : public engtest::WorldTest {};

TEST_F(TweenCallbackTest, WhatACallbackLeavesInItsPlaceRunsNext) {
    struct Case {
        const char* name;
        // What the first call does to the tween's onUpdate.
        std::function<void(Tween&, Events&)> act;
        Events calls;
    };
    const Case cases[] = {
        {"keeps itself", [](Tween&, Events&) {}, {"first", "first", "first"}},
        {"replaces itself",
         [](Tween& t, Events& calls) { t.onUpdate([&calls] { calls.push_back("second"); }); },
         {"first", "second", "second"}},
        {"clears itself", [](Tween& t, Events&) { t.onUpdate(nullptr); }, {"first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events calls;
        float value = 0.0f;
        bool acted = false;
        Tween t;
        // The label makes the callback too big to be held inside the
        // std::function, the case where running it from a copy allocated.
        const std::string label = "first, with a label longer than any inline buffer";
        t = Tween::to([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f)
                .onUpdate([&, label] {
                    calls.push_back(label.substr(0, 5));
                    if (!std::exchange(acted, true)) c.act(t, calls);
                });
        frames(3);
        EXPECT_EQ(calls, c.calls);
        t.kill();
    }
}

} // namespace
