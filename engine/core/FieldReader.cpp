/*
 * Reads typed values out of a JSON object and collects problems with their place instead of
 * stopping at the first. The read() overloads fetch a value through take(), which records the key,
 * and write to out only when the type fits. object() and each() hand nested objects to an inner
 * reader that has a longer key prefix but reports into the same ContentErrors. reportUnread()
 * compares the object with the recorded keys, so it has to run after the last read.
 */
#include "engine/core/FieldReader.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace eng {

// Three errors give the first one followed by " (and 2 more)"; no errors give an empty string.
std::string ContentErrors::summary() const {
    if (m_errors.empty()) return {};
    std::string s = m_errors.front();
    if (m_errors.size() > 1) s += " (and " + std::to_string(m_errors.size() - 1) + " more)";
    return s;
}

void ContentErrors::logWarnings() const {
    for (const auto& w : m_warnings)
        log::warn(w);
}

std::string describeJson(const nlohmann::json& v) {
    // Short values as written; long ones by their shape, so the message
    // stays one line in a log.
    constexpr std::size_t kMax = 40;
    // The limit applies to the dumped text, quotes included: a string that dumps to 52 characters
    // is cut to its first 40 plus "...".
    std::string s = v.dump();
    if (s.size() <= kMax) return s;
    if (v.is_object()) return "an object of " + std::to_string(v.size()) + " keys";
    if (v.is_array()) return "an array of " + std::to_string(v.size());
    return s.substr(0, kMax) + "...";
}

// A value that is not an object is reported once, here. The reads that follow find no key and
// return false without adding more errors. Only pointers to fields and errors are kept, so both
// must outlive the reader.
FieldReader::FieldReader(const nlohmann::json& fields, std::string where, ContentErrors& errors)
    : FieldReader(fields, std::move(where), {}, nlohmann::json::json_pointer(), errors) {
    if (!fields.is_object())
        m_errors->error(m_where + ": expected an object, got " + describeJson(fields));
}

FieldReader::FieldReader(const nlohmann::json& fields, std::string where, std::string prefix,
                         nlohmann::json::json_pointer at, ContentErrors& errors)
    : m_fields(&fields), m_where(std::move(where)), m_prefix(std::move(prefix)), m_at(std::move(at)),
      m_errors(&errors) {}

// Does not record the key, so a key that is only tested with has() still counts as unread.
bool FieldReader::has(std::string_view key) const {
    return m_fields->is_object() && m_fields->contains(key);
}

const nlohmann::json* FieldReader::take(std::string_view key) {
    if (!m_fields->is_object()) return nullptr;
    auto it = m_fields->find(key);
    if (it == m_fields->end()) return nullptr;
    // Recorded before the caller checks the type, so a key with a wrong value is not reported a
    // second time as unknown. A missing key is not an error: the caller's variable keeps its
    // default.
    m_read.emplace(key);
    return &*it;
}

void FieldReader::fail(std::string_view key, std::string_view expected) {
    // Stays "nothing" when the key is absent, which lets a caller report a required key that is
    // missing.
    std::string got = "nothing";
    if (m_fields->is_object())
        if (auto it = m_fields->find(key); it != m_fields->end()) got = describeJson(*it);
    m_errors->error(m_where + ", key '" + keyName(key) + "': expected " + std::string(expected) +
                    ", got " + got);
}

void FieldReader::error(std::string_view message) {
    m_errors->error(m_where + ": " + std::string(message));
}

void FieldReader::error(std::string_view key, std::string_view message) {
    m_errors->error(place(key) + ": " + std::string(message));
}

std::string FieldReader::place(std::string_view key) const {
    return m_where + ", key '" + keyName(key) + "'";
}

