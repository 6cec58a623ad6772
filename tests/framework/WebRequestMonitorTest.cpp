/*
 * Sends real HTTP requests from a scene component to small servers on the loopback, and checks
 * which callbacks come and with what. Each LocalServer answers from its own thread, while the test
 * runs frames until the request has ended. The time request takes the Date header of the answer,
 * parses it strictly and hands it over as local text. The fixture fakes the state of the network,
 * fixes the time zone and collects the log, so nothing depends on the machine's own connection or
 * clock setting.
 */
#include "game/framework/WebRequestMonitor.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using CommonWorkFlow::DateTime;
using CommonWorkFlow::WebRequestMonitor;
using CommonWorkFlow::WebResponse;

// A one-answer HTTP server on the loopback. With an empty answer it takes
// connections and never replies.
class LocalServer {
public:
    // If a socket call fails, the port stays 0, no thread is started and ok() is false. The thread
    // comes last, when the socket and port it depends on are ready.
    explicit LocalServer(std::string answer) : m_answer(std::move(answer)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one, so servers never fight over a number;
        // getsockname then tells which it was.
        addr.sin_port = 0;
        if (m_listen < 0 ||
            ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 4) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~LocalServer() {
        // The order matters: tell the thread to stop, wait for it, and only then close the
        // sockets. Closing first would take them away while the thread still uses them. After the
        // join, m_held belongs to this thread alone and needs no lock.
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        for (int fd : m_held) ::close(fd);
        if (m_listen >= 0) ::close(m_listen);
    }
    // The running thread points at this object, and the sockets are closed once, so a copy is
    // ruled out.
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    bool ok() const { return m_port != 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    // The request the server read, once it has answered.
    std::string request() const { return m_done ? m_request : std::string(); }

private:
    // Waits at most 20 ms, so the loops look at m_stop often and the destructor is not held up. It
    // is also true for a connection that was closed or broken, which the next recv then reports.
    bool readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 20) > 0;
    }
    // Runs on the server's own thread and deals with one connection at a time, with the same
    // answer for each, until the destructor stops it.
    void serve() {
        while (!m_stop) {
            if (!readable(m_listen)) continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) continue;
            if (m_answer.empty()) {
                // Kept open on purpose: closing it would end the request at once, where the client
                // should be left waiting.
                m_held.push_back(fd);
                continue;
            }
            std::string got;
            char buf[1024];
            // A request may arrive in pieces, so all the text so far is searched for the blank
            // line that ends the headers. A body is not waited for, as the requests here have
            // none.
            while (!m_stop && got.find("\r\n\r\n") == std::string::npos) {
                if (!readable(fd)) continue;
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                // Zero means that the client closed its side, and a negative value is an error.
                // What has come so far is still recorded.
                if (n <= 0) break;
                got.append(buf, static_cast<std::size_t>(n));
            }
            m_request = got;
            // Set after the text is stored. The flag is atomic, so a test that sees it set also
            // sees the whole request, and request() gives an empty string until then.
            m_done = true;
            ::send(fd, m_answer.data(), m_answer.size(), MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }
    }

    std::string m_answer;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::string m_request;
    std::vector<int> m_held;
};

