#pragma once

// The decisions of the print dialog without a window: the printer list, the page range with its
// page-list parser, odd or even pages, copies and collation, background printing, printing to a file
// through the report's file devices, and the checks made on OK. The dialog widget shows what this
// decides and asks the questions it raises.

#include "ReportFileDevices.h"

#include <QList>
#include <QMarginsF>
#include <QSizeF>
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

// Pages First to Last of a page list ("5-12"; a single page has First == Last).
struct TPageRange
{
    int First = 1;
    int Last = 1;

    bool operator==(const TPageRange&) const = default;
};

// Whether a report may print in the background (Enabled shows the dialog's box) and whether it does.
struct TBackgroundPrintSettings
{
    bool Enabled = false;
    bool Active = false;
};

// What the printer's properties dialog sets, as plain values the print takes over: the paper in
// millimetres as it stands upright, its orientation and the margins in millimetres.
struct TPrinterProperties
{
    QSizeF PaperMM;
    bool Landscape = false;
    QMarginsF MarginsMM;

    bool operator==(const TPrinterProperties&) const = default;
};

// What a print asks for, filled by the dialog on OK. PageCount is the report's, 0 when not known.
struct TPrintRequest
{
    QString PrinterName;
    // Set when the printer's properties dialog was left with OK; the printer then takes
    // PrinterProperties.
    bool PrinterChanged = false;
    TPrinterProperties PrinterProperties;
    TPageSetting PageSetting = psAllPages;
    QList<TPageRange> PageList;
    int RequestedPage = 1;
    int PageCount = 0;
    TPrintWhat PrintWhat = pwAll;
    int Copies = 1;
    bool Collate = false;
    TBackgroundPrintSettings BackgroundPrintSettings;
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
    int FileType = 0;
    QString FileName;
};

class TPrintDialogPresenter
{
public:
    // The printer that writes a PDF file, offered beside the system's printers (as the platform's own
    // print dialogs do), so that a machine without a printer still prints: OK asks for the file.
    static constexpr const char* PdfPrinter = "Print to PDF";

    // nonLocalPrinters names the printers reached over the network.
    TPrintDialogPresenter(const TLangList& texts, QStringList printers, const QString& defaultPrinter,
                          TPrintRequest& request, QStringList nonLocalPrinters = {});

    // The printers offered, sorted, without the report's "Screen" and "Default"; empty hides the
    // list and shows text 1143008.
    const QStringList& Printers() const { return FPrinters; }
    // The picture an entry of the list shows: 1 for a printer on the network, and where there is no
    // entry; 0 for a local one (the PDF printer is one).
    int PrinterPicture(int index) const;
    int SelectedPrinter() const { return int(FPrinters.indexOf(FRequest.PrinterName)); }
    void SelectPrinter(int index);
    QString NoPrintersText() const;

    // The controls of the page range as the request sets them.
    TPageRangeChoice InitialRange() const;
    QString InitialPageRange() const;

    // The file types offered (when the print allows file output), the one chosen at the start, and
    // whether "print to file" starts ticked: when the request names a file device.
    QStringList FileTypes() const;
    int InitialFileType() const;
    bool InitialPrintToFile() const;
    // The background-printing box: shown when the settings enable it, ticked when they are active.
    bool BackgroundPrintingVisible() const { return FRequest.BackgroundPrintSettings.Enabled; }
    bool BackgroundPrintingChecked() const { return FRequest.BackgroundPrintSettings.Active; }
    void SetBackgroundPrinting(bool active) { FRequest.BackgroundPrintSettings.Active = active; }
    // The printer's properties dialog was left with OK: the print takes what it set.
    void PrinterPropertiesAccepted(const TPrinterProperties& properties);

    // Choosing a file type: the name takes the type's extension in place of another file type's
    // ("bericht.pdf" becomes "bericht.xlsx"); a name without one is completed on OK. The browse
    // dialog's default extension and filter follow the type.
    QString FileTypeChosen(int type, const QString& fileName);
    const QString& DefaultFileExt() const { return FDefaultFileExt; }
    const QString& FileFilter() const { return FFileFilter; }

    // "1,3,5-12" → 1, 3, 5-12; empty for no pages. An entry that is no page number or range of
    // ascending page numbers makes the whole list empty and is named in badEntry.
    static QList<TPageRange> ParsePageList(const QString& text, QString* badEntry = nullptr);
    // The pages of a report of pageCount pages that a request prints, in print order: all, the
    // requested page or the list (pages the report lacks left out), odd or even ones among them,
    // and for a printer the copies, collated (1 2 1 2) or not (1 1 2 2). A file gets each page once.
    static QList<int> PageSequence(int pageCount, const TPrintRequest& request);
    // The spin control: up to 999, down to 1; leaving the edit turns it into a number, 1 for none.
    static QString CopiesUp(const QString& copies);
    static QString CopiesDown(const QString& copies);
    static QString CopiesLeft(const QString& copies);
    // A name without extension, or ending in ".", gets the file type's extension.
    static QString CompleteExtension(const QString& fileName, const QString& extension);

    // The checks of OK. Message shows a warning, Ask a yes/no question (true for yes), FileExists
    // looks at the disk, AskFileName asks where the PDF printer writes (empty: cancelled). True when
    // the dialog closes with OK; the request then holds the choice.
    std::function<void(const QString& text)> Message;
    std::function<bool(const QString& question)> Ask;
    std::function<bool(const QString& fileName)> FileExists;
    std::function<QString(const QString& proposed)> AskFileName;
    bool Ok(const TPrintDialogInput& input);

private:
    QString Res(int id) const;
    bool Fail(const QString& text) const;
    bool AcceptPages(const TPrintDialogInput& input, TPrintRequest& chosen) const;
    bool AcceptFile(const TPrintDialogInput& input) const;

    const TLangList& FTexts;
    QStringList FPrinters;
    QStringList FNonLocalPrinters;
    TPrintRequest& FRequest;
    QString FDefaultFileExt;
    QString FFileFilter;
};
