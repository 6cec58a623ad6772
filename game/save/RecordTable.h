#pragma once
// One description per saved record: for each member its name in the file, its
// wire type, the struct member it fills, the rule its value must keep and,
// for the root record, where the game state keeps it. The binary codec, the
// save tool's JSON form, the checks of a decoded record and the copy into and
// out of the game state all walk the same rows, so a field is added once and
// the places that read and write it cannot drift apart.
//
//   i32("level", &Archive::level, refuseOutside(1, kMaxPlayerLevel)), &SavedState::level
//
// The row order is the member order of the file: never reorder rows.

#include "engine/core/Log.h"
#include "engine/nrbf/Nrbf.h"
#include "game/base/BigInteger.h"
#include "game/base/InsertionMap.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace saverec {

namespace nrbf = eng::nrbf;

// The class library every saved record names. Part of the file format: the
// stream spells it out once and each record refers to it.
inline constexpr std::string_view kSaveLibrary =
    "Scoopworks.Save, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
using ojson = nlohmann::ordered_json;

// ---- rules -----------------------------------------------------------------

// A value that breaks a refusing rule makes the whole record unreadable (the
// file counts as damaged and the backup is tried); a clamping rule pulls the
// value into range and logs it, for fields whose wrong value costs the player
// nothing.
enum class OnBreak { refuse, clamp };

struct Rule {
    enum class Kind { any, range, amount };
    Kind kind = Kind::any;
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    OnBreak onBreak = OnBreak::refuse;
};

constexpr Rule anyValue() {
    return {};
}
constexpr Rule refuseOutside(std::int64_t lo, std::int64_t hi) {
    return {Rule::Kind::range, lo, hi, OnBreak::refuse};
}
constexpr Rule clampTo(std::int64_t lo, std::int64_t hi) {
    return {Rule::Kind::range, lo, hi, OnBreak::clamp};
}
// Gold and experience: a non-negative whole number written as text. Never
// clamped, since a zeroed amount would be saved over the player's real one.
constexpr Rule amountText() {
    return {Rule::Kind::amount, 0, 0, OnBreak::refuse};
}

// Where a check is looking: the record's class name and the path of the
// member in the save tool's JSON form ("engineDic[3].").
struct Place {
    std::string_view record;
    std::string path;
};

// ---- field operations --------------------------------------------------------

template <class R> class FieldOps {
public:
    virtual ~FieldOps() = default;
    virtual void encode(const R& r, nrbf::ClassObject& out, const std::string& name) const = 0;
    // v is the member's value, never null; throws nrbf::Error on a wrong type.
    virtual void decode(const nrbf::Value& v, R& r) const = 0;
    virtual ojson toJson(const R& r) const = 0;
    virtual bool fromJson(const nlohmann::json& v, R& r, const std::string& at,
                          std::string& error) const = 0;
    virtual bool check(R& r, const Place& place, std::string_view name, const Rule& rule,
                       std::string& error) const = 0;
};

// A row before it is tied to the game state: the typed member lets a row name
// the state member that holds the same value.
template <class R, class T> struct Typed {
    std::string_view name;
    T R::*member;
    Rule rule;
    std::shared_ptr<const FieldOps<R>> ops;
};

// The game state holds the same value but never hands it back: the record
// keeps what it was loaded with.
template <class S, class T> struct LoadOnly { T S::*member; };
template <class S, class T> LoadOnly<S, T> loadOnly(T S::*member) {
    return {member};
}

// A field the state keeps in another form (gold as a number, a "none" text as
// an empty one).
template <class R, class S> struct Hook {
    void (*intoState)(R&, S&);
    void (*fromState)(const S&, R&);
};

struct NoState {};

template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type {};

template <class R, class S = NoState> struct Field {
    std::string_view name;
    Rule rule;
    std::shared_ptr<const FieldOps<R>> ops;
    std::function<void(R&, S&)> intoState;
    std::function<void(const S&, R&)> fromState;

    // Kept by the record alone.
    template <class T> Field(Typed<R, T> f) : name(f.name), rule(f.rule), ops(std::move(f.ops)) {}

    // The state holds the same value under the same meaning. A collection is
    // shared, not copied, and made empty when the record has none.
    template <class T, class U>
    requires std::is_same_v<T, U> Field(Typed<R, T> f, U S::*same) : Field(f) {
        const auto m = f.member;
        intoState = [m, same](R& r, S& s) {
            if constexpr (IsShared<T>::value)
                if (!(r.*m)) r.*m = std::make_shared<typename T::element_type>();
            s.*same = r.*m;
        };
        fromState = [m, same](const S& s, R& r) { r.*m = s.*same; };
    }
    template <class T> Field(Typed<R, T> f, LoadOnly<S, T> link) : Field(f) {
        const auto m = f.member;
        intoState = [m, link](R& r, S& s) { s.*(link.member) = r.*m; };
    }
    template <class T> Field(Typed<R, T> f, Hook<R, S> hook) : Field(f) {
        intoState = hook.intoState;
        fromState = hook.fromState;
    }
};