// The headers go in as they are, so each must end in its own line break. The length is counted
// from the body.
std::string answer(const std::string& statusLine, const std::string& headers,
                   const std::string& body = "ok") {
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) m_oldTz = tz;
        setenv("TZ", "XST-8", 1); // eight hours ahead of universal time
        tzset();
        // 1 forces the network to count as present, 0 as absent, and -1 in TearDown lifts the
        // override.
        eng::Device::overrideInternetReachable(1);
        m_oldSink = eng::log::setSink([this](eng::log::Level level, std::string_view m) {
            logs.push_back({level, std::string(m)});
        });
        web = &world.CreateObject("root").AddComponent<WebRequestMonitor>();
        // Shorter than the five seconds pumpUntil allows, so a stuck request ends as an error
        // before the pump gives up.
        web->setTimeout(3s);
    }
    void TearDown() override {
        // Taken out first, because the sink writes into logs, a member that is gone soon after.
        // The world outlives this call, and anything it logs while closing goes to the old sink.
        eng::log::setSink(std::move(m_oldSink));
        eng::Device::overrideInternetReachable(-1);
        if (m_oldTz)
            setenv("TZ", m_oldTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Runs frames until done says so or a few seconds have passed.
    bool pumpUntil(const std::function<bool()>& done) {
        // Measured in real time, since the server and the timeout do not follow the frame step.
        // The short sleep in the loop leaves the other threads room to work.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world.frame(1.0f / 60);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    bool loggedError() const {
        for (const auto& [level, text] : logs)
            if (level == eng::log::Level::Error) return true;
        return false;
    }

    struct Calls {
        int start = 0, finish = 0, error = 0;
        std::string text;
    };
    // The callbacks keep a reference to calls, so it must live until the request has ended or the
    // monitor is gone.
    void askTime(Calls& calls) {
        web->GetGMTUniversalTime([&calls] { ++calls.start; },
                                 [&calls](std::string t) {
                                     ++calls.finish;
                                     calls.text = std::move(t);
                                 },
                                 [&calls] { ++calls.error; });
    }

    eng::World world;
    // Owned by the world; it dangles once the component is destroyed.
    WebRequestMonitor* web = nullptr;
    std::vector<std::pair<eng::log::Level, std::string>> logs;

private:
    std::optional<std::string> m_oldTz;
    eng::log::Sink m_oldSink;
};

TEST(WebRequestMonitorParse, ReadsRfc1123Dates) {
    struct Case {
        const char* text;
        std::optional<DateTime> when;
    };
    const auto at = [](int y, int mo, int d, int h, int mi, int s) {
        return std::optional<DateTime>(DateTime::FromDate(y, mo, d, h, mi, s));
    };
    // Accepted are a day of one or two digits, any letter case and spaces around the text. Refused
    // are days the month does not have, such as 29 February 2023, hour 24, minute 60, zones other
    // than plain GMT, and years or hours with too few digits. The last two cases are the older
    // date forms HTTP also knows, which are not read here.
    for (const Case& c : {
             Case{"Tue, 05 Mar 2024 14:07:09 GMT", at(2024, 3, 5, 14, 7, 9)},
             Case{"Tue, 5 Mar 2024 14:07:09 GMT", at(2024, 3, 5, 14, 7, 9)},
             Case{"  thu, 29 feb 2024 00:00:00 gmt ", at(2024, 2, 29, 0, 0, 0)},
             Case{"Fri, 31 Dec 1999 23:59:59 GMT", at(1999, 12, 31, 23, 59, 59)},
             Case{"", std::nullopt},
             Case{"Tue, 05 Mar 2024 14:07:09", std::nullopt},
             Case{"Tue, 05 Mar 2024 14:07:09 UTC", std::nullopt},
             Case{"Tue, 05 Mar 2024 14:07:09 GMT+1", std::nullopt},
             Case{"Wed, 29 Feb 2023 10:00:00 GMT", std::nullopt},
             Case{"Tue, 31 Apr 2024 10:00:00 GMT", std::nullopt},
             Case{"Tue, 05 Mar 2024 24:00:00 GMT", std::nullopt},
             Case{"Tue, 05 Mar 2024 12:60:00 GMT", std::nullopt},
             Case{"Tue, 05 Foo 2024 14:07:09 GMT", std::nullopt},
             Case{"Tue 05 Mar 2024 14:07:09 GMT", std::nullopt},
             Case{"Xyz, 05 Mar 2024 14:07:09 GMT", std::nullopt},
             Case{"Tue, 005 Mar 2024 14:07:09 GMT", std::nullopt},
             Case{"Tue, 05 Mar 24 14:07:09 GMT", std::nullopt},
             Case{"Tue, 05 Mar 2024 4:07:09 GMT", std::nullopt},
             Case{"Tuesday, 05-Mar-24 14:07:09 GMT", std::nullopt},
             Case{"Tue Mar  5 14:07:09 2024", std::nullopt},
         })
        EXPECT_EQ(WebRequestMonitor::ParseRfc1123(c.text), c.when) << '"' << c.text << '"';
}

TEST_F(WebRequestTest, NetworkTimeTextIsLocalTwelveHourWithoutPadding) {
    struct Case {
        const char* header;
        const char* text;
    };
    // Eight hours are added before the text is made: 16:00 becomes midnight of the next day and
    // shows as 12, and the last evening of 2023 turns into 2024. The text does not tell morning
    // from afternoon.
    for (const Case c : {Case{"Tue, 05 Mar 2024 06:07:09 GMT", "2024/3/5/2/7/9"},
                         Case{"Tue, 05 Mar 2024 16:00:00 GMT", "2024/3/6/12/0/0"},
                         Case{"Tue, 05 Mar 2024 04:30:05 GMT", "2024/3/5/12/30/5"},
                         Case{"Sun, 31 Dec 2023 20:00:00 GMT", "2024/1/1/4/0/0"}})
        EXPECT_EQ(WebRequestMonitor::NetworkTimeText(c.header), c.text) << c.header;
    EXPECT_EQ(WebRequestMonitor::NetworkTimeText("yesterday"), std::nullopt);
}

TEST_F(WebRequestTest, WithoutNetworkOnlyStartAndErrorRun) {
    eng::Device::overrideInternetReachable(0);
    Calls calls;
    askTime(calls);
    // Checked with no frame run: without a network both callbacks come from inside the call, and
    // nothing is left pending.
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(calls.error, 1);
    EXPECT_EQ(calls.finish, 0);
    EXPECT_EQ(web->pendingCount(), 0u);
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back().second, "该设备无网络连接");
    // A few more frames, to show that no second callback comes late.
    for (int i = 0; i < 5; ++i) world.frame(1.0f / 60);
    EXPECT_EQ(calls.finish + calls.error, 1);
}

