#pragma once
// Shared by the stream suites: sample loading and a byte builder for hand-made streams.

#include "engine/nrbf/Nrbf.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#ifndef SW_TEST_DATA_DIR
#define SW_TEST_DATA_DIR "tests/data"
#endif

namespace nrbftest {

using Bytes = std::vector<std::uint8_t>;

// The library the suites' own classes belong to, as the game's save names its own.
inline const std::string kSaveLibrary =
    "Scoopworks.Save, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

inline Bytes loadSample(const std::string& name) {
    const std::string path = std::string(SW_TEST_DATA_DIR) + "/nrbf/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing sample " << path;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline const std::vector<std::string>& sampleNames() {
    static const std::vector<std::string> names = {"empty_string.dat",  "string_array.dat",
                                                   "primitives.dat",    "primitive_arrays.dat",
                                                   "binary_arrays.dat", "game_data.dat"};
    return names;
}

// Little-endian stream assembly, one call per field.
class Builder {
public:
    Builder& u8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    Builder& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // A length-prefixed string with the shortest length form.
    Builder& str(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            u8(n ? b | 0x80 : b);
        } while (n);
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    Builder& raw(std::initializer_list<std::uint8_t> bs) {
        bytes_.insert(bytes_.end(), bs);
        return *this;
    }
    Builder& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Builder& library(std::int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
    Builder& string(std::int32_t id, std::string_view s) { return u8(6).i32(id).str(s); }
    Builder& end() { return u8(11); }

    const Bytes& bytes() const { return bytes_; }
    operator const Bytes&() const { return bytes_; }

private:
    Bytes bytes_;
};

inline eng::nrbf::Graph readBytes(const Bytes& bytes) {
    return eng::nrbf::read(bytes);
}

// The error message of reading bytes, or "" when they read.
inline std::string readError(const Bytes& bytes, const eng::nrbf::ReadOptions& options = {}) {
    try {
        eng::nrbf::read(bytes, options);
        return "";
    } catch (const eng::nrbf::Error& e) {
        return e.what();
    }
}

} // namespace nrbftest
