#pragma once
// FIFOs where files belong, for the readers that must refuse them. Opening one for reading
// waits for a writer, so a check runs under a watchdog that opens the writing end after a few
// seconds: a reader that waited then fails its test instead of hanging the suite.

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {

inline void makeFifo(const std::filesystem::path& p) {
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p;
}

inline void expectNoWaitOn(const std::vector<std::filesystem::path>& fifos,
                           const std::function<void()>& run) {
    std::atomic<bool> done{false}, freed{false};
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done) {
            if (std::chrono::steady_clock::now() > deadline) {
                for (const auto& p : fifos) {
                    const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        freed = true;
                        ::close(fd);
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    run();
    done = true;
    watchdog.join();
    EXPECT_FALSE(freed) << "a reader waited on a FIFO";
}

} // namespace testing_support
