/*
 * Reads the starting state of the print controls from a TPrintRequest and writes the user's choice
 * back into that same object, which is held by reference. The constructor settles the printer name
 * first, since the selected entry is looked up from it. Printer, properties and background choices
 * go into the request at once and stay there even when OK is refused. Page range, copies and file
 * target are gathered in a copy by Ok, which assigns it back after its checks pass. PageSequence
 * expands a request into page numbers, and Ok uses it to detect a choice that prints nothing.
 */
#include "PrintDialogPresenter.h"

#include "LangList.h"

#include <QFileInfo>
#include <QRegularExpression>

// Texts and request are kept as references, so both must outlive the presenter.
TPrintDialogPresenter::TPrintDialogPresenter(const TLangList& texts, QStringList printers,
                                             const QString& defaultPrinter, TPrintRequest& request,
                                             QStringList nonLocalPrinters)
    : FTexts(texts)
    , FPrinters(std::move(printers))
    , FNonLocalPrinters(std::move(nonLocalPrinters))
    , FRequest(request)
{
    // The two names go before the emptiness test, so a list holding nothing else counts as having
    // no printer.
    FPrinters.removeAll(QStringLiteral("Screen"));
    FPrinters.removeAll(QStringLiteral("Default"));
    // Indexes passed to SelectPrinter and PrinterPicture refer to this sorted order, so the list
    // must not be reordered afterwards.
    FPrinters.sort();
    if (FPrinters.isEmpty())
        return;
    if (FRequest.PrinterName.isEmpty() || FRequest.PrinterName == QLatin1String("Default"))
        FRequest.PrinterName = defaultPrinter;
    // Also catches a default printer that is empty or not offered, so SelectedPrinter finds an
    // entry whenever the list has one.
    if (!FPrinters.contains(FRequest.PrinterName))
        FRequest.PrinterName = FPrinters.first();
}

QString TPrintDialogPresenter::Res(int id) const
{
    return FTexts.getRes(id);
}

void TPrintDialogPresenter::SelectPrinter(int index)
{
    // An index outside the list, such as -1 for no selection, keeps the current name.
    if (index >= 0 && index < FPrinters.size())
        FRequest.PrinterName = FPrinters.at(index);
}

int TPrintDialogPresenter::PrinterPicture(int index) const
{
    if (index < 0 || index >= FPrinters.size())
        return 1;
    return FNonLocalPrinters.contains(FPrinters.at(index)) ? 1 : 0;
}

QString TPrintDialogPresenter::NoPrintersText() const
{
    return Res(1143008);
}

TPageRangeChoice TPrintDialogPresenter::InitialRange() const
{
    switch (FRequest.PageSetting) {
    case psSinglePage: return rcCurrentPage;
    case psPageList: return rcPages;
    default: return rcAll;
    }
}

// Writes the list in the form ParsePageList reads: {3,3} and {5,12} give "3,5-12".
QString TPrintDialogPresenter::InitialPageRange() const
{
    QStringList pages;
    if (FRequest.PageSetting == psPageList)
        for (const TPageRange& range : FRequest.PageList)
            pages << (range.First == range.Last ? QString::number(range.First)
                                                : QStringLiteral("%1-%2").arg(range.First).arg(range.Last));
    return pages.join(QLatin1Char(','));
}

QStringList TPrintDialogPresenter::FileTypes() const
{
    QStringList types;
    if (FRequest.AllowPrintToFile)
        for (const ReportFileDevice& device : ReportFileDevices::All())
            types << device.Description;
    return types;
}

int TPrintDialogPresenter::InitialFileType() const
{
    // The position in All() is also the position in FileTypes, because both follow the same order.
    // An unknown device type selects entry 0.
    const ReportFileDevice* device = ReportFileDevices::Find(FRequest.DeviceType);
    return device ? int(ReportFileDevices::All().indexOf(*device)) : 0;
}

void TPrintDialogPresenter::PrinterPropertiesAccepted(const TPrinterProperties& properties)
{
    FRequest.PrinterProperties = properties;
    FRequest.PrinterChanged = true;
}

