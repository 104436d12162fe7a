#include "Report.h"

#include "ReportLayout.h"

Report::Report()
{
    Detail.Dynamic = true;
    Title.Dynamic = true;
    Summary.Dynamic = true;
}

namespace {
// Puts the process's default locale back however a generation ends.
class ScopedDefaultLocale
{
public:
    explicit ScopedDefaultLocale(const std::function<QLocale()>& locale)
    {
        if (locale)
            QLocale::setDefault(locale());
    }
    ~ScopedDefaultLocale() { QLocale::setDefault(FSaved); }
    ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
    ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

private:
    const QLocale FSaved;
};
} // namespace

ReportDocument Report::Generate()
{
    const ScopedDefaultLocale locale(Locale);
    if (BeforePrint)
        BeforePrint();
    ReportDocument document;
    document.Setup = Setup;
    FPageCount = 0;
    FPass = 1;
    document.Pages = ReportLayout(*this).Run();
    if (TwoPasses) {
        // The first pass only counts the pages; the second prints them knowing the count.
        FPageCount = int(document.Pages.size());
        FPass = 2;
        document.Pages = ReportLayout(*this).Run();
    }
    FPageCount = int(document.Pages.size());
    FPageNo = 0;
    FPass = 0;
    return document;
}