TEST_F(WebRequestTest, ReadsTheDateOfALocalServer) {
    LocalServer server(answer("200 OK", "Date: Tue, 05 Mar 2024 06:07:09 GMT\r\n"));
    ASSERT_TRUE(server.ok());
    web->setTimeAddress(server.url());
    Calls calls;
    askTime(calls);
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(calls.finish, 0); // never from inside the call
    // Waits for either outcome, so a failure ends the wait at once instead of using up the
    // deadline.
    ASSERT_TRUE(pumpUntil([&] { return calls.finish + calls.error > 0; }));
    EXPECT_EQ(calls.finish, 1);
    EXPECT_EQ(calls.error, 0);
    EXPECT_EQ(calls.text, "2024/3/5/2/7/9");
    // dt keeps the universal time of the header, 6:07:09, while the text handed over is the local
    // 14:07:09.
    EXPECT_EQ(web->dt, DateTime::FromDate(2024, 3, 5, 6, 7, 9));
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the request begins with that line.
    EXPECT_EQ(server.request().rfind("GET / HTTP/1.1\r\n", 0), 0u) << server.request();
    EXPECT_EQ(web->pendingCount(), 0u);
}

// Answers that are not a readable date: which callbacks run, and whether
// an error is logged.
TEST_F(WebRequestTest, BadAnswersReportFailureOrStopQuietly) {
    struct Case {
        const char* name;
        std::string answer;
        bool error;
    };
    // An absent or blank date ends the request without finish, error or a logged error. An
    // unreadable date, a status of 500 and an answer that is not HTTP are errors. The 500 answer
    // carries a good date, so it is the status that makes it fail.
    for (const Case& c :
         {Case{"no date header", answer("200 OK", ""), false},
          Case{"empty date header", answer("200 OK", "Date:   \r\n"), false},
          Case{"unreadable date", answer("200 OK", "Date: tomorrow at noon\r\n"), true},
          Case{"server error", answer("500 Internal Server Error",
                                      "Date: Tue, 05 Mar 2024 06:07:09 GMT\r\n"),
               true},
          Case{"not http", "garbage\r\n\r\n", true}}) {
        SCOPED_TRACE(c.name);
        logs.clear();
        LocalServer server(c.answer);
        ASSERT_TRUE(server.ok());
        web->setTimeAddress(server.url());
        Calls calls;
        askTime(calls);
        // The quiet cases run no callback at the end, so only the pending count shows that the
        // request is over.
        ASSERT_TRUE(pumpUntil([&] { return web->pendingCount() == 0; }));
        EXPECT_EQ(calls.start, 1);
        EXPECT_EQ(calls.finish, 0);
        EXPECT_EQ(calls.error, c.error ? 1 : 0);
        EXPECT_EQ(loggedError(), c.error);
    }
}

