#pragma once

namespace eng {

// Adds Camera and SpriteRenderer to the ComponentRegistry; safe to call
// more than once.
void registerRenderComponents();

} // namespace eng
