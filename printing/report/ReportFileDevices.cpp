/*
 * Holds the table of file devices and hands a document to the writer that belongs to a device
 * name; a new device needs both an entry in All and a branch in Write.
 */
#include "ReportFileDevices.h"

#include "ReportPainter.h"
#include "ReportSpreadsheet.h"

namespace ReportFileDevices {

const QList<ReportFileDevice>& All()
{
    // Built once and kept for the life of the process, so the pointers Find returns into it stay
    // valid.
    static const QList<ReportFileDevice> devices{
        {QStringLiteral("PDF"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")},
        {QStringLiteral("XLSX"), QStringLiteral("XLSX (*.xlsx)"), QStringLiteral("xlsx")},
    };
    return devices;
}

const ReportFileDevice* Find(const QString& deviceType)
{
    for (const ReportFileDevice& device : All())
        if (device.DeviceType == deviceType)
            return &device;
    return nullptr;
}

bool Write(const QString& deviceType, const ReportDocument& document, const QString& fileName, QString* error)
{
    if (deviceType == QLatin1String("PDF"))
        return ReportPainter::WritePdf(document, fileName, error);
    if (deviceType == QLatin1String("XLSX"))
        return ReportSpreadsheet::WriteWorkbook(document, fileName, error);
    if (error)
        *error = QStringLiteral("There is no file device \"%1\".").arg(deviceType);
    return false;
}

} // namespace ReportFileDevices
