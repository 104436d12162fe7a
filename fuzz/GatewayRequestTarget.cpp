#include "FuzzTargets.h"

#include "RemoteWire.h"

#include <QByteArray>

#include <cstdlib>

// Requests and responses of the web connection: a reader must refuse bad bytes with its own error,
// and whatever it accepts must encode back to exactly the same bytes.
void FuzzGatewayRequest(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const RemoteWire::TRemoteRequest request = RemoteWire::DecodeRequest(bytes);
        if (RemoteWire::EncodeRequest(request) != bytes)
            std::abort();
    } catch (const ERemoteWireError&) {
    }
    try {
        const QVariant result = RemoteWire::DecodeResponse(bytes);
        if (RemoteWire::EncodeResponse(result) != bytes)
            std::abort();
    } catch (const ERemoteWireError&) {
    }
}
