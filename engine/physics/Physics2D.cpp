#include "engine/physics/Physics2D.h"

namespace eng {
void registerPhysicsComponents() {}
} // namespace eng
