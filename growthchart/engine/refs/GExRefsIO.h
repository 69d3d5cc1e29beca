#pragma once
// Bounded reading and plain writing of the references file's little-endian pieces. A reader
// never reads or allocates past the bytes it was given.
#include "growthchart/engine/refs/GExRefValue.h"

#include <QByteArray>
#include <cstdint>

class TRefsReader {
public:
    TRefsReader(const std::uint8_t* data, qint64 size) : data_(data), size_(size) {}

    qint64 Remaining() const { return size_ - pos_; }
    qint64 Position() const { return pos_; }
    const std::uint8_t* Take(qint64 n);
    quint8 ReadByte();
    qint32 ReadInt32();
    QByteArray ReadString();
    // A stored value: finite, or the empty pattern.
    TGPointValue ReadValue();
    void ReadValueBytes(std::uint8_t* out);

private:
    const std::uint8_t* data_;
    qint64 size_;
    qint64 pos_ = 0;
};

class TRefsWriter {
public:
    QByteArray& Bytes() { return bytes_; }
    void WriteByte(quint8 b) { bytes_.append(char(b)); }
    void WriteInt32(qint32 v);
    void WriteString(const QByteArray& s);
    void WriteValue(TGPointValue v);
    void WriteRaw(const std::uint8_t* p, qint64 n) {
        bytes_.append(reinterpret_cast<const char*>(p), n);
    }
    void PatchInt32(qint64 at, qint32 v);

private:
    QByteArray bytes_;
};

// Raises EReferencesContainer "Invalid references stream.", with the fault named when given.
[[noreturn]] void invalidReferencesStream(const char* fault = nullptr);
