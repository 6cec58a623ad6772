// Placeholder until references resolve: a reference in a file is refused.
#include "engine/scene/ObjectRef.h"

namespace eng::ref_detail {
bool readOne(FieldReader& fields, std::string_view key, ObjectRefBase&, Resolve) {
    if (fields.take(key)) fields.fail(key, "no reference (references are not read yet)");
    return false;
}
bool readList(FieldReader& fields, std::string_view key, const std::function<ObjectRefBase&()>&,
              Resolve) {
    if (fields.take(key)) fields.fail(key, "no references (references are not read yet)");
    return false;
}
} // namespace eng::ref_detail
