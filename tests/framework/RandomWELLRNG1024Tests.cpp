#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/RandomWELLRNG1024.h"

namespace {

using State = RandomWELLRNG1024::State;

// WELL1024a written out the way its authors publish it (W = R = 32, M1 = 3, M2 = 24, M3 = 10), kept apart
// from the production code so that a slip in either shows up as a mismatch.
class PublishedWell1024a {
public:
    explicit PublishedWell1024a(const State& seed) : _state(seed) {}

    uint32_t nextWord() {
        const uint32_t z0 = vRm1();
        const uint32_t z1 = v0() ^ mat0pos(8, vM(3));
        const uint32_t z2 = mat0neg(-19, vM(24)) ^ mat0neg(-14, vM(10));
        newV1() = z1 ^ z2;
        newV0() = mat0neg(-11, z0) ^ mat0neg(-7, z1) ^ mat0neg(-13, z2);
        _i = (_i + 31) & 0x1Fu;
        return _state[_i];
    }

private:
    static uint32_t mat0pos(int t, uint32_t v) { return v ^ (v >> t); }
    static uint32_t mat0neg(int t, uint32_t v) { return v ^ (v << (-t)); }
    uint32_t v0() const { return _state[_i]; }
    uint32_t vM(unsigned m) const { return _state[(_i + m) & 0x1Fu]; }
    uint32_t vRm1() const { return _state[(_i + 31) & 0x1Fu]; }
    uint32_t& newV0() { return _state[(_i + 31) & 0x1Fu]; }
    uint32_t& newV1() { return _state[_i]; }

    unsigned _i = 0;
    State _state;
};

State patternState(uint32_t salt) {
    State state{};
    uint32_t x = 0x9E3779B9u ^ salt;
    for (uint32_t& word : state) {
        // xorshift32 only to get varied bits into every position
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        word = x;
    }
    return state;
}

uint32_t asWord(double unit) {
    return static_cast<uint32_t>(unit * 4294967296.0);
}

std::vector<uint32_t> drawWords(RandomWELLRNG1024& generator, int count) {
    std::vector<uint32_t> words;
    for (int n = 0; n < count; ++n) {
        words.push_back(asWord(generator.getRandom01()));
    }
    return words;
}

}  // namespace

TEST(RandomWELLRNG1024, MatchesThePublishedAlgorithmOverManyTurnsOfTheState) {
    for (uint32_t salt : {0u, 1u, 0xDEADBEEFu}) {
        const State seed = patternState(salt);
        RandomWELLRNG1024 generator;
        generator.initWithState(seed);
        PublishedWell1024a reference(seed);
        // 1000 draws go round the 32-word state more than thirty times.
        for (int n = 0; n < 1000; ++n) {
            double value = generator.getRandom01();
            ASSERT_EQ(asWord(value), reference.nextWord()) << "draw " << n << " salt " << salt;
        }
    }
}

TEST(RandomWELLRNG1024, ValueIsTheNewWordScaledByTwoToTheMinus32) {
    RandomWELLRNG1024 generator;
    generator.initWithState(patternState(7));
    for (int n = 0; n < 100; ++n) {
        double value = generator.getRandom01();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        double scaled = value * 4294967296.0;
        ASSERT_EQ(scaled, std::floor(scaled)) << "not a multiple of 2^-32";
        ASSERT_EQ(static_cast<uint32_t>(scaled), generator.getState()[generator.getIndex()]);
    }
}

TEST(RandomWELLRNG1024, StepIsLinearOverTheBits) {
    // Every operation of the generator is an XOR or a shift, so the output for the XOR of two states is
    // the XOR of the outputs. An arithmetic slip (a + for a ^, a rotate for a shift) breaks this.
    const State a = patternState(11);
    const State b = patternState(12);
    State both{};
    for (unsigned k = 0; k < RandomWELLRNG1024::kStateWords; ++k) {
        both[k] = a[k] ^ b[k];
    }
    RandomWELLRNG1024 ga, gb, gboth;
    ga.initWithState(a);
    gb.initWithState(b);
    gboth.initWithState(both);
    std::vector<uint32_t> wa = drawWords(ga, 200), wb = drawWords(gb, 200), wboth = drawWords(gboth, 200);
    for (size_t n = 0; n < wa.size(); ++n) {
        ASSERT_EQ(wboth[n], wa[n] ^ wb[n]) << "draw " << n;
    }
}

TEST(RandomWELLRNG1024, InitFillsEachWordFromTwoLrand48Values) {
    srand48(20240611);
    State expected{};
    for (uint32_t& word : expected) {
        uint32_t a = static_cast<uint32_t>(lrand48());
        uint32_t b = static_cast<uint32_t>(lrand48());
        word = b ^ (a << 16);
    }

    RandomWELLRNG1024 generator;
    generator.initWithState(patternState(3));
    generator.getRandom01();  // leaves the index away from 0
    srand48(20240611);
    generator.init();
    EXPECT_EQ(generator.getIndex(), 0u);
    EXPECT_EQ(generator.getState(), expected);

    PublishedWell1024a reference(expected);
    EXPECT_EQ(asWord(generator.getRandom01()), reference.nextWord());
}

TEST(RandomWELLRNG1024, SameSeedGivesTheSameSequenceAndAnotherSeedDoesNot) {
    RandomWELLRNG1024 first, second, third;
    srand48(5);
    first.init();
    srand48(5);
    second.init();
    srand48(6);
    third.init();
    std::vector<uint32_t> firstWords = drawWords(first, 64);
    EXPECT_EQ(firstWords, drawWords(second, 64));
    EXPECT_NE(firstWords, drawWords(third, 64));
}

TEST(RandomWELLRNG1024, SharedInstanceIsOneObject) {
    EXPECT_NE(RandomWELLRNG1024::sharedInstance(), nullptr);
    EXPECT_EQ(RandomWELLRNG1024::sharedInstance(), RandomWELLRNG1024::sharedInstance());
}
