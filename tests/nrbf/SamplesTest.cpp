// Streams written by .NET itself: they must read to the values they were made from, and our
// writer must lay the same graphs out exactly as .NET did.

#include "tests/nrbf/NrbfTestSupport.h"

#include <set>

using namespace eng::nrbf;
using nrbftest::loadSample;

namespace {

// The rebuilt graph below writes this string into its library record, so it must match the samples
// to the letter.
constexpr const char* kProgram = "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Bytes after the end of the message are not an error here; tests that care compare bytesRead with
// the file size.
Graph readSample(const std::string& name) {
    return read(loadSample(name));
}

// Widens integers of every size to one type so that a single expected list serves them all. An
// item that is not an integer fails the test and is left out, which makes the result shorter than
// the array. Unsigned values above the signed 64-bit maximum would turn negative, which the small
// numbers compared here never reach.
std::vector<std::int64_t> asIntegers(const ArrayObject& array) {
    std::vector<std::int64_t> out;
    for (const Value& v : array.items) {
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // C++ counts bool as an integral type, so it has to be excluded by name. The
                // choice is made at compile time because the cast would not compile for the struct
                // types a value can hold.
                if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
                    out.push_back(static_cast<std::int64_t>(x));
                else
                    ADD_FAILURE() << "not an integer: " << v.describe();
            },
            v.storage());
    }
    return out;
}

} // namespace

TEST(NrbfSamples, EntityWithEmptyString) {
    Graph g = readSample("empty_string.dat");
    const ClassObject& entity = *g.root.asClass();
    EXPECT_EQ(entity.name(), "TestData.Entity");
    EXPECT_EQ(entity.library(), kProgram);
    // An empty string must arrive as a string with no characters, not as null.
    EXPECT_EQ(entity.get("entityName").asString(), "");
    EXPECT_EQ(entity.get("level").as<std::int32_t>(), 1);
    EXPECT_EQ(entity.get("xp").as<std::uint64_t>(), 2u);
    // Index 2 is xp. Its declared type is checked apart from its value because the writer needs it
    // to reproduce the record.
    EXPECT_EQ(entity.memberType(2), TypeInfo::ofPrimitive(PrimitiveType::UInt64));
}

TEST(NrbfSamples, StringArrayWithNullRunsAndRepeats) {
    Graph g = readSample("string_array.dat");
    const ArrayObject& array = *g.root.asArray();
    EXPECT_EQ(array.itemType, TypeInfo::string());
    ASSERT_EQ(array.items.size(), 9u);
    // A null pointer stands for a null item and "" for a real empty string, so the loop below can
    // tell the two apart.
    const std::vector<const char*> expected = {
        "Hello World", "This is a test string", nullptr, "", nullptr, nullptr,
        nullptr,       "Hello World",           ""};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i])
            EXPECT_EQ(array.items[i].asString(), expected[i]) << i;
        else
            EXPECT_TRUE(array.items[i].isNull()) << i;
    }
    // The repeats are references to the earlier string records, so the same nodes.
    EXPECT_EQ(array.items[7].node(), array.items[0].node());
    // An empty string is a node like any other, so it is shared in the same way.
    EXPECT_EQ(array.items[8].node(), array.items[3].node());
}

TEST(NrbfSamples, OneMemberOfEachPrimitiveType) {
    Graph g = readSample("primitives.dat");
    const ClassObject& p = *g.root.asClass();
    EXPECT_EQ(p.name(), "TestData.Primitives");
    EXPECT_EQ(p.get("bool_v").as<bool>(), true);
    EXPECT_EQ(p.get("byte_v").as<std::uint8_t>(), 75);
    EXPECT_EQ(p.get("sbyte_v").as<std::int8_t>(), -39);
    EXPECT_EQ(p.get("short_v").as<std::int16_t>(), -30754);
    EXPECT_EQ(p.get("ushort_v").as<std::uint16_t>(), 61937);
    EXPECT_EQ(p.get("int_v").as<std::int32_t>(), -2019964829);
    EXPECT_EQ(p.get("uint_v").as<std::uint32_t>(), 4082738291u);
    EXPECT_EQ(p.get("long_v").as<std::int64_t>(), -9122372936854775843);
    EXPECT_EQ(p.get("ulong_v").as<std::uint64_t>(), 17446744973709521615u);
    // Compared exactly: the four bytes of a float are stored as they are, so no rounding can creep
    // in.
    EXPECT_EQ(p.get("float_v").as<float>(), 745.01f);
    EXPECT_EQ(p.get("double_v").as<double>(), 829.0192);
    EXPECT_EQ(p.get("decimal_v").as<Decimal>().text, "4310865659943.575646355933126");
    // The ticks and the kind share one 64-bit field in the stream, so each is checked alone to
    // show that neither leaks into the other. The ticks count 100 ns, which makes this about 101
    // seconds after the start of year 1.
    const DateTime when = p.get("datetime_v").as<DateTime>();
    EXPECT_EQ(when.ticks(), 1010101010);
    EXPECT_EQ(when.kind(), 2u); // local
    EXPECT_EQ(p.get("timespan_v").as<TimeSpan>().ticks, 324161010);
    // The file goes on past MessageEnd with bytes of an older, longer write.
    EXPECT_LT(g.bytesRead, loadSample("primitives.dat").size());
}

