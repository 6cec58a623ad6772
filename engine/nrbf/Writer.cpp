/*
 * Walks a value graph from a queue and appends its records to one byte buffer. run() numbers the
 * root and drains the queue; writeClass() and writeArray() each emit one node and pass their
 * non-primitive contents to value(), which writes them in place or writes a reference and queues
 * the node. Ids, libraries and class metadata already written live in maps that are never reset,
 * so one WriterImpl serves one run. Order matters: a library record has to be complete before the
 * record that names its id begins, because both go to the same buffer.
 */
#include "engine/nrbf/Writer.h"

#include "engine/nrbf/Wire.h"

#include <bit>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace eng::nrbf {

namespace {

// Where a value sits in its container. value() tests for StringItem alone, to refuse primitives in
// a string array; the other two are treated alike.
enum class Context { Member, ArrayItem, StringItem };

// Shapes that may have more than one dimension; writeArray() holds the others to rank 1.
bool isRectangular(ArrayShape shape) {
    return shape == ArrayShape::Rectangular || shape == ArrayShape::RectangularOffset;
}

class WriterImpl {
public:
    explicit WriterImpl(const WriteOptions& options) : options_(options) {}

    // Meant to be called once per instance: the counter, the maps and the last-looked-up node
    // carry over, and the buffer is moved out at the end.
    std::vector<std::uint8_t> run(const Value& root) {
        const Value::Kind kind = root.kind();
        if (kind != Value::Kind::String && kind != Value::Kind::Class && kind != Value::Kind::Array)
            fail("the root must be a string, class or array, not " + root.describe());
        // The first look-up, so the root gets id 1. The header names that id, which is why it is
        // assigned before any byte is written.
        const std::int32_t rootId = lookup(root).first;
        queue_.push_back(root);

        byte(wire::SerializedStreamHeader);
        i32(rootId);
        i32(-1); // no remoting headers
        i32(1);  // format version 1.0
        i32(0);

        // Writing a node may append more nodes, so the loop ends when no new ones turn up.
        // lookup() reports a node as new once, so a cyclic graph still terminates.
        while (!queue_.empty()) {
            const Value v = std::move(queue_.front());
            queue_.pop_front();
            // at() finds an entry because a node is queued only after lookup() has given it an id.
            const std::int32_t id = ids_.at(v.node());
            // Reached only for a string root; value() writes other strings in place and doesn't
            // queue them.
            if (auto s = v.getIf<StringPtr>()) {
                writeStringRecord(id, (*s)->text);
            } else if (auto c = v.getIf<ClassPtr>()) {
                writeClass(**c, id, 0);
            } else {
                writeArray(*v.asArray(), id);
            }
        }
        byte(wire::MessageEnd);
        return std::move(out_);
    }

private:
    [[noreturn]] static void fail(const std::string& what) {
        throw Error("nrbf: cannot write: " + what);
    }

    // --- raw output ---------------------------------------------------------------------------

    void byte(std::uint8_t b) { out_.push_back(b); }

    // Little-endian output by shifting, so the host's byte order plays no part. Signed values are
    // sign-extended to 64 bits and then cut to sizeof(T) bytes: an int32 of -1 gives FF FF FF FF.
    template <class T> void le(T value) {
        std::uint64_t bits;
        if constexpr (std::is_floating_point_v<T>) {
            using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            bits = std::bit_cast<Bits>(value);
        } else {
            bits = static_cast<std::uint64_t>(value);
        }
        for (std::size_t i = 0; i < sizeof(T); ++i)
            out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    void i32(std::int32_t v) { le(v); }

    void string(std::string_view text, const char* what) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            fail(std::string(what) + " is too long");
        if (!wire::isValidUtf8(text)) fail(std::string(what) + " is not valid UTF-8");
        auto length = static_cast<std::uint32_t>(text.size());
        // The length goes out seven bits at a time, low bits first, with the high bit set while
        // more follow. 300 becomes AC 02: 300 & 0x7F is 2C, plus 80, then 300 >> 7 is 2. Testing
        // at the end makes an empty string still write its single 00.
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            byte(b);
        } while (length);
        out_.insert(out_.end(), text.begin(), text.end());
    }

