// Malformed and hostile streams: every one must end in an Error that says what is wrong,
// never a crash, a hang or an allocation the input cannot justify.

#include "tests/nrbf/NrbfTestSupport.h"

#include <random>

using namespace eng::nrbf;
using nrbftest::Builder;
using nrbftest::Bytes;
using nrbftest::readError;

namespace {

// A root class "C" of library 2 with one member declared Object; its value comes next.
Builder objectRoot() {
    // An Object member accepts any kind of value record, which lets the callers append whatever
    // they want to test there. The stream is left open: the caller adds the value and, where
    // needed, the end. The chained calls return a reference to a temporary, so the result has to
    // be returned by value.
    return Builder().header(1).library(2, "L").u8(5).i32(1).str("C").i32(1).str("m").u8(2).i32(2);
}

// Inline classes nested depth deep inside the root's Object member.
Bytes nested(int depth) {
    // Each layer is a short class record that reuses the layout of object 1, so it opens one more
    // Object member to be filled by the next layer. Ids start at 10 to stay clear of the root and
    // the library. The closing null fills the innermost member; with depth 0 it fills the root's
    // own.
    Builder b = objectRoot();
    for (int i = 0; i < depth; ++i)
        b.u8(1).i32(10 + i).i32(1);
    return b.u8(10).end();
}

} // namespace

