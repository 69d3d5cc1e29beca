#pragma once
// Values as references files and container rows hold them (ten-byte reals, all 0xFF for empty)
// and the errors of the references layer.
#include "growthchart/engine/refs/GExValue.h"
#include "platform/Extended80.h"

#include <cstdint>
#include <cstring>
#include <limits>

class EReferencesContainer : public Exception {
public:
    using Exception::Exception;
};

class ERefsFileContainer : public EReferencesContainer {
public:
    using EReferencesContainer::EReferencesContainer;
};

constexpr int kValueSize = 10;
constexpr int kGroupCount = 2;

// Values as they lie in rows and files: ten bytes, all 0xFF meaning empty.
namespace refvalue {
// Row bytes are checked when read from a file, so on x87 hardware they load as they are.
inline TGPointValue read(const std::uint8_t* p) {
    if constexpr (std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10) {
        long double v = 0;
        std::memcpy(&v, p, kValueSize);
        return v;
    } else {
        return qv::fromExtended80(p);
    }
}
inline bool isEmpty(const std::uint8_t* p) {
    std::uint64_t low;
    std::uint16_t high;
    std::memcpy(&low, p, 8);
    std::memcpy(&high, p + 8, 2);
    return low == ~std::uint64_t(0) && high == 0xFFFF;
}
void write(std::uint8_t* p, TGPointValue v);
void writeEmpty(std::uint8_t* p);
TGPointValue empty();
bool isEmptyValue(TGPointValue v);
} // namespace refvalue
