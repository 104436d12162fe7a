#include "FuzzTargets.h"

#include "Packing.h"

#include <QByteArray>
#include <QtEndian>

#include <cstdlib>

// The input follows the "WRZL" identifier: the stored size, then the blocks. An unpacked image
// must hold exactly the stored size. The input itself must also come back unchanged when packed.
void FuzzLzrw1kh(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QByteArray out = Packing::UnpackImage(Packing::IdLzrw1kh.toByteArray() + body);
        if (body.size() < 4 || out.size() != qFromLittleEndian<std::int32_t>(body.constData()))
            std::abort();
    } catch (const EPackerError&) {
    }
    if (Packing::UnpackImage(Packing::PackLzrw1kh(body)) != body)
        std::abort();
}
