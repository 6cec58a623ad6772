/*
 * Sends HTTP GET requests through one libcurl multi handle and reads a clock time out of a
 * response header. baseRequset checks reachability, sets up a transfer and parks it in the
 * in-flight list; libcurl then fills that request's response through the body and header callbacks
 * whenever the multi handle is driven. Update drives it each call, takes out the transfers that
 * ended and picks finish or error for each. The time query is an ordinary request whose finish
 * callback parses the date strictly, stores it in dt and hands on the local text. Removing a
 * transfer from the multi handle comes before freeing it, and freeing it before its request object
 * goes.
 */
#include "game/framework/WebRequestMonitor.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace CommonWorkFlow {

namespace {

// Runs libcurl's process-wide setup once, however many monitors or requests there are. baseRequset
// calls it ahead of its first use of the multi or easy interface.
void ensureCurlGlobal() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char holds for bytes above 127 where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the caller's text, so it must not outlive it. Carriage return and
// newline count as space because libcurl delivers each header line with its line ending.
std::string_view trimmed(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// The loopback is never sent through a proxy, whatever the environment
// says, on top of the hosts the environment already exempts.
std::string noProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    // Setting CURLOPT_NOPROXY replaces libcurl's own reading of these variables, so their hosts
    // have to be copied in here. The first one that is set and not empty wins; the two are not
    // merged.
    for (const char* name : {"no_proxy", "NO_PROXY"})
        if (const char* v = std::getenv(name); v && *v) {
            list += ',';
            list += v;
            break;
        }
    return list;
}

} // namespace

std::string WebResponse::header(std::string_view name) const {
    auto it = headers.find(lower(name));
    return it == headers.end() ? std::string() : it->second;
}

// Keeps the libcurl types out of the header. Each entry of inFlight owns a request whose easy
// handle is attached to multi.
struct WebRequestMonitor::Impl {
    struct Request {
        CURL* easy = nullptr;
        std::string address;
        Callback<const WebResponse&> finish;
        Callback<> error;
        WebResponse response;
        bool bodyTooLarge = false;
        // libcurl writes into this buffer during the transfer, so it lives in the request and
        // stays readable after the handle is freed.
        char errorText[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Request>> inFlight;

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* r = static_cast<Request*>(user);
        const std::size_t n = size * count;
        // The test runs before appending, so the body never grows past the limit: with 8388608
        // bytes allowed, a body of exactly that size passes and one more byte stops it.
        if (r->response.body.size() + n > kMaxBodyBytes) {
            // An aborted write reaches Update as a generic libcurl write error; this flag lets the
            // log give the real reason.
            r->bodyTooLarge = true;
            return 0; // aborts the transfer
        }
        r->response.body.append(data, n);
        return n;
    }

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* r = static_cast<Request*>(user);
        const std::size_t n = size * count;
        // libcurl does not end the line with a null, so the length has to come from n.
        const std::string_view line(data, n);
        // Each response of a redirect chain (and a 100 Continue) starts with
        // a status line; only the last response's headers count.
        if (line.rfind("HTTP/", 0) == 0) {
            r->response.headers.clear();
            return n;
        }
        // Splits at the first colon, so a value with colons of its own survives: "Date: Sun, 06
        // Nov 1994 08:49:37 GMT" is stored under "date" with the time whole.
        const std::size_t colon = line.find(':');
        // Covers the blank line that ends the headers. It still returns n, since any other count
        // would make libcurl abort the transfer.
        if (colon == std::string_view::npos) return n;
        r->response.headers[lower(trimmed(line.substr(0, colon)))] =
            std::string(trimmed(line.substr(colon + 1)));
        return n;
    }

    ~Impl() {
        for (auto& r : inFlight) {
            if (multi) curl_multi_remove_handle(multi, r->easy);
            curl_easy_cleanup(r->easy);
        }
        inFlight.clear();
        if (multi) curl_multi_cleanup(multi);
    }
};