// Each row is well formed up to its one defect, so that the expected phrase and not some earlier
// complaint ends the read. When adding a row, keep the records before the fault valid for the same
// reason.
TEST(NrbfHostile, MalformedStreamsAreRejectedWithAReason) {
    struct Case {
        const char* name;
        // Builder converts to a reference to its own bytes, and this member copies them, so the
        // rows do not depend on the temporaries that built them.
        Bytes bytes;
        const char* message;
    };
    // Sizes are refused in two ways. A primitive array needs bytes for every item, so its length
    // can be held against what is left of the stream. An object array cannot be judged so, as one
    // short null run may stand for 0x7FFFFFFF items, and the item budget of 1048576 applies
    // instead. String lengths hold seven bits a byte: 0x81 0x00 spells 1 in two bytes where one
    // would do, and four 0xFF bytes give 2^31 - 1 when followed by 0x07 but 2^32 - 1 when followed
    // by 0x0F.
    const std::vector<Case> cases = {
        {"empty", {}, "stream ends inside header"},
        {"not a stream", {'P', 'K', 3, 4}, "first record is not a header"},
        {"version 2.0", Builder().u8(0).i32(1).i32(-1).i32(2).i32(0).end(), "format version 2.0"},
        {"second header", Builder().header().header().end(), "a second header"},
        {"no MessageEnd", Builder().header().string(1, "x"), "stream ends inside record type"},
        {"MessageEnd inside an object", objectRoot().end(), "MessageEnd inside an object"},
        {"unknown record", Builder().header().u8(0x30).end(), "unknown record type 48"},
        {"method call", Builder().header().u8(21).end(), "not supported"},
        {"duplicate object id", Builder().header().string(1, "x").string(1, "y").end(),
         "defined twice"},
        {"duplicate library id", Builder().header().library(2, "A").library(2, "B").end(),
         "defined twice"},
        {"object id 0",
         Builder().header(0).library(2, "L").u8(5).i32(0).str("C").i32(0).i32(2).end(),
         "object id 0"},
        {"negative string id", Builder().header().u8(6).i32(-1).str("x").end(), "must be positive"},
        {"dangling reference", objectRoot().u8(9).i32(99).end(), "never defines"},
        {"missing root", Builder().header(5).string(1, "x").end(), "root object id 5"},
        // The self-reference must not be resolved (and leak) before the error.
        {"missing root of a cycle", Builder().header(5).u8(16).i32(1).i32(1).u8(9).i32(1).end(),
         "root object id 5"},
        {"reference at top level", Builder().header().u8(9).i32(1).end(), "reference outside"},
        {"primitive at top level", Builder().header().u8(8).u8(8).i32(1).end(),
         "primitive value outside"},
        {"array inside an object", objectRoot().u8(17).i32(3).i32(0).end(), "array record inside"},
        {"class in a string array",
         Builder().header().u8(17).i32(1).i32(1).u8(1).i32(2).i32(1).end(),
         "class record inside a string array"},
        {"primitive in a string array",
         Builder().header().u8(17).i32(1).i32(1).u8(8).u8(8).i32(1).end(),
         "primitive value outside"},
        {"unknown metadata", Builder().header().u8(1).i32(1).i32(42).end(), "metadata id 42"},
        {"undefined library", Builder().header().u8(5).i32(1).str("C").i32(0).i32(7).end(),
         "library id 7"},
        {"empty library name", Builder().header().library(2, "").end(), "library name is empty"},
        {"member named twice",
         Builder().header().u8(4).i32(1).str("C").i32(2).str("m").str("m").raw({0, 0, 1, 1, 1, 0}),
         "names the member m twice"},
        {"unknown binary type",
         Builder().header().u8(5).i32(1).str("C").i32(1).str("m").u8(9).end(),
         "unknown binary type 9"},
        {"Null as a primitive", objectRoot().u8(8).u8(17).end(), "not a primitive value type"},
        {"unused primitive code", objectRoot().u8(8).u8(4).end(), "not a primitive value type"},
        {"invalid UTF-8", Builder().header().u8(6).i32(1).str("\xC3\x28").end(), "UTF-8"},
        {"overlong UTF-8", Builder().header().u8(6).i32(1).str("\xC0\xAF").end(), "UTF-8"},
        {"broken Char", objectRoot().u8(8).u8(3).u8(0xFF).end(), "Char"},
        {"decimal text", objectRoot().u8(8).u8(5).str("1.").end(), "not a number"},
        {"length not shortest", Builder().header().u8(6).i32(1).raw({0x81, 0x00, 'x'}).end(),
         "shortest form"},
        {"length above 2^31",
         Builder().header().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}).end(), "too large"},
        {"string longer than the stream",
         Builder().header().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).end(),
         "stream ends inside string"},
        {"member count beyond the stream",
         Builder().header().u8(5).i32(1).str("C").i32(0x7FFFFFFF).end(),
         "stream ends inside member names"},
        {"primitive array beyond the stream",
         Builder().header().u8(15).i32(1).i32(0x7FFFFFFF).u8(8).end(), "longer than the stream"},
        {"null run past the item budget",
         Builder().header().u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end(),
         "more than 1048576"},
        {"huge rectangular array",
         Builder().header().u8(7).i32(1).u8(2).i32(2).i32(0x7FFFFFFF).i32(0x7FFFFFFF).u8(2).end(),
         "more than 1048576"},
        {"null run overruns the array", Builder().header().u8(16).i32(1).i32(2).u8(13).u8(3).end(),
         "overruns"},
        {"null run in a class", objectRoot().u8(13).u8(1).end(), "outside an array"},
        {"rank 0", Builder().header().u8(7).i32(1).u8(2).i32(0).end(), "rank 0"},
        {"rank 33", Builder().header().u8(7).i32(1).u8(2).i32(33).end(), "rank 33"},
        {"single array of rank 2", Builder().header().u8(7).i32(1).u8(0).i32(2).end(),
         "has rank 2"},
        {"nested too deep", nested(100), "nested more than 64"},
    };
    for (const Case& c : cases) {
        // Gives "" for a stream that reads, which contains none of the phrases, so a wrongly
        // accepted row fails too. Only Error is caught: running out of memory, for instance, would
        // escape and fail the test.
        const std::string error = readError(c.bytes);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": got \"" << error << '"';
    }
}

// Cuts each sample at every length from 0 up to one byte short of its end.
TEST(NrbfHostile, EveryTruncationOfEverySampleIsAnError) {
    for (const std::string& name : nrbftest::sampleNames()) {
        const Bytes sample = nrbftest::loadSample(name);
        // The end is where the reader stopped, not the file size: a cut in bytes after the final
        // record would still leave a complete stream, and the check would wrongly expect an error.
        const std::size_t end = read(sample).bytesRead;
        for (std::size_t n = 0; n < end; ++n)
            EXPECT_NE(readError(Bytes(sample.begin(), sample.begin() + n)), "")
                << name << " cut at " << n;
    }
}

