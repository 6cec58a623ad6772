/*
 * Runs the pieces of one job at a time on a lazily started pool plus the calling thread.
 * Workers::run hands the job to Pool::run, which publishes it under the mutex, wakes the threads
 * and takes pieces itself through work. Threads sleep in loop until the generation changes, then
 * claim pieces from the same atomic ticket. The caller returns only once m_done reaches the count,
 * because ctx points at its own callable.
 */
#include "engine/core/Workers.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {
namespace {

constexpr int kMaxDefaultWorkers = 7;

int defaultCount() {
    if (const char* env = std::getenv("SW_WORKERS"); env && *env) {
        char* end = nullptr;
        const long n = std::strtol(env, &end, 10);
        SW_ASSERT(end && *end == '\0' && n >= 0 && n <= 256,
                  "SW_WORKERS must be a whole number from 0 to 256 (0: no worker threads)");
        return static_cast<int>(n);
    }
    const int hw = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when unknown, which clamps from -1 to 0 workers; 4 gives
    // 3, and 16 gives 7.
    return std::clamp(hw - 1, 0, kMaxDefaultWorkers);
}

// A piece is claimed by bumping a ticket that carries the job's number in its
// high half, so a worker that wakes late for a finished job cannot take a
// piece of the next one with the old job's function.
class Pool {
public:
    explicit Pool(int n) {
        m_threads.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            m_threads.emplace_back([this] { loop(); });
    }
    ~Pool() {
        {
            // Setting the flag under the mutex keeps a worker from missing it between testing the
            // wait condition and falling asleep.
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads) t.join();
    }
    int size() const { return static_cast<int>(m_threads.size()); }

    void run(int count, void (*call)(void*, int), void* ctx) {
        Job job;
        {
            std::lock_guard lock(m_mutex);
            job = {++m_generation, count, call, ctx};
            m_job = job;
            m_done.store(0, std::memory_order_relaxed);
            // Stored after m_done is cleared, with release order, so whoever claims a piece of
            // this job adds to the fresh counter. Job 3 starts at 3 << 32, meaning piece 0.
            m_ticket.store(job.generation << 32, std::memory_order_release);
        }
        m_wake.notify_all();
        work(job);
        // The last pieces may still run on workers: wait for them, briefly
        // spinning, since a step's pieces are short.
        while (m_done.load(std::memory_order_acquire) < count)
            std::this_thread::yield();
    }

private:
    struct Job {
        std::uint64_t generation = 0;
        int count = 0;
        void (*call)(void*, int) = nullptr;
        void* ctx = nullptr;
    };

    void work(const Job& job) {
        for (;;) {
            std::uint64_t t = m_ticket.load(std::memory_order_acquire);
            for (;;) {
                // Testing before the bump keeps the low half from passing count, so it cannot
                // carry into the job number. A failed exchange reloads t, and both tests run
                // again.
                if ((t >> 32) != job.generation || static_cast<int>(t & 0xffffffffu) >= job.count)
                    return;
                if (m_ticket.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel)) break;
            }
            job.call(job.ctx, static_cast<int>(t & 0xffffffffu));
            // Pairs with the acquire load in run: what the pieces wrote is visible to the caller
            // when the job returns.
            m_done.fetch_add(1, std::memory_order_acq_rel);
        }
    }

    void loop() {
        // Matches the initial m_generation, so a new thread sleeps until there is a first job.
        std::uint64_t seen = 0;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_quit || m_generation != seen; });
                if (m_quit) return;
                seen = m_generation;
                // Copied under the lock because run overwrites m_job for the next job. A worker
                // that slept through several jobs picks up just the latest.
                job = m_job;
            }
            work(job);
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_quit = false;
    std::uint64_t m_generation = 0;
    Job m_job;
    std::atomic<std::uint64_t> m_ticket{0};
    std::atomic<int> m_done{0};
};

struct State {
    std::unique_ptr<Pool> pool;
    bool started = false;
    bool running = false;
};

State& state() {
    static State s;
    return s;
}

Pool& pool() {
    State& s = state();
    if (!s.started) {
        s.pool = std::make_unique<Pool>(defaultCount());
        s.started = true;
    }
    return *s.pool;
}

} // namespace

int Workers::count() {
    return pool().size();
}

void Workers::setCount(int n) {
    SW_ASSERT(n >= 0, "Workers::setCount takes 0 or more threads");
    State& s = state();
    SW_ASSERT(!s.running, "Workers::setCount was called from inside parallelFor; call it "
                          "between jobs");
    // Destroying the old pool joins its threads before the new ones start.
    s.pool.reset();
    s.pool = std::make_unique<Pool>(n);
    s.started = true;
}

void Workers::run(int count, void (*call)(void*, int), void* ctx) {
    if (count <= 0) return;
    State& s = state();
    SW_ASSERT(!s.running, "Workers::parallelFor was called from inside a piece of another; "
                          "split the work in one job");
    Pool& p = pool();
    // With no workers or a single piece, waking threads gains nothing, so the pieces run here in
    // index order.
    if (p.size() == 0 || count == 1) {
        for (int i = 0; i < count; ++i) call(ctx, i);
        return;
    }
    s.running = true;
    p.run(count, call, ctx);
    s.running = false;
}

} // namespace eng
