/*
 * Decodes a serialised .NET object stream into a Graph of shared nodes. ReaderImpl walks the bytes
 * once from front to back: run takes the header and then record after record until MessageEnd,
 * while readRecord, readClass and readArray call one another for nested content. Each object is
 * registered under its id, and a reference is only noted as a Fixup, because its target may come
 * later in the stream; the links are set after the whole stream has been read and checked. Links
 * can form cycles that shared pointers alone would not free, so a cyclic Graph also keeps a list
 * of its nodes and empties them when it is destroyed or assigned over.
 */
#include "engine/nrbf/Reader.h"

#include "engine/nrbf/Wire.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace eng::nrbf {

// The source must end up with an empty node list; otherwise its destructor would empty the nodes
// that now belong to this graph.
Graph::Graph(Graph&& other) noexcept
    : root(std::move(other.root)), bytesRead(other.bytesRead),
      cycleOwners_(std::exchange(other.cycleOwners_, {})) {}

// Teardown has to run before the old node list is replaced, or cycles in the old graph would stay
// alive with nobody left to break them. Without the self check, assigning a graph to itself would
// empty its own nodes.
Graph& Graph::operator=(Graph&& other) noexcept {
    if (this != &other) {
        teardown();
        root = std::move(other.root);
        bytesRead = other.bytesRead;
        cycleOwners_ = std::exchange(other.cycleOwners_, {});
    }
    return *this;
}

// For a cyclic graph this empties the nodes even if a caller still holds some of them, so values
// taken from such a graph are usable only during its lifetime. An acyclic graph has an empty list
// here and goes by reference counts.
Graph::~Graph() {
    teardown();
}

// Breaks cycles by clearing the links inside each listed node. If A and B hold each other, each is
// held twice, once by the other and once by the list; after the loop only the list holds them, and
// clearing it frees both.
void Graph::teardown() noexcept {
    // Every class and array node is held here, so emptying them frees nothing yet and cannot
    // cascade; dropping the list afterwards frees nodes that no longer point anywhere.
    for (Value& owner : cycleOwners_) {
        if (auto c = owner.getIf<ClassPtr>()) {
            for (std::size_t i = 0; i < (*c)->size(); ++i)
                (*c)->value(i) = Value();
        } else if (auto a = owner.getIf<ArrayPtr>()) {
            (*a)->items.clear();
        }
    }
    cycleOwners_.clear();
}

namespace {

// Tells readRecord where the record stands, which decides the record types it accepts there.
enum class Context {
    TopLevel,   // a record standing on its own between the header and MessageEnd
    Member,     // the value of a class member whose declared type is not primitive
    ArrayItem,  // an item of an object array or of a BinaryArray of non-primitive items
    StringItem, // an item of a string array
};

// What one member or item record produced.
struct Slot {
    // The tag says which field counts: value for Value, which includes a single null, id for
    // Reference and nulls for Nulls.
    enum class Tag { Value, Reference, Nulls } tag = Tag::Value;
    Value value;
    std::int32_t id = 0;
    std::size_t nulls = 0;
};

} // namespace

// Holds the state of one read. The tables and the position carry over from record to record and
// are not reset, so each stream needs a fresh instance.
class ReaderImpl {
public:
    ReaderImpl(std::span<const std::uint8_t> bytes, const ReadOptions& options)
        : data_(bytes), options_(options) {}

