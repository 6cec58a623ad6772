#pragma once
// The enumerations of the production lines, kept in one leaf header so that
// machines, belts and the line manager agree on the numbers (they are the
// numbers the templates and the saved records use).

#include <cstdint>

// Which grinder and which ice-cream machine a line has: (id - 1) mod 3.
enum class EngineType : std::int32_t { twoGear = 0, oneGear = 1, twoBlock = 2 };

// Ice-cream machine states.
enum class CreamState : std::int32_t { wait = 0, readied = 1, working = 2, moveOut = 3, moveIn = 4 };

// Where a belt item is.
enum class beltPosType : std::int32_t { beltOne = 0, beltTwo = 1, beltThree = 2 };

// Kinds of belt item (Mechanism::itemType).
namespace ItemKind {
constexpr int material = 0;
constexpr int cream = 1;
constexpr int pest = 2;
} // namespace ItemKind

// Physics layers of the factory. Belt segments carry items; the machines'
// intake and the crushing blocks' area are triggers on the grinder layer.
// A line makes pieces closer together than a piece is wide, so pieces that
// touched each other would stack and the upper ones never ride: pieces
// collide with neither pieces nor material items (setLineLayerMatrix), and
// the end stops have a layer of their own to hold both.
namespace LineLayer {
constexpr int item = 0;
constexpr int piece = 1;
constexpr int belt = 8;
constexpr int grinder = 9;
constexpr int stop = 10;
constexpr int parked = 31; // nothing collides with it
} // namespace LineLayer

// The factory's layer matrix in the running physics world. Idempotent.
void setLineLayerMatrix();
