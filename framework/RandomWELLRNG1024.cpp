/*
 * Draws random fractions by stepping backwards round a ring of 32 words. Both ways of filling the
 * state reset the index, so equal states give equal sequences.
 */
#include "framework/RandomWELLRNG1024.h"

#include <cstdlib>

namespace {

// 2^-32: maps a full 32-bit word onto [0, 1).
constexpr double kWordToUnit = 1.0 / 4294967296.0;

}  // namespace

RandomWELLRNG1024* RandomWELLRNG1024::sharedInstance() {
    static RandomWELLRNG1024* instance = new RandomWELLRNG1024();
    return instance;
}

void RandomWELLRNG1024::init() {
    _index = 0;
    for (uint32_t& value : _state) {
        uint32_t high = static_cast<uint32_t>(lrand48());
        uint32_t low = static_cast<uint32_t>(lrand48());
        // The low value covers bits 0 to 30; bit 31 comes from the high value alone.
        value = low ^ (high << 16);
    }
}

void RandomWELLRNG1024::initWithState(const State& state) {
    _index = 0;
    _state = state;
}

double RandomWELLRNG1024::getRandom01() {
    // Offsets 3, 24 and 10 are the generator's published taps; 31 is "one before" modulo 32.
    _z0 = word(31);
    _z1 = word(0) ^ word(3) ^ (word(3) >> 8);
    _z2 = word(24) ^ (word(24) << 19) ^ word(10) ^ (word(10) << 14);
    word(0) = _z1 ^ _z2;
    // Steps back one place, 0 becoming 31, so the next line overwrites the word already saved in
    // _z0.
    _index = (_index + kStateWords - 1) % kStateWords;
    word(0) = _z0 ^ (_z0 << 11) ^ _z1 ^ (_z1 << 7) ^ _z2 ^ (_z2 << 13);
    // The largest word, 4294967295, still gives less than 1, because a double holds the product
    // exactly.
    return word(0) * kWordToUnit;
}
