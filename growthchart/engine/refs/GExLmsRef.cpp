/*
 * Stores LMS references, where each row holds the age followed by L, M and S for group 0 and then
 * for group 1, seven values in all. The streamer moves the row block as one length-prefixed
 * record. The scoring methods convert between a measurement and its SDS with the LMS formulas.
 * They return the empty value whenever a group lacks a value or the result is undefined.
 */
#include "growthchart/engine/refs/GExLmsRef.h"

#include "growthchart/engine/refs/GExRefsIO.h"

#include <cmath>
#include <cstring>

namespace {

class TLmsReferenceContainerStreamer : public TCustomReferenceContainerStreamer {
public:
    using TCustomReferenceContainerStreamer::TCustomReferenceContainerStreamer;

    void ReadData(TRefsReader& reader, const QByteArray&) override {
        const qint32 size = reader.ReadInt32();
        // The size is checked against what the record still holds, and against whole rows, before
        // any buffer is allocated.
        if (size < 0 || size > reader.Remaining())
            invalidReferencesStream("data size past the end of the record");
        if (size % TLmsReferenceContainer::kRowSize != 0)
            invalidReferencesStream();
        const int rows = size / TLmsReferenceContainer::kRowSize;
        std::vector<std::uint8_t> block(static_cast<std::size_t>(size));
        // Values are read one at a time into their slots, in the same order that WriteData emits
        // the raw block.
        for (int v = 0; v < size / kValueSize; ++v)
            reader.ReadValueBytes(block.data() + std::size_t(v) * kValueSize);
        container_.AdoptData(std::move(block), rows);
    }

    void WriteData(TRefsWriter& writer) override {
        writer.WriteInt32(qint32(container_.DataSize()));
        writer.WriteRaw(container_.Data(), container_.DataSize());
    }
};

} // namespace

TLmsReferenceContainer::TLmsReferenceContainer() {
    SetRowSize(kRowSize);
}

std::unique_ptr<TCustomReferenceContainerStreamer> TLmsReferenceContainer::CreateDefaultStreamer() {
    return std::make_unique<TLmsReferenceContainerStreamer>(*this);
}

std::uint8_t* TLmsReferenceContainer::GroupPtr(std::uint8_t* row, int group) const {
    // Skips the leading age value. Group 1 starts after group 0's three values, at value index 4.
    return row + kValueSize + 3 * kValueSize * group;
}

void TLmsReferenceContainer::CopyGroup(std::uint8_t* dest, const std::uint8_t* src) const {
    std::memcpy(dest, src, 3 * kValueSize);
}

void TLmsReferenceContainer::InterpolateGroup(const std::uint8_t* left, const std::uint8_t* right,
                                              std::uint8_t* dest, TGPointValue xRight,
                                              TGPointValue xLeft, TGPointValue x) const {
    for (int v = 0; v < 3; ++v) {
        const TGPointValue vl = refvalue::read(left + v * kValueSize);
        const TGPointValue vr = refvalue::read(right + v * kValueSize);
        // Each of L, M and S is interpolated linearly by age, so xRight must differ from xLeft.
        // For example, L 1 at age 2 and L 3 at age 4 give L 2 at age 3.
        refvalue::write(dest + v * kValueSize, vl + (vr - vl) / (xRight - xLeft) * (x - xLeft));
    }
}

// A group counts only when all three of L, M and S are present.
bool TLmsReferenceContainer::IsGroupValid(const std::uint8_t* group) const {
    return !refvalue::isEmpty(group) && !refvalue::isEmpty(group + kValueSize) &&
           !refvalue::isEmpty(group + 2 * kValueSize);
}

TGPointValue TLmsReferenceContainer::ValueOfSds(int group, const std::uint8_t* row,
                                                TGPointValue sds) const {
    const std::uint8_t* g = GroupPtr(row, group);
    if (!IsGroupValid(g) || refvalue::isEmptyValue(sds))
        return refvalue::empty();
    const TGPointValue l = refvalue::read(g);
    const TGPointValue m = refvalue::read(g + kValueSize);
    const TGPointValue s = refvalue::read(g + 2 * kValueSize);
    TGPointValue v;
    // L = 0 is the logarithmic limit of the power form.
    if (l == 0) {
        v = m * std::exp(s * sds);
    } else {
        // Beyond the distribution's support the power has no real value: no measurement.
        const TGPointValue base = 1 + l * s * sds;
        if (!(base > 0))
            return refvalue::empty();
        // For example, L 1, M 10, S 0.1 and SDS 2 give a base of 1.2 and a value of 12.
        v = m * std::pow(base, 1 / l);
    }
    return std::isfinite(v) ? v : refvalue::empty();
}

TGPointValue TLmsReferenceContainer::SdsOfValue(int group, const std::uint8_t* row,
                                                TGPointValue value) const {
    const std::uint8_t* g = GroupPtr(row, group);
    // Only positive measurements have a logarithm or a real power ratio, so zero and negative
    // values score as empty.
    if (!IsGroupValid(g) || refvalue::isEmptyValue(value) || !(value > 0))
        return refvalue::empty();
    const TGPointValue l = refvalue::read(g);
    const TGPointValue m = refvalue::read(g + kValueSize);
    const TGPointValue s = refvalue::read(g + 2 * kValueSize);
    // M must be positive and S non-zero, since both act as divisors.
    if (!(m > 0) || s == 0)
        return refvalue::empty();
    // This is the inverse of ValueOfSds: a value of 12 with L 1, M 10 and S 0.1 gives (1.2 - 1) /
    // 0.1 = 2.
    const TGPointValue z =
        l == 0 ? std::log(value / m) / s : (std::pow(value / m, l) - 1) / (l * s);
    return std::isfinite(z) ? z : refvalue::empty();
}

void TLmsReferenceContainer::AddRow(TGPointValue x, TGPointValue l0, TGPointValue m0,
                                    TGPointValue s0, TGPointValue l1, TGPointValue m1,
                                    TGPointValue s1) {
    // Values are written in layout order, first the age, then L, M and S of group 0, then those of
    // group 1, matching GroupPtr.
    std::uint8_t* row = AppendRow();
    const TGPointValue values[7] = {x, l0, m0, s0, l1, m1, s1};
    for (int v = 0; v < 7; ++v)
        refvalue::write(row + v * kValueSize, values[v]);
}
