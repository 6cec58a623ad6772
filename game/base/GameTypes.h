#pragma once
// Enumerations shared across the game. All are 32-bit in saves and messages.

#include <cstdint>

enum class gameEventType : std::int32_t {
    none = 0,
    virusAccelerate = 1,
    productivityAccelerate = 2,
    mysteriousGift = 3,
    superAccelerate = 4,
    mysteriousStatue = 5,
    ads = 6,
    upgrade = 7,
};

// Which aspect of a line a level-up refreshes; a line has one level.
enum class BeltUpType : std::int32_t {
    earn = 0,
    productivity = 1,
    beltSpeed = 2,
};
