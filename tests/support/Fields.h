#pragma once
// Fields into a component the way a scene file gives them, for suites that
// set components up without writing a file.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/FieldReader.h"
#include "engine/scene/Component.h"

namespace testsupport {

// The errors the reading reported (unknown keys included); empty when clean.
inline std::vector<std::string> deserialize(eng::Component& component,
                                            const nlohmann::json& fields) {
    eng::ContentErrors errors;
    eng::FieldReader reader(fields, "test", errors);
    component.Deserialize(reader);
    reader.reportUnread(eng::FieldReader::Unread::Error);
    return errors.errors();
}

} // namespace testsupport