template <class R, class S = NoState> struct RecordTable {
    std::string_view className;
    std::vector<Field<R, S>> fields;
    // For a record kept in a list or a dictionary: why it is of no use to the
    // game (empty when it is). Such a record is dropped with a log line and
    // the rest of the file loads; checked before the rules clamp anything.
    std::function<std::string(const R&)> unusable = {};
};

inline nrbf::TypeInfo classType(std::string_view name) {
    return nrbf::TypeInfo::ofClass(std::string(name), std::string(kSaveLibrary));
}

template <class R, class S> nrbf::ClassPtr encodeRecord(const RecordTable<R, S>& t, const R& r);
template <class R, class S> R decodeRecord(const RecordTable<R, S>& t, const nrbf::Value& v);
template <class R, class S> ojson recordToJson(const RecordTable<R, S>& t, const R& r);
template <class R, class S>
bool recordFromJson(const RecordTable<R, S>& t, const nlohmann::json& j, R& r,
                    const std::string& at, std::string& error);
template <class R, class S>
bool checkRecord(const RecordTable<R, S>& t, R& r, const std::string& path, std::string& error);

// The message for a broken rule, and the log line for a clamped one.
inline std::string describeBreak(const Place& p, std::string_view name, const std::string& value,
                                 const std::string& must) {
    return p.path + std::string(name) + " is " + value + "; " + std::string(p.record) + "." +
           std::string(name) + " must be " + must;
}
inline std::string rangeText(const Rule& rule) {
    return std::to_string(rule.lo) + " to " + std::to_string(rule.hi);
}
inline void logClamp(const Place& p, std::string_view name, const std::string& was,
                     const std::string& now, const Rule& rule) {
    eng::log::warn("save record " + std::string(p.record) + ": " +
                   describeBreak(p, name, was, rangeText(rule)) + "; kept as " + now);
}

// ---- scalars ---------------------------------------------------------------

template <class W> constexpr nrbf::PrimitiveType primitiveOf() {
    if constexpr (std::is_same_v<W, std::int32_t>)
        return nrbf::PrimitiveType::Int32;
    else if constexpr (std::is_same_v<W, std::int64_t>)
        return nrbf::PrimitiveType::Int64;
    else if constexpr (std::is_same_v<W, float>)
        return nrbf::PrimitiveType::Single;
    else
        return nrbf::PrimitiveType::Boolean;
}

// A whole number of wire type W held in an integer or enumeration member M.
template <class R, class M, class W> class IntOps final : public FieldOps<R> {
public:
    explicit IntOps(M R::*m) : m_(m) {}
    void encode(const R& r, nrbf::ClassObject& out, const std::string& name) const override {
        out.add(name, static_cast<W>(r.*m_), nrbf::TypeInfo::ofPrimitive(primitiveOf<W>()));
    }
    void decode(const nrbf::Value& v, R& r) const override { r.*m_ = static_cast<M>(v.as<W>()); }
    ojson toJson(const R& r) const override { return static_cast<W>(r.*m_); }
    bool fromJson(const nlohmann::json& v, R& r, const std::string& at,
                  std::string& error) const override {
        if (!v.is_number_integer()) {
            error = at + " must be a whole number";
            return false;
        }
        // A number past 2^63 arrives unsigned; read as signed it would wrap.
        const bool fits = v.is_number_unsigned()
                              ? v.get<std::uint64_t>() <=
                                    static_cast<std::uint64_t>(std::numeric_limits<W>::max())
                              : v.get<std::int64_t>() >= std::numeric_limits<W>::min() &&
                                    v.get<std::int64_t>() <= std::numeric_limits<W>::max();
        if (!fits) {
            error = at + " is out of range: " + v.dump() + " does not fit a signed " +
                    std::to_string(sizeof(W) * 8) + "-bit whole number";
            return false;
        }
        r.*m_ = static_cast<M>(v.get<W>());
        return true;
    }
    bool check(R& r, const Place& p, std::string_view name, const Rule& rule,
               std::string& error) const override {
        if (rule.kind != Rule::Kind::range) return true;
        const auto v = static_cast<std::int64_t>(r.*m_);
        if (v >= rule.lo && v <= rule.hi) return true;
        if (rule.onBreak == OnBreak::refuse) {
            error = describeBreak(p, name, std::to_string(v), rangeText(rule));
            return false;
        }
        const std::int64_t kept = v < rule.lo ? rule.lo : rule.hi;
        logClamp(p, name, std::to_string(v), std::to_string(kept), rule);
        r.*m_ = static_cast<M>(kept);
        return true;
    }

private:
    M R::*m_;
};

