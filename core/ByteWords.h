#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// 32-bit words stored least significant byte first, as the game's own binary
// files (the kept round and its cupcake) hold their numbers and sizes.

inline void putWord(std::vector<uint8_t>& bytes, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(word >> shift));
}

// Reads the word at `at` into `word` and moves `at` past it; false when fewer
// than four bytes are left before `end`.
inline bool takeWord(const std::vector<uint8_t>& bytes, size_t end, size_t& at, uint32_t& word) {
    if (end - at < 4)
        return false;
    word = 0;
    for (size_t i = 0; i < 4; ++i)
        word |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    at += 4;
    return true;
}
