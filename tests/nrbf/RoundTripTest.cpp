// Graphs we build ourselves: what is written reads back to the same values and the same
// sharing, rewriting is byte-stable, and the layout follows .NET's rules.

#include "tests/nrbf/NrbfTestSupport.h"

using namespace eng::nrbf;
using nrbftest::Builder;
using nrbftest::Bytes;

namespace {

// The two types below take this string by value at start-up, so it has to stay above them: globals
// in one source file are initialised in the order they are declared.
const std::string kLib(nrbftest::kSaveLibrary);
const TypeInfo kWorker = TypeInfo::ofClass("Scoopworks.Save.Worker", kLib);
const TypeInfo kMachine = TypeInfo::ofClass("Scoopworks.Save.Machine", kLib);

// Each call builds a new object, so two workers are the same node only where one returned pointer
// is used twice, as buildSave does with the manager. The wage is held as text, which is why its
// trailing zero can be checked later.
ClassPtr worker(const char* name, std::int32_t level) {
    auto w = ClassObject::make("Scoopworks.Save.Worker", kLib);
    w->add("name", name).add("level", level).add("wage", Decimal{"12.50"});
    return w;
}

// The member type is passed explicitly because a null operator carries no type of its own, and the
// member must still be declared as a worker.
ClassPtr machine(std::int32_t speed, const Value& operatorValue) {
    auto m = ClassObject::make("Scoopworks.Save.Machine", kLib);
    m->add("speed", speed).add("operator", operatorValue, kWorker);
    return m;
}

ArrayPtr stringArray(std::vector<Value> items) {
    return ArrayObject::make(TypeInfo::string(), std::move(items));
}

// The root of the test graph, with the two nodes that buildSave places in several spots so that
// sharing can be checked: a class object and a string.
struct Save {
    ClassPtr root;
    ClassPtr manager;
    StringPtr mint;
};

// One of everything the save format has to carry.
Save buildSave() {
    Save s;
    s.manager = worker("Ada", 3);
    s.mint = std::make_shared<StringObject>(StringObject{"Mint"});

    // The nulls fall into runs of 1, 2, 255 and 300, so each kind of null record is used. The
    // first six items are followed by 255 nulls at indices 6 to 260, mint again at 261, and 300
    // nulls to the end, 562 items in all.
    std::vector<Value> flavours = {"Vanilla", Value(), s.mint, Value(), Value(), "Chocolate"};
    flavours.resize(flavours.size() + 255);
    flavours.push_back(s.mint);
    flavours.resize(flavours.size() + 300);

    // Two rows of three, with the first index starting at 1 and the second at 0. The item count
    // has to equal the product of the lengths, 2 * 3 = 6, because the writer refuses an array
    // whose lengths and items disagree.
    auto grid = std::make_shared<ArrayObject>();
    grid->shape = ArrayShape::RectangularOffset;
    grid->lengths = {2, 3};
    grid->lowerBounds = {1, 0};
    grid->itemType = TypeInfo::ofPrimitive(PrimitiveType::Int16);
    // Multiplying promotes to int, so the cast is what keeps each item an Int16 like the declared
    // item type. The items become 0, 11, 22, 33, 44 and 55.
    for (std::int16_t i = 0; i < 6; ++i)
        grid->items.push_back(static_cast<std::int16_t>(i * 11));

    auto root = ClassObject::make("Scoopworks.Save.Factory", kLib);
    // The C++ type of each argument decides the primitive type of the member, hence the braced
    // types. Many values would be damaged by a wrong width or sign: 4000000000 does not fit a
    // signed 32-bit integer, 1 << 63 does not fit a signed 64-bit one, and the cash is the lowest
    // value a .NET decimal can hold. The uptime of -36000000000 ticks of 100 ns is minus one hour.
    // The dictionary keys are out of order on purpose of the order check made after reading.
    root->add("name", "Crème glacée 🍦")
        .add("open", true)
        .add("tier", std::uint8_t{200})
        .add("mood", std::int8_t{-5})
        .add("grade", u'€')
        .add("floor", std::int16_t{-300})
        .add("door", std::uint16_t{65000})
        .add("level", std::int32_t{-7})
        .add("visitors", std::uint32_t{4000000000u})
        .add("coins", -(std::int64_t{1} << 40))
        .add("lifetime", std::uint64_t{1} << 63)
        .add("rate", 1.25f)
        .add("ratio", -0.1)
        .add("cash", Decimal{"-79228162514264337593543950335"})
        .add("opened", DateTime::from(637000000000000000, 1))
        .add("uptime", TimeSpan{-36000000000})
        .add("manager", s.manager)
        .add("workers", makeList(kWorker, {s.manager, worker("Bo", 1), worker("Cy", 2)}))
        .add("flavours", stringArray(std::move(flavours)))
        .add("machines", makeIntDictionary(kMachine, {{3, machine(5, s.manager)},
                                                      {1, machine(2, Value())},
                                                      {7, machine(9, s.manager)},
                                                      {2, machine(1, Value())}}))
        .add("labels", makeIntDictionary(TypeInfo::string(), {{10, "ten"}, {20, s.mint}}))
        .add("counts", makeList(TypeInfo::ofPrimitive(PrimitiveType::Int32), {5, 6, 7}))
        .add("grid", grid)
        .add("extras", ArrayObject::make(TypeInfo::object(),
                                         {Value(1), Value(s.mint), Value(s.manager), Value(), 2.5}))
        .add("nothing", Value());
    s.root = root;
    return s;
}

} // namespace

