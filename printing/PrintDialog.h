#pragma once

// The layer's dialog for every print: printer, page range, odd or even pages, copies and collation,
// and printing to a PDF file where the print allows it. Texts come from the language-text list; the
// decisions are those of TPrintDialogPresenter.

#include "PrintDialogPresenter.h"

#include <QDialog>
#include <QList>
#include <QPixmap>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

class TppPrintDialog2009 : public QDialog
{
public:
    // The request is read into the controls and written back on OK. Printers default to the
    // system's; where they are given, nonLocalPrinters names those of them on the network.
    TppPrintDialog2009(const TLangList& texts, TPrintRequest& request, QWidget* parent = nullptr,
                       std::optional<QStringList> printers = std::nullopt, QStringList nonLocalPrinters = {});
    ~TppPrintDialog2009() override;

    TPrintDialogPresenter& Presenter() { return *FPresenter; }
    void btnOKClick();
    // Opens the printer's properties dialog on the chosen printer; the print takes what it sets.
    void btnPrinterPropertiesClick();
    // The printer's properties dialog on that printer; true when it was left with OK.
    std::function<bool(QPrinter& printer)> RunPrinterProperties;

    QGroupBox* GroupBoxPrinter = nullptr;
    QLabel* lblPrinterName = nullptr;
    QComboBox* cbxPrinters = nullptr;
    QPushButton* btnPrinterProperties = nullptr;
    QLabel* lblPrinterTypeDesc = nullptr;
    QLabel* lblPrinterWhereDesc = nullptr;
    QLabel* lblNoPrintersInstalled = nullptr;
    QGroupBox* GroupBoxPageRange = nullptr;
    QRadioButton* rdbAll = nullptr;
    QRadioButton* rdbCurrentPage = nullptr;
    QRadioButton* rdbPages = nullptr;
    QLineEdit* edtPageRange = nullptr;
    QLabel* lblPageRangeDescription = nullptr;
    QGroupBox* GroupBoxCopies = nullptr;
    QSpinBox* edtCopies = nullptr;
    QLabel* imgCollate = nullptr;
    QCheckBox* cbxCollate = nullptr;
    QCheckBox* cbxBackgroundPrinting = nullptr;
    QComboBox* cbxPrintWhat = nullptr;
    QWidget* pnlPrintToFile = nullptr;
    QCheckBox* cbxPrintToFile = nullptr;
    QComboBox* cbxPrintToFileTypes = nullptr;
    QLineEdit* edtPrintToFileName = nullptr;
    QToolButton* spbPrintToFile = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The two collation pictures, drawn here: sheets 1 2 3 twice, or 1 1, 2 2, 3 3.
    static QPixmap CollationPicture(bool collated);
    // The pictures of the printer list, 16 x 16: 0 a local printer, 1 one on the network.
    const QList<QPixmap> imlPrinterTypes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An entry of the printer list on a cleared row: its picture at (left + 1, top), its name at
    // (left + 21, top + 2). Index -1 is the empty list.
    void cbxPrintersDrawItem(QPainter& painter, const QRect& row, int index, bool selected) const;
    void ShowPrinterInformation();
    void UpdatePrintToFileControls();

    const TLangList& FTexts;
    TPrintRequest& FRequest;
    std::unique_ptr<TPrintDialogPresenter> FPresenter;
};
