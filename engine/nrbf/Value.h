#pragma once
// The decoded form of a .NET binary-serialised object graph. Strings, class objects and arrays
// are nodes held by shared_ptr, so an object reachable from two places is one node, exactly as
// it was one object when the stream was written; everything else is held by value.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace eng::nrbf {

// Deepest nesting of objects inside other objects' records that the reader and the writer
// accept by default; one figure, so that whatever the writer produces the reader takes back.
inline constexpr std::size_t kDefaultMaxDepth = 64;

// Every failure of this module — a malformed or hostile stream, a graph that cannot be
// written, a collection that is not what its helper expects — is reported by throwing this.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Wire values of the format's primitive type codes.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// True for the codes a primitive value may carry (not Null, String or the unused 4).
bool isValuePrimitive(PrimitiveType type);
// "Int32" etc.; "code N" for anything else, so it can go straight into an error message.
std::string primitiveName(PrimitiveType type);

// How the declared type of a class member or array item is described on the wire.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

bool hasLowerBounds(ArrayShape shape);

// The declared type of a member or of an array's items.
struct TypeInfo {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null; // Primitive and PrimitiveArray only
    std::string className;                         // SystemClass and Class only
    std::string library;                           // Class only: the full assembly name

    static TypeInfo ofPrimitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeInfo string() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
    static TypeInfo object() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
    static TypeInfo systemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
    }
    static TypeInfo ofClass(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
    }
    static TypeInfo objectArray() { return {BinaryType::ObjectArray, PrimitiveType::Null, {}, {}}; }
    static TypeInfo stringArray() { return {BinaryType::StringArray, PrimitiveType::Null, {}, {}}; }
    static TypeInfo primitiveArray(PrimitiveType p) {
        return {BinaryType::PrimitiveArray, p, {}, {}};
    }

    bool operator==(const TypeInfo&) const = default;
};

// Decimal travels as text ("-12.50"); keeping the text keeps every digit the writer sent.
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};
// True when text matches the wire grammar: optional '-', digits, optional '.' and digits.
bool isValidDecimalText(std::string_view text);

// The raw 64-bit value: ticks in the low 62 bits, the kind (0 unspecified, 1 UTC, 2 local) in
// the top two.
struct DateTime {
    std::int64_t raw = 0;
    static DateTime from(std::int64_t ticks, unsigned kind) {
        return {static_cast<std::int64_t>((static_cast<std::uint64_t>(ticks) & kTickMask) |
                                          (static_cast<std::uint64_t>(kind & 3u) << 62))};
    }
    std::int64_t ticks() const {
        // Sign-extend the 62-bit field.
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(raw) << 2) >> 2;
    }
    unsigned kind() const { return static_cast<unsigned>(static_cast<std::uint64_t>(raw) >> 62); }
    bool operator==(const DateTime&) const = default;

    static constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;
};

struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

struct StringObject;
class ClassObject;
struct ArrayObject;
using StringPtr = std::shared_ptr<StringObject>;
using ClassPtr = std::shared_ptr<ClassObject>;
using ArrayPtr = std::shared_ptr<ArrayObject>;

// One slot of the graph: null, a primitive, or a reference to a node.
class Value {
public:
    using Storage =
        std::variant<std::monostate, bool, std::uint8_t, std::int8_t, char16_t, std::int16_t,
                     std::uint16_t, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float,
                     double, Decimal, DateTime, TimeSpan, StringPtr, ClassPtr, ArrayPtr>;

    enum class Kind { Null, Primitive, String, Class, Array };

    template <class T> static constexpr std::size_t indexOf() {
        return []<std::size_t... I>(std::index_sequence<I...>) {
            std::size_t found = std::variant_npos;
            ((std::is_same_v<T, std::variant_alternative_t<I, Storage>> ? (found = I, 0) : 0), ...);
            return found;
        }
        (std::make_index_sequence<std::variant_size_v<Storage>>{});
    }
    template <class T> static constexpr bool holds = indexOf<T>() != std::variant_npos;

    Value() = default;
    Value(std::nullptr_t) {}
    // Exact types only: a char or long long must be spelled as the type it is meant to be.
    // A null node pointer becomes a null value.
    template <class T>
    requires holds<T> Value(T v) {
        if constexpr (std::is_same_v<T, StringPtr> || std::is_same_v<T, ClassPtr> ||
                      std::is_same_v<T, ArrayPtr>) {
            if (!v) return;
        }
        v_ = std::move(v);
    }
    // Each call makes a new string node; pass a StringPtr to share one.
    Value(std::string text);
    Value(const char* text) : Value(std::string(text)) {}