TEST(NrbfRoundTrip, SaveGraphReadsBackWithValuesAndSharing) {
    const Save original = buildSave();
    const Bytes bytes = write(original.root);
    Graph g = read(bytes);
    // The reader must stop exactly at the end of what was written, with nothing left over.
    EXPECT_EQ(g.bytesRead, bytes.size());
    // The manager and the mint string are reached by several paths, but no path leads back to its
    // own start, so sharing alone must not count as a cycle.
    EXPECT_FALSE(g.cyclic());
    const ClassObject& root = *g.root.asClass();

    // Every primitive member compares equal to what was written.
    ASSERT_EQ(root.size(), original.root->size());
    // Both objects are indexed with the same i, which is why the sizes are asserted first. Names
    // and declared types are compared for each member, including those whose values are nodes.
    for (std::size_t i = 0; i < root.size(); ++i) {
        EXPECT_EQ(root.memberName(i), original.root->memberName(i));
        EXPECT_EQ(root.memberType(i), original.root->memberType(i)) << root.memberName(i);
        // Members that hold nodes are skipped here; their contents and identity are checked one by
        // one further down.
        if (root.value(i).kind() == Value::Kind::Primitive) {
            EXPECT_EQ(root.value(i), original.root->value(i)) << root.memberName(i);
        }
    }
    // The text mixes ASCII with UTF-8 sequences of two and four bytes, so a length counted in
    // characters instead of bytes would break it.
    EXPECT_EQ(root.get("name").asString(), "Crème glacée 🍦");
    EXPECT_TRUE(root.get("nothing").isNull());

    // The manager is one node wherever it is reachable from.
    const Value& manager = root.get("manager");
    const ListContents workers = readList(root.get("workers"));
    ASSERT_EQ(workers.items.size(), 3u);
    // Comparing node addresses proves that the list entry is the manager itself; an equal copy
    // would pass a comparison of values but fail here.
    EXPECT_EQ(workers.items[0].node(), manager.node());
    EXPECT_EQ(workers.items[2].asClass()->get("name").asString(), "Cy");
    EXPECT_EQ(workers.items[1].asClass()->get("wage").as<Decimal>().text, "12.50");

    const auto& flavours = root.get("flavours").asArray()->items;
    ASSERT_EQ(flavours.size(), 6u + 255 + 1 + 300);
    EXPECT_EQ(flavours[0].asString(), "Vanilla");
    EXPECT_TRUE(flavours[1].isNull());
    EXPECT_EQ(flavours[2].asString(), "Mint");
    EXPECT_TRUE(flavours[3].isNull() && flavours[4].isNull() && flavours[6].isNull());
    // Index 261 is the first item after the 6 opening items and the run of 255 nulls. A run
    // expanded to the wrong length would move mint away from it.
    EXPECT_EQ(flavours[261].node(), flavours[2].node());
    EXPECT_TRUE(flavours.back().isNull());

    const IntDictionaryContents machines = readIntDictionary(root.get("machines"));
    ASSERT_EQ(machines.entries.size(), 4u);
    // Seven is the smallest of .NET's prime table sizes that holds four entries, the one before it
    // being 3.
    EXPECT_EQ(machines.hashSize, 7);
    // The keys must come back in the order they were added, not sorted.
    const std::vector<std::int32_t> keys = {3, 1, 7, 2};
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(machines.entries[i].first, keys[i]);
    EXPECT_EQ(machines.entries[2].second.asClass()->get("speed").as<std::int32_t>(), 9);
    // Entry 0 has key 3 and was built with the manager as operator, while entry 1 has key 1 and
    // was built with none. Positions here follow the insertion order checked above.
    EXPECT_EQ(machines.entries[0].second.asClass()->get("operator").node(), manager.node());
    EXPECT_TRUE(machines.entries[1].second.asClass()->get("operator").isNull());

    const IntDictionaryContents labels = readIntDictionary(root.get("labels"));
    ASSERT_EQ(labels.entries.size(), 2u);
    EXPECT_EQ(labels.entries[0].second.asString(), "ten");
    // The same string node is shared between an array and a dictionary, so identity has to hold
    // across containers of different kinds.
    EXPECT_EQ(labels.entries[1].second.node(), flavours[2].node());

    const ListContents counts = readList(root.get("counts"));
    EXPECT_EQ(counts.items, (std::vector<Value>{5, 6, 7}));

    const ArrayObject& grid = *root.get("grid").asArray();
    EXPECT_EQ(grid.shape, ArrayShape::RectangularOffset);
    EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(grid.lowerBounds, (std::vector<std::int32_t>{1, 0}));
    // Items are stored row by row, so index 5 is the last cell, second row and third column, and
    // holds 5 * 11 = 55.
    EXPECT_EQ(grid.items[5].as<std::int16_t>(), 55);

    // The item type is Object, so the array's declaration says nothing about its items and each
    // must bring its own type: an Int32, a string, a class, a null and a Double.
    const auto& extras = root.get("extras").asArray()->items;
    ASSERT_EQ(extras.size(), 5u);
    EXPECT_EQ(extras[0].as<std::int32_t>(), 1);
    EXPECT_EQ(extras[1].node(), flavours[2].node());
    EXPECT_EQ(extras[2].node(), manager.node());
    EXPECT_TRUE(extras[3].isNull());
    EXPECT_EQ(extras[4].as<double>(), 2.5);
}

