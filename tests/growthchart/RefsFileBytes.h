/*
 * Builds references-file bytes by hand so that tests can feed the reader known input. Numbers are
 * written little-endian. A string is a 32-bit count followed by its bytes. A record is preceded by
 * the size of its body, and the fields it contains depend on the version text given to `header`.
 */
#pragma once
// References files spelled out byte by byte for the tests, independent of the engine's writer.
#include "platform/Extended80.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cstring>

namespace refbytes {

inline void int32(QByteArray& b, qint32 v) {
    char c[4];
    qToLittleEndian<qint32>(v, c);
    b.append(c, 4);
}

inline void string(QByteArray& b, const QByteArray& s) {
    int32(b, qint32(s.size()));
    b.append(s);
}

inline void extended(QByteArray& b, long double v) {
    const qv::Extended80Bytes e = qv::toExtended80(v);
    b.append(reinterpret_cast<const char*>(e.data()), 10);
}

inline void emptyValue(QByteArray& b) {
    // Fills the same ten bytes that `extended` writes, with 0xFF in each.
    b.append(QByteArray(10, char(0xFF)));
}

inline void float64(QByteArray& b, double v) {
    // The double's bit pattern is copied whole and then written little-endian, so no value
    // conversion takes place.
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char c[8];
    qToLittleEndian<quint64>(bits, c);
    b.append(c, 8);
}

inline QByteArray header(const QByteArray& version) {
    QByteArray b("VMRF");
    string(b, version);
    string(b, "made by hand");
    return b;
}

// A record: size, kind, (class id, logarithmic from "1.02"), three texts, then data.
inline QByteArray record(const QByteArray& version, const QByteArray& name, quint8 classId,
                         const QByteArray& data, quint8 kind = 0, bool logarithmic = false) {
    QByteArray body;
    body.append(char(kind));
    // This compares the byte arrays as text, so "1.10" also counts as at least "1.02". For
    // example, at "1.02" a record named "A" with no data has a 27-byte body (3 flag bytes, then 5,
    // 10 and 9 bytes of strings), giving 31 bytes in all.
    if (version >= "1.02") {
        body.append(char(classId));
        body.append(char(logarithmic ? 1 : 0));
    }
    string(body, name);
    string(body, "second");
    string(body, "third");
    body.append(data);
    QByteArray b;
    // The size prefix counts only the body, not its own four bytes.
    int32(b, qint32(body.size()));
    return b + body;
}

inline QByteArray sized(const QByteArray& rows) {
    QByteArray b;
    // Puts the byte length of the rows in front of them.
    int32(b, qint32(rows.size()));
    return b + rows;
}

inline void save(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

} // namespace refbytes