TEST(NrbfSamples, PrimitiveArraysOfFiveEntries) {
    Graph g = readSample("primitive_arrays.dat");
    const ClassObject& root = *g.root.asClass();
    EXPECT_EQ(root.name(), "TestData.PrimitiveArrays");
    // The eight integer types hold the same five numbers, so only the width and sign of the items
    // differ from one array to the next.
    for (const char* name :
         {"bytes", "sbytes", "shorts", "ushorts", "ints", "uints", "longs", "ulongs"}) {
        const ArrayObject& a = *root.get(name).asArray();
        EXPECT_EQ(asIntegers(a), (std::vector<std::int64_t>{0, 1, 2, 3, 4})) << name;
    }
    const auto& bools = root.get("bools").asArray()->items;
    const auto& floats = root.get("floats").asArray()->items;
    const auto& doubles = root.get("doubles").asArray()->items;
    ASSERT_EQ(bools.size(), 5u);
    ASSERT_EQ(floats.size(), 5u);
    ASSERT_EQ(doubles.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bools[i].as<bool>(), i % 2 == 0);
        // The expected value is itself the result of a float addition and may be off in the last
        // bits, so these two checks allow a small rounding error. The doubles count down, from
        // 8.29 to 4.29.
        EXPECT_FLOAT_EQ(floats[i].as<float>(), 10.827f + static_cast<float>(i));
        EXPECT_DOUBLE_EQ(doubles[i].as<double>(), 8.29 - i);
    }
    // Arrays of the three non-numeric primitives are declared as system classes but still
    // travel as primitive arrays.
    EXPECT_EQ(root.memberType(11), TypeInfo::systemClass("System.Decimal[]"));
    for (const char* name : {"decimals", "datetimes", "timespans"})
        EXPECT_EQ(root.get(name).asArray()->items.size(), 5u) << name;
    // The item type comes from the array's own record, so it names the primitive even though the
    // member was declared as a system class.
    EXPECT_EQ(root.get("datetimes").asArray()->itemType,
              TypeInfo::ofPrimitive(PrimitiveType::DateTime));
}

TEST(NrbfSamples, RectangularJaggedAndOffsetArrays) {
    Graph g = readSample("binary_arrays.dat");
    const ClassObject& root = *g.root.asClass();
    for (const char* name : {"rect", "rectOffset"}) {
        const ArrayObject& a = *root.get(name).asArray();
        EXPECT_EQ(a.lengths, (std::vector<std::int32_t>{5, 5})) << name;
        ASSERT_EQ(a.items.size(), 25u);
        // Items lie row by row, so cell (2, 3) is at index 13 and holds 23. The same formula
        // serves the offset array, because lower bounds change only the indices .NET uses and not
        // the storage.
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                EXPECT_EQ(a.items[i * 5 + j].as<std::int32_t>(), 10 * i + j);
    }
    EXPECT_EQ(root.get("rect").asArray()->shape, ArrayShape::Rectangular);
    const ArrayObject& offset = *root.get("rectOffset").asArray();
    EXPECT_EQ(offset.shape, ArrayShape::RectangularOffset);
    EXPECT_EQ(offset.lowerBounds, (std::vector<std::int32_t>{1, 1}));

    const ArrayObject& jagged = *root.get("jagged").asArray();
    EXPECT_EQ(jagged.shape, ArrayShape::Jagged);
    EXPECT_EQ(jagged.itemType, TypeInfo::primitiveArray(PrimitiveType::Int32));
    ASSERT_EQ(jagged.items.size(), 5u);
    // Row i has i + 2 entries counting up from 0: row 0 is {0, 1} and row 4 is {0, 1, 2, 3, 4, 5}.
    for (int i = 0; i < 5; ++i) {
        std::vector<std::int64_t> row(static_cast<std::size_t>(i + 2));
        for (int k = 0; k < i + 2; ++k)
            row[k] = k;
        EXPECT_EQ(asIntegers(*jagged.items[i].asArray()), row) << "row " << i;
    }

    const ArrayObject& single = *root.get("singleOffset").asArray();
    EXPECT_EQ(single.shape, ArrayShape::SingleOffset);
    EXPECT_EQ(single.lowerBounds, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(single.items.size(), 5u);
}

TEST(NrbfSamples, GameDataSharesListEntitiesWithTiles) {
    Graph g = readSample("game_data.dat");
    const ClassObject& root = *g.root.asClass();
    const ClassObject& map = *root.get("map").asClass();
    EXPECT_EQ(map.get("width").as<std::uint32_t>(), 10u);
    EXPECT_EQ(map.get("height").as<std::uint32_t>(), 10u);
    const ArrayObject& tiles = *map.get("tiles").asArray();
    ASSERT_EQ(tiles.lengths, (std::vector<std::int32_t>{10, 10}));

    const ListContents list = readList(root.get("entities"));
    ASSERT_EQ(list.items.size(), 2u);
    // Collects node addresses and not contents, since two entities may hold equal values and still
    // be different objects.
    std::set<const void*> entities;
    for (const Value& e : list.items) {
        EXPECT_EQ(e.asClass()->name(), "TestData.Entity");
        entities.insert(e.node());
    }

    std::set<const void*> referenced;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const ClassObject& tile = *tiles.items[y * 10 + x].asClass();
            EXPECT_TRUE(tile.valueType);
            const std::int32_t id = tile.get("tile_id").as<std::int32_t>();
            // Only the border is held to the range 1 to 8; the numbers of inner tiles are not
            // checked.
            if (x == 0 || y == 0 || x == 9 || y == 9) {
                EXPECT_GE(id, 1) << x << "," << y;
                EXPECT_LE(id, 8) << x << "," << y;
            }
            if (const Value& e = tile.get("entity"); !e.isNull()) referenced.insert(e.node());
        }
    }
    // Equality works in both directions: each listed entity stands on some tile, and no tile
    // refers to an entity outside the list. An entity found on several tiles counts once.
    EXPECT_EQ(referenced, entities);
}

