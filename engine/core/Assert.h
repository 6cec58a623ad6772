#pragma once
// Misuse of an engine API stops the program where it happens, with the
// expression, the place and what to do instead, rather than corrupting state
// that fails three frames later somewhere else.
//
//   SW_ASSERT(!m_locked, "World::Destroy while the tree is walked: destroy in "
//                        "Update and let the frame end take it");
//
// Assertions stay on in RelWithDebInfo and CI builds (NDEBUG does not turn
// them off); only a build configured with -DSW_ASSERTS=OFF drops them, and
// then the condition is not evaluated. Content errors (a bad file) are not
// assertions: they are logged with the file and the key and the load refuses.

#include <string_view>

namespace eng {

// What happens on a failed assertion. The default writes the message to the
// log and standard error and aborts; tests may install one that throws so
// that a misuse can be checked without a death test.
using AssertHandler = void (*)(std::string_view expression, std::string_view message,
                               std::string_view file, int line);
AssertHandler setAssertHandler(AssertHandler handler);

[[noreturn]] void assertFailed(std::string_view expression, std::string_view message,
                               std::string_view file, int line);

} // namespace eng

#if defined(SW_DISABLE_ASSERTS)
#define SW_ASSERT(cond, message) ((void)0)
#else
#define SW_ASSERT(cond, message)                                                          \
    ((cond) ? (void)0 : ::eng::assertFailed(#cond, (message), __FILE__, __LINE__))
#endif