    void primitive(const Value& v) {
        // bool and char16_t count as arithmetic types, so their branches must come before the
        // general one, which would write a char as two raw bytes. A stored type that matches no
        // branch writes nothing, so callers settle beforehand that v is a primitive.
        std::visit(
            [this](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, bool>) {
                    byte(x ? 1 : 0);
                } else if constexpr (std::is_same_v<T, char16_t>) {
                    if (!wire::isEncodableChar(x)) fail("a Char holds a lone surrogate");
                    const unsigned c = x;
                    if (c < 0x80) {
                        byte(static_cast<std::uint8_t>(c));
                    } else if (c < 0x800) {
                        byte(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
                        byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
                    } else {
                        // Three-byte form, for example U+20AC: 20AC >> 12 is 2, giving E2; the
                        // middle six bits are 2, giving 82; the low six are 2C, giving AC.
                        byte(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
                        byte(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
                        byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
                    }
                } else if constexpr (std::is_arithmetic_v<T>) {
                    le(x);
                } else if constexpr (std::is_same_v<T, Decimal>) {
                    if (!isValidDecimalText(x.text))
                        fail("Decimal \"" + x.text + "\" is not a number");
                    string(x.text, "Decimal");
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    le(x.raw);
                } else if constexpr (std::is_same_v<T, TimeSpan>) {
                    le(x.ticks);
                }
            },
            v.storage());
    }

    // --- ids ----------------------------------------------------------------------------------

    std::int32_t nextId() {
        // The counter is 64 bits wide so that it can step past the int32 maximum and be caught
        // here instead of overflowing.
        if (counter_ > std::numeric_limits<std::int32_t>::max()) fail("too many objects");
        return static_cast<std::int32_t>(counter_++);
    }

    // Each look-up of a referenceable object takes the next counter value, found or not,
    // unless it is the object looked up last; a new object keeps the value as its id.
    std::pair<std::int32_t, bool> lookup(const Value& v) {
        const void* node = v.node();
        // A repeat of the last node costs no number, while any other repeat uses one up and leaves
        // a gap. After a root with id 1, the items a, a, b, a, c give a = 2 (twice), b = 3, a = 2
        // again with 4 discarded, and c = 5.
        if (node == previous_) return {previousId_, false};
        const std::int32_t candidate = nextId();
        auto [it, isNew] = ids_.emplace(node, candidate);
        previous_ = node;
        previousId_ = it->second;
        return {it->second, isNew};
    }

    // Returns the id of a library, writing its record on first use. Since that may append to the
    // buffer, call it only between records, never after the first byte of the record that needs
    // the id.
    std::int32_t library(const std::string& name) {
        if (name.empty()) fail("a class outside the system library has no library name");
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        const std::int32_t id = nextId();
        libraries_.emplace(name, id);
        byte(wire::BinaryLibrary);
        i32(id);
        string(name, "library name");
        return id;
    }

    // --- metadata -----------------------------------------------------------------------------

    static void keyPart(std::string& key, std::string_view part) {
        // The length prefix keeps neighbouring parts apart: "ab" then "c" and "a" then "bc" would
        // otherwise give the same key. The key stays in memory, so the host's byte order is good
        // enough.
        const auto n = static_cast<std::uint64_t>(part.size());
        key.append(reinterpret_cast<const char*>(&n), sizeof n);
        key.append(part);
    }

    // Builds a key from all that the metadata record would say, so two ClassInfo objects with
    // equal contents share one record, while a difference in name, library, member order or member
    // type keeps them apart. For a typed class memberTypes must be as long as memberNames, which
    // writeClass() checks first.
    static std::string metadataKey(const ClassInfo& info) {
        std::string key;
        keyPart(key, info.name);
        keyPart(key, info.library);
        key += info.typed ? 'T' : 'U';
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            keyPart(key, info.memberNames[i]);
            if (!info.typed) continue;
            const TypeInfo& t = info.memberTypes[i];
            key += static_cast<char>(t.binary);
            key += static_cast<char>(t.primitive);
            keyPart(key, t.className);
            keyPart(key, t.library);
        }
        return key;
    }

    // Looks up by address first, then by content. A content match is also stored under the
    // address, so later objects with the same ClassInfo skip building the key.
    std::optional<std::int32_t> knownMetadata(const ClassInfo& info) {
        if (auto it = metadataByInfo_.find(&info); it != metadataByInfo_.end()) return it->second;
        auto it = metadataByKey_.find(metadataKey(info));
        if (it == metadataByKey_.end()) return std::nullopt;
        metadataByInfo_.emplace(&info, it->second);
        return it->second;
    }

    // Rejects types that typeInfo() could not write properly. where names the member or array for
    // the error text.
    static void checkType(const TypeInfo& t, const std::string& where) {
        switch (t.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            if (!isValuePrimitive(t.primitive))
                fail(where + " has primitive type " + primitiveName(t.primitive));
            break;
        case BinaryType::Class:
            if (t.library.empty())
                fail(where + " names class " + t.className + " without a library");
            break;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::SystemClass:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
        default:
            fail(where + " has binary type " + std::to_string(static_cast<unsigned>(t.binary)));
        }
    }

    // Writes the extra data that some binary types need; strings, objects and their arrays need
    // none. A Class type must have had its library written already, or at() throws.
    void typeInfo(const TypeInfo& t) {
        switch (t.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            byte(static_cast<std::uint8_t>(t.primitive));
            break;
        case BinaryType::SystemClass:
            string(t.className, "class name");
            break;
        case BinaryType::Class:
            string(t.className, "class name");
            i32(libraries_.at(t.library));
            break;
        default:
            break;
        }
    }

    // --- records ------------------------------------------------------------------------------

    void writeStringRecord(std::int32_t id, const std::string& text) {
        byte(wire::BinaryObjectString);
        i32(id);
        string(text, "string");
    }

    void writeClass(const ClassObject& object, std::int32_t id, std::size_t depth) {
        // Depth counts inline structs only: a queued object starts at 0, a struct in one of its
        // members is at 1, a struct inside that at 2. Array items start at 1. Objects reached by
        // reference go through the queue and start again at 0, so long linked chains don't count.
        // The limit also ends the recursion of a struct that contains itself.
        if (depth > options_.maxDepth)
            fail("structs nested more than " + std::to_string(options_.maxDepth) + " deep");
        const ClassInfo& info = object.info();
        const std::string where = "class " + info.name;
        // Applies to untyped classes as well. Later code walks both lists with one index.
        if (info.memberTypes.size() != info.memberNames.size())
            fail(where + " has " + std::to_string(info.memberNames.size()) + " member names but " +
                 std::to_string(info.memberTypes.size()) + " member types");
        const bool system = info.library.empty();

        if (auto metadataId = knownMetadata(info)) {
            byte(wire::ClassWithId);
            i32(id);
            i32(*metadataId);
        } else {
            if (info.typed)
                for (std::size_t i = 0; i < info.memberTypes.size(); ++i)
                    checkType(info.memberTypes[i], where + " member " + info.memberNames[i]);
            // Libraries first: the class's own, then those its member types name.
            const std::int32_t libraryId = system ? 0 : library(info.library);
            // Has to finish before the class record's first byte. A name seen before writes
            // nothing, so several members may share a library.
            if (info.typed)
                for (const TypeInfo& t : info.memberTypes)
                    if (t.binary == BinaryType::Class) library(t.library);

            if (info.typed)
                byte(system ? wire::SystemClassWithMembersAndTypes
                            : wire::ClassWithMembersAndTypes);
            else
                byte(system ? wire::SystemClassWithMembers : wire::ClassWithMembers);
            i32(id);
            string(info.name, "class name");
            i32(static_cast<std::int32_t>(info.memberNames.size()));
            for (const std::string& name : info.memberNames)
                string(name, "member name");
            if (info.typed) {
                // Two passes, because the format puts all the binary type bytes first and the
                // extra data for them after, in the same member order.
                for (const TypeInfo& t : info.memberTypes)
                    byte(static_cast<std::uint8_t>(t.binary));
                for (const TypeInfo& t : info.memberTypes)
                    typeInfo(t);
            }
            if (!system) i32(libraryId);
            // Registered before the member values, since an inline struct among them may have the
            // same metadata and can then refer back to this id. For a struct that id is negative.
            metadataByInfo_.emplace(&info, id);
            metadataByKey_.emplace(metadataKey(info), id);
        }

        // With no declared types each member counts as Object, so a primitive goes through value()
        // and carries its own type byte.
        const TypeInfo untyped = TypeInfo::object();
        for (std::size_t i = 0; i < object.size(); ++i) {
            const TypeInfo& declared = info.typed ? info.memberTypes[i] : untyped;
            const Value& v = object.value(i);
            if (declared.binary == BinaryType::Primitive) {
                // A declared primitive is written with no type byte, so a value of another type
                // would shift everything a reader takes after it.
                if (v.primitiveType() != declared.primitive)
                    fail(where + " member " + info.memberNames[i] + " is declared " +
                         primitiveName(declared.primitive) + " but holds " + v.describe());
                primitive(v);
            } else {
                value(v, declared, Context::Member, depth + 1);
            }
        }
    }

    // A non-primitive member or item.
    void value(const Value& v, const TypeInfo& declared, Context context, std::size_t depth) {
        switch (v.kind()) {
        case Value::Kind::Null:
            byte(wire::ObjectNull);
            return;
        case Value::Kind::Primitive:
            if (context == Context::StringItem) fail("a string array holds " + v.describe());
            byte(wire::MemberPrimitiveTyped);
            byte(static_cast<std::uint8_t>(v.primitiveType()));
            primitive(v);
            return;
        case Value::Kind::String: {
            auto [id, isNew] = lookup(v);
            if (isNew) {
                writeStringRecord(id, v.asString());
            } else {
                byte(wire::MemberReference);
                i32(id);
            }
            return;
        }
        case Value::Kind::Class: {
            const ClassObject& c = *v.asClass();
            // The declared type decides: a struct in a member declared Object falls through to the
            // reference path and is queued like any other object.
            if (c.valueType && (declared.binary == BinaryType::Class ||
                                declared.binary == BinaryType::SystemClass)) {
                // Takes a fresh number without lookup(), so a struct is never entered in ids_ and
                // one node met twice is written out in full twice.
                writeClass(c, -nextId(), depth);
                return;
            }
            break;
        }
        case Value::Kind::Array:
            break;
        }
        auto [id, isNew] = lookup(v);
        // Queued on first sight only; later sightings write just the reference. The node's own
        // record may come after many references to it.
        if (isNew) queue_.push_back(v);
        byte(wire::MemberReference);
        i32(id);
    }

    // Writes non-primitive items and folds neighbouring nulls together. Structs among the items
    // start at depth 1.
    void items(const std::vector<Value>& items, const TypeInfo& declared, Context context) {
        for (std::size_t i = 0; i < items.size();) {
            if (!items[i].isNull()) {
                value(items[i], declared, context, 1);
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < items.size() && items[end].isNull())
                ++end;
            // One null takes 1 byte, 2 to 255 take 2 bytes, and longer runs take 5. Three nulls
            // give 0D 03; 256 no longer fits the count byte and uses the int32 form.
            const std::size_t run = end - i;
            if (run == 1) {
                byte(wire::ObjectNull);
            } else if (run < 256) {
                byte(wire::ObjectNullMultiple256);
                byte(static_cast<std::uint8_t>(run));
            } else {
                byte(wire::ObjectNullMultiple);
                i32(static_cast<std::int32_t>(run));
            }
            i = end;
        }
    }

    // Checks the array's shape, lengths, bounds and item type before writing anything, then picks
    // one of three compact records for plain one-dimensional arrays or the general BinaryArray.
    void writeArray(const ArrayObject& array, std::int32_t id) {
        const std::size_t rank = array.lengths.size();
        if (rank < 1 || rank > static_cast<std::size_t>(wire::kMaxRank))
            fail("an array has rank " + std::to_string(rank));
        if (!isRectangular(array.shape) && rank != 1)
            fail("a single or jagged array has rank " + std::to_string(rank));
        if (static_cast<unsigned>(array.shape) >
            static_cast<unsigned>(ArrayShape::RectangularOffset))
            fail("an array has an unknown shape");
        // Saturating product: anything past the item count is a mismatch however large.
        const std::uint64_t cap = array.items.size() + 1;
        // With 6 items cap is 7. Lengths {2, 3} give 2, then 6, a match; {4, 4} give 4, and as 4 >
        // 7 / 4 the total becomes 7, a mismatch, without the product ever overflowing.
        std::uint64_t total = 1;
        bool empty = false;
        for (std::int32_t n : array.lengths) {
            if (n < 0) fail("an array has a negative length");
            // A zero length is noted and not multiplied in, which avoids dividing by it and lets
            // the loop go on to check the remaining lengths for negatives.
            if (n == 0)
                empty = true;
            else
                total = total > cap / static_cast<std::uint64_t>(n)
                            ? cap
                            : total * static_cast<std::uint64_t>(n);
        }
        if (empty) total = 0;
        if (total != array.items.size())
            fail("an array's lengths give " + std::to_string(total) + " items but it holds " +
                 std::to_string(array.items.size()));
        if (array.lowerBounds.size() != (hasLowerBounds(array.shape) ? rank : 0))
            fail("an array has " + std::to_string(array.lowerBounds.size()) +
                 " lower bounds for rank " + std::to_string(rank));
        const TypeInfo& item = array.itemType;
        checkType(item, "an array");

        const bool primitiveItems = item.binary == BinaryType::Primitive;
        // primitive() writes whatever type a value holds, and items carry no type byte of their
        // own, so each must match the declared type.
        if (primitiveItems)
            for (const Value& v : array.items)
                if (v.primitiveType() != item.primitive)
                    fail("an array of " + primitiveName(item.primitive) + " holds " + v.describe());

        // Written only for the Single shape, where the one int32 length has been shown to equal
        // the item count, so the cast loses nothing there.
        const auto length = static_cast<std::int32_t>(array.items.size());
        if (array.shape == ArrayShape::Single && primitiveItems) {
            byte(wire::ArraySinglePrimitive);
            i32(id);
            i32(length);
            byte(static_cast<std::uint8_t>(item.primitive));
            for (const Value& v : array.items)
                primitive(v);
            return;
        }
        if (array.shape == ArrayShape::Single && item.binary == BinaryType::String) {
            byte(wire::ArraySingleString);
            i32(id);
            i32(length);
            items(array.items, item, Context::StringItem);
            return;
        }
        if (array.shape == ArrayShape::Single && item.binary == BinaryType::Object) {
            byte(wire::ArraySingleObject);
            i32(id);
            i32(length);
            items(array.items, item, Context::ArrayItem);
            return;
        }

        // Comes before the BinaryArray byte: it may write a library record, and typeInfo() below
        // looks up the id it stores.
        if (item.binary == BinaryType::Class) library(item.library);
        byte(wire::BinaryArray);
        i32(id);
        byte(static_cast<std::uint8_t>(array.shape));
        i32(static_cast<std::int32_t>(rank));
        for (std::int32_t n : array.lengths)
            i32(n);
        for (std::int32_t b : array.lowerBounds)
            i32(b);
        byte(static_cast<std::uint8_t>(item.binary));
        typeInfo(item);
        if (primitiveItems) {
            for (const Value& v : array.items)
                primitive(v);
        } else {
            items(array.items, item, Context::ArrayItem);
        }
    }

    WriteOptions options_;
    std::vector<std::uint8_t> out_;
    std::int64_t counter_ = 1;
    // Node address to id, for objects and strings met through lookup(); inline structs are absent.
    std::unordered_map<const void*, std::int32_t> ids_;
    const void* previous_ = nullptr;
    std::int32_t previousId_ = 0;
    // Nodes that have an id but no record yet, in the order they were met.
    std::deque<Value> queue_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    // A shortcut in front of metadataByKey_: several ClassInfo addresses may lead to one metadata
    // id.
    std::unordered_map<const ClassInfo*, std::int32_t> metadataByInfo_;
    std::unordered_map<std::string, std::int32_t> metadataByKey_;
};

} // namespace

// A fresh writer for each call, so ids start from 1 and nothing carries over from an earlier
// graph.
std::vector<std::uint8_t> write(const Value& root, const WriteOptions& options) {
    return WriterImpl(options).run(root);
}

} // namespace eng::nrbf
