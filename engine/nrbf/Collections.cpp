/*
 * Converts between plain C++ values and the object records that .NET's List<T> and Dictionary<int,
 * T> leave in a stream. The builders work out capacity, bucket count and version as .NET would,
 * then add the members to a ClassObject under a type name spelled by genericName. The readers go
 * the other way: systemClass checks the type name, expectMembers the set of members, and
 * int32Member and singleArray the single values before anything is copied out. Every mismatch ends
 * in fail, which throws Error, so a caller gets either complete contents or an exception. The only
 * state kept between calls is the comparer object that all built dictionaries share.
 */
#include "engine/nrbf/Collections.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <unordered_set>

namespace eng::nrbf {

namespace {

// Names without type arguments. genericName appends the bracketed arguments, and the readers match
// the list, dictionary and pair names as prefixes.
constexpr std::string_view kListOpen = "System.Collections.Generic.List`1";
constexpr std::string_view kDictionaryOpen = "System.Collections.Generic.Dictionary`2";
constexpr std::string_view kPairOpen = "System.Collections.Generic.KeyValuePair`2";
constexpr std::string_view kComparerOpen = "System.Collections.Generic.GenericEqualityComparer`1";

[[noreturn]] void fail(const std::string& what) {
    throw Error("nrbf: " + what);
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Gives the value that fills the unused slots of a primitive list. The alternative must be exactly
// the element's own type, hence the explicit widths; a type that has no value of its own throws.
Value zeroOf(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return false;
    case PrimitiveType::Byte:
        return std::uint8_t{0};
    case PrimitiveType::SByte:
        return std::int8_t{0};
    case PrimitiveType::Char:
        return char16_t{0};
    case PrimitiveType::Int16:
        return std::int16_t{0};
    case PrimitiveType::UInt16:
        return std::uint16_t{0};
    case PrimitiveType::Int32:
        return std::int32_t{0};
    case PrimitiveType::UInt32:
        return std::uint32_t{0};
    case PrimitiveType::Int64:
        return std::int64_t{0};
    case PrimitiveType::UInt64:
        return std::uint64_t{0};
    case PrimitiveType::Single:
        return 0.0f;
    case PrimitiveType::Double:
        return 0.0;
    case PrimitiveType::Decimal:
        // Decimals are carried as text, so zero is the string "0" and not an empty one.
        return Decimal{"0"};
    case PrimitiveType::DateTime:
        return DateTime{};
    case PrimitiveType::TimeSpan:
        return TimeSpan{};
    default:
        break;
    }
    fail("no primitive type " + primitiveName(type));
}

// Only a primitive declaration is checked, and the match is exact: an Int64 value is refused for
// an Int32 list, with no widening. For any other declared type the value passes unchecked.
void checkFits(const TypeInfo& declared, const Value& v, const char* what) {
    if (declared.binary == BinaryType::Primitive && v.primitiveType() != declared.primitive)
        fail(std::string(what) + " of " + primitiveName(declared.primitive) + " given " +
             v.describe());
}

// Returns a reference into the object v holds, so v has to outlive the result.
const ClassObject& systemClass(const Value& v, std::string_view open, const char* what) {
    if (!v.is<ClassPtr>()) fail(std::string("expected a ") + what + ", found " + v.describe());
    const ClassObject& c = *v.asClass();
    // The "[[" after the open name demands the start of an argument list, so a nested type such as
    // List`1+Enumerator[[...]] does not pass for a List.
    if (!c.isSystem() || !startsWith(c.name(), std::string(open) + "[["))
        fail(std::string("expected a ") + what + ", found class " + c.name());
    return c;
}

// The members a collection must have, each once, and those it may have; anything else means
// the record is not the collection it claims to be (a damaged name reads as a missing member,
// and a reader looking members up by name would quietly see an empty collection).
void expectMembers(const ClassObject& c, const char* what,
                   std::initializer_list<std::string_view> required,
                   std::initializer_list<std::string_view> optional = {}) {
    // Lists the members actually present for the error text; it runs only when a check has failed.
    auto found = [&] {
        std::string names;
        for (std::size_t i = 0; i < c.size(); ++i)
            names += (i ? ", " : "") + c.memberName(i);
        return " (members: " + (names.empty() ? std::string("none") : names) + ")";
    };
    // The set holds views of the object's own names, not copies, so those strings must stay in
    // place until the last loop has looked up the required ones.
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const std::string& name = c.memberName(i);
        const bool known = std::find(required.begin(), required.end(), name) != required.end() ||
                           std::find(optional.begin(), optional.end(), name) != optional.end();
        if (!known) fail(std::string(what) + " has an unknown member \"" + name + "\"" + found());
        if (!seen.insert(name).second)
            fail(std::string(what) + " has the member " + name + " twice" + found());
    }
    for (std::string_view name : required)
        if (!seen.contains(name))
            fail(std::string(what) + " has no " + std::string(name) + " member" + found());
}

// The callers run expectMembers first, so the member is known to exist here and only its type is
// left to check. Other integer widths are refused, not converted.
std::int32_t int32Member(const ClassObject& c, std::string_view member, const char* what) {
    const Value& v = c.get(member);
    if (!v.is<std::int32_t>())
        fail(std::string(what) + " " + std::string(member) + " is " + v.describe() + ", not Int32");
    return v.as<std::int32_t>();
}

// Arrays with several dimensions, arrays of arrays and arrays with a lower bound are refused,
// because the callers index items directly from zero.
const ArrayObject& singleArray(const Value& v, const char* what) {
    if (!v.is<ArrayPtr>()) fail(std::string(what) + " is " + v.describe() + ", not an array");
    const ArrayObject& a = *v.asArray();
    if (a.shape != ArrayShape::Single) fail(std::string(what) + " is not a zero-based vector");
    return a;
}

// .NET's hash table sizes: primes spaced about 1.2 apart, none of them one more than a
// multiple of 101 (the rehash step). Past the table the next such prime is searched for.
constexpr std::int32_t kPrimes[] = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
// Ceiling for growth by doubling: expandedSize stops here, and dictionaryHashSize clamps its
// target to the same value.
constexpr std::int64_t kMaxPrimeArrayLength = 0x7FEFFFFD;
constexpr std::int64_t kHashPrime = 101;

// Trial division by odd numbers up to the square root. The 64-bit type keeps d * d from
// overflowing for candidates near 2^31, and the only caller passes candidates above the last table
// entry.
bool isPrime(std::int64_t n) {
    if ((n & 1) == 0) return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}

// Takes the first table entry not below min, so 8 gives 11 and 0 gives 3. Past the table, min | 1
// starts the search at an odd number and steps of 2 skip the even ones; if nothing is found below
// the Int32 maximum, min itself comes back.
std::int64_t primeAtLeast(std::int64_t min) {
    for (std::int32_t p : kPrimes)
        if (p >= min) return p;
    for (std::int64_t i = min | 1; i < std::numeric_limits<std::int32_t>::max(); i += 2)
        if (isPrime(i) && (i - 1) % kHashPrime != 0) return i;
    return min;
}

std::int64_t expandedSize(std::int64_t old) {
    const std::int64_t doubled = 2 * old;
    // When doubling would jump over the ceiling, the size lands on the ceiling exactly, so a table
    // just below it can still grow once more.
    if (doubled > kMaxPrimeArrayLength && kMaxPrimeArrayLength > old) return kMaxPrimeArrayLength;
    return primeAtLeast(doubled);
}

// Dictionary<int, T> uses the default comparer for int, one object shared by every dictionary.
const ClassPtr& intComparer() {
    // Built on first use and then handed out by pointer, so dictionaries in one graph refer to the
    // same node. Changing this object would change it for every dictionary built here.
    static const ClassPtr comparer = ClassObject::make(
        genericName(kComparerOpen, {TypeInfo::ofPrimitive(PrimitiveType::Int32)}));
    return comparer;
}

} // namespace

