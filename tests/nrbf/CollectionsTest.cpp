// List<T> and Dictionary<int, T> as .NET serialises them.

#include "tests/nrbf/NrbfTestSupport.h"

#include <functional>

using namespace eng::nrbf;
using nrbftest::Builder;
using nrbftest::Bytes;

namespace {

const std::string kM(kMscorlib);
const TypeInfo kInt = TypeInfo::ofPrimitive(PrimitiveType::Int32);

// Returns the message of the Error that f throws, or "" when it throws nothing. Searching "" for a
// non-empty phrase finds nothing, so the callers' checks fail when bad input is accepted.
// Exceptions of other types pass through and fail the test.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

} // namespace

// The size depends on the path of growth, not just on the final count. Without a capacity the
// first entry gives 3 buckets, and each time they are full the size doubles and moves up to the
// next listed prime: 3, then 6 to 7, 14 to 17, 34 to 37, so 18 entries need 37. A starting
// capacity changes the path: 10 becomes 11, and the twelfth entry takes it from 22 to 23.
TEST(NrbfCollections, DictionaryHashSizeFollowsDotNetGrowth) {
    struct Case {
        std::size_t count;
        std::int32_t capacity;
        std::int32_t hashSize;
    };
    // A count of 0 gives 0 buckets only when the capacity is 0 as well; a capacity of 1 already
    // allocates 3.
    const std::vector<Case> cases = {
        {0, 0, 0},
        {1, 0, 3},
        {3, 0, 3},
        {4, 0, 7},
        {8, 0, 17},
        {18, 0, 37},
        {38, 0, 89},
        {90, 0, 197},
        {3000000, 0, 5999471},  // the last size in the table
        {6000000, 0, 11998949}, // past the table: searched for
        {0, 1, 3},
        {0, 10, 11},
        {11, 10, 11},
        {12, 10, 23},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dictionaryHashSize(c.count, c.capacity), c.hashSize)
            << c.count << "/" << c.capacity;
    EXPECT_THROW(dictionaryHashSize(1, -1), Error);
}

// Pins the exact bytes of a two-entry dictionary. The root refers to its comparer and pair array
// by ids 2 and 3, and those records follow it. Pairs are value types, so they carry negative ids
// and sit inline in the array. The first pair, -4, spells out its member names and types; the
// second, -6, only points back to -4 for them. Changing the order in which ids are given out
// breaks this test even if the result would still read back.
TEST(NrbfCollections, IntStringDictionaryLayout) {
    // The assembly name appears inside each type argument because .NET qualifies generic arguments
    // in full, even for its own types.
    const std::string pair = "System.Collections.Generic.KeyValuePair`2[[System.Int32, " + kM +
                             "],[System.String, " + kM + "]]";
    const std::string comparer =
        "System.Collections.Generic.GenericEqualityComparer`1[[System.Int32, " + kM + "]]";
    // clang-format off: one record a line
    const Bytes expected = Builder()
                               .header(1)
                               .u8(4)
                               .i32(1)
                               .str("System.Collections.Generic.Dictionary`2[[System.Int32, " + kM +
                                    "],[System.String, " + kM + "]]")
                               .i32(4)
                               .str("Version")
                               .str("Comparer")
                               .str("HashSize")
                               .str("KeyValuePairs")
                               .raw({0, 3, 0, 3})
                               .u8(8)
                               .str(comparer)
                               .u8(8)
                               .str(pair + "[]")
                               .i32(2)
                               .u8(9)
                               .i32(2)
                               .i32(3)
                               .u8(9)
                               .i32(3)
                               .u8(4)
                               .i32(2)
                               .str(comparer)
                               .i32(0)
                               .u8(7)
                               .i32(3)
                               .u8(0)
                               .i32(1)
                               .i32(2)
                               .u8(3)
                               .str(pair)
                               .u8(4)
                               .i32(-4)
                               .str(pair)
                               .i32(2)
                               .str("key")
                               .str("value")
                               .raw({0, 1})
                               .u8(8)
                               .i32(1)
                               .string(5, "one")
                               .u8(1)
                               .i32(-6)
                               .i32(-4)
                               .i32(2)
                               .string(7, "two")
                               .end();
    // clang-format on
    EXPECT_EQ(write(makeIntDictionary(TypeInfo::string(), {{1, "one"}, {2, "two"}})), expected);
}

