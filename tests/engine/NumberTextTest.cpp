/*
 * Holds NumberText against std::from_chars and std::to_chars, which serve as the reference for
 * each result but the last test's. Reading is compared by error, end position and exact bits, over
 * one table of texts for float, double and int. Writing is compared as text over chosen values,
 * the powers of two and a sweep through the bit patterns of a float. The last test checks by
 * itself what happens when the buffer is too small.
 */
#include "engine/base/NumberText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using engine::NumberText;

namespace {

// The standard library of the native build is the reference the stand-ins must meet exactly.
const std::vector<std::string> ReadCases = {"0",
                                            "-0",
                                            "1",
                                            "-1",
                                            "1.5",
                                            ".5",
                                            "5.",
                                            ".",
                                            "-",
                                            "",
                                            "+1",
                                            " 1",
                                            "abc",
                                            "0x10",
                                            "1.2.3",
                                            "00012",
                                            "1e10",
                                            "1E5",
                                            "1e",
                                            "1e+",
                                            "1e-",
                                            "1e-5",
                                            "1.5e+3x",
                                            "2e308",
                                            "1e39",
                                            "-1e39",
                                            "1e-50",
                                            "1e-40",
                                            "1e-320",
                                            "3.4028235e38",
                                            "3.4028236e38",
                                            "3.40282357e38",
                                            "1.17549435e-38",
                                            "1.4e-45",
                                            "7e-46",
                                            "0.1",
                                            "0.3",
                                            "123456789",
                                            "16777217",
                                            "0.30000001192092895507812500000000001",
                                            "9007199254740993",
                                            "1.7976931348623157e308",
                                            "1.7976931348623159e308",
                                            "4.9e-324",
                                            "2.4e-324",
                                            "inf",
                                            "INF",
                                            "-Infinity",
                                            "infinit",
                                            "infinityx",
                                            "in",
                                            "nan",
                                            "NaN",
                                            "-nan",
                                            "nan(abc_1)",
                                            "nan(",
                                            "nan()",
                                            "nan(a b)",
                                            "0e0",
                                            "0e999999",
                                            "1e999999",
                                            "000000000000000000000000000000000001",
                                            "1000000000000000000000000000000000000000"};

// Reads one text both ways and demands the same outcome, on failure as well as on success.
template <class Number> void expectSameRead(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // Both start at 42 because from_chars leaves the value alone when it fails. A reader that
    // wrote 0 before giving up would be caught by the comparison of bits.
    Number expected = 42;
    Number actual = 42;
    auto reference = std::from_chars(first, last, expected);
    auto ours = NumberText::read(first, last, actual);
    EXPECT_EQ(ours.ec, reference.ec) << '"' << text << '"';
    // The end tells how much was taken: "1.5e+3x" as a float stops after 6 characters, before the
    // x, and "1e+" after 1, since an exponent without digits does not belong to the number.
    EXPECT_EQ(ours.ptr - first, reference.ptr - first) << '"' << text << '"';
    // A NaN may carry different payload bits, so only its being one and its sign are compared. For
    // int this branch is not taken.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
        EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << '"' << text << '"';
    } else {
        // Comparing bytes tells -0 from 0, which == would call equal, and allows no difference in
        // the last bit.
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(Number)), 0)
            << '"' << text << "\" read " << actual << ", the standard reads " << expected;
    }
}

// Some texts are there for float's limits: 1e39 is too large for it, and 16777217 is 2^24 + 1,
// which falls between two floats and has to be rounded.
TEST(NumberText, ReadsFloatsAsFromCharsDoes) {
    for (const std::string& text : ReadCases) {
        expectSameRead<float>(text);
    }
}

// The same table meets other limits here: 1e39 fits, 2e308 does not, and 9007199254740993 is 2^53
// + 1, the first whole number a double cannot hold.
TEST(NumberText, ReadsDoublesAsFromCharsDoes) {
    for (const std::string& text : ReadCases) {
        expectSameRead<double>(text);
    }
}

// As an int, "1.5" gives 1 and stops at the point, and "1e10" gives 1 and stops at the e.
TEST(NumberText, ReadsWholeNumbersThroughTheStandard) {
    for (const std::string& text : ReadCases) {
        expectSameRead<int>(text);
    }
}

// Without a format to_chars picks the shortest text that reads back as the same float. It writes
// no terminating zero, so the string is built from the two ends.
std::string standardShortest(float value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "error";
}

std::string ourShortest(float value) {
    char buffer[64];
    auto [end, error] = NumberText::writeShortest(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "error";
}

TEST(NumberText, WritesTheShortestFormAsToCharsDoes) {
    // The shorter of plain and exponent notation wins, and plain wins a tie: 1e4f is "10000", as
    // long as "1e+04", while 1e5f becomes "1e+05" because "100000" is longer. The powers of ten
    // lie on both sides of that switch.
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.1f,
                           0.3f,
                           1.5f,
                           100.5f,
                           3.14159265f,
                           1e4f,
                           1e5f,
                           1e10f,
                           1e-5f,
                           0.001f,
                           0.0001f,
                           123456792.0f,
                           16777216.0f,
                           16777218.0f,
                           1e38f,
                           9.99999e37f,
                           0.5f,
                           1.0f / 3,
                           2.0f / 3,
                           1e-38f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           12345.678f,
                           0.000123f,
                           4294967296.0f,
                           1234567.0f,
                           7.0e-45f,
                           9.5f,
                           99.99f,
                           1e6f,
                           1e7f,
                           1e8f,
                           1e9f};
    for (float value : cases) {
        EXPECT_EQ(ourShortest(value), standardShortest(value)) << "for " << value;
    }
    // The texts are compared, not the values, so a NaN, which is unequal to itself, can be checked
    // like the rest.
    EXPECT_EQ(ourShortest(std::numeric_limits<float>::quiet_NaN()),
              standardShortest(std::numeric_limits<float>::quiet_NaN()));
}

// At a power of two the gaps to the neighbours differ, which is where a nearest-digits search goes wrong.
TEST(NumberText, WritesEveryPowerOfTwoAsToCharsDoes) {
    // From 2^-149, the smallest float above zero, to 2^127, the largest power of two it holds: 277
    // values, each of which ldexp gives exactly.
    for (int exponent = -149; exponent <= 127; ++exponent) {
        // At 1.0, for example, the next float down is 2^-24 away and the next one up 2^-23, twice
        // as far.
        float value = std::ldexp(1.0f, exponent);
        ASSERT_EQ(ourShortest(value), standardShortest(value)) << "for 2^" << exponent;
    }
}

TEST(NumberText, WritesFloatsAcrossTheWholeRangeAsToCharsDoes) {
    // The counter has 64 bits because a 32-bit one would wrap round and never pass the bound. The
    // odd step changes the low bits as well as the high ones and visits about 65,500 patterns,
    // with both signs, very small values and the infinities' neighbourhood among them.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 65521) {
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // The sweep also hits NaN patterns, which are left out here.
        if (!std::isnan(value)) {
            ASSERT_EQ(ourShortest(value), standardShortest(value)) << "bits " << std::hex << bits;
        }
    }
}

TEST(NumberText, WritesNothingIntoTooShortABuffer) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // The text "0.125" needs five characters and only four fit. The error comes with the end of
    // the buffer, and the x's show that no partial text was left behind.
    auto [end, error] = NumberText::writeShortest(buffer, buffer + sizeof buffer, 0.125f);
    EXPECT_EQ(error, std::errc::value_too_large);
    EXPECT_EQ(end, buffer + sizeof buffer);
    EXPECT_EQ(std::string(buffer, 4), "xxxx");
}

} // namespace
