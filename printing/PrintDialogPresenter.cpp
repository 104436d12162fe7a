#include "PrintDialogPresenter.h"

#include "LangList.h"

#include <QFileInfo>
#include <QRegularExpression>

TPrintDialogPresenter::TPrintDialogPresenter(const TLangList& texts, QStringList printers,
                                             const QString& defaultPrinter, TPrintRequest& request)
    : FTexts(texts)
    , FPrinters(std::move(printers))
    , FRequest(request)
{
    FPrinters.removeAll(QStringLiteral("Screen"));
    FPrinters.removeAll(QStringLiteral("Default"));
    FPrinters.sort();
    if (FPrinters.isEmpty())
        return;
    if (FRequest.PrinterName.isEmpty() || FRequest.PrinterName == QLatin1String("Default"))
        FRequest.PrinterName = defaultPrinter;
    if (!FPrinters.contains(FRequest.PrinterName))
        FRequest.PrinterName = FPrinters.first();
}

QString TPrintDialogPresenter::Res(int id) const
{
    return FTexts.getRes(id);
}

void TPrintDialogPresenter::SelectPrinter(int index)
{
    if (index >= 0 && index < FPrinters.size())
        FRequest.PrinterName = FPrinters.at(index);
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

QString TPrintDialogPresenter::InitialPageRange() const
{
    QStringList pages;
    if (FRequest.PageSetting == psPageList)
        for (int page : FRequest.PageList)
            pages << QString::number(page);
    return pages.join(QLatin1Char(','));
}

QList<int> TPrintDialogPresenter::ParsePageList(const QString& text)
{
    static const QRegularExpression item(QStringLiteral("^\\s*(\\d{1,6})\\s*(?:-\\s*(\\d{1,6})\\s*)?$"));
    QList<int> pages;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = item.match(part);
        if (!match.hasMatch())
            return {};
        const int first = match.captured(1).toInt();
        const int last = match.captured(2).isEmpty() ? first : match.captured(2).toInt();
        if (first < 1 || last < first)
            return {};
        for (int page = first; page <= last; ++page)
            pages << page;
    }
    return pages;
}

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
    const int count = copies.trimmed().toInt(&ok);
    return QString::number(ok ? std::clamp(count, 1, 999) : 1);
}

QString TPrintDialogPresenter::CompleteExtension(const QString& fileName, const QString& extension)
{
    if (fileName.endsWith(QLatin1Char('.')))
        return fileName + extension;
    if (QFileInfo(fileName).suffix().isEmpty())
        return fileName + QLatin1Char('.') + extension;
    return fileName;
}

bool TPrintDialogPresenter::Ok(const TPrintDialogInput& input)
{
    auto message = [this](int id) {
        if (Message)
            Message(Res(id));
        return false;
    };
    const bool toFile = FRequest.AllowPrintToFile && input.PrintToFile;
    if (input.Range == rcPages) {
        const QList<int> pages = ParsePageList(input.PageRange);
        if (pages.isEmpty())
            return message(1143032);
        FRequest.PageList = pages;
        FRequest.PageSetting = psPageList;
    } else if (toFile) {
        if (input.FileName.trimmed().isEmpty())
            return message(1143033);
        if (FileExists && FileExists(input.FileName)
            && !(Ask && Ask(input.FileName + QStringLiteral(" already exists.\nDo you want to replace it?"))))
            return false;
    }
    if (input.Range == rcCurrentPage)
        FRequest.PageSetting = psSinglePage;
    else if (input.Range == rcAll)
        FRequest.PageSetting = psAllPages;
    FRequest.Copies = CopiesLeft(input.Copies).toInt();
    FRequest.PrintToFile = toFile;
    if (toFile) {
        FRequest.FileName = CompleteExtension(input.FileName, QString::fromLatin1(FileExtension));
        FRequest.DeviceType = QString::fromLatin1(FileType);
    } else {
        FRequest.DeviceType = QStringLiteral("Printer");
        // Without a file the print needs a printer.
        if (FPrinters.isEmpty())
            return message(1143008);
    }
    return true;
}
