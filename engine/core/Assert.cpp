/*
 * Sends failed assertions to a replaceable, process-wide handler, which by default logs the
 * message, prints it to standard error and aborts.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace eng {
namespace {

void abortHandler(std::string_view expression, std::string_view message, std::string_view file,
                  int line) {
    const std::string text = std::string(file) + ":" + std::to_string(line) +
                             ": assertion failed: " + std::string(expression) + ": " +
                             std::string(message);
    log::error(text);
    std::fprintf(stderr, "%s\n", text.c_str());
    // abort() need not flush streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

AssertHandler g_handler = &abortHandler;

} // namespace

AssertHandler setAssertHandler(AssertHandler handler) {
    AssertHandler old = g_handler;
    // Null restores the default, so g_handler is never null when called. The previous handler is
    // returned for the caller to put back.
    g_handler = handler ? handler : &abortHandler;
    return old;
}

void assertFailed(std::string_view expression, std::string_view message, std::string_view file,
                  int line) {
    g_handler(expression, message, file, line);
    // A handler that returns would let the misuse run on; stop here anyway.
    std::abort();
}

} // namespace eng