template <class R> class FloatOps final : public FieldOps<R> {
public:
    explicit FloatOps(float R::*m) : m_(m) {}
    void encode(const R& r, nrbf::ClassObject& out, const std::string& name) const override {
        out.add(name, r.*m_, nrbf::TypeInfo::ofPrimitive(nrbf::PrimitiveType::Single));
    }
    void decode(const nrbf::Value& v, R& r) const override { r.*m_ = v.as<float>(); }
    ojson toJson(const R& r) const override { return r.*m_; }
    bool fromJson(const nlohmann::json& v, R& r, const std::string& at,
                  std::string& error) const override {
        if (!v.is_number()) {
            error = at + " must be a number";
            return false;
        }
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            error = at + " is out of range: " + v.dump() + " is too large for a 32-bit number";
            return false;
        }
        r.*m_ = static_cast<float>(d);
        return true;
    }
    bool check(R& r, const Place& p, std::string_view name, const Rule& rule,
               std::string& error) const override {
        if (rule.kind != Rule::Kind::range) return true;
        const float v = r.*m_;
        const auto lo = static_cast<float>(rule.lo), hi = static_cast<float>(rule.hi);
        if (v >= lo && v <= hi) return true; // false for NaN
        const std::string was = ojson(v).dump();
        if (rule.onBreak == OnBreak::refuse) {
            error = describeBreak(p, name, was, rangeText(rule));
            return false;
        }
        const float kept = v > hi ? hi : lo;
        logClamp(p, name, was, ojson(kept).dump(), rule);
        r.*m_ = kept;
        return true;
    }

private:
    float R::*m_;
};

template <class R> class BoolOps final : public FieldOps<R> {
public:
    explicit BoolOps(bool R::*m) : m_(m) {}
    void encode(const R& r, nrbf::ClassObject& out, const std::string& name) const override {
        out.add(name, r.*m_, nrbf::TypeInfo::ofPrimitive(nrbf::PrimitiveType::Boolean));
    }
    void decode(const nrbf::Value& v, R& r) const override { r.*m_ = v.as<bool>(); }
    ojson toJson(const R& r) const override { return r.*m_; }
    bool fromJson(const nlohmann::json& v, R& r, const std::string& at,
                  std::string& error) const override {
        if (!v.is_boolean()) {
            error = at + " must be true or false";
            return false;
        }
        r.*m_ = v.get<bool>();
        return true;
    }
    bool check(R&, const Place&, std::string_view, const Rule&, std::string&) const override {
        return true;
    }

private:
    bool R::*m_;
};

template <class R> class TextOps final : public FieldOps<R> {
public:
    explicit TextOps(std::string R::*m) : m_(m) {}
    void encode(const R& r, nrbf::ClassObject& out, const std::string& name) const override {
        out.add(name, nrbf::Value(r.*m_), nrbf::TypeInfo::string());
    }
    void decode(const nrbf::Value& v, R& r) const override { r.*m_ = v.asString(); }
    ojson toJson(const R& r) const override { return r.*m_; }
    bool fromJson(const nlohmann::json& v, R& r, const std::string& at,
                  std::string& error) const override {
        if (!v.is_string()) {
            error = at + " must be text";
            return false;
        }
        r.*m_ = v.get<std::string>();
        return true;
    }
    bool check(R& r, const Place& p, std::string_view name, const Rule& rule,
               std::string& error) const override {
        if (rule.kind != Rule::Kind::amount) return true;
        const auto v = BigInteger::parse(r.*m_);
        if (v && !v->isNegative()) return true;
        error = describeBreak(p, name, ojson(r.*m_).dump(),
                              "a non-negative whole number written as text");
        return false;
    }

private:
    std::string R::*m_;
};