    Graph run() {
        readHeader();
        for (;;) {
            need(1, "record type");
            // Only looks at the type byte. pos_ stays put because readRecord reads that byte
            // itself; the two branches below step over it on their own.
            const std::uint8_t type = data_[pos_];
            if (type == wire::MessageEnd) {
                ++pos_;
                break;
            }
            // Handled here although readRecord accepts libraries too: readRecord goes on until it
            // has an object, so a library directly before MessageEnd would be reported as an error
            // there.
            if (type == wire::BinaryLibrary) {
                ++pos_;
                readLibrary();
                continue;
            }
            // The returned slot can be dropped, since each record type allowed at top level
            // registers its object by id.
            readRecord(Context::TopLevel, 0);
        }

        // Every check comes before the first reference is resolved: a resolved graph may hold
        // a cycle, which nothing would free once an error unwinds.
        auto root = objects_.find(rootId_);
        if (root == objects_.end())
            failAt(1, "root object id " + std::to_string(rootId_) + " is not in the stream");
        for (const Fixup& f : fixups_)
            if (!objects_.contains(f.id))
                failAt(f.offset, "reference to object id " + std::to_string(f.id) +
                                     ", which the stream never defines");
        // Fills in the placeholders left while reading. A fixup's container is a class or an
        // array, the two kinds of node with slots.
        for (const Fixup& f : fixups_) {
            const Value& target = objects_.at(f.id);
            if (auto c = f.container.getIf<ClassPtr>())
                (*c)->value(f.index) = target;
            else
                f.container.asArray()->items[f.index] = target;
        }

        Graph graph;
        graph.root = root->second;
        // Points just past MessageEnd; bytes after it are neither read nor rejected.
        graph.bytesRead = pos_;
        // Without references, objects are only nested inside one another, which gives trees, so
        // the search is needed only if there was a fixup.
        bool cyclic = !fixups_.empty();
        try {
            cyclic = cyclic && hasCycle();
        } catch (...) {
            // Out of memory while looking: keeping every node for teardown is always safe.
        }
        // Moves the full list, including nodes that cannot be reached from the root, since those
        // may form cycles as well. For an acyclic graph the list goes away with the reader.
        if (cyclic) graph.cycleOwners_ = std::move(containers_);
        return graph;
    }

private:
    // A reference waiting for its target. It stores the slot's index rather than its address,
    // because an array's item vector may still grow while the rest is read; offset is where the
    // reference record starts, for the error message.
    struct Fixup {
        Value container;
        std::size_t index;
        std::int32_t id;
        std::size_t offset;
    };

    // --- errors and raw bytes -----------------------------------------------------------------

    [[noreturn]] void failAt(std::size_t offset, const std::string& what) const {
        throw Error("nrbf: at byte " + std::to_string(offset) + ": " + what);
    }
    // Reports the start of the current record, for errors that concern the record as a whole.
    [[noreturn]] void fail(const std::string& what) const { failAt(recordStart_, what); }

    // Cannot wrap below zero: pos_ moves forward only after need has confirmed that the bytes are
    // there.
    std::size_t remaining() const { return data_.size() - pos_; }

    void need(std::size_t n, const char* what) const {
        if (remaining() < n)
            failAt(pos_, std::string("stream ends inside ") + what + " (" + std::to_string(n) +
                             " bytes needed, " + std::to_string(remaining()) + " left)");
    }

    // Builds the value from single bytes, lowest first, so the result does not depend on the byte
    // order of the machine: 01 02 00 00 gives 513.
    template <class T> T readLE(const char* what) {
        need(sizeof(T), what);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += sizeof(T);
        if constexpr (std::is_floating_point_v<T>) {
            using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            // The bits are first narrowed to an integer of the same size as T, which bit_cast
            // requires; converting v directly would change the number instead of reinterpreting
            // it.
            return std::bit_cast<T>(static_cast<Bits>(v));
        } else {
            // The narrowing also restores the sign: four FF bytes read as Int32 give -1.
            return static_cast<T>(v);
        }
    }

    std::uint8_t u8(const char* what) { return readLE<std::uint8_t>(what); }
    std::int32_t i32(const char* what) { return readLE<std::int32_t>(what); }

    std::int32_t positiveId(const char* what) {
        // Noted before the read, so that the error points at the first byte of the field and not
        // past it.
        const std::size_t at = pos_;
        const std::int32_t id = i32(what);
        if (id <= 0) failAt(at, std::string(what) + " must be positive, is " + std::to_string(id));
        return id;
    }

