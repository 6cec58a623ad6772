#pragma once
// Private to engine/render: the GL ES entry points (through libepoxy) and the
// context epoch. GL names are only valid in the context that made them; a
// name from an older epoch is dead and must be made again, never deleted.
// Nothing outside engine/render includes this.

#include <cstdint>
#include <epoxy/gl.h>

namespace eng::gl {

// A context made by GLContext is current on this thread.
bool live();
// Changes each time a context is created.
std::uint32_t epoch();

// Logs and clears pending GL errors; true when there were none.
bool checkErrors(const char* where);

} // namespace eng::gl
