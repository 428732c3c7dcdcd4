#pragma once

#include <array>
#include <cstdint>

// The WELL1024a generator: 32 words of state, period 2^1024 - 1, much better spread than the C library's
// generators for the small ranges games draw from.
class RandomWELLRNG1024 {
public:
    static constexpr unsigned kStateWords = 32;
    using State = std::array<uint32_t, kStateWords>;

    // The process-wide generator. It stays all zero (and yields only 0) until init() is called, which the
    // random helpers do on their first use after seeding lrand48 from the clock.
    static RandomWELLRNG1024* sharedInstance();

    RandomWELLRNG1024() = default;

    // Fills the state from the C library's 48-bit generator (two lrand48 values per word, so all 32 bits
    // are covered although lrand48 yields only 31); the caller decides how lrand48 is seeded.
    void init();
    // Starts from a known state, for reproducible sequences.
    void initWithState(const State& state);

    // The next value in [0, 1), a multiple of 2^-32.
    double getRandom01();

    const State& getState() const { return _state; }
    unsigned getIndex() const { return _index; }

private:
    uint32_t& word(unsigned offset) { return _state[(_index + offset) % kStateWords]; }

    unsigned _index = 0;
    State _state{};
    uint32_t _z0 = 0;
    uint32_t _z1 = 0;
    uint32_t _z2 = 0;
};