TEST(NrbfRoundTrip, WritingIsDeterministicAndStable) {
    const Save save = buildSave();
    const Bytes first = write(save.root);
    // Writing must leave no trace in the graph, such as ids already handed out, or the second pass
    // would differ from the first.
    EXPECT_EQ(write(save.root), first);
    Graph g = read(first);
    const Bytes second = write(g.root);
    // The graph that was read consists of new nodes at other addresses, so equal bytes here also
    // show that the layout depends on the shape of the graph and not on where its nodes live.
    EXPECT_EQ(second, first);
    EXPECT_EQ(write(read(second).root), first);
}

// Library before its first class, full metadata once then ClassWithId, nested objects after
// their container behind references, strings inline where first met.
TEST(NrbfRoundTrip, LayoutOfNestedAndRepeatedClasses) {
    auto a = ClassObject::make("S.Worker", "L");
    a->add("n", 7);
    auto b = ClassObject::make("S.Worker", "L");
    b->add("n", 8);
    auto root = ClassObject::make("S.Root", "L");
    // Ids follow the order of first mention: root 1, library 2, a 3, b 4 and the string 5. The
    // root's record therefore holds references to 3 and 4 before either object appears. The record
    // for a carries the full metadata; the one for b is only its type byte, its id 4, the id 3 of
    // the object whose metadata it reuses, and the value 8.
    root->add("a", a).add("b", b).add("s", "x");

    // clang-format off: one record a line
    const Bytes expected = Builder()
                               .header(1)
                               .library(2, "L")
                               .u8(5)
                               .i32(1)
                               .str("S.Root")
                               .i32(3)
                               .str("a")
                               .str("b")
                               .str("s")
                               .raw({4, 4, 1})
                               .str("S.Worker")
                               .i32(2)
                               .str("S.Worker")
                               .i32(2)
                               .i32(2)
                               .u8(9)
                               .i32(3)
                               .u8(9)
                               .i32(4)
                               .string(5, "x")
                               .u8(5)
                               .i32(3)
                               .str("S.Worker")
                               .i32(1)
                               .str("n")
                               .raw({0, 8})
                               .i32(2)
                               .i32(7)
                               .u8(1)
                               .i32(4)
                               .i32(3)
                               .i32(8)
                               .end();
    // clang-format on
    EXPECT_EQ(write(root), expected);
}