// The strongest check of the writer's layout: .NET's own bytes come back exactly.
TEST(NrbfSamples, RewritingReproducesDotNetBytes) {
    for (const std::string& name : nrbftest::sampleNames()) {
        const nrbftest::Bytes original = loadSample(name);
        Graph g = read(original);
        const nrbftest::Bytes rewritten = write(g.root);
        // The original is cut at bytesRead because a sample may go on after the end of its
        // message, as primitives.dat does.
        EXPECT_EQ(rewritten, nrbftest::Bytes(original.begin(), original.begin() + g.bytesRead))
            << name;
    }
}

// The same, for a graph built from scratch with the public API (fresh metadata for every
// object, the list from makeList), with only the tile numbers taken from the sample.
TEST(NrbfSamples, GameDataBuiltFromScratchMatchesDotNet) {
    const nrbftest::Bytes original = loadSample("game_data.dat");
    Graph sample = read(original);
    const ArrayObject& sampleTiles =
        *sample.root.asClass()->get("map").asClass()->get("tiles").asArray();
    const ListContents sampleList = readList(sample.root.asClass()->get("entities"));

    // Both entities get the same string node, so the writer meets one shared string and not two
    // equal ones.
    const Value empty = std::make_shared<StringObject>();
    std::vector<Value> entities;
    for (int i = 0; i < 2; ++i) {
        auto e = ClassObject::make("TestData.Entity", kProgram);
        // The explicit 64-bit type matters even for zero, since it decides the declared type and
        // the number of bytes written.
        e->add("entityName", empty).add("level", 0).add("xp", std::uint64_t{0});
        entities.push_back(e);
    }
    const TypeInfo entityType = TypeInfo::ofClass("TestData.Entity", kProgram);

    auto tiles = std::make_shared<ArrayObject>();
    tiles->shape = ArrayShape::Rectangular;
    tiles->lengths = {10, 10};
    tiles->itemType = TypeInfo::ofClass("TestData.Tile", kProgram);
    for (const Value& t : sampleTiles.items) {
        const ClassObject& from = *t.asClass();
        Value entity;
        // Finds which list entry the sample's tile refers to by comparing nodes, and takes the new
        // entity at the same position. A tile without an entity matches neither and keeps the
        // null.
        for (std::size_t k = 0; k < 2; ++k)
            if (from.get("entity").node() == sampleList.items[k].node()) entity = entities[k];
        auto tile = ClassObject::make("TestData.Tile", kProgram);
        tile->valueType = true;
        // The type is passed because the entity may be null, and every tile has to declare the
        // same members.
        tile->add("tile_id", from.get("tile_id")).add("entity", entity, entityType);
        tiles->items.push_back(tile);
    }

    auto map = ClassObject::make("TestData.Map", kProgram);
    // The u suffix makes both sizes UInt32, as in the sample; a plain 10 would be declared as
    // Int32.
    map->add("width", 10u).add("height", 10u).add("tiles", tiles);
    auto root = ClassObject::make("TestData.GameData", kProgram);
    // The list receives the same nodes that the tiles hold. The order of the two members matters
    // as well, because the map is then met first and ids are given out in that order.
    root->add("map", map).add("entities", makeList(entityType, entities));

    EXPECT_EQ(write(root), nrbftest::Bytes(original.begin(), original.begin() + sample.bytesRead));
}
