#pragma once

// Runs one test of the running test program again in a child process under another process
// locale, for tests that show what the planner writes does not depend on it. The child learns
// where to write what it saw from an environment variable and does nothing without it.

#include "TestFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>
#include <string>

// A locale a child runs under, and the decimal point the C library writes in it.
struct TTestLocale
{
    const char* Name;
    const char* DecimalPoint;
};
inline constexpr TTestLocale PlainLocale{"C.UTF-8", "."};
inline constexpr TTestLocale GermanLocale{"de_DE.UTF-8", ","};

// The decimal point the parent expects the child's locale to have.
inline constexpr const char* ChildDecimalPointVariable = "TALBRIX_TEST_LOCALE_DECIMAL_POINT";

// The child test Filter run with LANG, LC_ALL, LC_NUMERIC and LC_TIME set to Locale and Variable
// naming Path; whether it passed.
inline bool RunChildUnderLocale(const QString& Filter, const char* Variable, const TTestLocale& Locale,
                                const QString& Path)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LC_ALL", "LC_NUMERIC", "LC_TIME"})
        environment.insert(QLatin1String(name), QLatin1String(Locale.Name));
    environment.insert(QLatin1String(ChildDecimalPointVariable), QLatin1String(Locale.DecimalPoint));
    environment.insert(QLatin1String(Variable), Path);
    // A shard of the test program runs part of its tests; the child runs the one test it is given.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + Filter});
    return child.waitForFinished(300000) && child.exitStatus() == QProcess::NormalExit
           && child.exitCode() == 0;
}

// The child test Filter run under Locale with Variable naming File; what it wrote there, empty when
// it failed.
inline QString RunChildForText(const QString& Filter, const char* Variable, const TTestLocale& Locale,
                               const QString& File)
{
    if (!RunChildUnderLocale(Filter, Variable, Locale, File))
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
    return {RunChildForText(Filter, Variable, PlainLocale, base + QStringLiteral("-C.txt")),
            RunChildForText(Filter, Variable, GermanLocale, base + QStringLiteral("-de.txt"))};
}

// In the child: whether the C library has the locale the environment names, with the decimal point
// the parent expects of it. A locale that is not installed leaves the process silently in "C", and a
// German run compared with a plain one would compare C with C. Asked of a locale object of its own,
// since the process's LC_NUMERIC is "C" once the application object exists.
inline ::testing::AssertionResult GotTheLocaleAskedFor()
{
    const std::string expected = qEnvironmentVariable(ChildDecimalPointVariable).toStdString();
    const std::string name = qEnvironmentVariable("LC_ALL").toStdString();
    const locale_t asked = newlocale(LC_ALL_MASK, "", nullptr);
    if (asked == nullptr)
        return ::testing::AssertionFailure()
               << "the C library has no locale " << name << " (scripts/install-deps generates it)";
    const locale_t previous = uselocale(asked);
    const std::string point = localeconv()->decimal_point;
    uselocale(previous);
    freelocale(asked);
    if (point != expected)
        return ::testing::AssertionFailure() << "the locale " << name << " writes \"" << point
                                             << "\" as decimal point, not \"" << expected << '"';
    return ::testing::AssertionSuccess();
}

// In the child: writes Text where the parent asked (the file Variable names); false when it could not.
inline bool WriteForParent(const char* Variable, const QString& Text)
{
    QFile out(qEnvironmentVariable(Variable));
    return out.open(QIODevice::WriteOnly) && out.write(Text.toUtf8()) == Text.toUtf8().size();
}