bool FieldReader::read(std::string_view key, bool& out) {
    const nlohmann::json* v = take(key);
    if (!v) return false;
    if (!v->is_boolean()) {
        fail(key, "true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool FieldReader::read(std::string_view key, double& out) {
    const nlohmann::json* v = take(key);
    if (!v) return false;
    if (!v->is_number()) {
        fail(key, "a number");
        return false;
    }
    out = v->get<double>();
    return true;
}

bool FieldReader::read(std::string_view key, float& out) {
    // The double overload does the type check and reports the error; on failure out is left alone.
    double d = out;
    if (!read(key, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool FieldReader::read(std::string_view key, std::string& out) {
    const nlohmann::json* v = take(key);
    if (!v) return false;
    if (!v->is_string()) {
        fail(key, "a string");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

namespace {
// Checks length and element types together, so the callers can index and convert the elements
// without a further test.
bool numbers(const nlohmann::json& v, std::size_t min, std::size_t max) {
    if (!v.is_array() || v.size() < min || v.size() > max) return false;
    for (const auto& e : v)
        if (!e.is_number()) return false;
    return true;
}
} // namespace

bool FieldReader::read(std::string_view key, Vec2& out) {
    const nlohmann::json* v = take(key);
    if (!v) return false;
    if (!numbers(*v, 2, 2)) {
        fail(key, "[x, y]");
        return false;
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    return true;
}

bool FieldReader::read(std::string_view key, Vec3& out) {
    const nlohmann::json* v = take(key);
    if (!v) return false;
    if (!numbers(*v, 2, 3)) {
        fail(key, "[x, y] or [x, y, z]");
        return false;
    }
    out.x = (*v)[0].get<float>();
    out.y = (*v)[1].get<float>();
    // With only two numbers z keeps the value it had before the call.
    if (v->size() > 2) out.z = (*v)[2].get<float>();
    return true;
}

bool FieldReader::read(std::string_view key, Color& out) {
    const nlohmann::json* v = take(key);
    if (!v) return false;
    auto c = parseColor(*v);
    if (!c) {
        fail(key, kColorForms);
        return false;
    }
    out = *c;
    return true;
}

bool FieldReader::read(std::string_view key, std::vector<std::string>& out) {
    const nlohmann::json* v = take(key);
    if (!v) return false;
    // An empty array passes and empties out. A single element that is not a string refuses the
    // whole list.
    bool ok = v->is_array();
    if (ok)
        for (const auto& e : *v)
            ok = ok && e.is_string();
    if (!ok) {
        fail(key, "an array of strings");
        return false;
    }
    out = v->get<std::vector<std::string>>();
    return true;
}

bool FieldReader::object(std::string_view key, const std::function<void(FieldReader&)>& fn) {
    SW_ASSERT(fn, "FieldReader::object: pass the function that reads the nested fields");
    const nlohmann::json* v = take(key);
    if (!v) return false;
    if (!v->is_object()) {
        fail(key, "an object");
        return false;
    }
    // Shares the error list and extends the prefix, so messages from nested fields carry the path
    // down to them.
    FieldReader inner(*v, m_where, keyName(key) + ".", pointer(key), *m_errors);
    fn(inner);
    // Unknown keys in nested objects are errors, whatever severity is later chosen for the outer
    // reader. The true below means that the object was there, not that its fields were valid.
    inner.reportUnread(Unread::Error);
    return true;
}

bool FieldReader::each(std::string_view key, const std::function<void(FieldReader&)>& fn) {
    SW_ASSERT(fn, "FieldReader::each: pass the function that reads each element");
    const nlohmann::json* v = take(key);
    if (!v) return false;
    if (!v->is_array()) {
        fail(key, "an array");
        return false;
    }
    for (std::size_t i = 0; i < v->size(); ++i) {
        // For the third element the name ends in "[2]", counted from 0 like the index added to the
        // JSON pointer below.
        const std::string name = keyName(key) + "[" + std::to_string(i) + "]";
        if (!(*v)[i].is_object()) {
            m_errors->error(m_where + ", key '" + name + "': expected an object, got " +
                            describeJson((*v)[i]));
            // A bad element is skipped and the rest are still read, so one pass reports the
            // problems of the whole array. The result is true even then, and fn may have run fewer
            // times than the array has elements.
            continue;
        }
        FieldReader inner((*v)[i], m_where, name + ".", pointer(key) / i, *m_errors);
        fn(inner);
        inner.reportUnread(Unread::Error);
    }
    return true;
}

void FieldReader::reportUnread(Unread severity) {
    // A value that is not an object has no keys to compare; the constructor, or the check before
    // an inner reader is made, has already reported it.
    if (!m_fields->is_object()) return;
    for (auto it = m_fields->begin(); it != m_fields->end(); ++it) {
        if (m_read.count(it.key())) continue;
        std::string message = m_where + ", key '" + keyName(it.key()) + "': unknown key";
        if (severity == Unread::Error)
            m_errors->error(std::move(message));
        else
            m_errors->warning(std::move(message));
    }
}

} // namespace eng