// Text that may be "none": a null member in the file, null in JSON.
template <class R> class OptTextOps final : public FieldOps<R> {
public:
    explicit OptTextOps(std::optional<std::string> R::*m) : m_(m) {}
    void encode(const R& r, nrbf::ClassObject& out, const std::string& name) const override {
        const auto& s = r.*m_;
        out.add(name, s ? nrbf::Value(*s) : nrbf::Value(nullptr), nrbf::TypeInfo::string());
    }
    void decode(const nrbf::Value& v, R& r) const override { r.*m_ = v.asString(); }
    ojson toJson(const R& r) const override {
        const auto& s = r.*m_;
        return s ? ojson(*s) : ojson(nullptr);
    }
    bool fromJson(const nlohmann::json& v, R& r, const std::string& at,
                  std::string& error) const override {
        if (v.is_null()) {
            (r.*m_).reset();
            return true;
        }
        if (!v.is_string()) {
            error = at + " must be text or null";
            return false;
        }
        r.*m_ = v.get<std::string>();
        return true;
    }
    bool check(R&, const Place&, std::string_view, const Rule&, std::string&) const override {
        return true;
    }

private:
    std::optional<std::string> R::*m_;
};

// ---- collections -----------------------------------------------------------

// Dictionary<int, Rec>, keyed by one of the record's own members. The JSON
// form lists the records and takes each key from that member, so the file
// must agree with it.
template <class R, class Rec> class DictOps final : public FieldOps<R> {
public:
    using Map = InsertionMap<std::int32_t, std::shared_ptr<Rec>>;
    DictOps(std::shared_ptr<Map> R::*m, const RecordTable<Rec>& table, std::int32_t Rec::*key)
        : m_(m), table_(table), key_(key) {}

    void encode(const R& r, nrbf::ClassObject& out, const std::string& name) const override {
        const nrbf::TypeInfo item = classType(table_.className);
        nrbf::Value v = nullptr;
        if (const auto& map = r.*m_) {
            std::vector<std::pair<std::int32_t, nrbf::Value>> entries;
            for (auto& [id, rec] : *map)
                entries.emplace_back(id, rec ? nrbf::Value(encodeRecord(table_, *rec))
                                             : nrbf::Value(nullptr));
            v = nrbf::makeIntDictionary(item, std::move(entries));
        }
        out.add(name, v, nrbf::TypeInfo::systemClass(nrbf::intDictionaryTypeName(item)));
    }
    void decode(const nrbf::Value& v, R& r) const override {
        auto map = std::make_shared<Map>();
        for (auto& [id, rec] : nrbf::readIntDictionary(v).entries)
            map->set(id, rec.isNull() ? nullptr : std::make_shared<Rec>(decodeRecord(table_, rec)));
        r.*m_ = std::move(map);
    }
    ojson toJson(const R& r) const override {
        const auto& map = r.*m_;
        if (!map) return nullptr;
        ojson out = ojson::array();
        for (auto& [id, rec] : *map)
            out.push_back(rec ? recordToJson(table_, *rec) : ojson(nullptr));
        return out;
    }
    bool fromJson(const nlohmann::json& v, R& r, const std::string& at,
                  std::string& error) const override {
        if (v.is_null()) {
            (r.*m_).reset();
            return true;
        }
        if (!v.is_array()) {
            error = at + " must be a list or null";
            return false;
        }
        auto map = std::make_shared<Map>();
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string item = at + "[" + std::to_string(i) + "]";
            Rec rec;
            if (!recordFromJson(table_, v[i], rec, item, error)) return false;
            if (map->contains(rec.*key_)) {
                error = item + " repeats the id " + std::to_string(rec.*key_);
                return false;
            }
            map->set(rec.*key_, std::make_shared<Rec>(rec));
        }
        r.*m_ = std::move(map);
        return true;
    }
    bool check(R& r, const Place& p, std::string_view name, const Rule&,
               std::string& error) const override {
        const auto& map = r.*m_;
        if (!map) return true;
        if (table_.unusable) {
            std::vector<std::int32_t> drop;
            std::size_t read = 0; // the index in the file, for the messages
            for (const auto& [id, rec] : *map) {
                const std::string why = rec ? table_.unusable(*rec) : std::string();
                if (!why.empty()) {
                    eng::log::warn("save: " + p.path + std::string(name) + "[" +
                                   std::to_string(read) + "] dropped: " + why);
                    drop.push_back(id);
                }
                ++read;
            }
            for (std::int32_t id : drop)
                map->erase(id);
        }
        std::size_t i = 0;
        for (auto& [id, rec] : *map) {
            const std::string item = p.path + std::string(name) + "[" + std::to_string(i++) + "]";
            if (!rec) continue;
            if ((*rec).*key_ != id) {
                error = item + " is filed under " + std::to_string(id) + " but its " +
                        std::string(table_.className) + " says " + std::to_string((*rec).*key_);
                return false;
            }
            if (!checkRecord(table_, *rec, item + ".", error)) return false;
        }
        return true;
    }

