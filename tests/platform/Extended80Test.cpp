/*
 * Tests conversion between ten-byte extended-precision encodings and long double: fixed byte
 * patterns checked in both directions, an all-0xFF marker that decodes to a NaN recognised as the
 * empty value, infinity and irregular encodings, and random bytes whose normal values must survive
 * a round trip.
 */
#include "platform/Extended80.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// Bytes not listed stay zero, so a case only spells out its leading bytes.
qv::Extended80Bytes bytes(std::initializer_list<int> list) {
    qv::Extended80Bytes b{};
    int i = 0;
    for (int v : list)
        b[i++] = std::uint8_t(v);
    return b;
}

TEST(Extended80, KnownEncodingsDecodeAndEncode) {
    struct Case {
        qv::Extended80Bytes raw;
        long double value;
    };
    const Case cases[] = {
        {bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), 1.0L},
        {bytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40}), 3.0L},
        {bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}), -1.0L},
        {bytes({0, 0, 0, 0, 0, 0, 0, 0xB0, 0x05, 0x40}), 88.0L},
        {bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0.0L},
        // Smallest denormal: significand 1 with exponent field 0.
        {bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), std::ldexp(1.0L, -16445)},
        // Largest denormal.
        {bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}),
         std::ldexp(static_cast<long double>(0x7FFFFFFFFFFFFFFFull), -16445)},
    };
    // Both directions are checked, so encoding must give back exactly these bytes, not just an
    // equal value.
    for (const Case& c : cases) {
        EXPECT_EQ(qv::fromExtended80(c.raw), c.value);
        EXPECT_EQ(qv::toExtended80(c.value), c.raw);
    }
}

TEST(Extended80, EmptyValueSurvivesBothWays) {
    qv::Extended80Bytes ff;
    ff.fill(0xFF);
    EXPECT_TRUE(qv::isEmptyExtended80(ff.data()));
    const long double empty = qv::fromExtended80(ff);
    EXPECT_TRUE(std::isnan(empty));
    EXPECT_TRUE(qv::isEmptyValue(empty));
    // Encoding the decoded marker gives all 0xFF again, so an empty field survives a read and a
    // write.
    EXPECT_EQ(qv::toExtended80(empty), ff);
    EXPECT_TRUE(qv::isEmptyValue(qv::emptyValue()));
    // An ordinary quiet NaN is not the empty value, so isEmptyValue must tell the marker's NaN
    // apart from other NaNs.
    EXPECT_FALSE(qv::isEmptyValue(std::numeric_limits<long double>::quiet_NaN()));
    EXPECT_FALSE(qv::isEmptyValue(0.0L));
}

TEST(Extended80, SpecialAndInvalidEncodings) {
    EXPECT_TRUE(std::isinf(qv::fromExtended80(bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}))));
    // Unnormal: exponent set, integer bit clear. x87 rejects it; we read NaN.
    EXPECT_TRUE(std::isnan(qv::fromExtended80(bytes({0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F}))));
    // Pseudo-denormal: exponent 0 with integer bit set reads as 2^-16382.
    EXPECT_EQ(qv::fromExtended80(bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0})),
              std::ldexp(1.0L, -16382));
}

TEST(Extended80, ArbitraryBytesDecodeAndValidValuesRoundTrip) {
    // The fixed seed keeps the 20000 patterns the same on every run.
    std::mt19937_64 rng(42);
    for (int i = 0; i < 20000; ++i) {
        qv::Extended80Bytes raw;
        for (auto& b : raw)
            b = std::uint8_t(rng());
        const long double v = qv::fromExtended80(raw);
        // NaN never equals itself, and zero, infinities and denormals are left out too, so only
        // normal values must round-trip.
        const bool normal =
            std::isfinite(v) && v != 0 && std::fabs(v) >= std::numeric_limits<long double>::min();
        if (normal) {
            EXPECT_EQ(qv::fromExtended80(qv::toExtended80(v)), v);
        }
    }
}

} // namespace