// Only a BinaryType::Class carries its own library; for the other kinds the library field is
// ignored.
std::string assemblyQualifiedName(const TypeInfo& type) {
    const std::string_view assembly =
        type.binary == BinaryType::Class ? std::string_view(type.library) : kMscorlib;
    return netTypeName(type) + ", " + std::string(assembly);
}

// Each argument gets its own brackets inside the outer pair, because an assembly-qualified name
// contains commas itself: two arguments A and B give name[[A],[B]].
std::string genericName(std::string_view openName, const std::vector<TypeInfo>& arguments) {
    std::string name(openName);
    name += '[';
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i) name += ',';
        name += '[' + assemblyQualifiedName(arguments[i]) + ']';
    }
    name += ']';
    return name;
}

// --- List<T> ---------------------------------------------------------------------------------

std::string listTypeName(const TypeInfo& element) {
    return genericName(kListOpen, {element});
}

// Follows .NET's growth: no items need no slots, 1 to 4 items need 4, and 5 items need 8. The
// version passed on equals the item count, one step for each addition.
ClassPtr makeList(const TypeInfo& element, std::vector<Value> items) {
    std::int64_t capacity = 0;
    if (!items.empty()) {
        capacity = 4;
        while (capacity < static_cast<std::int64_t>(items.size()))
            capacity *= 2;
    }
    // Checked in 64 bits before either number is narrowed. A list of 2^30 + 1 items would double
    // to 2^31 slots, one more than Int32 can hold.
    if (capacity > std::numeric_limits<std::int32_t>::max()) fail("list is too long");
    // Taken before the call below, since function arguments have no fixed order and items might
    // already be moved from when its size is read.
    const auto size = static_cast<std::int32_t>(items.size());
    return makeList(element, std::move(items), static_cast<std::int32_t>(capacity), size);
}

