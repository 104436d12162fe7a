#include "RequestWeight.h"

#include "RemoteWire.h"

#include <QString>
#include <QVariant>

#include <algorithm>

namespace {
// The identifiers of the two packers and where the unpacked length stands after them (an int32).
constexpr std::string_view PackedIds[] = {"WRZL", "!HZL"};
constexpr std::size_t PackedHeaderSize = 8;

class TReader
{
public:
    explicit TReader(std::string_view bytes)
        : FBytes(bytes)
    {}

    bool Take(std::size_t count, std::string_view& taken)
    {
        if (count > FBytes.size() - FAt)
            return false;
        taken = FBytes.substr(FAt, count);
        FAt += count;
        return true;
    }
    bool U8(std::uint8_t& value)
    {
        std::string_view taken;
        if (!Take(1, taken))
            return false;
        value = static_cast<std::uint8_t>(taken[0]);
        return true;
    }
    bool U32(std::uint32_t& value)
    {
        std::string_view taken;
        if (!Take(4, taken))
            return false;
        value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<std::uint8_t>(taken[static_cast<std::size_t>(i)]);
        return true;
    }
    bool Skip(std::size_t count)
    {
        std::string_view taken;
        return Take(count, taken);
    }
    bool Counted(std::string_view& taken)
    {
        std::uint32_t count = 0;
        return U32(count) && Take(count, taken);
    }

private:
    std::string_view FBytes;
    std::size_t FAt = 0;
};

// The bytes a byte value unpacks to: the stated length of a packed image, else its own size.
std::uint64_t Unpacked(std::string_view bytes)
{
    if (bytes.size() < PackedHeaderSize)
        return bytes.size();
    for (const std::string_view id : PackedIds)
        if (bytes.starts_with(id)) {
            std::uint32_t stated = 0;
            for (int i = 7; i >= 4; --i)
                stated = (stated << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
            // A negative length is a damaged image that the server refuses before unpacking.
            return static_cast<std::int32_t>(stated) < 0 ? bytes.size()
                                                         : std::max<std::uint64_t>(stated, bytes.size());
        }
    return bytes.size();
}

// What a decoded value takes beside its bytes: its variant, the room its list grows into and, while
// the list moves to larger room, the room it leaves.
constexpr std::uint64_t ValueBytes = 3 * sizeof(QVariant);
// A text beside its bytes: UTF-16 takes up to twice UTF-8's bytes, and its block's header.
constexpr std::uint64_t TextBytes = 32;
constexpr std::uint64_t ListTextBytes = 3 * sizeof(QString);

std::uint64_t DecodedText(std::string_view text)
{
    return text.size() + TextBytes;
}

// Adds what one value takes decoded beside its bytes, and what it unpacks to; false when the bytes
// are no well-formed value (what came before the fault is added).
bool Value(TReader& reader, int depth, std::uint64_t& total)
{
    std::uint8_t tag = 0;
    if (depth > RemoteWire::MaxNesting || !reader.U8(tag))
        return false;
    total += ValueBytes;
    std::string_view taken;
    switch (tag) {
    case RemoteWire::vtEmpty:
    case RemoteWire::vtNull: return true;
    case RemoteWire::vtBoolean: return reader.Skip(1);
    case RemoteWire::vtInt32: return reader.Skip(4);
    case RemoteWire::vtInt64:
    case RemoteWire::vtDouble: return reader.Skip(8);
    case RemoteWire::vtString:
        if (!reader.Counted(taken))
            return false;
        total += DecodedText(taken);
        return true;
    case RemoteWire::vtBytes:
        if (!reader.Counted(taken))
            return false;
        total += Unpacked(taken) - taken.size();
        return true;
    case RemoteWire::vtStringList:
    case RemoteWire::vtList: {
        std::uint32_t count = 0;
        if (!reader.U32(count))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (tag == RemoteWire::vtList) {
                if (!Value(reader, depth + 1, total))
                    return false;
                continue;
            }
            if (!reader.Counted(taken))
                return false;
            total += ListTextBytes + DecodedText(taken);
        }
        return true;
    }
    default: return false;
    }
}
} // namespace

std::uint64_t RequestWeight::Of(std::string_view request)
{
    TReader reader(request);
    std::string_view taken;
    std::uint8_t version = 0;
    std::uint32_t arguments = 0;
    std::uint64_t total = request.size();
    if (!reader.Take(4, taken) || taken != "TXRQ" || !reader.U8(version) || version != 1)
        return total;
    for (int name = 0; name < 2; ++name) {
        if (!reader.Counted(taken))
            return total;
        total += DecodedText(taken);
    }
    if (!reader.U32(arguments) || arguments > RemoteWire::MaxArguments)
        return total;
    for (std::uint32_t i = 0; i < arguments; ++i)
        if (!Value(reader, 0, total))
            return total;
    return total;
}
