#pragma once
// The resident memory of a process, now and at its peak so far, as the kernel counts it in /proc.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QString>

#include <utility>

struct TProcessMemory
{
    qint64 Now = 0;
    qint64 Peak = 0;
};

// Zero when it cannot be read.
inline TProcessMemory MemoryOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    TProcessMemory memory;
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0] == "VmRSS:")
            memory.Now = fields[1].toLongLong() * 1024;
        if (fields.size() >= 2 && fields[0] == "VmHWM:")
            memory.Peak = fields[1].toLongLong() * 1024;
    }
    return memory;
}

// This process's peak and present memory in MiB (VmHWM, VmRSS), for benchmarks that give peaks.
inline std::pair<double, double> PeakAndResident()
{
    const TProcessMemory memory = MemoryOf(QCoreApplication::applicationPid());
    return {static_cast<double>(memory.Peak) / (1 << 20), static_cast<double>(memory.Now) / (1 << 20)};
}