QString TPrintDialogPresenter::FileTypeChosen(int type, const QString& fileName)
{
    const QList<ReportFileDevice>& devices = ReportFileDevices::All();
    if (type < 0 || type >= devices.size())
        return fileName;
    const ReportFileDevice& device = devices.at(type);
    FDefaultFileExt = device.Extension;
    FFileFilter = device.Description;
    // Only another file type's extension is replaced: a dot in a name ("Haus 2.1") stays.
    const QString suffix = QFileInfo(fileName).suffix();
    // suffix() is the part after the last dot and chopped() removes just that part, so the dot
    // stays in place for the new extension.
    for (const ReportFileDevice& other : devices)
        if (suffix.compare(other.Extension, Qt::CaseInsensitive) == 0)
            return fileName.chopped(suffix.size()) + device.Extension;
    return fileName;
}

bool TPrintDialogPresenter::InitialPrintToFile() const
{
    return FRequest.AllowPrintToFile && ReportFileDevices::Find(FRequest.DeviceType);
}

// Order, duplicates and overlaps are kept: "5,1,1-2" stays three entries. badEntry is written only
// on failure, so the caller should pass it in empty; it alone tells a bad list from a blank one.
QList<TPageRange> TPrintDialogPresenter::ParsePageList(const QString& text, QString* badEntry)
{
    // Page numbers are read as at most six digits, so no entry overflows; a range is kept as its
    // ends, so "1-999999" costs no more than "1".
    static const QRegularExpression item(QStringLiteral("^\\s*(\\d{1,6})\\s*(?:-\\s*(\\d{1,6})\\s*)?$"));
    QList<TPageRange> pages;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // SkipEmptyParts drops the gap in "1,,3"; this drops the one in "1, ,3".
        if (part.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch match = item.match(part);
        const int first = match.captured(1).toInt();
        const int last = match.captured(2).isEmpty() ? first : match.captured(2).toInt();
        // A failed match yields empty captures, which convert to 0. "0" fails on the lower bound
        // and "12-5" on the order of its ends.
        if (!match.hasMatch() || first < 1 || last < first) {
            if (badEntry)
                *badEntry = part.trimmed();
            return {};
        }
        pages.append({first, last});
    }
    return pages;
}

QList<int> TPrintDialogPresenter::PageSequence(int pageCount, const TPrintRequest& request)
{
    // With a pageCount of 0 this range runs from 1 to 0 and yields no pages.
    QList<TPageRange> ranges{{1, pageCount}};
    if (request.PageSetting == psSinglePage)
        ranges = {{request.RequestedPage, request.RequestedPage}};
    else if (request.PageSetting == psPageList)
        ranges = request.PageList;
    QList<int> pages;
    // Clamping to the report keeps long ranges cheap: with 10 pages, "8-999999" loops over 8, 9
    // and 10.
    for (const TPageRange& range : ranges)
        for (int page = std::max(range.First, 1); page <= std::min(range.Last, pageCount); ++page)
            if (request.PrintWhat == pwAll || (request.PrintWhat == pwOdd) == (page % 2 == 1))
                pages << page;
    const int copies = request.PrintToFile ? 1 : std::clamp(request.Copies, 1, 999);
    QList<int> sequence;
    if (request.Collate) {
        for (int copy = 0; copy < copies; ++copy)
            sequence << pages;
    } else {
        for (int page : pages)
            for (int copy = 0; copy < copies; ++copy)
                sequence << page;
    }
    return sequence;
}

// The text is normalised before counting, so "abc" is read as 1 and becomes 2.
QString TPrintDialogPresenter::CopiesUp(const QString& copies)
{
    const int count = CopiesLeft(copies).toInt();
    return QString::number(count >= 999 ? 999 : count + 1);
}

QString TPrintDialogPresenter::CopiesDown(const QString& copies)
{
    const int count = CopiesLeft(copies).toInt();
    return QString::number(count <= 1 ? 1 : count - 1);
}

QString TPrintDialogPresenter::CopiesLeft(const QString& copies)
{
    bool ok = false;
    // Text that is no number or overflows int leaves ok false and gives 1; "5000" is clamped to
    // 999 and "-3" to 1.
    const int count = copies.trimmed().toInt(&ok);
    return QString::number(ok ? std::clamp(count, 1, 999) : 1);
}

QString TPrintDialogPresenter::CompleteExtension(const QString& fileName, const QString& extension)
{
    // Must come first: "bericht." has an empty suffix too, and the next test would add a second
    // dot.
    if (fileName.endsWith(QLatin1Char('.')))
        return fileName + extension;
    if (QFileInfo(fileName).suffix().isEmpty())
        return fileName + QLatin1Char('.') + extension;
    return fileName;
}