TEST(NrbfRoundTrip, NullRunsUseTheShortestRecord) {
    // A number of consecutive nulls and the exact bytes they must take inside the array record.
    struct Case {
        std::size_t run;
        Bytes encoded;
    };
    // One null is a bare type byte, up to 255 use a one-byte count, and longer runs use a
    // four-byte count with the low byte first. The cases sit on both sides of the 255 limit; 70000
    // is 0x11170, hence the bytes 70 11 01 00.
    const std::vector<Case> cases = {
        {1, {10}},
        {2, {13, 2}},
        {255, {13, 255}},
        {256, {14, 0, 1, 0, 0}},
        {70000, {14, 0x70, 0x11, 0x01, 0}},
    };
    for (const Case& c : cases) {
        const Bytes bytes = write(stringArray(std::vector<Value>(c.run)));
        // The array's own 9 bytes are its type byte, a four-byte id and a four-byte length.
        const std::size_t itemsAt = 17 + 9; // header, then the array record's own fields
        // The extra 1 is the closing record. This has to be an assertion that stops the test,
        // because the next line forms iterators from these offsets.
        ASSERT_EQ(bytes.size(), itemsAt + c.encoded.size() + 1) << c.run;
        EXPECT_EQ(Bytes(bytes.begin() + itemsAt, bytes.end() - 1), c.encoded) << c.run;
        Graph g = read(bytes);
        // Default-made values are null, so this checks that the run was expanded again into single
        // items.
        EXPECT_EQ(g.root.asArray()->items, std::vector<Value>(c.run)) << c.run;
    }
}

// A struct sits inline (negative id, no sharing) where its declared type names it, and is
// boxed behind a reference where the declared type is Object.
TEST(NrbfRoundTrip, StructsAreInlineOnlyWhereDeclared) {
    auto point = ClassObject::make("S.Point", "L");
    // This flag makes the writer treat the object as a struct; without it, all three members below
    // would refer to one shared object.
    point->valueType = true;
    point->add("x", 1);
    auto root = ClassObject::make("S.Root", "L");
    // One node is added three times. The first two members take their declared type from the
    // value, while the third is declared as Object in spite of it.
    root->add("here", point).add("there", point).add("boxed", point, TypeInfo::object());

    Graph g = read(write(root));
    const ClassObject& r = *g.root.asClass();
    EXPECT_TRUE(r.get("here").asClass()->valueType);
    EXPECT_NE(r.get("here").node(), r.get("there").node()); // copies, as structs are
    // A boxed struct is written like any object behind a reference, so the reader has nothing to
    // tell it from a class instance and leaves the flag off.
    EXPECT_FALSE(r.get("boxed").asClass()->valueType);
    EXPECT_EQ(r.get("there").asClass()->get("x").as<std::int32_t>(), 1);
}

