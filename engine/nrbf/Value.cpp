/*
 * Classifies, names, edits and tears down the nodes of the value model. Value decides what it
 * holds from its variant index, so the order of alternatives in Storage drives kind(),
 * primitiveType() and the mismatch messages. A class object pairs its own values with a ClassInfo
 * that other objects may share, and add() takes a private copy before changing shared metadata.
 * When add() gets no declared type it asks typeOf(), which describes arrays with the help of
 * netTypeName(). Class and array destructors pass their children to Teardown, which frees them in
 * a loop.
 */
#include "engine/nrbf/Value.h"

#include <utility>

namespace eng::nrbf {

bool isValuePrimitive(PrimitiveType type) {
    // The enum can hold any byte, not just its named codes, so the test works on the number: 0, 4,
    // 17 and 200 all give false.
    const auto code = static_cast<unsigned>(type);
    return code >= 1 && code <= 16 && code != 4;
}

std::string primitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    case PrimitiveType::Null:
        return "Null";
    case PrimitiveType::String:
        return "String";
    }
    // Reached for codes with no enumerator, such as 4, which gives "code 4".
    return "code " + std::to_string(static_cast<unsigned>(type));
}

bool hasLowerBounds(ArrayShape shape) {
    return shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
           shape == ArrayShape::RectangularOffset;
}

// Walks one index over the text. For "-12.50" it moves to 1 past the sign, 3 past the digits, 4
// past the point and 6 at the end, which equals the size. Empty text, "-", ".5" and "5." fail
// because each digit run needs at least one digit.
bool isValidDecimalText(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > start;
    };
    if (!digits()) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    // Anything left over, as in "1.2.3" or "1e5", makes the text invalid.
    return i == text.size();
}

// ---------------------------------------------------------------------------------------------

namespace {
// Variant index of each primitive alternative, in Storage order.
constexpr PrimitiveType kPrimitiveByIndex[] = {
    PrimitiveType::Null,   PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::SByte,
    PrimitiveType::Char,   PrimitiveType::Int16,   PrimitiveType::UInt16,   PrimitiveType::Int32,
    PrimitiveType::UInt32, PrimitiveType::Int64,   PrimitiveType::UInt64,   PrimitiveType::Single,
    PrimitiveType::Double, PrimitiveType::Decimal, PrimitiveType::DateTime, PrimitiveType::TimeSpan,
};
constexpr std::size_t kStringIndex = Value::indexOf<StringPtr>();
constexpr std::size_t kClassIndex = Value::indexOf<ClassPtr>();
// This checks the number of entries only. Reordering the primitive alternatives in Storage needs
// the same reordering in the table, or values report the wrong type.
static_assert(std::size(kPrimitiveByIndex) == kStringIndex);

std::string alternativeName(std::size_t index) {
    if (index == 0) return "null";
    if (index < kStringIndex) return primitiveName(kPrimitiveByIndex[index]);
    if (index == kStringIndex) return "string";
    if (index == kClassIndex) return "class";
    return "array";
}
} // namespace

Value::Value(std::string text)
    : v_(std::make_shared<StringObject>(StringObject{std::move(text)})) {}

Value::Kind Value::kind() const {
    const std::size_t i = v_.index();
    if (i == 0) return Kind::Null;
    if (i < kStringIndex) return Kind::Primitive;
    if (i == kStringIndex) return Kind::String;
    if (i == kClassIndex) return Kind::Class;
    return Kind::Array;
}

PrimitiveType Value::primitiveType() const {
    const std::size_t i = v_.index();
    // Index 0 maps to Null through the table. Strings, classes and arrays lie past its end and
    // also give Null, so a string never reports PrimitiveType::String.
    return i < kStringIndex ? kPrimitiveByIndex[i] : PrimitiveType::Null;
}

const std::string& Value::asString() const {
    return as<StringPtr>()->text;
}
const ClassPtr& Value::asClass() const {
    return as<ClassPtr>();
}
const ArrayPtr& Value::asArray() const {
    return as<ArrayPtr>();
}