ClassPtr makeList(const TypeInfo& element, std::vector<Value> items, std::int32_t capacity,
                  std::int32_t version) {
    // The sign test comes first, because a negative capacity cast to size_t would look enormous
    // and pass the comparison.
    if (capacity < 0 || static_cast<std::size_t>(capacity) < items.size())
        fail("list capacity " + std::to_string(capacity) + " is below its " +
             std::to_string(items.size()) + " items");
    for (const Value& v : items)
        checkFits(element, v, "list");
    // Must be read before the resize, after which items.size() is the capacity and no longer the
    // number of real items.
    const auto size = static_cast<std::int32_t>(items.size());
    const Value filler =
        element.binary == BinaryType::Primitive ? zeroOf(element.primitive) : Value();
    items.resize(static_cast<std::size_t>(capacity), filler);

    auto list = ClassObject::make(listTypeName(element));
    list->add("_items", ArrayObject::make(element, std::move(items)));
    list->add("_size", size);
    list->add("_version", version);
    return list;
}

ListContents readList(const Value& value) {
    const ClassObject& list = systemClass(value, kListOpen, "List");
    expectMembers(list, "List", {"_items", "_size", "_version"});
    const Value& itemsValue = list.get("_items");
    const std::int32_t size = int32Member(list, "_size", "List");
    ListContents contents;
    contents.version = int32Member(list, "_version", "List");
    // A missing array is accepted only for an empty list; the contents then keep the version and
    // hold no items.
    if (itemsValue.isNull()) {
        if (size != 0) fail("List of " + std::to_string(size) + " items has no item array");
        return contents;
    }
    const ArrayObject& items = singleArray(itemsValue, "List _items");
    // _size comes from the stream, so it is bounded on both sides before it is used as an iterator
    // offset.
    if (size < 0 || static_cast<std::size_t>(size) > items.items.size())
        fail("List _size " + std::to_string(size) + " does not fit its " +
             std::to_string(items.items.size()) + " slots");
    // Slots past _size are spare capacity and are dropped: 5 items in 8 slots yield 5 values.
    contents.items.assign(items.items.begin(), items.items.begin() + size);
    return contents;
}

// --- Dictionary<int, T> ----------------------------------------------------------------------

std::int32_t dictionaryHashSize(std::size_t count, std::int32_t capacity) {
    if (capacity < 0) fail("negative dictionary capacity");
    std::int64_t size = capacity > 0 ? primeAtLeast(capacity) : 0;
    // The clamp makes the loop end: while size is below it, each step grows the table, and
    // doubling reaches the ceiling at the latest.
    const auto wanted = static_cast<std::int64_t>(
        std::min<std::size_t>(count, static_cast<std::size_t>(kMaxPrimeArrayLength)));
    while (size < wanted)
        size = size == 0 ? primeAtLeast(0) : expandedSize(size);
    return static_cast<std::int32_t>(size);
}

std::string intDictionaryTypeName(const TypeInfo& value) {
    return genericName(kDictionaryOpen, {TypeInfo::ofPrimitive(PrimitiveType::Int32), value});
}