    // Counts are Int32 on the wire. Negative ones are refused before the cast to size_t, which
    // would turn -1 into a huge number.
    std::size_t count(const char* what) {
        const std::size_t at = pos_;
        const std::int32_t n = i32(what);
        if (n < 0) failAt(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
        return static_cast<std::size_t>(n);
    }

    // Lengths use 7 bits a byte, low bits first, at most five bytes and at most 2^31-1; each
    // width covers only the values the narrower ones cannot.
    std::size_t readLength(const char* what) {
        const std::size_t at = pos_;
        std::uint32_t value = 0;
        for (int i = 0; i < 5; ++i) {
            const std::uint8_t b = u8(what);
            // The fifth byte starts at bit 28, so only its low three bits fit into 31. The mask
            // also covers the continuation bit, which rules out a sixth byte.
            if (i == 4 && (b & 0xF8) != 0) failAt(at, std::string(what) + " length is too large");
            value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                // A last byte with no value bits means a shorter form existed: 80 00 is refused,
                // while a lone 00 is the proper form of zero.
                if (i > 0 && (b & 0x7F) == 0)
                    failAt(at, std::string(what) + " length is not in its shortest form");
                return value;
            }
        }
        failAt(at, std::string(what) + " length is too large");
    }

    std::string readString(const char* what) {
        const std::size_t at = pos_;
        const std::size_t length = readLength(what);
        // Checked before the string is built, so an invented length of up to 2 GB fails without
        // allocating anything.
        need(length, what);
        std::string text(reinterpret_cast<const char*>(data_.data() + pos_), length);
        pos_ += length;
        if (!wire::isValidUtf8(text)) failAt(at, std::string(what) + " is not valid UTF-8");
        return text;
    }

    // --- primitives ---------------------------------------------------------------------------

    PrimitiveType readPrimitiveType(const char* what) {
        const std::size_t at = pos_;
        // The byte may match no enumerator, so it is tested before any switch on the type gets to
        // see it.
        const auto type = static_cast<PrimitiveType>(u8(what));
        if (!isValuePrimitive(type))
            failAt(at, std::string(what) + " is not a primitive value type (" +
                           primitiveName(type) + ")");
        return type;
    }

    // Decodes one character of one to three bytes into a single UTF-16 unit. For example E2 82 AC
    // gives 2, then 0x82, then 0x20AC.
    char16_t readChar() {
        const std::size_t at = pos_;
        const std::uint8_t lead = u8("Char");
        if (lead < 0x80) return lead;
        // Tells two-byte from three-byte leads. A four-byte lead stands for a character that needs
        // two UTF-16 units, so it ends with extra at 0 and fails, as does a stray continuation
        // byte.
        std::size_t extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 0;
        if (extra == 0) failAt(at, "Char is not a UTF-8 encoded UTF-16 unit");
        need(extra, "Char");
        std::string bytes(1, static_cast<char>(lead));
        for (std::size_t i = 0; i < extra; ++i)
            bytes += static_cast<char>(data_[pos_ + i]);
        pos_ += extra;
        if (!wire::isValidUtf8(bytes)) failAt(at, "Char is not valid UTF-8");
        // Drops the length marker from the lead byte: five value bits remain for a two-byte form
        // and four for a three-byte one.
        std::uint32_t cp = lead & (extra == 1 ? 0x1F : 0x0F);
        for (std::size_t i = 1; i <= extra; ++i)
            cp = (cp << 6) | (static_cast<std::uint8_t>(bytes[i]) & 0x3F);
        return static_cast<char16_t>(cp);
    }