WebRequestMonitor::WebRequestMonitor() : _webRequest(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
WebRequestMonitor::~WebRequestMonitor() = default;

// Update takes a finished request out of the list before its callback runs, so a callback does not
// find its own request counted here.
std::size_t WebRequestMonitor::pendingCount() const { return _webRequest->inFlight.size(); }

void WebRequestMonitor::baseRequset(const std::string& address, const Callback<>& start,
                                    const Callback<const WebResponse&>& finish,
                                    const Callback<>& error) {
    // Runs ahead of every check, so start is followed by error within this same call when the
    // device is offline or the request cannot be set up.
    start.invoke();
    if (!eng::Device::internetReachable()) {
        error.invoke();
        eng::log::info("该设备无网络连接");
        return;
    }

    ensureCurlGlobal();
    Impl& impl = *_webRequest;
    // Created on the first request and reused afterwards; if creation fails, the next request
    // tries again. A null multi also leaves easy null, so the one check below covers both
    // failures.
    if (!impl.multi) impl.multi = curl_multi_init();
    CURL* easy = impl.multi ? curl_easy_init() : nullptr;
    if (!easy) {
        eng::log::error("WebRequestMonitor: could not start a request to " + address);
        error.invoke();
        return;
    }

    // The request sits on the heap because libcurl keeps raw pointers to it and to its error
    // buffer. Moving the unique_ptr into inFlight, and later into Update's list, leaves that
    // address unchanged.
    auto r = std::make_unique<Impl::Request>();
    r->easy = easy;
    r->address = address;
    r->finish = finish;
    r->error = error;

    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Stops libcurl from using signals for its timeouts, which would be unsuitable in a program
    // with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is chosen by the server, so it is held to the same two protocols as the first
    // address.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // A ninth redirect ends the transfer with a libcurl error, which Update reports through error.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
    // Covers the whole transfer, redirects included. libcurl reads 0 as no limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_timeout.count()));
    const std::string noProxy = noProxyList();
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Scoopworks");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, r.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());

    if (curl_multi_add_handle(impl.multi, easy) != CURLM_OK) {
        // The handle did not join multi, so freeing it is enough. The request is listed only after
        // a successful add, which keeps inFlight free of unattached handles.
        curl_easy_cleanup(easy);
        eng::log::error("WebRequestMonitor: could not queue a request to " + address);
        error.invoke();
        return;
    }
    impl.inFlight.push_back(std::move(r));
    // Gets the connection going now rather than a frame later.
    int running = 0;
    // Even if the transfer ends right here, its message waits in multi until Update reads it, so
    // finish cannot run inside this call.
    curl_multi_perform(impl.multi, &running);
}

void WebRequestMonitor::Update() {
    Impl& impl = *_webRequest;
    if (!impl.multi || impl.inFlight.empty()) return;

    int running = 0;
    curl_multi_perform(impl.multi, &running);

    // Take every finished request out first, so callbacks that send new
    // requests never see the list half walked.
    std::vector<std::pair<std::unique_ptr<Impl::Request>, CURLcode>> done;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Copied out now because removing the handle below invalidates the message msg points to.
        const CURLcode code = msg->data.result;
        auto it = std::find_if(impl.inFlight.begin(), impl.inFlight.end(),
                               [easy](const auto& r) { return r->easy == easy; });
        curl_multi_remove_handle(impl.multi, easy);
        if (it == impl.inFlight.end()) {
            curl_easy_cleanup(easy);
            continue;
        }
        done.emplace_back(std::move(*it), code);
        impl.inFlight.erase(it);
    }

    for (auto& [r, code] : done) {
        // The status belongs to the easy handle, so it has to be read before the cleanup on the
        // next line.
        curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &r->response.status);
        curl_easy_cleanup(r->easy);
        r->easy = nullptr;
        // A transfer that libcurl completed can still be a refusal: 204 goes to finish, while 304
        // or 404 ends in error.
        if (code != CURLE_OK) {
            std::string why = r->bodyTooLarge ? std::string("answer too large")
                                              : std::string(curl_easy_strerror(code));
            if (!r->bodyTooLarge && r->errorText[0]) why += std::string(" (") + r->errorText + ")";
            eng::log::error("WebRequestMonitor: " + r->address + " failed: " + why);
            r->error.invoke();
        } else if (r->response.status >= 200 && r->response.status < 300) {
            r->finish.invoke(r->response);
        } else {
            eng::log::error("WebRequestMonitor: " + r->address + " answered HTTP " +
                            std::to_string(r->response.status));
            r->error.invoke();
        }
    }
}

void WebRequestMonitor::OnDestroy() { cancelAll(); }

// Drops the callbacks along with their requests, uncalled. The multi handle is kept, so new
// requests can still be sent afterwards.
void WebRequestMonitor::cancelAll() {
    Impl& impl = *_webRequest;
    for (auto& r : impl.inFlight) {
        if (impl.multi) curl_multi_remove_handle(impl.multi, r->easy);
        curl_easy_cleanup(r->easy);
    }
    impl.inFlight.clear();
}

