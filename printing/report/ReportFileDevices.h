#pragma once

// The report's file devices, the ones a print dialog offers for printing to a file: PDF and the
// spreadsheet. Each has its device name, a description that is also its file filter, and its
// default extension.

#include "ReportPage.h"

#include <QList>
#include <QString>

struct ReportFileDevice
{
    QString DeviceType;
    QString Description;
    QString Extension;

    bool operator==(const ReportFileDevice&) const = default;
};

namespace ReportFileDevices {

const QList<ReportFileDevice>& All();
// The device of that name, or nullptr when there is no file device of that name.
const ReportFileDevice* Find(const QString& deviceType);
// Writes the document through the named file device; false with a message when there is no such
// device or the file could not be written (an existing file then stays whole).
bool Write(const QString& deviceType, const ReportDocument& document, const QString& fileName,
           QString* error = nullptr);

} // namespace ReportFileDevices