// A small in-process fuzz: whatever a mutant decodes to must write, and that write must read
// back and rewrite to the same bytes.
TEST(NrbfHostile, MutatedSamplesEitherFailOrRoundTrip) {
    // A fixed seed makes the mutants the same on every run, so the round number in a failure is
    // enough to find the stream again. Adding or reordering rng calls, or changing the sample
    // list, changes the mutants that follow.
    std::mt19937 rng(20240611);
    // Read as signed 32-bit fields these include the largest value, the smallest, and -1
    // (0xFFFFFFFF), which suit lengths, counts and ids. 255 and 256 lie on either side of what one
    // byte holds.
    const std::uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 255, 256};
    int decoded = 0;
    for (const std::string& name : nrbftest::sampleNames()) {
        const Bytes sample = nrbftest::loadSample(name);
        for (int round = 0; round < 1500; ++round) {
            Bytes m = sample;
            const int edits = 1 + static_cast<int>(rng() % 4);
            // Deletions can shorten the stream, and the emptiness check keeps the modulo below
            // from dividing by zero.
            for (int e = 0; e < edits && !m.empty(); ++e) {
                const std::size_t at = rng() % m.size();
                switch (rng() % 4) {
                case 0:
                    m[at] = static_cast<std::uint8_t>(rng());
                    break;
                case 1:
                    m.erase(m.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                case 2:
                    m.insert(m.begin() + static_cast<std::ptrdiff_t>(at),
                             static_cast<std::uint8_t>(rng()));
                    break;
                default: {
                    const std::uint32_t v = extremes[rng() % std::size(extremes)];
                    // Overwrites up to four bytes, low byte first as the format stores integers.
                    // Near the end it writes just what fits: two bytes before the end, only the
                    // low half of v.
                    for (std::size_t k = 0; k < 4 && at + k < m.size(); ++k)
                        m[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
                }
                }
            }
            try {
                Graph g = read(m);
                ++decoded;
                const Bytes once = write(g.root);
                // The second write is compared with the first, not with the mutant, because a
                // mutant may be valid and still be laid out differently from what the writer
                // produces.
                EXPECT_EQ(write(read(once).root), once) << name << " round " << round;
            } catch (const Error&) {
            }
        }
    }
    EXPECT_GT(decoded, 0); // the mutants must reach the writer, not only the reader's checks
}

TEST(NrbfHostile, LimitsAreAdjustable) {
    // 64 layers are still within the default limit. The limit is inclusive and the root does not
    // count towards it, as the pair with maxDepth 3 shows: 3 layers pass and 4 do not.
    EXPECT_EQ(readError(nested(64)), "");
    ReadOptions shallow;
    shallow.maxDepth = 3;
    EXPECT_EQ(readError(nested(3), shallow), "");
    EXPECT_NE(readError(nested(4), shallow).find("nested more than 3"), std::string::npos);

    // One null run fills all ten slots, so the stream stays tiny and only the item limit can
    // object to it. The same bytes are read under both settings, which leaves maxArrayItems as the
    // sole cause of the error.
    const Bytes tenNulls = Builder().header().u8(16).i32(1).i32(10).u8(13).u8(10).end();
    ReadOptions small;
    small.maxArrayItems = 9;
    EXPECT_EQ(readError(tenNulls), "");
    EXPECT_NE(readError(tenNulls, small).find("more than 9"), std::string::npos);
}

// The array's three slots take a reference, an inline string and another reference, so the string
// with id 2 comes after the array is already full. The reader therefore has to keep the first slot
// pending until that later record has been seen.
TEST(NrbfHostile, ReferencesResolveInEitherDirection) {
    // clang-format off: one record a line
    const Bytes stream = Builder()
                             .header()
                             .u8(16)
                             .i32(1)
                             .i32(3)
                             .u8(9)
                             .i32(2) // forward, to a record further on
                             .string(3, "here")
                             .u8(9)
                             .i32(3) // backward
                             .string(2, "later")
                             .end();
    // clang-format on
    Graph g = read(stream);
    const auto& items = g.root.asArray()->items;
    EXPECT_EQ(items[0].asString(), "later");
    // Checks for the same node, not just equal text: a reference must lead to the object itself
    // and not to a copy.
    EXPECT_EQ(items[2].node(), items[1].node());
}
