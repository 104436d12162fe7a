#pragma once

// Runs Debian's python3 as an independent reader or writer of our files (openpyxl, ezdxf).

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

struct TPythonRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Runs Script with Args (sys.argv[1:]); the caller checks ExitCode and reads Out.
inline TPythonRun RunPython(const QString& Script, const QStringList& Args = {})
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), Script} + Args);
    TPythonRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.Err = QStringLiteral("python3 did not finish");
        return run;
    }
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