private:
    std::shared_ptr<Map> R::*m_;
    const RecordTable<Rec>& table_;
    std::int32_t Rec::*key_;
};

// List<Rec>. The JSON form leaves out empty slots.
template <class R, class Rec> class ListOps final : public FieldOps<R> {
public:
    using List = std::vector<std::shared_ptr<Rec>>;
    ListOps(std::shared_ptr<List> R::*m, const RecordTable<Rec>& table) : m_(m), table_(table) {}

    void encode(const R& r, nrbf::ClassObject& out, const std::string& name) const override {
        const nrbf::TypeInfo item = classType(table_.className);
        nrbf::Value v = nullptr;
        if (const auto& list = r.*m_) {
            std::vector<nrbf::Value> items;
            for (auto& rec : *list)
                items.push_back(rec ? nrbf::Value(encodeRecord(table_, *rec))
                                    : nrbf::Value(nullptr));
            v = nrbf::makeList(item, std::move(items));
        }
        out.add(name, v, nrbf::TypeInfo::systemClass(nrbf::listTypeName(item)));
    }
    void decode(const nrbf::Value& v, R& r) const override {
        auto list = std::make_shared<List>();
        for (const nrbf::Value& item : nrbf::readList(v).items)
            list->push_back(item.isNull() ? nullptr
                                          : std::make_shared<Rec>(decodeRecord(table_, item)));
        r.*m_ = std::move(list);
    }
    ojson toJson(const R& r) const override {
        const auto& list = r.*m_;
        if (!list) return nullptr;
        ojson out = ojson::array();
        for (auto& rec : *list)
            if (rec) out.push_back(recordToJson(table_, *rec));
        return out;
    }
    bool fromJson(const nlohmann::json& v, R& r, const std::string& at,
                  std::string& error) const override {
        if (v.is_null()) {
            (r.*m_).reset();
            return true;
        }
        if (!v.is_array()) {
            error = at + " must be a list or null";
            return false;
        }
        auto list = std::make_shared<List>();
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto rec = std::make_shared<Rec>();
            if (!recordFromJson(table_, v[i], *rec, at + "[" + std::to_string(i) + "]", error))
                return false;
            list->push_back(std::move(rec));
        }
        r.*m_ = std::move(list);
        return true;
    }
    bool check(R& r, const Place& p, std::string_view name, const Rule&,
               std::string& error) const override {
        const auto& list = r.*m_;
        if (!list) return true;
        std::size_t read = 0; // the index in the file, for the messages
        for (auto it = list->begin(); it != list->end(); ++read) {
            const auto& rec = *it;
            const std::string item = p.path + std::string(name) + "[" + std::to_string(read) + "]";
            if (rec && table_.unusable) {
                const std::string why = table_.unusable(*rec);
                if (!why.empty()) {
                    eng::log::warn("save: " + item + " dropped: " + why);
                    it = list->erase(it);
                    continue;
                }
            }
            if (rec && !checkRecord(table_, *rec, item + ".", error)) return false;
            ++it;
        }
        return true;
    }

private:
    std::shared_ptr<List> R::*m_;
    const RecordTable<Rec>& table_;
};

// ---- row makers: one per wire type -------------------------------------------