    // Reads the bare value, with no record type in front, for a type that the caller already knows
    // from a class layout, an array header or a typed primitive record.
    Value readPrimitive(PrimitiveType type) {
        switch (type) {
        case PrimitiveType::Boolean:
            // Any byte other than zero counts as true.
            return u8("Boolean") != 0;
        case PrimitiveType::Byte:
            return readLE<std::uint8_t>("Byte");
        case PrimitiveType::SByte:
            return readLE<std::int8_t>("SByte");
        case PrimitiveType::Char:
            return readChar();
        case PrimitiveType::Int16:
            return readLE<std::int16_t>("Int16");
        case PrimitiveType::UInt16:
            return readLE<std::uint16_t>("UInt16");
        case PrimitiveType::Int32:
            return readLE<std::int32_t>("Int32");
        case PrimitiveType::UInt32:
            return readLE<std::uint32_t>("UInt32");
        case PrimitiveType::Int64:
            return readLE<std::int64_t>("Int64");
        case PrimitiveType::UInt64:
            return readLE<std::uint64_t>("UInt64");
        case PrimitiveType::Single:
            return readLE<float>("Single");
        case PrimitiveType::Double:
            return readLE<double>("Double");
        case PrimitiveType::TimeSpan:
            return TimeSpan{readLE<std::int64_t>("TimeSpan")};
        case PrimitiveType::DateTime:
            return DateTime{readLE<std::int64_t>("DateTime")};
        case PrimitiveType::Decimal: {
            // The text can be checked only after it has been read, so its start is kept for the
            // message.
            const std::size_t at = pos_;
            std::string text = readString("Decimal");
            if (!isValidDecimalText(text)) failAt(at, "Decimal \"" + text + "\" is not a number");
            return Decimal{std::move(text)};
        }
        default:
            break;
        }
        fail("no value of type " + primitiveName(type));
    }

    // --- type information ---------------------------------------------------------------------

    BinaryType readBinaryType() {
        const std::size_t at = pos_;
        const std::uint8_t b = u8("binary type");
        // Compared as a number before the cast, so later switches see known kinds only; this
        // relies on PrimitiveArray being the highest enumerator.
        if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            failAt(at, "unknown binary type " + std::to_string(b));
        return static_cast<BinaryType>(b);
    }

    // Libraries must come before their first use, so an unknown id fails at once instead of
    // waiting for the end as object references do. The argument at is the offset to blame.
    const std::string& library(std::int32_t id, std::size_t at) const {
        auto it = libraries_.find(id);
        if (it == libraries_.end())
            failAt(at, "library id " + std::to_string(id) + " has no earlier BinaryLibrary");
        return it->second;
    }

    // Reads the extra bytes that follow some binary types. The kinds in the default branch have
    // none, so nothing is consumed for them.
    TypeInfo readAdditionalInfo(BinaryType binary) {
        TypeInfo t;
        t.binary = binary;
        switch (binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            t.primitive = readPrimitiveType("primitive type");
            break;
        case BinaryType::SystemClass:
            t.className = readString("class name");
            break;
        case BinaryType::Class: {
            t.className = readString("class name");
            // Needs a statement of its own: inside the call below, the order of reading pos_ and
            // the id would be unspecified.
            const std::size_t at = pos_;
            t.library = library(i32("library id"), at);
            break;
        }
        default:
            break;
        }
        return t;
    }

    // --- records ------------------------------------------------------------------------------

    void readHeader() {
        recordStart_ = 0;
        need(1, "header");
        // Looks at the byte before stepping over it, so anything that is not such a stream is
        // refused at byte 0.
        if (data_[0] != wire::SerializedStreamHeader)
            fail("not a serialisation stream: the first record is not a header");
        ++pos_;
        rootId_ = i32("root id");
        i32("header id"); // has no meaning outside remoting calls
        const std::int32_t major = i32("major version");
        const std::int32_t minor = i32("minor version");
        if (major != 1 || minor != 0)
            fail("unsupported format version " + std::to_string(major) + "." +
                 std::to_string(minor));
    }

    void readLibrary() {
        // Both callers have already consumed the type byte, so the record starts one byte back.
        recordStart_ = pos_ - 1;
        const std::int32_t id = positiveId("library id");
        std::string name = readString("library name");
        if (name.empty()) fail("library name is empty");
        if (!libraries_.emplace(id, std::move(name)).second)
            fail("library id " + std::to_string(id) + " is defined twice");
    }

    // Ids share one table across strings, classes and arrays, so a repeat is an error whatever the
    // kind. Negative ids get this far only from classes.
    void registerObject(std::int32_t id, const Value& object) {
        if (id == 0) fail("object id 0 is not allowed");
        if (!objects_.emplace(id, object).second)
            fail("object id " + std::to_string(id) + " is defined twice");
        // Strings hold no other values and so cannot be part of a cycle, which is why the list
        // skips them.
        if (object.kind() != Value::Kind::String) containers_.push_back(object);
    }

