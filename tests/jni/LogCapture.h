#pragma once
// Warnings and errors as the tests see them; the bridge may log from any
// Java thread (a message dropped on the SDK's), so the record is locked.

#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace javaside {

class LogCapture {
public:
    LogCapture() {
        m_old = eng::log::setSink([this](eng::log::Level level, std::string_view m) {
            if (level == eng::log::Level::Info) return;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.emplace_back(m);
        });
    }
    ~LogCapture() { eng::log::setSink(std::move(m_old)); }

    // How many lines hold every one of the parts.
    int count(std::initializer_list<std::string> parts) {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const std::string& line : m_lines) {
            bool all = true;
            for (const std::string& p : parts)
                all = all && line.find(p) != std::string::npos;
            n += all;
        }
        return n;
    }
    bool has(std::initializer_list<std::string> parts) { return count(parts) > 0; }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    eng::log::Sink m_old;
};

} // namespace javaside
