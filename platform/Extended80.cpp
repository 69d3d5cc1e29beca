/*
 * Converts between the ten-byte little-endian extended real and `long double`. Where `long double`
 * has a 64-bit significand, both directions copy the raw bytes. Elsewhere the fields are unpacked
 * or packed by hand, with `ldexp` and `frexp` doing the scaling. `emptyValue` decodes the all-0xFF
 * pattern, and `isEmptyValue` re-encodes a value and checks all ten bytes, so recognising the
 * empty value depends on the bits surviving that round trip.
 */
#include "platform/Extended80.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace qv {

namespace {

constexpr int kBias = 16383;

Extended80Bytes emptyBytes() {
    Extended80Bytes b;
    b.fill(0xFF);
    return b;
}

} // namespace

long double fromExtended80(const std::uint8_t* bytes) {
    std::uint64_t mantissa = 0;
    // Bytes 0 to 7 hold the significand low byte first, so the loop starts at byte 7 to leave byte
    // 0 lowest.
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | bytes[i];
    const unsigned signExp = bytes[8] | (unsigned(bytes[9]) << 8);
    const bool negative = (signExp & 0x8000) != 0;
    const int exponent = int(signExp & 0x7FFF);
    const bool integerBit = (mantissa >> 63) != 0;

    if constexpr (std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10) {
        // The empty value keeps its exact bits so that writing it back gives 0xFF again.
        if (exponent == 0x7FFF && integerBit) {
            long double v;
            std::memset(&v, 0, sizeof v);
            std::memcpy(&v, bytes, 10);
            return v;
        }
    }

    long double value;
    if (exponent == 0x7FFF) {
        // Infinity only when the integer bit is set and the other 63 bits are zero; any other
        // pattern here gives NaN.
        value = integerBit && (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                                   : std::numeric_limits<long double>::quiet_NaN();
    } else if (exponent == 0) {
        // Denormals (and pseudo-denormals) use the minimum exponent without an implicit bit.
        value = std::ldexp(static_cast<long double>(mantissa), 1 - kBias - 63);
    } else if (!integerBit) {
        value = std::numeric_limits<long double>::quiet_NaN(); // unnormal: invalid operand
    } else {
        // For 1.0 the exponent is 16383 and the significand is 2^63, so ldexp(2^63, -63) = 1.
        value = std::ldexp(static_cast<long double>(mantissa), exponent - kBias - 63);
    }
    return negative ? -value : value;
}

Extended80Bytes toExtended80(long double value) {
    Extended80Bytes out{};
    if constexpr (std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10) {
        std::memcpy(out.data(), &value, 10);
        return out;
    } else {
        const bool negative = std::signbit(value);
        std::uint64_t mantissa = 0;
        int exponent = 0;
        if (std::isnan(value)) {
            exponent = 0x7FFF;
            mantissa = 0xC000000000000000ull;
        } else if (std::isinf(value)) {
            exponent = 0x7FFF;
            mantissa = 0x8000000000000000ull;
        } else if (value != 0) {
            int e = 0;
            // For 1.0, frac is 0.5 and e is 1, so the exponent is 16383 and ldexp(0.5, 64) = 2^63,
            // which sets the integer bit.
            const long double frac = std::frexp(std::fabs(value), &e); // [0.5, 1)
            exponent = e - 1 + kBias;
            mantissa = static_cast<std::uint64_t>(std::ldexp(frac, 64));
        }
        // Zero leaves both fields 0, and the sign still comes from `signbit`, so -0 keeps its
        // sign.
        for (int i = 0; i < 8; ++i)
            out[i] = std::uint8_t(mantissa >> (8 * i));
        const unsigned signExp = unsigned(exponent) | (negative ? 0x8000u : 0u);
        out[8] = std::uint8_t(signExp);
        out[9] = std::uint8_t(signExp >> 8);
        return out;
    }
}

bool isEmptyExtended80(const std::uint8_t* bytes) {
    for (int i = 0; i < 10; ++i)
        if (bytes[i] != 0xFF)
            return false;
    return true;
}

long double emptyValue() {
    return fromExtended80(emptyBytes());
}

bool isEmptyValue(long double value) {
    const Extended80Bytes b = toExtended80(value);
    return isEmptyExtended80(b.data());
}

} // namespace qv