void WebRequestMonitor::GetGMTUniversalTime(const Callback<>& start,
                                            const Callback<std::string>& finish,
                                            const Callback<>& error) {
    // finish and error are captured by value because the answer arrives after this function has
    // returned.
    Callback<const WebResponse&> onAnswer = [this, finish, error](const WebResponse& response) {
        const std::string date = response.header("date");
        if (date.empty()) return;
        const std::optional<DateTime> universal = ParseRfc1123(date);
        if (!universal) {
            eng::log::error("WebRequestMonitor: the date header \"" + date +
                            "\" is not an RFC 1123 date");
            error.invoke();
            return;
        }
        // Stored before finish runs, so the callback can already read the new time from dt. A date
        // that fails to parse leaves the earlier value in place.
        dt = universal;
        finish.invoke(FormatNetworkTime(TimeHelper::ToLocalTime(*universal)));
    };
    baseRequset(m_timeAddress, start, onAnswer, error);
}

// For a local time of 14:05:09 the text ends in "/2/5/9".
std::string WebRequestMonitor::FormatNetworkTime(DateTime local) {
    return local.ToString("yyyy/M/d/h/m/s");
}

// Takes the same parse and format steps as a live answer but sends nothing and leaves dt alone.
std::optional<std::string> WebRequestMonitor::NetworkTimeText(std::string_view dateHeader) {
    const std::optional<DateTime> universal = ParseRfc1123(dateHeader);
    if (!universal) return std::nullopt;
    return FormatNetworkTime(TimeHelper::ToLocalTime(*universal));
}

namespace {

// Reads a text from left to right, each method consuming what it matches. A failed number may
// already have consumed digits, so a caller gives up on the first failure instead of trying
// another form.
class Scanner {
public:
    explicit Scanner(std::string_view s) : m_s(s) {}

    bool atEnd() const { return m_i == m_s.size(); }
    bool literal(char c) {
        if (m_i < m_s.size() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    bool spaces() {
        const std::size_t from = m_i;
        while (m_i < m_s.size() && m_s[m_i] == ' ') ++m_i;
        return m_i > from;
    }
    // Between min and max digits.
    bool number(int minDigits, int maxDigits, int& out) {
        int n = 0;
        out = 0;
        while (n < maxDigits && m_i < m_s.size() &&
               std::isdigit(static_cast<unsigned char>(m_s[m_i]))) {
            out = out * 10 + (m_s[m_i] - '0');
            ++m_i;
            ++n;
        }
        // A further digit after the longest allowed run is a failure, not a remainder: with four
        // digits asked for, "19945" is refused rather than read as 1994.
        return n >= minDigits &&
               !(m_i < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_i])));
    }
    // Three letters out of a list, by their index.
    bool name(const char* const* names, int count, int& out) {
        if (m_s.size() - m_i < 3) return false;
        const std::string word = lower(m_s.substr(m_i, 3));
        for (int k = 0; k < count; ++k)
            if (word == names[k]) {
                out = k;
                m_i += 3;
                return true;
            }
        return false;
    }

private:
    std::string_view m_s;
    std::size_t m_i = 0;
};

constexpr const char* kDays[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};

// Expects month from 1 to 12, as it indexes the table directly. February has 29 days in 2000 and
// 2024 but 28 in 1900, which divides by 100 and not by 400.
int daysInMonth(int year, int month) {
    static constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDaysIn[month - 1];
}

} // namespace

std::optional<DateTime> WebRequestMonitor::ParseRfc1123(std::string_view text) {
    Scanner s(trimmed(text));
    int weekday = 0, day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    // The weekday must be a weekday's name but is not checked against the
    // date: the date is what is used.
    if (!s.name(kDays, 7, weekday) || !s.literal(',')) return std::nullopt;
    // The result is ignored on purpose: a space after the comma is optional, whereas the later
    // gaps need at least one.
    s.spaces();
    if (!s.number(1, 2, day) || !s.spaces()) return std::nullopt;
    if (!s.name(kMonths, 12, month) || !s.spaces()) return std::nullopt;
    if (!s.number(4, 4, year) || !s.spaces()) return std::nullopt;
    if (!s.number(2, 2, hour) || !s.literal(':') || !s.number(2, 2, minute) ||
        !s.literal(':') || !s.number(2, 2, second) || !s.spaces())
        return std::nullopt;
    int zone = 0;
    static constexpr const char* kGmt[] = {"gmt"};
    if (!s.name(kGmt, 1, zone) || !s.atEnd()) return std::nullopt;

    // The table index starts at 0, so "Nov" arrives as 10 and becomes 11. This has to precede the
    // day check, which counts months from 1.
    ++month;
    // The scanner accepts digits without a sign, so only the upper bounds of the clock fields need
    // checking. A leap second written as 60 is refused.
    if (year < 1 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    return DateTime::FromDate(year, month, day, hour, minute, second);
}

} // namespace CommonWorkFlow
