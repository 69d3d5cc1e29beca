/*
 * Checks Base64Blocks::encode and copy against the base64 tool as an independent reference. The
 * input comes from seeded random bytes, so each size gives the same data on every run.
 * TrickleDevice returns at most 1000 bytes per read, to show that short reads leave the output
 * unchanged. BrokenDevice fails every read and write, to show that failures come back as
 * ReadFailed or WriteFailed.
 */
#include "viewer/Base64Blocks.h"

#include "support/E2e.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray randomBytes(int size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray data(size, '\0');
    for (char& c : data)
        c = static_cast<char>(random.bounded(256));
    return data;
}

// The reference: coreutils' base64 without line wrapping.
QByteArray referenceBase64(const QByteArray& data) {
    QString output;
    // The data goes in on stdin and -w0 turns off line wrapping. A failed run is recorded, but the
    // comparison still goes ahead with whatever output came back.
    const int code = qvtest::runCommand("base64", {"-w0"}, &output, 10000, data);
    EXPECT_EQ(code, 0);
    return output.toLatin1();
}

QByteArray encodeThroughBlocks(const QByteArray& data) {
    QBuffer in;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(Base64Blocks::encode(in, out), Base64Blocks::Result::Ok);
    return out.data();
}

// A source that hands out at most a few bytes per read, as pipes and network files do.
class TrickleDevice : public QIODevice {
public:
    explicit TrickleDevice(QByteArray data) : data_(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // Bytes that QIODevice has already buffered count as well, so atEnd and bytesAvailable match
    // what a caller can still read.
    bool atEnd() const override { return pos_ >= data_.size() && QIODevice::atEnd(); }
    qint64 bytesAvailable() const override {
        return data_.size() - pos_ + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* target, qint64 max) override {
        // At most 1000 bytes per call means a 12288-byte block needs at least 13 reads.
        const qint64 n = std::min<qint64>({max, 1000, data_.size() - pos_});
        memcpy(target, data_.constData() + pos_, static_cast<size_t>(n));
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 pos_ = 0;
};

// A device on which every read or write fails, as on a vanished network share.
class BrokenDevice : public QIODevice {
public:
    explicit BrokenDevice(OpenMode mode) { open(mode); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

} // namespace

TEST(Base64Blocks, MatchesAnIndependentEncoderAcrossBlockEdges) {
    // The sizes cover empty input, 1, 2 and 5 bytes, which leave 1, 2 and 2 bytes after whole
    // groups of three, 3 bytes with no remainder, exactly one 12288-byte block, one byte past it,
    // and three blocks plus 7.
    for (const int size : {0, 1, 2, 3, 5, 12288, 12289, 3 * 12288 + 7}) {
        const QByteArray data = randomBytes(size, static_cast<quint32>(size) + 11);
        const QByteArray encoded = encodeThroughBlocks(data);
        EXPECT_EQ(encoded, referenceBase64(data)) << size << " bytes";
        EXPECT_FALSE(encoded.contains('\n')) << size << " bytes";
    }
}

TEST(Base64Blocks, FullBlockGives16384CharactersAndOnlyTheTailIsPadded) {
    // 12288 bytes are 4096 groups of three, hence 16384 characters and no padding.
    EXPECT_EQ(encodeThroughBlocks(randomBytes(12288, 1)).size(), 16384);
    const QByteArray five = encodeThroughBlocks("hello");
    EXPECT_EQ(five, "aGVsbG8=");
    const QByteArray twoBlocksAndOne = encodeThroughBlocks(randomBytes(2 * 12288 + 1, 2));
    EXPECT_EQ(twoBlocksAndOne.size(), 2 * 16384 + 4);
    // Two full blocks give 32768 characters. The one extra byte becomes two characters and two
    // '=', so the first '=' is at 32768 + 2.
    EXPECT_EQ(twoBlocksAndOne.indexOf('='), 2 * 16384 + 2);
}

TEST(Base64Blocks, ShortReadsDoNotSplitBlocks) {
    const QByteArray data = randomBytes(2 * 12288 + 100, 3);
    // 1000-byte reads never line up with 12288-byte blocks. Encoding each read on its own would
    // put padding in the middle, since 1000 leaves a remainder of 1 after groups of three, so
    // equal output shows that whole blocks are collected first.
    TrickleDevice in(data);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_EQ(Base64Blocks::encode(in, out), Base64Blocks::Result::Ok);
    EXPECT_EQ(out.data(), referenceBase64(data));
}

TEST(Base64Blocks, PlainCopyKeepsEveryByte) {
    const QByteArray data = randomBytes(12288 * 2 + 5, 4);
    TrickleDevice in(data);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_EQ(Base64Blocks::copy(in, out), Base64Blocks::Result::Ok);
    EXPECT_EQ(out.data(), data);
}

TEST(Base64Blocks, ReadAndWriteFailuresAreReported) {
    QBuffer in;
    in.setData(randomBytes(100, 5));
    in.open(QIODevice::ReadOnly);
    BrokenDevice brokenOut(QIODevice::WriteOnly);
    EXPECT_EQ(Base64Blocks::encode(in, brokenOut), Base64Blocks::Result::WriteFailed);
    // Rewinds the input so copy starts again from the first byte, whatever encode read before the
    // write failed.
    in.seek(0);
    EXPECT_EQ(Base64Blocks::copy(in, brokenOut), Base64Blocks::Result::WriteFailed);

    BrokenDevice brokenIn(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(Base64Blocks::encode(brokenIn, out), Base64Blocks::Result::ReadFailed);
    EXPECT_EQ(Base64Blocks::copy(brokenIn, out), Base64Blocks::Result::ReadFailed);
}
