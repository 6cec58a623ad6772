#pragma once
// A small pool of persistent worker threads for work that splits into
// independent pieces (the physics regions of a step). The threads start on
// first use and sleep between jobs; a job costs no thread creation and no
// allocation.
//
// How many: hardware threads - 1, at most 7, or the SW_WORKERS environment
// variable (0: every piece runs on the calling thread). The calling thread
// always takes pieces too, so n workers run up to n + 1 pieces at once.

#include <type_traits>
#include <utility>

namespace eng {

class Workers {
public:
    // Calls fn(i) for every i in [0, count), spread over the workers and the
    // calling thread, and returns when all are done. Pieces run in no
    // particular order and must not touch each other's data. Not reentrant:
    // fn must not call parallelFor.
    template <class Fn> static void parallelFor(int count, Fn&& fn) {
        auto call = [](void* ctx, int i) { (*static_cast<std::remove_reference_t<Fn>*>(ctx))(i); };
        run(count, call, const_cast<void*>(static_cast<const void*>(&fn)));
    }

    // Worker threads besides the caller (starts them if needed).
    static int count();
    // Stops the workers and starts n instead (tests; n >= 0). Call only
    // while no parallelFor runs.
    static void setCount(int n);

private:
    static void run(int count, void (*call)(void*, int), void* ctx);
};

} // namespace eng