// Returns false in each case so that a check can end with return Fail(...). Without a Message
// handler the refusal is silent.
bool TPrintDialogPresenter::Fail(const QString& text) const
{
    if (Message)
        Message(text);
    return false;
}

// A page list must be readable, and each of its entries must begin on a page of the report.
bool TPrintDialogPresenter::AcceptPages(const TPrintDialogInput& input, TPrintRequest& chosen) const
{
    QString badEntry;
    const QList<TPageRange> pages = ParsePageList(input.PageRange, &badEntry);
    // Only the start of a range is tested: with 10 pages "8-20" passes and PageSequence trims it,
    // while "11-12" is refused. The first such entry is the one reported.
    for (const TPageRange& range : pages)
        if (chosen.PageCount > 0 && range.First > chosen.PageCount && badEntry.isEmpty())
            badEntry = range.First == range.Last ? QString::number(range.First)
                                                 : QStringLiteral("%1-%2").arg(range.First).arg(range.Last);
    // Tested before the empty list, because a bad entry also empties the list and would otherwise
    // get the general message.
    if (!badEntry.isEmpty())
        return Fail(Res(1144024) + QStringLiteral(": ") + badEntry + QLatin1Char('\n') + Res(1143011));
    if (pages.isEmpty())
        return Fail(Res(1143032));
    chosen.PageList = pages;
    chosen.PageSetting = psPageList;
    return true;
}

bool TPrintDialogPresenter::AcceptFile(const TPrintDialogInput& input) const
{
    if (input.FileName.trimmed().isEmpty())
        return Fail(Res(1143033));
    // Without a FileExists handler the name is accepted unasked; an existing file without an Ask
    // handler is refused.
    return !(FileExists && FileExists(input.FileName))
           || (Ask && Ask(input.FileName + QStringLiteral(" already exists.\nDo you want to replace it?")));
}

// PrintWhat and Collate are not part of the input, so the values already in the request count.
bool TPrintDialogPresenter::Ok(const TPrintDialogInput& input)
{
    // The choice is made on a copy: a check that keeps the dialog open changes nothing.
    TPrintRequest chosen = FRequest;
    const QList<ReportFileDevice>& devices = ReportFileDevices::All();
    const bool toFile = chosen.AllowPrintToFile && input.PrintToFile && input.FileType >= 0
                        && input.FileType < devices.size();
    if (input.Range == rcPages && !AcceptPages(input, chosen))
        return false;
    // The file is checked with a page list too, so that no list leads to a file without a name.
    if (toFile && !AcceptFile(input))
        return false;
    // rcPages needs no branch here, since AcceptPages has already set the page list and its
    // setting.
    if (input.Range == rcCurrentPage)
        chosen.PageSetting = psSinglePage;
    else if (input.Range == rcAll)
        chosen.PageSetting = psAllPages;
    chosen.Copies = CopiesLeft(input.Copies).toInt();
    chosen.PrintToFile = toFile;
    if (toFile) {
        const ReportFileDevice& device = devices.at(input.FileType);
        chosen.FileName = CompleteExtension(input.FileName, device.Extension);
        chosen.DeviceType = device.DeviceType;
    } else {
        // Replaces a file device the request may have come in with.
        chosen.DeviceType = QStringLiteral("Printer");
        // Without a file the print needs a printer.
        if (FPrinters.isEmpty())
            return Fail(Res(1143008));
    }
    // Odd or even pages may leave nothing of the pages chosen.
    if (chosen.PageCount > 0 && PageSequence(chosen.PageCount, chosen).isEmpty())
        return Fail(Res(1143032));
    if (!toFile && chosen.PrinterName == QLatin1String(PdfPrinter)) {
        // PrintToFile stays false on this path, so copies still apply. An empty answer or a
        // missing handler counts as cancelled and keeps the dialog open without a message.
        const QString file = AskFileName ? AskFileName(chosen.FileName) : QString();
        if (file.trimmed().isEmpty())
            return false;
        chosen.FileName = CompleteExtension(file, QStringLiteral("pdf"));
    }
    FRequest = chosen;
    return true;
}
