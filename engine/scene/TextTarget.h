#pragma once
// Anything that shows a line of text: the UI text, a text in the world. The
// localisation layer fills texts through this without knowing how they draw.

#include <string>

namespace eng {

class TextTarget {
public:
    virtual ~TextTarget() = default;
    virtual void setText(const std::string& text) = 0;
    virtual const std::string& text() const = 0;
};

} // namespace eng
