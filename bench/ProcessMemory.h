#pragma once

// The process's memory as the kernel counts it, for benchmarks that give peaks.
#include <QByteArray>
#include <QFile>
#include <QList>

#include <utility>

// The process's peak and present memory in MiB (VmHWM, VmRSS).
inline std::pair<double, double> PeakAndResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    double peak = 0, resident = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 2 && fields[0] == "VmHWM:")
                peak = fields[1].toDouble() / 1024;
            if (fields.size() >= 2 && fields[0] == "VmRSS:")
                resident = fields[1].toDouble() / 1024;
        }
    }
    return {peak, resident};
}