TEST(NrbfCollections, IntDictionaryReadsBack) {
    auto tub = ClassObject::make("Scoopworks.Save.Tub", nrbftest::kSaveLibrary);
    tub->add("litres", 12);
    const TypeInfo tubType = TypeInfo::ofClass("Scoopworks.Save.Tub", nrbftest::kSaveLibrary);
    // Keys run down from 100 to 81, so a reader that sorted them or lost the insertion order would
    // be caught. Every third value is null and all the others share the one tub.
    std::vector<std::pair<std::int32_t, Value>> entries;
    for (std::int32_t k = 0; k < 20; ++k)
        entries.emplace_back(100 - k, k % 3 ? Value(tub) : Value());

    Graph g = read(write(makeIntDictionary(tubType, entries)));
    const IntDictionaryContents d = readIntDictionary(g.root);
    // The version goes up once for each entry added. Twenty entries outgrow 17 buckets, hence 37
    // below.
    EXPECT_EQ(d.version, 20);
    EXPECT_EQ(d.hashSize, 37);
    // Fatal on a mismatch, because the loop below indexes all twenty entries.
    ASSERT_EQ(d.entries.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(d.entries[i].first, 100 - static_cast<std::int32_t>(i));
        EXPECT_EQ(d.entries[i].second.isNull(), i % 3 == 0) << i;
    }
    // Compares identity, not content: a shared object must come back as one node, not as equal
    // copies.
    EXPECT_EQ(d.entries[1].second.node(), d.entries[2].second.node());
    EXPECT_EQ(d.entries[1].second.asClass()->get("litres").as<std::int32_t>(), 12);
}

TEST(NrbfCollections, EmptyDictionariesMatchDotNet) {
    // Never filled: no buckets, and so no KeyValuePairs member at all.
    const ClassPtr fresh = makeIntDictionary(TypeInfo::string(), {});
    // The three are Version, Comparer and HashSize.
    EXPECT_EQ(fresh->size(), 3u);
    EXPECT_EQ(fresh->find("KeyValuePairs"), nullptr);
    const IntDictionaryContents readFresh = readIntDictionary(read(write(fresh)).root);
    EXPECT_TRUE(readFresh.entries.empty());
    EXPECT_EQ(readFresh.hashSize, 0);

    // Created with a capacity: buckets exist, the pair array is empty.
    const ClassPtr sized = makeIntDictionary(TypeInfo::string(), {}, 5);
    // Capacity 5 is rounded up to the next bucket count, 7. The member then has to be present
    // although it holds no pairs, since HashSize is no longer 0.
    EXPECT_EQ(sized->get("HashSize").as<std::int32_t>(), 7);
    EXPECT_TRUE(sized->get("KeyValuePairs").asArray()->items.empty());
    EXPECT_TRUE(readIntDictionary(read(write(sized)).root).entries.empty());
}

TEST(NrbfCollections, DictionaryMisuseIsAnError) {
    // Both mistakes are caught while building, before there is anything to write: a repeated key,
    // then a string value where Int32 was declared.
    EXPECT_NE(errorOf([] {
                  makeIntDictionary(TypeInfo::string(), {{1, "a"}, {1, "b"}});
              }).find("twice"),
              std::string::npos);
    EXPECT_NE(errorOf([] {
                  makeIntDictionary(kInt, {{1, "a"}});
              }).find("given string"),
              std::string::npos);

    // Built with distinct keys and then edited, as makeIntDictionary would refuse the duplicate.
    // Member 0 of a pair is its key, so the second key changes from 2 to 1.
    auto withDuplicate = makeIntDictionary(kInt, {{1, 10}, {2, 20}});
    withDuplicate->get("KeyValuePairs").asArray()->items[1].asClass()->value(0) = 1;
    // Two entries cannot fit in one bucket, as .NET keeps at least as many buckets as entries.
    auto overfull = makeIntDictionary(kInt, {{1, 10}, {2, 20}});
    *overfull->find("HashSize") = 1;
    // Has the right generic name but no members, so the refusal has to come from the key type in
    // the name.
    auto stringKeyed = ClassObject::make(
        genericName("System.Collections.Generic.Dictionary`2", {TypeInfo::string(), kInt}));

    struct Case {
        const char* name;
        Value value;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"not a class", 5, "expected a Dictionary"},
        {"a list", makeList(kInt, {}), "expected a Dictionary"},
        {"string keys", stringKeyed, "keyed by Int32"},
        {"duplicate keys", withDuplicate, "appears twice"},
        {"more entries than buckets", overfull, "HashSize 1"},
    };
    for (const Case& c : cases)
        EXPECT_NE(errorOf([&] { readIntDictionary(c.value); }).find(c.message), std::string::npos)
            << c.name;
}

