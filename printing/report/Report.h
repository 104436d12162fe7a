#pragma once

// A report: page set-up, page header and footer, title, detail and summary bands, an optional
// pipeline for the detail band, and print-time hooks. Generate() lays it out in two passes, so page
// counts are known on every page, and yields the pages for a viewer, a printer or a PDF file.

#include "ReportComponents.h"
#include "ReportPage.h"

#include <QDateTime>
#include <QLocale>

class Report
{
public:
    Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    ReportPageSetup Setup;
    ReportBand Header{QStringLiteral("Header")};
    ReportBand Title{QStringLiteral("Title")};
    ReportBand Detail{QStringLiteral("Detail")};
    ReportBand Summary{QStringLiteral("Summary")};
    ReportBand Footer{QStringLiteral("Footer")};
    ReportPipeline* DataPipeline = nullptr;
    bool TwoPasses = true;

    // Runs once before the layout starts; the page hooks run on every page of every pass.
    std::function<void()> BeforePrint;
    std::function<void(int pageNo)> OnStartPage;
    std::function<void(int pageNo)> OnEndPage;
    // The clock of date variables; tests inject a fixed one.
    std::function<QDateTime()> Clock;
    // The locale of the report's dates and numbers, asked for when a generation starts. While the
    // report generates it stands in for the process's default locale, so that nothing the report
    // formats follows the environment it runs in. Without one the process's locale holds.
    std::function<QLocale()> Locale;

    ReportDocument Generate();

    // While generating: the page being laid out (1-based), the page count (0 in a first pass) and
    // the pass (1 or 2).
    int PageNo() const { return FPageNo; }
    int PageCount() const { return FPageCount; }
    int PassNumber() const { return FPass; }
    QDateTime Now() const { return Clock ? Clock() : QDateTime::currentDateTime(); }

private:
    friend class ReportLayout;
    int FPageNo = 0;
    int FPageCount = 0;
    int FPass = 0;
};