    // Reads one record and whatever is nested in it, and returns what it puts into the surrounding
    // slot. It loops because library records may stand before the real one and yield nothing
    // themselves.
    Slot readRecord(Context context, std::size_t depth) {
        for (;;) {
            // After a reference has been read, this still marks its record, and the callers copy
            // it into the fixup.
            recordStart_ = pos_;
            const std::uint8_t type = u8("record type");
            switch (type) {
            case wire::BinaryLibrary:
                readLibrary();
                continue;
            case wire::ClassWithId:
            case wire::SystemClassWithMembers:
            case wire::ClassWithMembers:
            case wire::SystemClassWithMembersAndTypes:
            case wire::ClassWithMembersAndTypes:
                if (context == Context::StringItem) fail("class record inside a string array");
                return {Slot::Tag::Value, readClass(type, depth), 0, 0};
            case wire::BinaryObjectString: {
                const std::int32_t id = positiveId("string id");
                Value s = std::make_shared<StringObject>(StringObject{readString("string")});
                // Strings inside a class or array are registered as well, since a later member may
                // refer to the same id.
                registerObject(id, s);
                return {Slot::Tag::Value, std::move(s), 0, 0};
            }
            case wire::BinaryArray:
            case wire::ArraySinglePrimitive:
            case wire::ArraySingleObject:
            case wire::ArraySingleString:
                // Arrays stand on their own and are reached through references.
                if (context != Context::TopLevel) fail("array record inside another object");
                return {Slot::Tag::Value, readArray(type, depth), 0, 0};
            case wire::MemberPrimitiveTyped: {
                // A string array takes only strings, references and nulls, so a boxed primitive is
                // refused there as it is at top level.
                if (context == Context::TopLevel || context == Context::StringItem)
                    fail("primitive value outside a class or object array");
                const PrimitiveType p = readPrimitiveType("primitive type");
                return {Slot::Tag::Value, readPrimitive(p), 0, 0};
            }
            case wire::MemberReference:
                if (context == Context::TopLevel) fail("reference outside an object");
                return {Slot::Tag::Reference, {}, positiveId("referenced id"), 0};
            case wire::ObjectNull:
                if (context == Context::TopLevel) fail("null outside an object");
                // A default slot carries an empty Value, which is how one null is stored.
                return {};
            case wire::ObjectNullMultiple256:
            case wire::ObjectNullMultiple: {
                // A class member is exactly one slot, so a run, even of length 1, makes sense only
                // among array items.
                if (context != Context::ArrayItem && context != Context::StringItem)
                    fail("run of nulls outside an array");
                std::size_t n;
                // The short form holds its count in one byte, the long one in an Int32 that must
                // be positive.
                if (type == wire::ObjectNullMultiple256) {
                    n = u8("null count");
                } else {
                    n = static_cast<std::size_t>(positiveId("null count"));
                }
                return {Slot::Tag::Nulls, {}, 0, n};
            }
            case wire::SerializedStreamHeader:
                fail("a second header");
            case wire::MessageEnd:
                fail("MessageEnd inside an object");
            case wire::MethodCall:
            case wire::MethodReturn:
                fail("remoting method records are not supported");
            default:
                fail("unknown record type " + std::to_string(type));
            }
        }
    }

