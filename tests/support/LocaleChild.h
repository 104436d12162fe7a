#pragma once

// Runs one test of the running test program again in a child process under another process
// locale, for tests that show what the planner writes does not depend on it. The child learns
// where to write what it saw from an environment variable and does nothing without it.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>

// The child test Filter run with LANG, LC_ALL, LC_NUMERIC and LC_TIME set to Locale and Variable
// naming File; what it wrote to File, empty when it failed.
inline QString RunChildUnderLocale(const QString& Filter, const char* Variable, const QString& Locale,
                                   const QString& File)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LC_ALL", "LC_NUMERIC", "LC_TIME"})
        environment.insert(QLatin1String(name), Locale);
    environment.insert(QLatin1String(Variable), File);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + Filter});
    if (!child.waitForFinished(300000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    QFile text(File);
    return text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readAll()) : QString();
}