// A record whose members disagree with each other is damage, never an empty or shorter
// collection: each case is one flipped bit or one lost member away from a good record.
TEST(NrbfCollections, CollectionsWhoseMembersDisagreeAreRefused) {
    // Copies the ClassInfo before renaming, so that c and any object sharing its layout keep the
    // old name. The values are carried over by position, which leaves the name as the sole
    // difference.
    auto renamed = [](ClassPtr c, const char* from, const char* to) {
        auto info = std::make_shared<ClassInfo>(c->info());
        for (auto& n : info->memberNames)
            if (n == from) n = to;
        auto copy = std::make_shared<ClassObject>(info);
        for (std::size_t i = 0; i < c->size(); ++i)
            copy->value(i) = c->value(i);
        return copy;
    };
    // Rebuilds the object without one member, keeping the order and declared types of the rest.
    auto without = [](ClassPtr c, const char* member) {
        auto copy = ClassObject::make(c->name(), c->library());
        for (std::size_t i = 0; i < c->size(); ++i)
            if (c->memberName(i) != member)
                copy->add(c->memberName(i), c->value(i), c->memberType(i));
        return copy;
    };
    // Changes c itself and returns it, unlike the other helpers, so pass it an object no other
    // case relies on. The member must exist, since the result of find is dereferenced unchecked.
    auto with = [](ClassPtr c, const char* member, Value v) {
        *c->find(member) = std::move(v);
        return c;
    };
    // Adds the new value without the old declared type, so the record consistently says, for
    // example, Int64. Using with here would leave the old declaration beside a value of another
    // type.
    auto retyped = [](ClassPtr c, const char* member, Value v) {
        auto copy = ClassObject::make(c->name(), c->library());
        for (std::size_t i = 0; i < c->size(); ++i)
            if (c->memberName(i) == member)
                copy->add(c->memberName(i), v);
            else
                copy->add(c->memberName(i), c->value(i), c->memberType(i));
        return copy;
    };
    // Builds a new object on each call, which keeps the in-place edits of one case out of the
    // next.
    auto dict = [] { return makeIntDictionary(kInt, {{1, 10}, {2, 20}}); };
    auto list = [] { return makeList(kInt, {1, 2, 3}); };
    // An unfilled dictionary has HashSize 0 and no pairs member, so adding even an empty array
    // makes the two contradict each other.
    auto emptyPairs = makeIntDictionary(kInt, {});
    emptyPairs->add("KeyValuePairs", ArrayObject::make(kInt, {}));
    // Only the first pair is replaced by a renamed copy; the dictionary around it stays well
    // formed, so the reader has to look inside each pair to notice.
    auto badPair = dict();
    auto pair = badPair->get("KeyValuePairs").asArray()->items[0].asClass();
    badPair->get("KeyValuePairs").asArray()->items[0] = renamed(pair, "value", "valuf");

    struct Case {
        const char* name;
        Value value;
        const char* message;
        // Chooses readList over readIntDictionary; the dictionary rows leave it out.
        bool isList = false;
    };
    const std::vector<Case> cases = {
        {"pairs renamed", renamed(dict(), "KeyValuePairs", "KeyValuePairr"),
         "unknown member \"KeyValuePairr\""},
        {"pairs missing", without(dict(), "KeyValuePairs"), "HashSize 3 but no KeyValuePairs"},
        {"pairs null", with(dict(), "KeyValuePairs", Value()), "HashSize 3 but no KeyValuePairs"},
        {"pairs without buckets", with(emptyPairs, "HashSize", 0), "HashSize 0"},
        {"HashSize missing", without(dict(), "HashSize"), "no HashSize member"},
        {"HashSize negative", with(dict(), "HashSize", -3), "negative"},
        {"HashSize of another type", retyped(dict(), "HashSize", std::int64_t{3}),
         "HashSize is Int64, not Int32"},
        {"Version renamed", renamed(dict(), "Version", "Versioo"), "unknown member"},
        {"Comparer null", with(dict(), "Comparer", Value()), "Comparer is null"},
        {"pair member renamed", badPair, "KeyValuePair has an unknown member \"valuf\""},
        {"list size renamed", renamed(list(), "_size", "_sizg"), "unknown member \"_sizg\"", true},
        {"list items missing", without(list(), "_items"), "no _items member", true},
        {"list version of another type", retyped(list(), "_version", "3"), "_version is string",
         true},
    };
    for (const Case& c : cases) {
        // Through the bytes as well as in memory: the reader must not smooth anything over.
        for (const Value& v : {c.value, read(write(c.value)).root}) {
            const std::string error = errorOf([&] {
                if (c.isList)
                    readList(v);
                else
                    readIntDictionary(v);
            });
            EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        }
    }
}