    // Reads a class record in two parts: the layout, either spelled out here or borrowed from an
    // earlier record, and then one value for each member in layout order.
    Value readClass(std::uint8_t type, std::size_t depth) {
        // Classes are the only records that nest, since arrays must stand at top level, so this
        // limit bounds the recursion and with it the stack.
        if (depth > options_.maxDepth)
            fail("objects nested more than " + std::to_string(options_.maxDepth) + " deep");
        const std::size_t start = recordStart_;
        // Read without a sign check, because a negative id is legal here and marks a value type;
        // registerObject refuses zero.
        std::int32_t id = i32("object id");
        std::shared_ptr<ClassInfo> info;
        if (type == wire::ClassWithId) {
            const std::size_t at = pos_;
            const std::int32_t metadataId = i32("metadata id");
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end())
                failAt(at, "metadata id " + std::to_string(metadataId) +
                               " names no earlier class record");
            // The layout is shared with the earlier object, not copied.
            info = it->second;
        } else {
            info = std::make_shared<ClassInfo>();
            info->name = readString("class name");
            const std::size_t members = count("member count");
            // Bounds the member count by the bytes left before reserve allocates for it.
            need(members, "member names"); // a name takes a byte at least
            info->memberNames.reserve(members);
            std::unordered_set<std::string> names;
            for (std::size_t i = 0; i < members; ++i) {
                const std::size_t at = pos_;
                info->memberNames.push_back(readString("member name"));
                // .NET cannot deserialise a class naming one member twice, and readers that
                // look members up by name would silently see only the first.
                if (!names.insert(info->memberNames.back()).second)
                    failAt(at, "class " + info->name + " names the member " +
                                   info->memberNames.back() + " twice");
            }
            info->typed = type == wire::ClassWithMembersAndTypes ||
                          type == wire::SystemClassWithMembersAndTypes;
            if (info->typed) {
                need(members, "member types");
                // The wire lists the type bytes of all members first and their extra information
                // after that, so two passes are needed.
                std::vector<BinaryType> binaries(members);
                for (auto& b : binaries)
                    b = readBinaryType();
                info->memberTypes.reserve(members);
                for (BinaryType b : binaries)
                    info->memberTypes.push_back(readAdditionalInfo(b));
            } else {
                // A layout without types says nothing about its members, so they count as Object
                // and each value must arrive as a record of its own.
                info->memberTypes.assign(members, TypeInfo::object());
            }
            // The library id is the last field of the layout and exists only in the two record
            // types that are not system classes.
            if (type == wire::ClassWithMembersAndTypes || type == wire::ClassWithMembers) {
                const std::size_t at = pos_;
                info->library = library(i32("library id"), at);
            }
        }
        recordStart_ = start;
        // Each member value takes a byte at least.
        need(info->memberNames.size(), "member values");
        auto object = std::make_shared<ClassObject>(info);
        object->valueType = id < 0;
        Value result = object;
        // Done before the members are read, so the object's own id is taken by the time nested
        // objects register theirs.
        registerObject(id, result);
        // Stored under the object's id, which is what a later ClassWithId names. The insert cannot
        // collide, because registerObject has just refused any repeated id. A ClassWithId adds no
        // entry, so it cannot serve as a layout source itself.
        if (type != wire::ClassWithId) metadata_.emplace(id, std::move(info));