ClassPtr makeIntDictionary(const TypeInfo& value,
                           std::vector<std::pair<std::int32_t, Value>> entries,
                           std::int32_t capacity) {
    const std::int32_t hashSize = dictionaryHashSize(entries.size(), capacity);
    const TypeInfo key = TypeInfo::ofPrimitive(PrimitiveType::Int32);

    auto dictionary = ClassObject::make(intDictionaryTypeName(value));
    // Counts one change for each entry added, as for a list.
    dictionary->add("Version", static_cast<std::int32_t>(entries.size()));
    dictionary->add("Comparer", intComparer());
    dictionary->add("HashSize", hashSize);
    // Until a dictionary first holds something it has no buckets, and .NET then writes no
    // pairs at all.
    if (hashSize == 0) return dictionary;

    // One ClassInfo serves all the pairs, so the layout exists once however many entries there
    // are. value(0) and value(1) below rely on this member order.
    auto pairType = std::make_shared<ClassInfo>();
    pairType->name = genericName(kPairOpen, {key, value});
    pairType->memberNames = {"key", "value"};
    pairType->memberTypes = {key, value};

    std::unordered_set<std::int32_t> seen;
    std::vector<Value> pairs;
    pairs.reserve(entries.size());
    for (auto& [k, v] : entries) {
        if (!seen.insert(k).second) fail("dictionary key " + std::to_string(k) + " is given twice");
        checkFits(value, v, "dictionary");
        auto pair = std::make_shared<ClassObject>(pairType);
        // KeyValuePair is a struct in .NET; the reader sets the same flag for records with a
        // negative object id.
        pair->valueType = true;
        pair->value(0) = k;
        pair->value(1) = std::move(v);
        pairs.push_back(std::move(pair));
    }
    // Also added when there are no entries but a capacity was given: such a dictionary has
    // buckets, so it carries an empty pair array.
    dictionary->add("KeyValuePairs",
                    ArrayObject::make(TypeInfo::systemClass(pairType->name), std::move(pairs)));
    return dictionary;
}

IntDictionaryContents readIntDictionary(const Value& value) {
    const ClassObject& dictionary = systemClass(value, kDictionaryOpen, "Dictionary");
    // The comma after Int32 ends the type name, so a key type that merely starts the same, such as
    // System.Int32[], is refused.
    if (!startsWith(dictionary.name(), std::string(kDictionaryOpen) + "[[System.Int32,"))
        fail("expected a Dictionary keyed by Int32, found " + dictionary.name());
    expectMembers(dictionary, "Dictionary", {"Version", "Comparer", "HashSize"}, {"KeyValuePairs"});
    IntDictionaryContents contents;
    contents.version = int32Member(dictionary, "Version", "Dictionary");
    contents.hashSize = int32Member(dictionary, "HashSize", "Dictionary");
    if (contents.hashSize < 0)
        fail("Dictionary HashSize " + std::to_string(contents.hashSize) + " is negative");
    // Any class object is accepted here; its type is not compared with the default comparer.
    if (const Value& comparer = dictionary.get("Comparer"); !comparer.is<ClassPtr>())
        fail("Dictionary Comparer is " + comparer.describe() + ", not a comparer object");

    // .NET writes the pairs exactly when the dictionary has buckets, and refuses to read a
    // dictionary with buckets but no pairs; either mismatch is a damaged record, not an empty
    // dictionary.
    const Value* pairsValue = dictionary.find("KeyValuePairs");
    if (contents.hashSize == 0) {
        if (pairsValue)
            fail("Dictionary has HashSize 0, which .NET writes without KeyValuePairs, but has "
                 "a KeyValuePairs member");
        return contents;
    }
    if (!pairsValue || pairsValue->isNull())
        fail("Dictionary has HashSize " + std::to_string(contents.hashSize) +
             " but no KeyValuePairs");
    const ArrayObject& pairs = singleArray(*pairsValue, "Dictionary KeyValuePairs");
    // A dictionary has one entry slot for each bucket, so it cannot hold more pairs than HashSize.
    if (pairs.items.size() > static_cast<std::size_t>(contents.hashSize))
        fail("Dictionary has " + std::to_string(pairs.items.size()) + " entries but HashSize " +
             std::to_string(contents.hashSize));
    std::unordered_set<std::int32_t> seen;
    contents.entries.reserve(pairs.items.size());
    for (const Value& item : pairs.items) {
        const ClassObject& pair = systemClass(item, kPairOpen, "KeyValuePair");
        expectMembers(pair, "KeyValuePair", {"key", "value"});
        const std::int32_t key = int32Member(pair, "key", "KeyValuePair");
        if (!seen.insert(key).second)
            fail("Dictionary key " + std::to_string(key) + " appears twice");
        // The value is handed over as read; its type is not compared with the one in the
        // dictionary's name.
        contents.entries.emplace_back(key, pair.get("value"));
    }
    return contents;
}

} // namespace eng::nrbf
