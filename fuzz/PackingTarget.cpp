#include "FuzzTargets.h"

#include "Packing.h"

#include <QByteArray>
#include <QtEndian>

#include <cstdlib>

// Bit 0 of the first byte picks the unpacker; the rest follows its identifier (stored size, then
// blocks or bit stream). An unpacked image must hold exactly the stored size. With bit 1 set the
// rest is also packed both ways and must come back unchanged.
void FuzzPacking(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return;
    const QByteArray body(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QByteArray image = ((data[0] & 1) ? Packing::IdLzhuf : Packing::IdLzrw1kh).toByteArray() + body;
    try {
        const QByteArray out = Packing::UnpackImage(image);
        if (body.size() < 4 || out.size() != qFromLittleEndian<std::int32_t>(body.constData()))
            std::abort();
    } catch (const EPackerError&) {
    }
    if (data[0] & 2) {
        if (Packing::UnpackImage(Packing::PackLzrw1kh(body)) != body
            || Packing::UnpackImage(Packing::PackLzhuf(body)) != body)
            std::abort();
    }
}