// The first item allocates four slots and a full array doubles, so 5 items need 8 slots and 33
// need 64. The version equals the count because each item is one add.
TEST(NrbfCollections, ListCapacityAndVersionFollowDotNetGrowth) {
    const std::vector<std::pair<std::size_t, std::size_t>> cases = {{0, 0}, {1, 4},  {4, 4},
                                                                    {5, 8}, {9, 16}, {33, 64}};
    for (auto [count, capacity] : cases) {
        const ClassPtr list = makeList(kInt, std::vector<Value>(count, Value(7)));
        const ArrayObject& items = *list->get("_items").asArray();
        EXPECT_EQ(items.items.size(), capacity) << count;
        EXPECT_EQ(list->get("_size").as<std::int32_t>(), static_cast<std::int32_t>(count));
        EXPECT_EQ(list->get("_version").as<std::int32_t>(), static_cast<std::int32_t>(count));
        // Spare slots of an int list are zeros, as a primitive array cannot hold null.
        for (std::size_t i = count; i < capacity; ++i)
            EXPECT_EQ(items.items[i], Value(0));
    }
    // One string still gets four slots, and unlike those of an int list the spare ones are null.
    EXPECT_EQ(makeList(TypeInfo::string(), {"a"})->get("_items").asArray()->items[3], Value());
    EXPECT_EQ(listTypeName(kInt), "System.Collections.Generic.List`1[[System.Int32, " + kM + "]]");
}

TEST(NrbfCollections, ListsReadBackOnlyTheirItems) {
    // Ten slots hold three items, one of them a real null. The reader must therefore stop at
    // _size: neither the array length nor the first null marks the end.
    const ClassPtr list = makeList(TypeInfo::string(), {"a", Value(), "c"}, 10, 42);
    const ListContents back = readList(read(write(list)).root);
    ASSERT_EQ(back.items.size(), 3u);
    EXPECT_EQ(back.items[0].asString(), "a");
    EXPECT_TRUE(back.items[1].isNull());
    EXPECT_EQ(back.version, 42);
    EXPECT_TRUE(readList(read(write(makeList(kInt, {}))).root).items.empty());

    // Two items get four slots, so a _size of 5 points past the array.
    auto oversized = makeList(kInt, {1, 2});
    *oversized->find("_size") = 5;
    auto noArray = makeList(kInt, {1});
    *noArray->find("_items") = Value(3);
    struct Case {
        const char* name;
        // A callable rather than a value, because some rows must fail while building the list and
        // others while reading it.
        std::function<void()> run;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"capacity below size",
         [] {
             makeList(kInt, {1, 2}, 1, 0);
         },
         "below its 2 items"},
        {"mistyped item", [] { makeList(kInt, {"x"}); }, "given string"},
        {"not a list", [] { readList(makeIntDictionary(kInt, {})); }, "expected a List"},
        {"size past the slots", [&] { readList(oversized); }, "_size 5"},
        {"items not an array", [&] { readList(noArray); }, "not an array"},
    };
    for (const Case& c : cases)
        EXPECT_NE(errorOf(c.run).find(c.message), std::string::npos) << c.name;
}