        // Read through the object, because info may have been moved from just above.
        const ClassInfo& meta = object->info();
        for (std::size_t i = 0; i < meta.memberNames.size(); ++i) {
            const TypeInfo& declared = meta.memberTypes[i];
            // A member declared primitive is stored as the bare value without a record type byte;
            // anything else comes as a record.
            if (declared.binary == BinaryType::Primitive) {
                object->value(i) = readPrimitive(declared.primitive);
                continue;
            }
            Slot slot = readRecord(Context::Member, depth + 1);
            // The slot stays null until run resolves the fixup. A run of nulls cannot arrive here,
            // since readRecord refuses it for members.
            if (slot.tag == Slot::Tag::Reference)
                fixups_.push_back({result, i, slot.id, recordStart_});
            else
                object->value(i) = std::move(slot.value);
        }
        return result;
    }

    // Limits the items of all arrays together. The stream length is no limit by itself, as a
    // five-byte run record can claim over two billion nulls. Comparing with what is left of the
    // budget avoids overflow, and arrayItems_ stays within the maximum, so the subtraction cannot
    // wrap.
    void budget(std::uint64_t items) {
        if (items > options_.maxArrayItems - arrayItems_)
            fail("arrays hold more than " + std::to_string(options_.maxArrayItems) + " items");
        arrayItems_ += static_cast<std::size_t>(items);
    }

    // Reads either the general BinaryArray header or one of the short one-dimensional ones, then
    // the items as a flat sequence whatever the shape.
    Value readArray(std::uint8_t type, std::size_t depth) {
        auto array = std::make_shared<ArrayObject>();
        Value result = array;
        const std::int32_t id = positiveId("array id");
        std::uint64_t total;
        if (type == wire::BinaryArray) {
            const std::size_t at = pos_;
            const std::uint8_t shape = u8("array shape");
            if (shape > static_cast<std::uint8_t>(ArrayShape::RectangularOffset))
                failAt(at, "unknown array shape " + std::to_string(shape));
            array->shape = static_cast<ArrayShape>(shape);
            const std::size_t rankAt = pos_;
            const std::int32_t rank = i32("array rank");
            if (rank < 1 || rank > wire::kMaxRank)
                failAt(rankAt, "array rank " + std::to_string(rank) + " is out of range");
            const bool rectangular = array->shape == ArrayShape::Rectangular ||
                                     array->shape == ArrayShape::RectangularOffset;
            if (!rectangular && rank != 1)
                failAt(rankAt, "a single or jagged array has rank " + std::to_string(rank));
            // Lengths multiply to the flat item count: 2 by 3 gives 6, and a zero length anywhere
            // gives 0.
            total = 1;
            for (std::int32_t i = 0; i < rank; ++i) {
                const std::size_t n = count("array length");
                array->lengths.push_back(static_cast<std::int32_t>(n));
                // Saturate: anything this large fails the item budget anyway.
                constexpr std::uint64_t kHuge = std::uint64_t{1} << 40;
                // The division tests for overflow without causing it, and n != 0 protects it from
                // dividing by zero. Two lengths of 2^31-1 stop at 2^40.
                total = n != 0 && total > kHuge / n ? kHuge : total * n;
            }
            // Lower bounds follow after all the lengths, so they need a loop of their own.
            if (hasLowerBounds(array->shape))
                for (std::int32_t i = 0; i < rank; ++i)
                    array->lowerBounds.push_back(i32("lower bound"));
            array->itemType = readAdditionalInfo(readBinaryType());
        } else {
            const std::size_t n = count("array length");
            array->lengths = {static_cast<std::int32_t>(n)};
            total = n;
            if (type == wire::ArraySinglePrimitive)
                array->itemType = TypeInfo::ofPrimitive(readPrimitiveType("primitive type"));
            else if (type == wire::ArraySingleString)
                array->itemType = TypeInfo::string();
            else
                array->itemType = TypeInfo::object();
        }
        registerObject(id, result);
        const bool primitiveItems = array->itemType.binary == BinaryType::Primitive;
        // Dividing the bytes left avoids an overflowing product: with 100 bytes left and 4 bytes
        // an item, at most 25 items pass. This check and the budget come before the reserve, so a
        // false length cannot trigger a large allocation.
        if (primitiveItems && total > remaining() / wire::minWireSize(array->itemType.primitive))
            fail("array of " + std::to_string(total) + " " +
                 primitiveName(array->itemType.primitive) + " values is longer than the stream");
        budget(total);
        const auto n = static_cast<std::size_t>(total);

        if (primitiveItems) {
            const PrimitiveType p = array->itemType.primitive;
            array->items.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                array->items.push_back(readPrimitive(p));
            return result;
        }

        const Context context =
            type == wire::ArraySingleString ? Context::StringItem : Context::ArrayItem;
        const std::size_t arrayStart = recordStart_;
        // A run of nulls lets n exceed the bytes left quite legally, so n is not refused here;
        // only the memory set aside in advance is limited.
        array->items.reserve(std::min(n, remaining()));
        // Counts items, not records, since one run of nulls fills several slots at once.
        while (array->items.size() < n) {
            Slot slot = readRecord(context, depth + 1);
            switch (slot.tag) {
            case Slot::Tag::Value:
                array->items.push_back(std::move(slot.value));
                break;
            case Slot::Tag::Reference:
                // The index is taken before the placeholder is appended, so it is the
                // placeholder's own position; swapping the two steps would patch the slot after
                // it.
                fixups_.push_back({result, array->items.size(), slot.id, recordStart_});
                array->items.emplace_back();
                break;
            case Slot::Tag::Nulls:
                // With 5 slots and 2 filled, a run of 3 fits and a run of 4 fails. Subtracting is
                // fine because the loop condition keeps the size below n.
                if (slot.nulls > n - array->items.size())
                    fail("run of " + std::to_string(slot.nulls) + " nulls overruns the array");
                array->items.resize(array->items.size() + slot.nulls);
                break;
            }
        }
        recordStart_ = arrayStart;
        return result;
    }

    // --- cycles -------------------------------------------------------------------------------

    bool hasCycle() const {
        // Iterative depth-first search over every node read, so a long chain cannot exhaust
        // the stack.
        enum : std::uint8_t { Unseen, Open, Done };
        // Keyed by node address, because many values can share one node. A new entry starts at
        // zero, which is Unseen.
        std::unordered_map<const void*, std::uint8_t> state;
        state.reserve(containers_.size());
        struct Frame {
            const std::vector<Value>* children;
            std::size_t next;
        };
        // Returns null for anything that cannot hold further values, which the search then skips.
        // An empty class or array gives an empty list instead.
        auto childrenOf = [](const Value& v) -> const std::vector<Value>* {
            if (auto c = v.getIf<ClassPtr>()) return &(*c)->values();
            if (auto a = v.getIf<ArrayPtr>()) return &(*a)->items;
            return nullptr;
        };
        std::vector<Frame> stack;
        // Runs in step with stack: each entry is the node whose children the frame at the same
        // depth is going through.
        std::vector<const void*> path;
        // Starts from every node, not just the root, so cycles outside the root's reach are found
        // too.
        for (const Value& start : containers_) {
            if (state[start.node()] != Unseen) continue;
            state[start.node()] = Open;
            stack.push_back({childrenOf(start), 0});
            path.push_back(start.node());
            while (!stack.empty()) {
                Frame& top = stack.back();
                if (top.next == top.children->size()) {
                    state[path.back()] = Done;
                    path.pop_back();
                    stack.pop_back();
                    continue;
                }
                // child lives in the node's own value list and not in the frame, so it stays valid
                // when the push below moves the stack. top does not, and is not used after that
                // push.
                const Value& child = (*top.children)[top.next++];
                const std::vector<Value>* grandchildren = childrenOf(child);
                if (!grandchildren) continue;
                std::uint8_t& s = state[child.node()];
                // Open means that the child is on the current path, so the path has come back to
                // itself: with A holding B and B holding A, the search opens A, then B, and meets
                // A again.
                if (s == Open) return true;
                // A finished node met again is merely shared, which is no cycle. Skipping it also
                // means that each node is searched once.
                if (s == Done) continue;
                s = Open;
                path.push_back(child.node());
                stack.push_back({grandchildren, 0});
            }
        }
        return false;
    }

    // A view of the caller's bytes, which must stay in place for the whole run.
    std::span<const std::uint8_t> data_;
    ReadOptions options_;
    std::size_t pos_ = 0;
    // Start of the record being read; fail reports this offset.
    std::size_t recordStart_ = 0;
    std::int32_t rootId_ = 0;
    // Items claimed so far by all arrays, counted against maxArrayItems.
    std::size_t arrayItems_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Class layouts under the object id of the record that spelled them out.
    std::unordered_map<std::int32_t, std::shared_ptr<ClassInfo>> metadata_;
    // Every object read so far by id; the fixups and the root are looked up here.
    std::unordered_map<std::int32_t, Value> objects_;
    std::vector<Value> containers_; // class and array nodes in the order read
    std::vector<Fixup> fixups_;
};

// Throws Error on malformed input. The result holds copies of all text and numbers, so bytes may
// be released as soon as this returns.
Graph read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    return ReaderImpl(bytes, options).run();
}

} // namespace eng::nrbf
