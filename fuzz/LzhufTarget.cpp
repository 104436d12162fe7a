#include "FuzzTargets.h"

#include "Packing.h"

#include <QByteArray>
#include <QtEndian>

#include <cstdlib>

// The input follows the "!HZL" identifier: the stored size, then the bit stream. An unpacked image
// must hold exactly the stored size. The input itself must also come back unchanged when packed.
void FuzzLzhuf(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QByteArray out = Packing::UnpackImage(Packing::IdLzhuf.toByteArray() + body);
        if (body.size() < 4 || out.size() != qFromLittleEndian<std::int32_t>(body.constData()))
            std::abort();
    } catch (const EPackerError&) {
    }
    if (Packing::UnpackImage(Packing::PackLzhuf(body)) != body)
        std::abort();
}
