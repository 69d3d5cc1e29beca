#include "viewer/Base64Blocks.h"

#include <QByteArray>

namespace Base64Blocks {

// Fills a whole block unless the input ends: a short read in the middle of the input must not
// end a block early, or padding would land inside the encoded text.
static bool readBlock(QIODevice& in, QByteArray& block) {
    block.resize(blockSize);
    qint64 filled = 0;
    while (filled < blockSize) {
        const qint64 got = in.read(block.data() + filled, blockSize - filled);
        if (got < 0)
            return false;
        if (got == 0) {
            if (in.atEnd() || !in.waitForReadyRead(-1))
                break;
            continue;
        }
        filled += got;
    }
    block.resize(filled);
    return true;
}

static bool writeAll(QIODevice& out, const QByteArray& data) {
    return out.write(data) == data.size();
}

template <typename Transform>
static Result run(QIODevice& in, QIODevice& out, Transform transform) {
    QByteArray block;
    for (;;) {
        if (!readBlock(in, block))
            return Result::ReadFailed;
        if (block.isEmpty())
            return Result::Ok;
        if (!writeAll(out, transform(block)))
            return Result::WriteFailed;
        if (block.size() < blockSize)
            return Result::Ok;
    }
}

Result encode(QIODevice& in, QIODevice& out) {
    return run(in, out, [](const QByteArray& block) { return block.toBase64(); });
}

Result copy(QIODevice& in, QIODevice& out) {
    return run(in, out, [](const QByteArray& block) { return block; });
}

} // namespace Base64Blocks
