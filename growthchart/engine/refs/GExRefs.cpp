/*
 * Rows live in one contiguous byte block of fixed size, each starting with its age, and subclasses
 * say where each group's values lie. LookupRow builds one row for any age, interpolating each
 * group between its nearest valid rows, clamping at the ends or writing empty values; MeanAt, SdAt
 * and the SD-score conversions read that row. A cached flag for non-decreasing ages picks
 * bisection over a linear walk. SD containers also read the older file row layouts into the
 * current 50-byte one.
 */
#include "growthchart/engine/refs/GExRefs.h"

#include "growthchart/engine/refs/GExRefsIO.h"
#include "platform/Extended80.h"

#include <QtEndian>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

// --- TCustomReferenceContainer ---

TCustomReferenceContainer::~TCustomReferenceContainer() = default;

// Built on first use, from StreamerClass when set and the subclass default otherwise; a later
// StreamerClass does not replace it.
TCustomReferenceContainerStreamer& TCustomReferenceContainer::GetStreamer() {
    if (!streamer_)
        streamer_ = StreamerClass ? StreamerClass(*this) : CreateDefaultStreamer();
    return *streamer_;
}

std::uint8_t* TCustomReferenceContainer::Row(int i) {
    // A caller may change the age through the returned pointer, so the sort order is asked again
    // next time.
    sorted_ = -1;
    return const_cast<std::uint8_t*>(std::as_const(*this).Row(i));
}

const std::uint8_t* TCustomReferenceContainer::Row(int i) const {
    if (i < 0 || i >= count_)
        throw EReferencesContainer("Index out of bounds");
    return data_.data() + qint64(i) * rowSize_;
}

std::uint8_t* TCustomReferenceContainer::AppendRow() {
    // New bytes are zero; count_ grows first so Row accepts the new index, and the non-const Row
    // clears the sort flag.
    data_.resize(data_.size() + rowSize_);
    ++count_;
    return Row(count_ - 1);
}

void TCustomReferenceContainer::AdoptData(std::vector<std::uint8_t>&& block, int rows) {
    if (rows < 0 || block.size() != std::size_t(rows) * std::size_t(rowSize_))
        invalidReferencesStream();
    data_ = std::move(block);
    count_ = rows;
    sorted_ = -1;
}

void TCustomReferenceContainer::Clear() {
    data_.clear();
    data_.shrink_to_fit();
    count_ = 0;
    sorted_ = -1;
}

bool TCustomReferenceContainer::RowsSorted() const {
    if (sorted_ < 0) {
        sorted_ = 1;
        // Written as !(a <= b), so a NaN age marks the rows unsorted; the loop stops at the first
        // descent.
        for (int i = 0; i + 1 < count_ && sorted_; ++i)
            if (!(refvalue::read(Row(i)) <= refvalue::read(Row(i + 1))))
                sorted_ = 0;
    }
    return sorted_ == 1;
}

void TCustomReferenceContainer::SetRowSize(int size) {
    if (size != rowSize_) {
        Clear();
        rowSize_ = size;
    }
}

// --- TMedicalReferenceContainer ---

bool TMedicalReferenceContainer::IsEmpty(TGPointValue x) const {
    return refvalue::isEmptyValue(x);
}

bool TMedicalReferenceContainer::isEmptyAt(const std::uint8_t* p) const {
    // Either the all-0xFF bytes or a value the subclass treats as empty, such as 0 in old SD data.
    return refvalue::isEmpty(p) || IsEmpty(refvalue::read(p));
}

void TMedicalReferenceContainer::writeEmptyGroup(std::uint8_t* group) const {
    for (int i = 0; i < GroupSize(); i += kValueSize)
        refvalue::writeEmpty(group + i);
}