    Kind kind() const;
    bool isNull() const { return v_.index() == 0; }
    // PrimitiveType::Null unless this holds a primitive.
    PrimitiveType primitiveType() const;

    template <class T> bool is() const { return std::holds_alternative<T>(v_); }
    template <class T> const T* getIf() const { return std::get_if<T>(&v_); }
    // Throws Error naming both kinds when this holds something else.
    template <class T> const T& as() const {
        if (const T* p = std::get_if<T>(&v_)) return *p;
        throwMismatch(indexOf<T>());
    }

    const std::string& asString() const;
    const ClassPtr& asClass() const;
    const ArrayPtr& asArray() const;

    // The node this refers to, for identity checks; null for primitives and null.
    const void* node() const;
    // "Int32", "string", "class Foo", "null" — for error messages.
    std::string describe() const;

    const Storage& storage() const { return v_; }

    // Same kind and equal primitive, or the very same node.
    bool operator==(const Value& other) const { return v_ == other.v_; }

private:
    [[noreturn]] void throwMismatch(std::size_t expectedIndex) const;
    Storage v_;
};

struct StringObject {
    std::string text;
};

// What a class record says about its class; every object written with the same record shares
// one of these.
struct ClassInfo {
    std::string name;
    std::string library; // empty: the system library (mscorlib)
    // false when the record carried no member types; every member is then an Object slot.
    bool typed = true;
    std::vector<std::string> memberNames;
    std::vector<TypeInfo> memberTypes; // one per member; all Object when !typed
};

class ClassObject {
public:
    // Members start out null; there is one per name in info. Objects built on one ClassInfo
    // share it until one of them is given another member.
    explicit ClassObject(std::shared_ptr<ClassInfo> info);
    ~ClassObject();
    ClassObject(const ClassObject&) = delete;
    ClassObject& operator=(const ClassObject&) = delete;

    // A new, empty class; an empty library means the system library.
    static ClassPtr make(std::string name, std::string library = {});
    // Another object of the same class and members, all null.
    static ClassPtr makeLike(const ClassObject& other);

    const ClassInfo& info() const { return *info_; }
    std::shared_ptr<const ClassInfo> sharedInfo() const { return info_; }
    const std::string& name() const { return info_->name; }
    const std::string& library() const { return info_->library; }
    bool isSystem() const { return info_->library.empty(); }

    std::size_t size() const { return values_.size(); }
    const std::string& memberName(std::size_t i) const { return info_->memberNames.at(i); }
    const TypeInfo& memberType(std::size_t i) const { return info_->memberTypes.at(i); }
    const Value& value(std::size_t i) const { return values_.at(i); }
    const std::vector<Value>& values() const { return values_; }
    Value& value(std::size_t i) { return values_.at(i); }

    const Value* find(std::string_view member) const;
    Value* find(std::string_view member);
    // Throws Error when there is no such member.
    const Value& get(std::string_view member) const;

    // Appends a member whose declared type is taken from the value (see typeOf).
    ClassObject& add(std::string member, Value value);
    ClassObject& add(std::string member, Value value, TypeInfo type);

    // A struct: written inline wherever its declared type names it, never shared.
    bool valueType = false;

private:
    friend struct Teardown;
    std::shared_ptr<ClassInfo> info_;
    std::vector<Value> values_;
};

struct ArrayObject {
    ArrayObject() = default;
    ~ArrayObject();
    ArrayObject(const ArrayObject&) = delete;
    ArrayObject& operator=(const ArrayObject&) = delete;

    // A zero-based single-dimension array.
    static ArrayPtr make(TypeInfo itemType, std::vector<Value> items);

    ArrayShape shape = ArrayShape::Single;
    std::vector<std::int32_t> lengths;     // one per dimension
    std::vector<std::int32_t> lowerBounds; // one per dimension for the Offset shapes, else empty
    TypeInfo itemType;
    std::vector<Value> items; // row-major
};

// The declared type a member holding this value gets when none is given: the value's own type.
TypeInfo typeOf(const Value& value);

// .NET's name for the type: "System.Int32", "System.String[]", or the class name itself.
std::string netTypeName(const TypeInfo& type);

} // namespace eng::nrbf