TEST_F(WebRequestTest, PlainRequestHandsOverTheAnswer) {
    LocalServer server(answer("200 OK", "X-Flavour: Mint\r\n", "scoop"));
    ASSERT_TRUE(server.ok());
    // The response arrives by reference, so a copy is kept for the checks after the callback.
    std::optional<WebResponse> got;
    int errors = 0;
    // The start callback may be left empty.
    web->baseRequset(server.url() + "menu", {}, [&got](const WebResponse& r) { got = r; },
                     [&errors] { ++errors; });
    ASSERT_TRUE(pumpUntil([&] { return got || errors > 0; }));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "scoop");
    // Header names match in any letter case, and a header that was not sent reads as an empty
    // string.
    EXPECT_EQ(got->header("x-flavour"), "Mint");
    EXPECT_EQ(got->header("X-FLAVOUR"), "Mint");
    EXPECT_EQ(got->header("date"), "");
    EXPECT_EQ(server.request().rfind("GET /menu HTTP/1.1\r\n", 0), 0u);
}

TEST_F(WebRequestTest, SilentServerTimesOutAsAnError) {
    // An empty answer makes the server accept the connection and then stay silent.
    LocalServer server("");
    ASSERT_TRUE(server.ok());
    web->setTimeAddress(server.url());
    // Set before the request is made, in place of the fixture's three seconds.
    web->setTimeout(300ms);
    Calls calls;
    const auto began = std::chrono::steady_clock::now();
    askTime(calls);
    ASSERT_TRUE(pumpUntil([&] { return calls.error > 0; }));
    const auto took = std::chrono::steady_clock::now() - began;
    // The lower bound leaves some slack below 300 ms. The upper one would fail if the longer
    // timeout were still in force.
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 3s);
    EXPECT_EQ(calls.finish, 0);
    EXPECT_TRUE(loggedError());
}

TEST_F(WebRequestTest, RefusedConnectionIsAnError) {
    std::string url;
    {
        // Lives just long enough to get a port number. Leaving the block closes the listening
        // socket, so connecting to that port is refused rather than left unanswered.
        LocalServer closed("unused");
        url = closed.url();
    } // nothing listens there any more
    int errors = 0, finishes = 0;
    web->baseRequset(url, {}, [&finishes](const WebResponse&) { ++finishes; },
                     [&errors] { ++errors; });
    ASSERT_TRUE(pumpUntil([&] { return errors > 0; }));
    EXPECT_EQ(finishes, 0);
}

TEST_F(WebRequestTest, DestroyingTheMonitorDropsItsRequests) {
    LocalServer server("");
    ASSERT_TRUE(server.ok());
    web->setTimeAddress(server.url());
    Calls calls;
    askTime(calls);
    // Lets the request get under way, so it is a running one that the destroy has to drop.
    world.frame(1.0f / 60);
    // web must not be used after this. The callbacks hold references to the local calls, so none
    // may run once the monitor is gone, neither finish nor error.
    world.Destroy(*web);
    world.frame(1.0f / 60);
    EXPECT_EQ(calls.finish + calls.error, 0);
}

} // namespace
