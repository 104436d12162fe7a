#pragma once

// The sized stream of the byte image (stream and picture values): an int32 byte count, then the
// bytes; -1 stands for "no stream".

#include "MemoryStream.h"

#include <memory>

namespace UniObject {
// Writes the whole of Source (from its start, whatever its position); nullptr writes -1.
void WriteSizedStream(TMemoryStream& Stream, const TMemoryStream* Source);
// Reads a sized stream and answers its count. -1 when Stream is empty or holds -1; for a positive
// count the bytes are appended to Target (created when missing), which then stands at position 0.
// A count below -1 or beyond the bytes that remain raises EStreamError before anything is
// allocated.
int ReadSizedStream(TMemoryStream& Stream, std::unique_ptr<TMemoryStream>& Target);
} // namespace UniObject
