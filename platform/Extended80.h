#pragma once
// The 10-byte x87 extended real as stored in files: 64-bit significand with an explicit integer
// bit, 15-bit biased exponent, sign bit; little-endian. Ten 0xFF bytes are the "empty" value.
#include <array>
#include <cstdint>

namespace qv {

using Extended80Bytes = std::array<std::uint8_t, 10>;

// Any ten bytes decode without trapping; invalid encodings (unnormals, pseudo-NaNs) become NaN.
long double fromExtended80(const std::uint8_t* bytes);
inline long double fromExtended80(const Extended80Bytes& bytes) {
    return fromExtended80(bytes.data());
}
Extended80Bytes toExtended80(long double value);

// The empty value: the all-0xFF pattern, a NaN that no arithmetic produces.
bool isEmptyExtended80(const std::uint8_t* bytes);
long double emptyValue();
bool isEmptyValue(long double value);

} // namespace qv
