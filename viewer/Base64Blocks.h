#pragma once
// The host's Base64 format for imported pictures: the input in blocks of 12 288 bytes, each block
// encoded on its own (standard alphabet, "=" padding, no line breaks), so every full block gives
// 16 384 characters and only the last one can carry padding.
#include <QIODevice>

namespace Base64Blocks {

constexpr qint64 blockSize = 12288;

enum class Result { Ok, ReadFailed, WriteFailed };

// Reads `in` to its end and writes the encoded blocks to `out`.
Result encode(QIODevice& in, QIODevice& out);
// Copies `in` to `out` unchanged.
Result copy(QIODevice& in, QIODevice& out);

} // namespace Base64Blocks