TEST(NrbfRoundTrip, RecordsWithoutMemberTypesKeepTheirForm) {
    // clang-format off: one record a line
    const Bytes stream = Builder()
                             .header(1)
                             .library(2, "L")
                             .u8(3)
                             .i32(1)
                             .str("C")
                             .i32(3)
                             .str("a")
                             .str("b")
                             .str("c")
                             .i32(2)
                             .u8(8)
                             .u8(8)
                             .i32(5)
                             .string(3, "hi")
                             .u8(9)
                             .i32(4)
                             .u8(2)
                             .i32(4)
                             .str("System.Thing")
                             .i32(1)
                             .str("v")
                             .u8(10)
                             .end();
    // clang-format on
    Graph g = read(stream);
    // The root's record lists member names without types, so each value has to describe itself:
    // the number 5 arrives in a record of its own that starts with its primitive type, and c is a
    // reference to an object that follows.
    const ClassObject& c = *g.root.asClass();
    // The graph remembers that the record had no types. The writer needs this to choose the same
    // form again, which the byte comparison at the end relies on.
    EXPECT_FALSE(c.info().typed);
    EXPECT_EQ(c.get("a").as<std::int32_t>(), 5);
    EXPECT_EQ(c.get("b").asString(), "hi");
    const ClassObject& thing = *c.get("c").asClass();
    // This object's record names no library, which marks it as a system class.
    EXPECT_TRUE(thing.isSystem());
    EXPECT_TRUE(thing.get("v").isNull());
    EXPECT_EQ(write(g.root), stream);
}

TEST(NrbfRoundTrip, SystemClassRootNamingOurLibrary) {
    // The list record itself needs no library, but its member type names ours, so the
    // library record must come first.
    const Bytes bytes = write(makeList(kWorker, {worker("Ada", 1)}));
    // The header takes 17 bytes, so index 17 is the type byte of the first record after it, and 12
    // is the type of a library record.
    EXPECT_EQ(bytes[17], 12);
    EXPECT_EQ(readList(read(bytes).root).items.at(0).asClass()->get("name").asString(), "Ada");
}

TEST(NrbfRoundTrip, StringAndArrayRoots) {
    Graph s = read(write(Value("solo")));
    EXPECT_EQ(s.root.asString(), "solo");
    // These characters take one, two and three bytes in UTF-8, so the items have no fixed width
    // and each must be decoded to find the next.
    auto chars = ArrayObject::make(TypeInfo::ofPrimitive(PrimitiveType::Char), {u'a', u'é', u'€'});
    Graph c = read(write(chars));
    EXPECT_EQ(c.root.asArray()->items, (std::vector<Value>{u'a', u'é', u'€'}));
}

TEST(NrbfRoundTrip, CyclesKeepTheirShapeAndAreFreed) {
    auto a = ClassObject::make("S.Node", "L");
    auto b = ClassObject::make("S.Node", "L");
    // Two cycles of different length: a points to itself, and a and b point to each other. The
    // types are given explicitly so that both nodes declare the same members, even though b's self
    // is null.
    a->add("next", b, TypeInfo::ofClass("S.Node", "L")).add("self", a, TypeInfo::object());
    b->add("next", a, TypeInfo::ofClass("S.Node", "L")).add("self", Value(), TypeInfo::object());
    const Bytes bytes = write(a);
    {
        // The inner scope ends the graph's life before the test does. Its nodes hold each other,
        // so counting references could not free them; the graph has to release them itself.
        Graph g = read(bytes);
        EXPECT_TRUE(g.cyclic());
        const ClassObject& ra = *g.root.asClass();
        EXPECT_EQ(ra.get("self").node(), g.root.node());
        // Two steps along next lead back to the root node, not to a copy of it.
        EXPECT_EQ(ra.get("next").asClass()->get("next").node(), g.root.node());
        EXPECT_EQ(write(g.root), bytes);
    } // leak checkers see the cycle released here
    // Break the cycle we built ourselves.
    *a->find("next") = Value();
    *a->find("self") = Value();
}

TEST(NrbfRoundTrip, AcyclicNodesOutliveTheirGraph) {
    // The graph is a temporary that is gone at the end of this statement. Without cycles the nodes
    // belong to whoever refers to them, so the copied root keeps everything below it alive.
    Value root = read(write(buildSave().root)).root;
    EXPECT_EQ(readList(root.asClass()->get("counts")).items.size(), 3u);
}

