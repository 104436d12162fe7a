#include "FuzzTargets.h"

#include "Workbook.h"

#include <QBuffer>

// Workbooks chosen for import: any bytes are read or refused with the reader's own error.
void FuzzWorkbook(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        const TWorkbookSheet sheet = WorkbookReader::ReadFirstSheet(&buffer, QStringLiteral("fuzz.xlsx"));
        (void)sheet.Text(1, 0);
    } catch (const EWorkbookError&) {
    }
}
