/*
 * Implements the bounded reader and the appending writer for the references file's little-endian
 * fields. Every read goes through Take, which checks the requested count against the bytes left
 * and raises EReferencesContainer through invalidReferencesStream before any pointer passes the
 * end. A string is a 32-bit length followed by that many bytes, and a value is a block of
 * kValueSize bytes that must be empty or finite. The writer only appends, except PatchInt32, which
 * overwrites bytes already written.
 */
#include "growthchart/engine/refs/GExRefsIO.h"

#include <QtEndian>
#include <cmath>

void invalidReferencesStream(const char* fault) {
    if (!fault)
        throw EReferencesContainer("Invalid references stream.");
    throw EReferencesContainer(QStringLiteral("Invalid references stream: %1.").arg(fault));
}

// A negative n is refused as well, since counts come from file data. On failure the position does
// not move; with 3 bytes left, Take(4) raises "truncated record".
const std::uint8_t* TRefsReader::Take(qint64 n) {
    if (n < 0 || n > Remaining())
        invalidReferencesStream("truncated record");
    const std::uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
}

quint8 TRefsReader::ReadByte() {
    return *Take(1);
}

qint32 TRefsReader::ReadInt32() {
    return qFromLittleEndian<qint32>(Take(4));
}

// The length is checked before Take so that a bad length such as -1 or one past the end gets its
// own message, and the copy never exceeds the bytes that remain.
QByteArray TRefsReader::ReadString() {
    const qint32 n = ReadInt32();
    if (n < 0 || n > Remaining())
        invalidReferencesStream("string length past the end of the record");
    return QByteArray(reinterpret_cast<const char*>(Take(n)), n);
}

// The output buffer is written only after the check passes, so it is untouched when the value is
// refused.
void TRefsReader::ReadValueBytes(std::uint8_t* out) {
    const std::uint8_t* p = Take(kValueSize);
    // Decoded the careful way: invalid encodings come out as NaN and are refused here.
    if (!refvalue::isEmpty(p) && !std::isfinite(qv::fromExtended80(p)))
        invalidReferencesStream("value is not a finite number");
    std::copy(p, p + kValueSize, out);
}

TGPointValue TRefsReader::ReadValue() {
    std::uint8_t b[kValueSize];
    ReadValueBytes(b);
    return refvalue::read(b);
}

void TRefsWriter::WriteInt32(qint32 v) {
    char b[4];
    qToLittleEndian<qint32>(v, b);
    bytes_.append(b, 4);
}

void TRefsWriter::WriteString(const QByteArray& s) {
    WriteInt32(qint32(s.size()));
    bytes_.append(s);
}

void TRefsWriter::WriteValue(TGPointValue v) {
    std::uint8_t b[kValueSize];
    refvalue::write(b, v);
    WriteRaw(b, kValueSize);
}

// The offset must lie at least four bytes before the end of what has been written so far.
void TRefsWriter::PatchInt32(qint64 at, qint32 v) {
    qToLittleEndian<qint32>(v, bytes_.data() + at);
}
