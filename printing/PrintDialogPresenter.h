#pragma once

// The decisions of the print dialog without a window: the printer list, the page range with its
// page-list parser, odd or even pages, copies and collation, printing to a PDF file, and the checks
// made on OK. The dialog widget shows what this decides and asks the questions it raises.

#include <QList>
#include <QStringList>

#include <functional>

class TLangList;

enum TPageSetting : int
{
    psAllPages,
    psSinglePage,
    psPageList
};

enum TPrintWhat : int
{
    pwAll,
    pwOdd,
    pwEven
};

// What a print asks for, filled by the dialog on OK.
struct TPrintRequest
{
    QString PrinterName;
    TPageSetting PageSetting = psAllPages;
    QList<int> PageList;
    int RequestedPage = 1;
    TPrintWhat PrintWhat = pwAll;
    int Copies = 1;
    bool Collate = false;
    bool AllowPrintToFile = false;
    bool PrintToFile = false;
    QString FileName;
    QString DeviceType = QStringLiteral("Printer");
};

enum TPageRangeChoice : int
{
    rcAll,
    rcCurrentPage,
    rcPages
};

// The controls' state when OK is pressed.
struct TPrintDialogInput
{
    TPageRangeChoice Range = rcAll;
    QString PageRange;
    QString Copies = QStringLiteral("1");
    bool PrintToFile = false;
    QString FileName;
};

class TPrintDialogPresenter
{
public:
    // The layer's one file device.
    static constexpr const char* FileType = "PDF";
    static constexpr const char* FileExtension = "pdf";

    TPrintDialogPresenter(const TLangList& texts, QStringList printers, const QString& defaultPrinter,
                          TPrintRequest& request);

    // The printers offered, sorted, without the report's "Screen" and "Default"; empty hides the
    // list and shows text 1143008.
    const QStringList& Printers() const { return FPrinters; }
    int SelectedPrinter() const { return int(FPrinters.indexOf(FRequest.PrinterName)); }
    void SelectPrinter(int index);
    QString NoPrintersText() const;

    // The controls of the page range as the request sets them.
    TPageRangeChoice InitialRange() const;
    QString InitialPageRange() const;

    // "1,3,5-12" → 1, 3, 5 … 12; empty for no pages or anything else than numbers and ranges.
    static QList<int> ParsePageList(const QString& text);
    // The spin control: up to 999, down to 1; leaving the edit turns it into a number, 1 for none.
    static QString CopiesUp(const QString& copies);
    static QString CopiesDown(const QString& copies);
    static QString CopiesLeft(const QString& copies);
    // A name without extension, or ending in ".", gets the file type's extension.
    static QString CompleteExtension(const QString& fileName, const QString& extension);

    // The checks of OK. Message shows a warning, Ask a yes/no question (true for yes), FileExists
    // looks at the disk. True when the dialog closes with OK; the request then holds the choice.
    std::function<void(const QString& text)> Message;
    std::function<bool(const QString& question)> Ask;
    std::function<bool(const QString& fileName)> FileExists;
    bool Ok(const TPrintDialogInput& input);

private:
    QString Res(int id) const;

    const TLangList& FTexts;
    QStringList FPrinters;
    TPrintRequest& FRequest;
};