const void* Value::node() const {
    if (auto p = getIf<StringPtr>()) return p->get();
    if (auto p = getIf<ClassPtr>()) return p->get();
    if (auto p = getIf<ArrayPtr>()) return p->get();
    return nullptr;
}

std::string Value::describe() const {
    if (auto p = getIf<ClassPtr>()) return "class " + (*p)->name();
    return alternativeName(v_.index());
}

void Value::throwMismatch(std::size_t expectedIndex) const {
    // The expected side has only an index, while the found side can name its class: "nrbf:
    // expected string, found class Foo".
    throw Error("nrbf: expected " + alternativeName(expectedIndex) + ", found " + describe());
}

// ---------------------------------------------------------------------------------------------

// Destroying a long chain of uniquely owned nodes the ordinary way recurses once per link and
// can overflow the stack (a hostile stream can build such a chain cheaply). Children that are
// about to die with their parent are moved onto a local list instead, so every node is
// destroyed with no children left.
struct Teardown {
    // A use count of 1 means v is the last owner, so the children may be taken. With a higher
    // count the node outlives v and must keep its contents, so the result is null.
    static std::vector<Value>* childrenOf(const Value& v) {
        if (auto c = v.getIf<ClassPtr>(); c && c->use_count() == 1) return &(*c)->values_;
        if (auto a = v.getIf<ArrayPtr>(); a && a->use_count() == 1) return &(*a)->items;
        return nullptr;
    }

    // For a chain A to B to C, destroying A queues B. The loop takes B out, queues C, then lets B
    // die with an empty list, so its own call to release finds nothing and the stack stays
    // shallow.
    static void release(std::vector<Value>& children) {
        std::vector<Value> pending;
        auto take = [&pending](std::vector<Value>& from) {
            for (Value& v : from)
                if (v.is<ClassPtr>() || v.is<ArrayPtr>()) pending.push_back(std::move(v));
            // Strings and primitives have no children, so they are simply destroyed here along
            // with the emptied slots.
            from.clear();
        };
        take(children);
        while (!pending.empty()) {
            // Moved, not copied: a second reference would raise the use count to 2 and hide the
            // children from childrenOf. It must also leave pending first, since take may
            // reallocate that vector.
            Value v = std::move(pending.back());
            pending.pop_back();
            if (std::vector<Value>* grandchildren = childrenOf(v)) take(*grandchildren);
        }
    }
};

// info_ is declared before values_, so it is already set when the member count is read; the
// parameter has been moved from by then.
ClassObject::ClassObject(std::shared_ptr<ClassInfo> info)
    : info_(std::move(info)), values_(info_->memberNames.size()) {}

ClassObject::~ClassObject() {
    Teardown::release(values_);
}

ClassPtr ClassObject::makeLike(const ClassObject& other) {
    auto object = std::make_shared<ClassObject>(other.info_);
    object->valueType = other.valueType;
    return object;
}

ClassPtr ClassObject::make(std::string name, std::string library) {
    auto info = std::make_shared<ClassInfo>();
    info->name = std::move(name);
    info->library = std::move(library);
    return std::make_shared<ClassObject>(std::move(info));
}

// Names and values are parallel lists, so the index of a name is the index of its value. With
// duplicate names the first wins. The returned pointer can dangle once add() grows the list.
const Value* ClassObject::find(std::string_view member) const {
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (info_->memberNames[i] == member) return &values_[i];
    return nullptr;
}

Value* ClassObject::find(std::string_view member) {
    // as_const selects the const overload; without it this function would call itself forever.
    return const_cast<Value*>(std::as_const(*this).find(member));
}

const Value& ClassObject::get(std::string_view member) const {
    if (const Value* v = find(member)) return *v;
    throw Error("nrbf: class " + info_->name + " has no member '" + std::string(member) + "'");
}

ClassObject& ClassObject::add(std::string member, Value value) {
    // Worked out before the call below, because value is moved from there and argument evaluation
    // order is not fixed.
    TypeInfo type = typeOf(value);
    return add(std::move(member), std::move(value), std::move(type));
}

