/*
 * Stores a whole memory stream inside another one as a counted block and reads it back, with a
 * missing stream kept apart from an empty one.
 */
#include "SizedStream.h"

#include "StreamText.h"

#include <limits>

namespace UniObject {
void WriteSizedStream(TMemoryStream& Stream, const TMemoryStream* Source)
{
    if (!Source) {
        Stream.WriteInt32(-1);
        return;
    }
    const QByteArray& bytes = Source->Bytes();
    if (bytes.size() > std::numeric_limits<std::int32_t>::max())
        throw EStreamError(QStringLiteral("Stream write error"));
    Stream.WriteInt32(static_cast<std::int32_t>(bytes.size()));
    Stream.Write(bytes.constData(), bytes.size());
}

int ReadSizedStream(TMemoryStream& Stream, std::unique_ptr<TMemoryStream>& Target)
{
    if (Stream.Size() == 0)
        return -1;
    const std::int32_t count = Stream.ReadInt32();
    if (count == -1)
        return -1;
    if (count < -1 || count > Stream.Remaining())
        RaiseStreamFormatError();
    if (count > 0) {
        if (!Target)
            Target = std::make_unique<TMemoryStream>();
        // New bytes go behind those already held: with 10 bytes in Target and a count of 4, the
        // size becomes 14 and the read fills offsets 10 to 13.
        const qint64 at = Target->Size();
        Target->SetSize(at + count);
        Stream.ReadBuffer(Target->Bytes().data() + at, count);
        Target->SetPosition(0);
    }
    return count;
}
} // namespace UniObject
