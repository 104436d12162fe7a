#pragma once

// Runs one test of the running test program again in a child process under another process
// locale, for tests that show what the planner writes does not depend on it. The child learns
// where to write what it saw from an environment variable and does nothing without it.

#include "TestFiles.h"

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

// What the child test Filter wrote under LANG=C.UTF-8 (Plain) and under de_DE.UTF-8 (German), into
// the files Name-C.txt and Name-de.txt of the test run's folder.
struct TLocaleRuns
{
    QString Plain;
    QString German;
};
inline TLocaleRuns RunChildUnderBothLocales(const QString& Filter, const char* Variable, const QString& Name)
{
    const QString base = TestTempRoot() + QLatin1Char('/') + Name;
    return {RunChildUnderLocale(Filter, Variable, QStringLiteral("C.UTF-8"), base + QStringLiteral("-C.txt")),
            RunChildUnderLocale(Filter, Variable, QStringLiteral("de_DE.UTF-8"),
                                base + QStringLiteral("-de.txt"))};
}

// In the child: writes Text where the parent asked (the file Variable names); false when it could not.
inline bool WriteForParent(const char* Variable, const QString& Text)
{
    QFile out(qEnvironmentVariable(Variable));
    return out.open(QIODevice::WriteOnly) && out.write(Text.toUtf8()) == Text.toUtf8().size();
}
