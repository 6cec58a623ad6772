#pragma once
// Web requests of the framework, on the application root: a plain GET with
// start / finish / error callbacks, and the network time read from a web
// server's "date" header.
//
// Requests never block the main thread: they run inside libcurl's multi
// interface and are moved on from Update, so callbacks always come on the
// main thread during a frame. Destroying the component drops its requests
// without calling anything back.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "game/framework/Callback.h"
#include "game/framework/TimeHelper.h"

namespace CommonWorkFlow {

// A finished request's answer.
struct WebResponse {
    long status = 0;
    // Names in lower case, values without surrounding spaces; a repeated
    // header keeps its last value.
    std::map<std::string, std::string> headers;
    std::string body;

    // The header's value, empty when the answer has none.
    std::string header(std::string_view name) const;
};

class WebRequestMonitor : public eng::Component {
public:
    // Where the network time is read unless setTimeAddress says otherwise.
    // Any server that sends a standard "date" header will do; the build that
    // ships sets the team's own server, so no third-party host is written
    // into the game.
    static constexpr const char* kDefaultTimeAddress = "http://127.0.0.1/";
    static constexpr std::chrono::milliseconds kDefaultTimeout{10'000};
    // Bodies beyond this are refused as a failed request.
    static constexpr std::size_t kMaxBodyBytes = 8u << 20;

    WebRequestMonitor();
    ~WebRequestMonitor() override;

    // One GET request. start runs at once; without internet reachability
    // error runs and nothing is sent. Otherwise exactly one of finish (a
    // 2xx answer, after redirects) or error (a network failure, a timeout,
    // any other status) runs later, from Update. Empty callbacks are skipped.
    void baseRequset(const std::string& address, const Callback<>& start,
                     const Callback<const WebResponse&>& finish, const Callback<>& error);

    // The network time, as local "yyyy/M/d/h/m/s" (12-hour hour, no leading
    // zeros), from the time address's "date" header. An answer without the
    // header ends quietly: neither finish nor error runs. A header that is
    // not an RFC 1123 date is logged and runs error.
    void GetGMTUniversalTime(const Callback<>& start, const Callback<std::string>& finish,
                             const Callback<>& error);

    void setTimeAddress(std::string address) { m_timeAddress = std::move(address); }
    const std::string& timeAddress() const { return m_timeAddress; }
    // Limit on a whole request, connection included.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    // Requests sent and not yet reported.
    std::size_t pendingCount() const;

    // "EEE, d MMM yyyy HH:mm:ss GMT" (names in English, any letter case) as
    // a universal date-time; nullopt when the text is not such a date.
    static std::optional<DateTime> ParseRfc1123(std::string_view text);
    // A local date-time as "yyyy/M/d/h/m/s".
    static std::string FormatNetworkTime(DateTime local);
    // A "date" header's value turned into the text GetGMTUniversalTime
    // reports, in the process's time zone; nullopt when it does not parse.
    static std::optional<std::string> NetworkTimeText(std::string_view dateHeader);

    void Update() override;
    void OnDestroy() override;

    // The last network time read, universal time; none before the first.
    std::optional<DateTime> dt;

private:
    struct Impl;
    void cancelAll();

    std::unique_ptr<Impl> _webRequest;
    std::string m_timeAddress = kDefaultTimeAddress;
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
};

} // namespace CommonWorkFlow
