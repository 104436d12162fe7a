#pragma once

// Okumura and Yoshizaki's LZHUF: LZSS over a 4096-byte ring buffer (filled with blanks at the start,
// look-ahead 60, matches longer than 2 bytes) whose literals and match lengths are coded with an
// adaptive Huffman tree and whose match positions with a fixed table for the upper six bits. Stored
// files depend on the exact bit stream, so the tree and the match finder follow the published
// algorithm step for step.

#include <QByteArray>
#include <QByteArrayView>

namespace Lzhuf {
// The bit stream of Input, most significant bit first, the last byte filled with zero bits. An
// empty input gives an empty stream. The length of the input is not part of the stream.
QByteArray Encode(QByteArrayView Input);

// Decodes exactly UnpackedSize bytes from Input and appends them to Output. Answers false when the
// stream ends before that many bytes are decoded or a match would run past UnpackedSize; the bytes
// decoded so far stay in Output. Bytes after the end of the stream are ignored.
bool Decode(QByteArrayView Input, qint64 UnpackedSize, QByteArray& Output);
} // namespace Lzhuf