// With ages in order the row pair around x is found by bisection; the result is the one the
// walk below gives.
void TMedicalReferenceContainer::lookupSorted(std::uint8_t* out, TGPointValue x) const {
    // Bisection for the upper bound: with ages 0, 1, 2 and x = 1, lo ends at 2, so row 1 (age 1)
    // is the left neighbour.
    int lo = 0, hi = Count(); // first row whose age exceeds x
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (x < refvalue::read(Row(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    // Each group searches outward from the bound on its own, because a group may be missing in
    // some rows while the other is present.
    for (int g = 0; g < kGroupCount; ++g) {
        int right = lo;
        while (right < Count() && !IsGroupValid(GroupPtr(Row(right), g)))
            ++right;
        int left = lo - 1;
        while (left >= 0 && !IsGroupValid(GroupPtr(Row(left), g)))
            --left;
        std::uint8_t* dest = GroupPtr(out, g);
        // Both sides valid: interpolate, with left ≤ x < right keeping the ages distinct; at x = 1
        // above this returns row 1's values. One side only: its values unchanged.
        if (left >= 0 && right < Count())
            InterpolateGroup(GroupPtr(Row(left), g), GroupPtr(Row(right), g), dest,
                             refvalue::read(Row(right)), refvalue::read(Row(left)), x);
        else if (left >= 0 || right < Count())
            CopyGroup(dest, GroupPtr(Row(left >= 0 ? left : right), g));
        else
            writeEmptyGroup(dest);
    }
}

void TMedicalReferenceContainer::LookupRow(std::uint8_t* out, TGPointValue x) const {
    // Bytes outside the groups stay zero and the age slot holds x.
    std::memset(out, 0, RowSize());
    refvalue::write(out, x);
    if (RowsSorted()) {
        lookupSorted(out, x);
        return;
    }

    // The walk for unsorted ages: left and xLeft hold each group's latest valid values and age,
    // resolved marks groups already written, and open lets the walk end early.
    const std::uint8_t* left[kGroupCount] = {nullptr, nullptr};
    TGPointValue xLeft[kGroupCount] = {0, 0};
    bool resolved[kGroupCount] = {false, false};
    int open = kGroupCount;

    // Walks the pairs of neighbouring rows; each row's validity is looked at once.
    const std::uint8_t* r0 = Count() > 0 ? Row(0) : nullptr;
    TGPointValue x0 = r0 ? refvalue::read(r0) : 0;
    bool valid0[kGroupCount] = {r0 && IsGroupValid(GroupPtr(r0, 0)),
                                r0 && IsGroupValid(GroupPtr(r0, 1))};
    for (int i = 0; open > 0 && i + 1 < Count(); ++i) {
        const std::uint8_t* r1 = r0 + RowSize();
        const TGPointValue x1 = refvalue::read(r1);
        bool valid1[kGroupCount];
        for (int g = 0; g < kGroupCount; ++g) {
            valid1[g] = IsGroupValid(GroupPtr(r1, g));
            if (resolved[g])
                continue;
            if (valid0[g]) {
                left[g] = GroupPtr(r0, g);
                xLeft[g] = x0;
                // Reached only when no earlier valid row exists, since one would have interpolated
                // with this row in the previous step; this first valid row lies past x, so its
                // values are used.
                if (x0 > x) { // before the first valid row
                    CopyGroup(GroupPtr(out, g), left[g]);
                    resolved[g] = true;
                    --open;
                    continue;
                }
            }
            // The next valid row past x closes the interval opened by the latest valid row at or
            // before x.
            if (valid1[g] && x1 > x && left[g]) {
                InterpolateGroup(left[g], GroupPtr(r1, g), GroupPtr(out, g), x1, xLeft[g], x);
                resolved[g] = true;
                --open;
            }
        }
        r0 = r1;
        x0 = x1;
        // r1's validity carries over as r0's, so IsGroupValid runs once per row and group.
        std::copy(valid1, valid1 + kGroupCount, valid0);
    }

    // At or beyond the last valid row (or a single row): that row's values; with none, empty
    // rather than zero, so that nothing is drawn or scored against a mean of 0.
    for (int g = 0; g < kGroupCount; ++g) {
        if (resolved[g])
            continue;
        const std::uint8_t* last = nullptr;
        // The search runs from the end in row order, so for unsorted ages this is the last row
        // stored, not the greatest age.
        for (int i = Count() - 1; i >= 0 && !last; --i)
            if (IsGroupValid(GroupPtr(Row(i), g)))
                last = GroupPtr(Row(i), g);
        if (last)
            CopyGroup(GroupPtr(out, g), last);
        else
            writeEmptyGroup(GroupPtr(out, g));
    }
}

TGPointValue TMedicalReferenceContainer::MeanAt(int group, TGPointValue x) const {
    std::array<std::uint8_t, 128> row{};
    LookupRow(row.data(), x);
    return ValueOfSds(group, row.data(), 0);
}

TGPointValue TMedicalReferenceContainer::SdAt(int group, TGPointValue x) const {
    std::array<std::uint8_t, 128> row{};
    LookupRow(row.data(), x);
    // The SD is the distance from the mean to the +1 SD value: mean 10, SD 2 gives 12 − 10 = 2;
    // for skewed or logarithmic references it is the upper distance only.
    const TGPointValue v1 = ValueOfSds(group, row.data(), 1);
    const TGPointValue v0 = ValueOfSds(group, row.data(), 0);
    if (refvalue::isEmptyValue(v1) || refvalue::isEmptyValue(v0))
        return refvalue::empty();
    return v1 - v0;
}

// --- TSdReferenceContainer ---

namespace {

// Rows as files of each version hold them: 40 bytes of doubles before "1.01", 80 bytes of
// padded extended values before "1.02", 50 bytes since.
int sdFileRowSize(const QByteArray& version) {
    if (version < "1.01")
        return 40;
    if (version < "1.02")
        return 80;
    return TSdReferenceContainer::kRowSize;
}

class TSdReferenceContainerStreamer : public TCustomReferenceContainerStreamer {
public:
    explicit TSdReferenceContainerStreamer(TSdReferenceContainer& c)
        : TCustomReferenceContainerStreamer(c), sd_(c) {}

    void ReadData(TRefsReader& reader, const QByteArray& version) override {
        const qint32 size = reader.ReadInt32();
        // The size must fit in what remains of this record.
        if (size < 0 || size > reader.Remaining())
            invalidReferencesStream("data size past the end of the record");
        // A whole number of file rows, whatever the file layout; the block is always built in the
        // current 50-byte layout.
        const int fileRow = sdFileRowSize(version);
        if (size % fileRow != 0)
            invalidReferencesStream();
        const int rows = size / fileRow;
        std::vector<std::uint8_t> block(std::size_t(rows) * TSdReferenceContainer::kRowSize);
        for (int r = 0; r < rows; ++r) {
            std::uint8_t* out = block.data() + std::size_t(r) * TSdReferenceContainer::kRowSize;
            for (int v = 0; v < 5; ++v) {
                std::uint8_t* dest = out + v * kValueSize;
                if (fileRow == 40) {
                    double d;
                    // Eight little-endian bytes reinterpreted as a double; infinities and NaN are
                    // rejected before conversion to ten bytes.
                    const quint64 bits = qFromLittleEndian<quint64>(reader.Take(8));
                    std::memcpy(&d, &bits, 8);
                    if (!std::isfinite(d))
                        invalidReferencesStream("value is not a finite number");
                    refvalue::write(dest, d);
                } else {
                    // Ten-byte values; in 80-byte rows each is followed by six padding bytes, 16
                    // per value.
                    reader.ReadValueBytes(dest);
                    if (fileRow == 80)
                        reader.Take(6);
                }
            }
        }
        // Files before "1.02" used 0 for a missing value, so zero then reads as empty in
        // IsGroupValid and IsEmpty.
        sd_.ZeroMeansEmpty = version < "1.02";
        sd_.AdoptData(std::move(block), rows);
    }

    void WriteData(TRefsWriter& writer) override {
        writer.WriteInt32(qint32(sd_.DataSize()));
        const qint64 start = writer.Bytes().size();
        writer.WriteRaw(sd_.Data(), sd_.DataSize());
        if (!sd_.ZeroMeansEmpty)
            return;
        // Old data kept 0 for missing values; the current layout spells them out as empty.
        auto* p = reinterpret_cast<std::uint8_t*>(writer.Bytes().data() + start);
        for (int r = 0; r < sd_.Count(); ++r)
            for (int v = 1; v < 5; ++v) {
                std::uint8_t* value = p + r * TSdReferenceContainer::kRowSize + v * kValueSize;
                // Age is skipped; for old data zero means and SDs in the written copy become
                // all-0xFF, so a current-version reader still sees them as missing, while the
                // container's own bytes stay as they are.
                if (!refvalue::isEmpty(value) && refvalue::read(value) == 0)
                    refvalue::writeEmpty(value);
            }
    }

private:
    TSdReferenceContainer& sd_;
};

} // namespace

TSdReferenceContainer::TSdReferenceContainer() {
    SetRowSize(kRowSize);
}

std::unique_ptr<TCustomReferenceContainerStreamer> TSdReferenceContainer::CreateDefaultStreamer() {
    return std::make_unique<TSdReferenceContainerStreamer>(*this);
}

std::uint8_t* TSdReferenceContainer::GroupPtr(std::uint8_t* row, int group) const {
    return row + kValueSize + 2 * kValueSize * group;
}

void TSdReferenceContainer::CopyGroup(std::uint8_t* dest, const std::uint8_t* src) const {
    std::memcpy(dest, src, 2 * kValueSize);
}

void TSdReferenceContainer::InterpolateGroup(const std::uint8_t* left, const std::uint8_t* right,
                                             std::uint8_t* dest, TGPointValue xRight,
                                             TGPointValue xLeft, TGPointValue x) const {
    for (int v = 0; v < 2; ++v) {
        const TGPointValue vl = refvalue::read(left + v * kValueSize);
        const TGPointValue vr = refvalue::read(right + v * kValueSize);
        // Linear in age: means 12 at age 2 and 16 at age 4 give 14 at age 3; the SD is
        // interpolated the same way.
        refvalue::write(dest + v * kValueSize, vl + (vr - vl) / (xRight - xLeft) * (x - xLeft));
    }
}

bool TSdReferenceContainer::IsGroupValid(const std::uint8_t* group) const {
    // A group needs both mean and SD present; under ZeroMeansEmpty a zero in either also voids it.
    if (refvalue::isEmpty(group) || refvalue::isEmpty(group + kValueSize))
        return false;
    return !ZeroMeansEmpty ||
           (refvalue::read(group) != 0 && refvalue::read(group + kValueSize) != 0);
}

bool TSdReferenceContainer::IsEmpty(TGPointValue x) const {
    return refvalue::isEmptyValue(x) || (ZeroMeansEmpty && x == 0);
}

TGPointValue TSdReferenceContainer::sdsFromMeanSd(TGPointValue m, TGPointValue s, bool sEmpty,
                                                  TGPointValue value) const {
    // Logarithmic references hold log10 means and SDs, so the value is scored on its log10; zero
    // or negative values have no score.
    if (Logarithmic) {
        if (!(value > 0))
            return refvalue::empty();
        value = std::log10(value);
    }
    // A missing or zero SD scores only the mean itself.
    if (sEmpty || s == 0)
        return value == m ? 0 : refvalue::empty();
    const TGPointValue z = (value - m) / s;
    return std::isfinite(z) ? z : refvalue::empty();
}

TGPointValue TSdReferenceContainer::SdsOfValue(int group, const std::uint8_t* row,
                                               TGPointValue value) const {
    const std::uint8_t* g = GroupPtr(row, group);
    if (isEmptyAt(g) || refvalue::isEmptyValue(value))
        return refvalue::empty();
    return sdsFromMeanSd(refvalue::read(g), refvalue::read(g + kValueSize),
                         isEmptyAt(g + kValueSize), value);
}

TGPointValue TSdReferenceContainer::ValueOfSds(int group, const std::uint8_t* row,
                                               TGPointValue sds) const {
    const std::uint8_t* g = GroupPtr(row, group);
    if (isEmptyAt(g) || refvalue::isEmptyValue(sds))
        return refvalue::empty();
    const TGPointValue m = refvalue::read(g);
    TGPointValue result;
    // With an SD the value is mean + sds·SD; without one only sds 0 has a value, the mean.
    if (!isEmptyAt(g + kValueSize))
        result = m + sds * refvalue::read(g + kValueSize);
    else if (sds == 0)
        result = m;
    else
        return refvalue::empty();
    // Logarithmic rows turn back from log10: m = 1, SD = 0.1, sds = 1 gives 10^1.1.
    return Logarithmic ? std::pow(10.0L, result) : result;
}

TGPointValue TSdReferenceContainer::SdAt(int group, TGPointValue x) const {
    // Reads the stored SD of the looked-up row instead of the difference the base SdAt takes; for
    // logarithmic references it is in log10 units.
    std::array<std::uint8_t, kRowSize> row{};
    LookupRow(row.data(), x);
    return refvalue::read(GroupPtr(row.data(), group) + kValueSize);
}

void TSdReferenceContainer::AddRow(TGPointValue x, TGPointValue mean0, TGPointValue sd0,
                                   TGPointValue mean1, TGPointValue sd1) {
    // Nothing checks the ages; the sort flag is cleared through AppendRow.
    std::uint8_t* row = AppendRow();
    const TGPointValue values[5] = {x, mean0, sd0, mean1, sd1};
    for (int v = 0; v < 5; ++v)
        refvalue::write(row + v * kValueSize, values[v]);
}