template <class R, class M>
requires(std::is_same_v<M, std::int32_t> ||
         (std::is_enum_v<M> && std::is_same_v<std::underlying_type_t<M>, std::int32_t>))
    Typed<R, M> i32(std::string_view name, M R::*m, Rule rule = anyValue()) {
    return {name, m, rule, std::make_shared<IntOps<R, M, std::int32_t>>(m)};
}
template <class R>
Typed<R, std::int64_t> i64(std::string_view name, std::int64_t R::*m, Rule rule = anyValue()) {
    return {name, m, rule, std::make_shared<IntOps<R, std::int64_t, std::int64_t>>(m)};
}
template <class R>
Typed<R, float> single(std::string_view name, float R::*m, Rule rule = anyValue()) {
    return {name, m, rule, std::make_shared<FloatOps<R>>(m)};
}
template <class R> Typed<R, bool> boolean(std::string_view name, bool R::*m) {
    return {name, m, anyValue(), std::make_shared<BoolOps<R>>(m)};
}
template <class R>
Typed<R, std::string> text(std::string_view name, std::string R::*m, Rule rule = anyValue()) {
    return {name, m, rule, std::make_shared<TextOps<R>>(m)};
}
template <class R>
Typed<R, std::optional<std::string>> optionalText(std::string_view name,
                                                  std::optional<std::string> R::*m) {
    return {name, m, anyValue(), std::make_shared<OptTextOps<R>>(m)};
}
template <class R, class Rec>
Typed<R, std::shared_ptr<InsertionMap<std::int32_t, std::shared_ptr<Rec>>>>
dictionary(std::string_view name,
           std::shared_ptr<InsertionMap<std::int32_t, std::shared_ptr<Rec>>> R::*m,
           const RecordTable<Rec>& table, std::int32_t Rec::*key) {
    return {name, m, anyValue(), std::make_shared<DictOps<R, Rec>>(m, table, key)};
}
template <class R, class Rec>
Typed<R, std::shared_ptr<std::vector<std::shared_ptr<Rec>>>>
list(std::string_view name, std::shared_ptr<std::vector<std::shared_ptr<Rec>>> R::*m,
     const RecordTable<Rec>& table) {
    return {name, m, anyValue(), std::make_shared<ListOps<R, Rec>>(m, table)};
}

// ---- walking a table -------------------------------------------------------

template <class R, class S> nrbf::ClassPtr encodeRecord(const RecordTable<R, S>& t, const R& r) {
    auto c = nrbf::ClassObject::make(std::string(t.className), std::string(kSaveLibrary));
    for (const auto& f : t.fields)
        f.ops->encode(r, *c, std::string(f.name));
    return c;
}

// Members are looked up by name, so an older file with fewer members loads
// with the defaults of the struct; a null member also keeps its default.
template <class R, class S> R decodeRecord(const RecordTable<R, S>& t, const nrbf::Value& v) {
    const auto& c = v.asClass();
    if (c->name() != t.className)
        throw nrbf::Error("expected a " + std::string(t.className) + " record, found " + c->name());
    R r{};
    for (const auto& f : t.fields) {
        const nrbf::Value* member = c->find(f.name);
        if (!member || member->isNull()) continue;
        try {
            f.ops->decode(*member, r);
        } catch (const nrbf::Error& e) {
            throw nrbf::Error(std::string(t.className) + "." + std::string(f.name) + ": " +
                              e.what());
        }
    }
    return r;
}

template <class R, class S> ojson recordToJson(const RecordTable<R, S>& t, const R& r) {
    ojson j = ojson::object();
    for (const auto& f : t.fields)
        j[std::string(f.name)] = f.ops->toJson(r);
    return j;
}

// at names the record in messages ("engineDic[2]"); empty for the root.
template <class R, class S>
bool recordFromJson(const RecordTable<R, S>& t, const nlohmann::json& j, R& r,
                    const std::string& at, std::string& error) {
    if (!j.is_object()) {
        error = at.empty() ? "an archive is a JSON object" : at + " must be an object";
        return false;
    }
    const std::string prefix = at.empty() ? "" : at + ".";
    for (const auto& f : t.fields) {
        auto it = j.find(f.name);
        if (it == j.end()) {
            error = prefix + std::string(f.name) + " is missing";
            return false;
        }
        if (!f.ops->fromJson(*it, r, prefix + std::string(f.name), error)) return false;
    }
    return true;
}

// Applies every rule: false with error set at the first refusing one; clamps
// are logged and made in place.
template <class R, class S>
bool checkRecord(const RecordTable<R, S>& t, R& r, const std::string& path, std::string& error) {
    const Place place{t.className, path};
    for (const auto& f : t.fields)
        if (!f.ops->check(r, place, f.name, f.rule, error)) return false;
    return true;
}

template <class R, class S> void copyIntoState(const RecordTable<R, S>& t, R& r, S& s) {
    for (const auto& f : t.fields)
        if (f.intoState) f.intoState(r, s);
}
template <class R, class S> void copyFromState(const RecordTable<R, S>& t, const S& s, R& r) {
    for (const auto& f : t.fields)
        if (f.fromState) f.fromState(s, r);
}

} // namespace saverec