// A long chain of uniquely owned nodes is read, written and freed without deep recursion.
TEST(NrbfRoundTrip, LongChainsNeedNoDeepRecursion) {
    constexpr int kLength = 100000;
    const TypeInfo link = TypeInfo::ofClass("S.Link", "L");
    Value head;
    // The chain grows from its tail: the node with i = 0 has a null next, and head ends as the
    // node with i = 99999. The link type is passed explicitly because that first next is null.
    for (int i = 0; i < kLength; ++i) {
        auto node = ClassObject::make("S.Link", "L");
        node->add("i", i).add("next", head, link);
        head = node;
    }
    const Bytes bytes = write(head);
    // Drops the last reference to the chain built here, so all 100000 nodes are destroyed before
    // the reading starts. A destructor that recursed from node to node would run out of stack at
    // this point.
    head = Value();
    Graph g = read(bytes);
    // A plain pointer is enough for the walk, since the graph keeps the nodes alive.
    const ClassObject* node = g.root.asClass().get();
    int steps = 0;
    while (!node->get("next").isNull()) {
        node = node->get("next").asClass().get();
        ++steps;
    }
    // From i = 99999 down to i = 0 there are 99999 links, one fewer than there are nodes.
    EXPECT_EQ(steps, kLength - 1);
    EXPECT_EQ(node->get("i").as<std::int32_t>(), 0);
}

TEST(NrbfRoundTrip, WriterRejectsGraphsItCannotEncode) {
    // Takes the value and the declared type separately so that a case can make them disagree.
    auto withMember = [](Value v, TypeInfo t) {
        auto c = ClassObject::make("S.C", "L");
        c->add("m", std::move(v), std::move(t));
        return Value(c);
    };
    auto selfNested = ClassObject::make("S.Nest", "L");
    selfNested->valueType = true;
    // A struct is written in place, so one that contains itself would never end. The writer stops
    // it by limiting the depth of nesting.
    selfNested->add("inner", selfNested);
    auto badLengths = ArrayObject::make(TypeInfo::ofPrimitive(PrimitiveType::Int32), {1, 2});
    // Overwrites the lengths so that they claim three items while the array holds two.
    badLengths->lengths = {3};

    struct Case {
        const char* name;
        Value root;
        const char* message;
    };
    // In the UTF-8 case, the byte C3 announces a two-byte sequence but a bracket follows it. The
    // class without a library fails although its value is null, because the declared type alone
    // already has to name a library.
    const std::vector<Case> cases = {
        {"primitive root", 5, "root must be"},
        {"mistyped member", withMember("text", TypeInfo::ofPrimitive(PrimitiveType::Int32)),
         "declared Int32 but holds string"},
        {"lengths disagree", badLengths, "give 3 items but it holds 2"},
        {"mixed primitive array",
         ArrayObject::make(TypeInfo::ofPrimitive(PrimitiveType::Int32), {1, 2.0}), "holds Double"},
        {"invalid UTF-8", Value(std::string("\xC3(")), "UTF-8"},
        {"lone surrogate", withMember(u'\xD800', TypeInfo::ofPrimitive(PrimitiveType::Char)),
         "surrogate"},
        {"decimal text", withMember(Decimal{"1e5"}, TypeInfo::ofPrimitive(PrimitiveType::Decimal)),
         "not a number"},
        {"class without library", withMember(Value(), TypeInfo::ofClass("S.X", "")),
         "without a library"},
        {"primitive in string array", stringArray({1}), "string array holds Int32"},
        {"struct inside itself", selfNested, "nested more than"},
    };
    for (const Case& c : cases) {
        try {
            write(c.root);
            ADD_FAILURE() << c.name << ": wrote";
        } catch (const Error& e) {
            // Only a fragment of the message is matched, so the rest of the wording may change.
            // The full text is printed when the fragment is absent.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
    // The object holds a reference to itself and would never be freed, so the link is cut by hand.
    selfNested->value(0) = Value();
}
