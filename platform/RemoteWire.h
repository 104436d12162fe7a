#pragma once

// The byte format of late-bound calls over the web connection (docs/gateway.md): a request names
// the server's class id, the method and its arguments; a response carries the result.

#include "Exception.h"
#include "PlatformExport.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>

// Malformed bytes, or a value that the format cannot carry.
class TALBRIX_PLATFORM_EXPORT ERemoteWireError : public Exception
{
public:
    using Exception::Exception;
    ~ERemoteWireError() override;
};

namespace RemoteWire {
// Bounds that a reader enforces whatever the counts in the bytes say.
constexpr int MaxNesting = 16;
constexpr std::uint32_t MaxArguments = 64;
constexpr int MaxNameLength = 256;

enum TValueTag : std::uint8_t
{
    vtEmpty = 0,
    vtBoolean = 1,
    vtInt32 = 2,
    vtInt64 = 3,
    vtDouble = 4,
    vtString = 5,
    vtBytes = 6,
    vtStringList = 7,
    vtList = 8,
    // The variant Null (as against empty): QVariant::fromValue(nullptr).
    vtNull = 9,
};

struct TRemoteRequest
{
    QString ServerId;
    QString Method;
    QVariantList Args;
};

// The encoders raise ERemoteWireError for a variant type the format cannot carry.
TALBRIX_PLATFORM_EXPORT QByteArray EncodeRequest(const TRemoteRequest& request);
TALBRIX_PLATFORM_EXPORT QByteArray EncodeResponse(const QVariant& result);
// The same message in parts for sending without copying it: byte values of some size are parts of
// their own that share the result's bytes. The parts joined are EncodeResponse(result).
TALBRIX_PLATFORM_EXPORT QByteArrayList EncodeResponseParts(const QVariant& result);
// The decoders raise ERemoteWireError for anything but one well-formed message.
TALBRIX_PLATFORM_EXPORT TRemoteRequest DecodeRequest(const QByteArray& bytes);
TALBRIX_PLATFORM_EXPORT QVariant DecodeResponse(const QByteArray& bytes);
// The same, except that a result of one byte value takes over the buffer of the message (its bytes
// moved to the front) instead of copying them; bytes is left empty when it answers.
TALBRIX_PLATFORM_EXPORT QVariant DecodeResponseTaking(QByteArray& bytes);
} // namespace RemoteWire
