/*
 * Writes ten-byte reals into row bytes and produces or tests the empty value, delegating to the
 * platform extended-real helpers.
 */
#include "growthchart/engine/refs/GExRefValue.h"

namespace refvalue {

void write(std::uint8_t* p, TGPointValue v) {
    const qv::Extended80Bytes b = qv::toExtended80(v);
    std::memcpy(p, b.data(), kValueSize);
}

void writeEmpty(std::uint8_t* p) {
    std::memset(p, 0xFF, kValueSize);
}

TGPointValue empty() {
    return qv::emptyValue();
}

bool isEmptyValue(TGPointValue v) {
    return qv::isEmptyValue(v);
}

} // namespace refvalue