ClassObject& ClassObject::add(std::string member, Value value, TypeInfo type) {
    // Objects read from one record share their metadata; adding to one must not change the
    // others, so shared metadata is copied first.
    if (info_.use_count() > 1) info_ = std::make_shared<ClassInfo>(*info_);
    // Fetched after the possible copy, so the edits land in this object's own metadata. A handle
    // from sharedInfo() counts as a sharer and keeps the old member list.
    ClassInfo* info = info_.get();
    // A member with a declared type needs a record that carries types.
    info->typed = true;
    // Names, types and values must grow together, since lookups use one index for all three.
    info->memberNames.push_back(std::move(member));
    info->memberTypes.push_back(std::move(type));
    values_.push_back(std::move(value));
    return *this;
}

ArrayObject::~ArrayObject() {
    Teardown::release(items);
}

ArrayPtr ArrayObject::make(TypeInfo itemType, std::vector<Value> items) {
    auto array = std::make_shared<ArrayObject>();
    // The count has to be read before items is moved away below.
    array->lengths = {static_cast<std::int32_t>(items.size())};
    array->itemType = std::move(itemType);
    array->items = std::move(items);
    return array;
}

// ---------------------------------------------------------------------------------------------

std::string netTypeName(const TypeInfo& type) {
    switch (type.binary) {
    case BinaryType::Primitive:
        return "System." + primitiveName(type.primitive);
    case BinaryType::String:
        return "System.String";
    case BinaryType::Object:
        return "System.Object";
    case BinaryType::SystemClass:
    case BinaryType::Class:
        return type.className;
    case BinaryType::ObjectArray:
        return "System.Object[]";
    case BinaryType::StringArray:
        return "System.String[]";
    case BinaryType::PrimitiveArray:
        return "System." + primitiveName(type.primitive) + "[]";
    }
    return type.className;
}

namespace {
// Plain single arrays of primitives, strings or objects have their own wire codes. Other arrays
// are described by name: Int32 items with lengths {2, 3} in a Rectangular shape become the system
// class "System.Int32[,]".
TypeInfo arrayTypeOf(const ArrayObject& array) {
    const TypeInfo& item = array.itemType;
    if (array.shape == ArrayShape::Single) {
        switch (item.binary) {
        case BinaryType::Primitive:
            return TypeInfo::primitiveArray(item.primitive);
        case BinaryType::String:
            return TypeInfo::stringArray();
        case BinaryType::Object:
            return TypeInfo::objectArray();
        default:
            break;
        }
    }
    std::string suffix = "[";
    // One comma fewer than there are dimensions. The empty check keeps the unsigned subtraction
    // from wrapping to a huge count.
    if (array.shape == ArrayShape::Rectangular || array.shape == ArrayShape::RectangularOffset)
        suffix.append(array.lengths.empty() ? 0 : array.lengths.size() - 1, ',');
    suffix += ']';
    // The library must stay with the name, so an array of Foo from library L becomes class "Foo[]"
    // in L. An array of those keeps L too, as "Foo[][]".
    if (item.binary == BinaryType::Class)
        return TypeInfo::ofClass(item.className + suffix, item.library);
    return TypeInfo::systemClass(netTypeName(item) + suffix);
}
} // namespace

TypeInfo typeOf(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null:
        // A null says nothing about its type, so the slot is declared as Object.
        return TypeInfo::object();
    case Value::Kind::Primitive:
        return TypeInfo::ofPrimitive(value.primitiveType());
    case Value::Kind::String:
        return TypeInfo::string();
    case Value::Kind::Class: {
        const ClassObject& c = *value.asClass();
        return c.isSystem() ? TypeInfo::systemClass(c.name())
                            : TypeInfo::ofClass(c.name(), c.library());
    }
    case Value::Kind::Array:
        return arrayTypeOf(*value.asArray());
    }
    return TypeInfo::object();
}

} // namespace eng::nrbf
