/*
 * Checks that shortestText prints a float or double in the shortest form that reads back as the
 * same value. Tables pin exact texts for both types, and a second test compares the result with
 * std::to_chars over random bit patterns, everyday quotients and every power of two. That second
 * test is built only where the library offers to_chars for floating point, so elsewhere the tables
 * stand alone.
 */
#include "engine/core/NumberText.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using vk::shortestText;

// The texts the driver's dumps have always shown (std::to_chars with no format).
TEST(NumberText, PrintsWhatDumpsHaveAlwaysShown) {
    struct D {
        double value;
        const char* text;
    };
    // The shorter of fixed and exponent form wins and a tie goes to fixed. 100000 needs six
    // characters against five for "1e+05", so the exponent wins; 0.00012 and "1.2e-04" both need
    // seven, so it stays fixed.
    const D doubles[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-3.0, "-3"},
        {100.0, "100"},
        {10000.0, "10000"}, // a tie between "10000" and "1e+04" goes to fixed
        {100000.0, "1e+05"},
        {123456.0, "123456"},
        {1e8, "1e+08"},
        {123456789012.0, "123456789012"},
        {123456789012345678.0, "123456789012345680"}, // every digit of the whole number
        {1180591620717411303424.0, "1180591620717411303424"},
        {9.87654321e20, "9.87654321e+20"},
        {1e23, "1e+23"},
        {0.5, "0.5"},
        {0.65, "0.65"},
        {0.001, "0.001"},
        {0.0001, "1e-04"},
        {0.00012, "0.00012"},
        {1e-7, "1e-07"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1.0 / 60.0, "0.016666666666666666"},
        {155.96666666666667, "155.96666666666667"},
        {2340.0 / 1080.0, "2.1666666666666665"},
        {double(0.65f), "0.6499999761581421"},
        {9007199254740993.0, "9007199254740992"},
        {5e-324, "5e-324"},
        {7.120236347223045e-307, "7.120236347223045e-307"}, // a power of two
        {1.7976931348623157e308, "1.7976931348623157e+308"},
    };
    for (const auto& c : doubles)
        EXPECT_EQ(shortestText(c.value), c.text) << c.text;

    struct F {
        float value;
        const char* text;
    };
    // A float has to be printed as a float: 0.65f gives "0.65" here, while the same value widened
    // to double gives "0.6499999761581421" above. Fixed form shows a whole number exactly, so
    // 123456780000.0f prints as the value it really holds, 123456782336.
    const F floats[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {384.0f, "384"},
        {12.5f, "12.5"},
        {-0.8f, "-0.8"},
        {0.65f, "0.65"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {1.0f / 60.0f, "0.016666668"},
        {2340.0f / 1080.0f, "2.1666667"},
        {2048.0f / 1536.0f, "1.3333334"},
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},
        {1e8f, "1e+08"},
        {16777216.0f, "16777216"},
        {123456.79f, "123456.79"},
        {123456780000.0f, "123456782336"},
        {1.5e12f, "1.5e+12"},
        {1e-45f, "1e-45"},
        {1.17549435e-38f, "1.1754944e-38"},
        {3.4028235e38f, "3.4028235e+38"},
    };
    for (const auto& c : floats)
        EXPECT_EQ(shortestText(c.value), c.text) << c.text;
}

#if defined(__cpp_lib_to_chars)
// Where the standard library has floating-point to_chars, the two agree everywhere: random
// bit patterns, values of everyday size, and every power of two (where the values below lie
// twice as close as the ones above).
template <class T> void expectAsToChars(T value, int& mismatches) {
    // The longest result is 24 characters, such as "-1.7976931348623157e+308", so 64 is ample.
    // to_chars writes no terminator; r.ptr marks the end.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    const std::string want(buf, r.ptr);
    // Every mismatch is counted but only the first ten are reported, so a broken printer does not
    // flood the output.
    if (shortestText(value) != want && ++mismatches <= 10)
        ADD_FAILURE() << want << " printed as " << shortestText(value);
}

TEST(NumberText, AgreesWithToChars) {
    int mismatches = 0;
    // The fixed seed makes a failure repeat on the next run.
    std::mt19937_64 rng(2024);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = rng();
        double d;
        // Copying the bits reaches every exponent, subnormals included. Infinities and NaNs come
        // up too and are skipped.
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) expectAsToChars(d, mismatches);
        const auto low = std::uint32_t(bits >> 11);
        float f;
        std::memcpy(&f, &low, sizeof f);
        if (std::isfinite(f)) expectAsToChars(f, mismatches);
        // Quotients of a number below ten million by 1 to 4096, which have the size of ordinary
        // values and often long fractions.
        const double everyday = double(rng() % 10000000) / double(1 + rng() % 4096);
        expectAsToChars(everyday, mismatches);
        expectAsToChars(float(everyday), mismatches);
    }
    // From the smallest subnormal double, 2 to the -1074, up to the largest power of two that is
    // finite; the float loop does the same from -149 to 127.
    for (int e = -1074; e <= 1023; ++e)
        expectAsToChars(std::ldexp(1.0, e), mismatches);
    for (int e = -149; e <= 127; ++e)
        expectAsToChars(std::ldexp(1.0f, e), mismatches);
    expectAsToChars(std::numeric_limits<double>::max(), mismatches);
    expectAsToChars(std::numeric_limits<float>::max(), mismatches);
    EXPECT_EQ(mismatches, 0);
}
#endif
