/*
 * Shows the print dialog and turns the user's settings into a print request. The constructor
 * collects the printers, creates the presenter and then builds the controls, in that order because
 * the presenter supplies their lists and starting values. Printer, background printing, collation
 * and the print-what choice are passed on as soon as they change. Page range, copies and file
 * output are gathered in btnOKClick, and the presenter's answer decides whether the dialog closes.
 * For questions and file names the presenter calls back through functions set here.
 */
#include "PrintDialog.h"

#include "LangList.h"
#include "PrintDialogPrinters.h"
#include "PrintJob.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The dialog's drawing of one entry of the printer list, used by the list that drops down and by the
// closed field alike.
using TDrawPrinterItem = std::function<void(QPainter& painter, const QRect& row, int index, bool selected)>;

// Passes the row number instead of the text to the drawing function, which looks up picture and
// name itself. The row number must therefore match the index in the presenter's printer list.
class PrinterItemDelegate final : public QAbstractItemDelegate
{
public:
    PrinterItemDelegate(TDrawPrinterItem draw, QObject* parent)
        : QAbstractItemDelegate(parent)
        , FDraw(std::move(draw))
    {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FDraw(*painter, option.rect, index.row(), option.state.testFlag(QStyle::State_Selected));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The width is taken from the view, and the height is fixed so that each row has the same
        // height as the closed field's drawing.
        return {option.rect.width(), PrinterRowHeight};
    }
    // Equals the height of the 16 x 16 printer pictures, which are drawn from the top of the row.
    // A larger picture needs a larger row here.
    static constexpr int PrinterRowHeight = 16;

private:
    TDrawPrinterItem FDraw;
};

// Replaces the painting of the closed field as well, because an item delegate only draws the rows
// of the list that drops down.
class PrinterComboBox final : public QComboBox
{
public:
    PrinterComboBox(TDrawPrinterItem draw, QWidget* parent)
        : QComboBox(parent)
        , FDraw(std::move(draw))
    {
        // Copies the member FDraw, since the parameter draw has already been moved from and may be
        // empty.
        setItemDelegate(new PrinterItemDelegate(FDraw, this)); // owned by the list
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // Text and icon are removed from the style's option, so that the style contributes the
        // frame and the arrow while FDraw alone draws the entry.
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // Centres a row of the list's height in the edit field: with a field 20 pixels high
        // starting at 3, the row starts at 3 + (20 - 16) / 2 = 5. It is drawn as not selected, so
        // the closed field keeps the normal colours.
        const int height = PrinterItemDelegate::PrinterRowHeight;
        FDraw(painter,
              QRect(field.left(), field.top() + (field.height() - height) / 2, field.width(), height),
              currentIndex(), false);
    }

private:
    TDrawPrinterItem FDraw;
};

// A printer of grey sheet metal with a white sheet coming out; one on the network stands on a
// blue line to the wall.
QPixmap PrinterTypePicture(bool network)
{
    QPixmap picture(16, 16);
    // A new pixmap has undefined content. The transparent ground also lets the highlight of a
    // selected row show through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    // The sheet is drawn before the housing, which then covers its lower edge and makes it seem to
    // come out of the printer.
    painter.drawRect(4, 1, 7, 5);
    painter.setBrush(QColor(170, 170, 170));
    painter.drawRect(1, 5, 13, 6);
    painter.fillRect(11, 7, 2, 1, QColor(40, 160, 40));
    if (network) {
        painter.setPen(QPen(QColor(30, 80, 200), 2));
        painter.drawLine(8, 12, 8, 14);
        painter.drawLine(2, 14, 14, 14);
    }
    return picture;
}

} // namespace

TppPrintDialog2009::TppPrintDialog2009(const TLangList& texts, TPrintRequest& request, QWidget* parent,
                                       std::optional<QStringList> printers, QStringList nonLocalPrinters)
    : QDialog(parent)
    , imlPrinterTypes{PrinterTypePicture(false), PrinterTypePicture(true)}
    , FTexts(texts)
    , FRequest(request)
{
    // The printers are looked up only when the caller gives no list. A given list is used as it
    // is: neither the PDF printer nor a default printer is added, and nonLocalPrinters must
    // already name the network printers in it.
    auto res = [&texts](int id) { return texts.getRes(id); };
    setWindowTitle(res(1143022));
    QString defaultPrinter;
    if (!printers) {
        printers = QStringList();
        for (const TInstalledPrinter& printer : PrintDialogPrinters::Installed()) {
            *printers << printer.Name;
            if (printer.Remote)
                nonLocalPrinters << printer.Name;
            if (printer.Default)
                defaultPrinter = printer.Name;
        }
        *printers << QString::fromLatin1(TPrintDialogPresenter::PdfPrinter);
    }
    FPresenter =
        std::make_unique<TPrintDialogPresenter>(texts, *printers, defaultPrinter, request, nonLocalPrinters);
    // These functions are the presenter's way to the user. They capture this, so they may be
    // called only while the dialog exists.
    FPresenter->Message = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
    // Only an explicit Yes counts as consent; closing the box gives false.
    FPresenter->Ask = [this](const QString& question) {
        QApplication::beep();
        return QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    FPresenter->FileExists = [](const QString& name) { return QFile::exists(name); };
    // Without a proposed name the dialog offers Report.pdf in the documents folder. The result is
    // empty when the user cancels.
    FPresenter->AskFileName = [this](const QString& proposed) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QFileDialog::getSaveFileName(
            this, windowTitle(), proposed.isEmpty() ? folder + QStringLiteral("/Report.pdf") : proposed,
            ReportFileDevices::Find(QStringLiteral("PDF"))->Description);
    };

    // The printer.
    GroupBoxPrinter = new QGroupBox(res(1143025), this);
    auto* printer = new QFormLayout(GroupBoxPrinter);
    lblPrinterName = new QLabel(res(1144010), GroupBoxPrinter);
    // The drawing function reads cbxPrinters and FPresenter when it runs. Both are set by the time
    // the dialog is first painted.
    cbxPrinters =
        new PrinterComboBox([this](QPainter& painter, const QRect& row, int index,
                                   bool selected) { cbxPrintersDrawItem(painter, row, index, selected); },
                            GroupBoxPrinter);
    // Rows stay in the presenter's order, because SelectPrinter and PrinterPicture are given the
    // row number. That is also why the PDF entry can show a translated text without losing its
    // meaning. Sorting the box would break the match.
    cbxPrinters->addItems(FPresenter->Printers());
    // The PDF "printer" in the words of Qt's own print dialog, in the language of Qt's texts.
    if (const qsizetype pdf =
            FPresenter->Printers().indexOf(QLatin1String(TPrintDialogPresenter::PdfPrinter));
        pdf >= 0)
        cbxPrinters->setItemText(int(pdf),
                                 QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"));
    btnPrinterProperties = new QPushButton(res(1144013), GroupBoxPrinter);
    auto* row = new QHBoxLayout;
    row->addWidget(cbxPrinters, 1);
    row->addWidget(btnPrinterProperties);
    // The labels' shortcut letters lead to their fields.
    lblPrinterName->setBuddy(cbxPrinters);
    printer->addRow(lblPrinterName, row);
    lblPrinterTypeDesc = new QLabel(GroupBoxPrinter);
    lblPrinterWhereDesc = new QLabel(GroupBoxPrinter);
    printer->addRow(res(1144011), lblPrinterTypeDesc);
    printer->addRow(res(1144012), lblPrinterWhereDesc);
    lblNoPrintersInstalled = new QLabel(FPresenter->NoPrintersText(), GroupBoxPrinter);
    printer->addRow(lblNoPrintersInstalled);
    // With no printers at all the notice takes the place of the list and its button; the two are
    // never shown together.
    const bool anyPrinter = !FPresenter->Printers().isEmpty();
    cbxPrinters->setVisible(anyPrinter);
    btnPrinterProperties->setVisible(anyPrinter);
    lblNoPrintersInstalled->setVisible(!anyPrinter);
    // Set before the signal is connected. Filling the box has already made row 0 current, and
    // neither that nor this call may reach SelectPrinter as a choice by the user.
    cbxPrinters->setCurrentIndex(FPresenter->SelectedPrinter());
    // The presenter is told first, because ShowPrinterInformation goes by FRequest.PrinterName and
    // not by the row of the box.
    connect(cbxPrinters, &QComboBox::currentIndexChanged, this, [this](int index) {
        FPresenter->SelectPrinter(index);
        ShowPrinterInformation();
    });
    // Kept as a replaceable function. btnPrinterPropertiesClick treats false, or an empty
    // function, as a cancelled dialog.
    RunPrinterProperties = [this](QPrinter& printer) {
        QPageSetupDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    connect(btnPrinterProperties, &QPushButton::clicked, this, [this] { btnPrinterPropertiesClick(); });

    // Page range and copies, side by side.
    GroupBoxPageRange = new QGroupBox(res(1143019), this);
    auto* range = new QVBoxLayout(GroupBoxPageRange);
    // The three buttons exclude each other because they share the group box as parent; moving one
    // to another parent would break this.
    rdbAll = new QRadioButton(res(1143003), GroupBoxPageRange);
    rdbCurrentPage = new QRadioButton(res(1143009), GroupBoxPageRange);
    rdbPages = new QRadioButton(res(1143020), GroupBoxPageRange);
    edtPageRange = new QLineEdit(GroupBoxPageRange);
    lblPageRangeDescription = new QLabel(res(1143011), GroupBoxPageRange);
    lblPageRangeDescription->setWordWrap(true);
    auto* pages = new QHBoxLayout;
    pages->addWidget(rdbPages);
    pages->addWidget(edtPageRange, 1);
    range->addWidget(rdbAll);
    range->addWidget(rdbCurrentPage);
    range->addLayout(pages);
    range->addWidget(lblPageRangeDescription);
    // A range other than current page or page list falls back to all pages.
    switch (FPresenter->InitialRange()) {
    case rcCurrentPage: rdbCurrentPage->setChecked(true); break;
    case rcPages: rdbPages->setChecked(true); break;
    default: rdbAll->setChecked(true); break;
    }
    // setText does not emit textEdited, so later calls from code would not switch to the page list
    // either. Likewise the two buttons below clear the edit on clicked, which setChecked does not
    // emit, and the clearing does not select rdbPages again.
    edtPageRange->setText(FPresenter->InitialPageRange());
    for (QRadioButton* button : {rdbAll, rdbCurrentPage})
        connect(button, &QRadioButton::clicked, edtPageRange, &QLineEdit::clear);
    // Typing into the page edit, or clicking into it (eventFilter), chooses the page list; the
    // controls are filled before this, so filling them chooses nothing.
    connect(edtPageRange, &QLineEdit::textEdited, rdbPages, [this] { rdbPages->setChecked(true); });
    // The filter is needed in addition to textEdited, because a mere click into the edit changes
    // no text.
    edtPageRange->installEventFilter(this);

    GroupBoxCopies = new QGroupBox(res(1143007), this);
    auto* copies = new QFormLayout(GroupBoxCopies);
    edtCopies = new QSpinBox(GroupBoxCopies);
    edtCopies->setRange(1, 999);
    // Brings the requested number into the range of the box: 0 becomes 1 and 1500 becomes 999.
    edtCopies->setValue(std::clamp(FRequest.Copies, 1, 999));
    copies->addRow(res(1144014), edtCopies);
    imgCollate = new QLabel(GroupBoxCopies);
    cbxCollate = new QCheckBox(res(1144015), GroupBoxCopies);
    cbxCollate->setChecked(FRequest.Collate);
    imgCollate->setPixmap(CollationPicture(FRequest.Collate));
    copies->addRow(imgCollate, cbxCollate);
    // The picture and FRequest follow the check box together. The connection comes after the first
    // setChecked, so the starting picture is set separately above.
    connect(cbxCollate, &QCheckBox::toggled, this, [this](bool collated) {
        FRequest.Collate = collated;
        imgCollate->setPixmap(CollationPicture(collated));
    });
    auto* middle = new QHBoxLayout;
    middle->addWidget(GroupBoxPageRange, 1);
    middle->addWidget(GroupBoxCopies);

    cbxBackgroundPrinting = new QCheckBox(res(1144073), this);
    cbxBackgroundPrinting->setVisible(FPresenter->BackgroundPrintingVisible());
    cbxBackgroundPrinting->setChecked(FPresenter->BackgroundPrintingChecked());
    connect(cbxBackgroundPrinting, &QCheckBox::toggled, this,
            [this](bool active) { FPresenter->SetBackgroundPrinting(active); });
    cbxPrintWhat = new QComboBox(this);
    // The order of the entries must match the values of TPrintWhat, since the index is cast to
    // that type and the stored value is used as index. A new entry needs its place in both.
    cbxPrintWhat->addItems({res(1144017), res(1144018), res(1144019)});
    cbxPrintWhat->setCurrentIndex(FRequest.PrintWhat);
    connect(cbxPrintWhat, &QComboBox::currentIndexChanged, this,
            [this](int index) { FRequest.PrintWhat = TPrintWhat(index); });
    auto* what = new QHBoxLayout;
    what->addStretch();
    auto* lblPrintWhat = new QLabel(res(1144016), this);
    lblPrintWhat->setBuddy(cbxPrintWhat);
    what->addWidget(lblPrintWhat);
    what->addWidget(cbxPrintWhat);

    // Printing to a file through the report's file devices, shown only where the print allows it.
    pnlPrintToFile = new QWidget(this);
    auto* file = new QFormLayout(pnlPrintToFile);
    cbxPrintToFile = new QCheckBox(res(1143026), pnlPrintToFile);
    cbxPrintToFile->setChecked(FPresenter->InitialPrintToFile());
    cbxPrintToFileTypes = new QComboBox(pnlPrintToFile);
    cbxPrintToFileTypes->addItems(FPresenter->FileTypes());
    cbxPrintToFileTypes->setCurrentIndex(FPresenter->InitialFileType());
    edtPrintToFileName = new QLineEdit(FRequest.FileName, pnlPrintToFile);
    spbPrintToFile = new QToolButton(pnlPrintToFile);
    spbPrintToFile->setText(QStringLiteral("..."));
    auto* name = new QHBoxLayout;
    name->addWidget(edtPrintToFileName, 1);
    name->addWidget(spbPrintToFile);
    file->addRow(cbxPrintToFile);
    file->addRow(res(1144011), cbxPrintToFileTypes);
    file->addRow(res(1144012), name);
    // Hiding the panel does not reset its controls: btnOKClick still reads their starting values.
    pnlPrintToFile->setVisible(FRequest.AllowPrintToFile);
    // The lambdas drop the signals' arguments, as the update reads the state of the controls
    // itself.
    connect(cbxPrintToFile, &QCheckBox::toggled, this, [this] { UpdatePrintToFileControls(); });
    connect(cbxPrintToFileTypes, &QComboBox::currentIndexChanged, this,
            [this] { UpdatePrintToFileControls(); });
    // Filter and suffix are asked for at each click, so they fit the type chosen last. The suffix
    // is added to a name typed without one, and cancelling leaves the edit as it was.
    connect(spbPrintToFile, &QToolButton::clicked, this, [this] {
        QFileDialog browse(this, QString(), edtPrintToFileName->text(), FPresenter->FileFilter());
        browse.setAcceptMode(QFileDialog::AcceptSave);
        browse.setDefaultSuffix(FPresenter->DefaultFileExt());
        if (browse.exec() == QDialog::Accepted && !browse.selectedFiles().isEmpty())
            edtPrintToFileName->setText(browse.selectedFiles().constFirst());
    });
    // The starting values were set before the connections, so the enabled state and the file name
    // have to be brought into line once by hand.
    UpdatePrintToFileControls();

    btnOK = new QPushButton(res(1100006), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(res(1100007), this);
    // OK does not lead straight to accept, because the presenter has to agree to the input first.
    // Cancel needs no check.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* footer = new QHBoxLayout;
    footer->addStretch();
    footer->addWidget(btnOK);
    footer->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBoxPrinter);
    layout->addLayout(middle);
    layout->addWidget(cbxBackgroundPrinting);
    layout->addLayout(what);
    layout->addWidget(pnlPrintToFile);
    layout->addLayout(footer);
    // Only the height comes from the layout, which must be complete by now.
    resize(502, sizeHint().height());
    // Fills the type and location labels for the first printer, whose selection was made before
    // the signal was connected.
    ShowPrinterInformation();
}

TppPrintDialog2009::~TppPrintDialog2009() = default;

void TppPrintDialog2009::ShowPrinterInformation()
{
    // The PDF printer has no properties of a device: it writes a file.
    const bool pdf = FRequest.PrinterName == QLatin1String(TPrintDialogPresenter::PdfPrinter);
    btnPrinterProperties->setEnabled(!pdf);
    if (pdf) {
        lblPrinterTypeDesc->setText(QStringLiteral("PDF"));
        lblPrinterWhereDesc->setText(QStringLiteral("FILE:"));
        return;
    }
    // The name may be unknown among the installed printers, for instance when the caller supplied
    // its own list. Find then gives null and both labels are emptied, so nothing of the previous
    // printer remains.
    const TInstalledPrinter* printer = PrintDialogPrinters::Find(FRequest.PrinterName);
    lblPrinterTypeDesc->setText(printer ? printer->MakeAndModel : QString());
    lblPrinterWhereDesc->setText(printer ? printer->Location : QString());
}

// Draws one entry for both the open list and the closed field. It paints its own background,
// because neither caller fills the row with the selection colour.
void TppPrintDialog2009::cbxPrintersDrawItem(QPainter& painter, const QRect& row, int index,
                                             bool selected) const
{
    const QPalette& palette = cbxPrinters->palette();
    painter.fillRect(row, palette.color(selected ? QPalette::Highlight : QPalette::Base));
    // The picture number is an index into imlPrinterTypes, which the constructor fills with the
    // plain printer at 0 and the network printer at 1.
    painter.drawPixmap(row.left() + 1, row.top(), imlPrinterTypes.at(FPresenter->PrinterPicture(index)));
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setFont(cbxPrinters->font());
    // The text starts at 21: 1 pixel margin, 16 for the picture and 4 as a gap.
    painter.drawText(row.adjusted(21, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     cbxPrinters->itemText(index));
}

bool TppPrintDialog2009::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only watched, not consumed: it goes on to the base class, so the click still
    // places the cursor in the edit.
    if (watched == edtPageRange && event->type() == QEvent::MouseButtonPress)
        rdbPages->setChecked(true);
    return QDialog::eventFilter(watched, event);
}

// Runs at the start and after each change of the check box or the type. The presenter gets the
// current type and name even while the controls are disabled, and returns the name to show.
void TppPrintDialog2009::UpdatePrintToFileControls()
{
    // The casts give the braced list one common element type, which it needs because the three
    // controls are of different classes.
    const bool toFile = cbxPrintToFile->isChecked();
    for (QWidget* control :
         {static_cast<QWidget*>(spbPrintToFile), static_cast<QWidget*>(cbxPrintToFileTypes),
          static_cast<QWidget*>(edtPrintToFileName)})
        control->setEnabled(toFile);
    // The name, the extension and the browse dialog's filter follow the chosen type.
    const QString name =
        FPresenter->FileTypeChosen(cbxPrintToFileTypes->currentIndex(), edtPrintToFileName->text());
    // Written only when it differs, since setText moves the cursor to the end and discards the
    // undo history.
    if (name != edtPrintToFileName->text())
        edtPrintToFileName->setText(name);
}

void TppPrintDialog2009::btnPrinterPropertiesClick()
{
    // The dialog works on the chosen printer with what was set for it before; what it sets reaches
    // the print only when it is left with OK.
    QPrinter printer(QPrinterInfo::printerInfo(FRequest.PrinterName), QPrinter::HighResolution);
    // The QPrinter is new at each click and knows only the device's own settings. Earlier accepted
    // properties must be applied before the dialog opens, or it would not show them.
    if (FRequest.PrinterChanged)
        PrintJob::ApplyPrinterProperties(FRequest.PrinterProperties, printer);
    // Leaving here keeps the properties accepted earlier, because only the local printer was
    // changed.
    if (!RunPrinterProperties || !RunPrinterProperties(printer))
        return;
    FPresenter->PrinterPropertiesAccepted(PrintJob::PrinterProperties(printer));
    ShowPrinterInformation();
}

// Collects the controls into one input and lets the presenter check it. The dialog closes only on
// true; otherwise it stays open with the input unchanged, so the user can correct it.
void TppPrintDialog2009::btnOKClick()
{
    TPrintDialogInput input;
    // All pages is the fallback when neither of the other buttons is checked.
    input.Range = rdbPages->isChecked() ? rcPages : rdbCurrentPage->isChecked() ? rcCurrentPage : rcAll;
    input.PageRange = edtPageRange->text();
    input.Copies = QString::number(edtCopies->value());
    input.PrintToFile = cbxPrintToFile->isChecked();
    input.FileType = cbxPrintToFileTypes->currentIndex();
    input.FileName = edtPrintToFileName->text();
    if (FPresenter->Ok(input)) {
        // Written before accept, so that the request is complete when exec returns to the caller.
        FRequest.Collate = cbxCollate->isChecked();
        accept();
    }
}

// Draws the picture beside the collate check box. Collated gives two stacks numbered 1 2 3;
// otherwise there are three stacks numbered 1 1, 2 2 and 3 3.
QPixmap TppPrintDialog2009::CollationPicture(bool collated)
{
    QPixmap picture(102, 53);
    picture.fill(QApplication::palette().color(QPalette::Button));
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    // Three stacks: each of three sheets 1 2 3 when collated, of two equal sheets otherwise.
    const int stacks = collated ? 2 : 3;
    const int sheets = collated ? 3 : 2;
    for (int stack = 0; stack < stacks; ++stack) {
        // Goes from the rearmost sheet to the front one, so that sheet 0 is painted last and lies
        // on top.
        for (int sheet = sheets - 1; sheet >= 0; --sheet) {
            // Stacks are 34 pixels apart, so three fill the width of 102. Each sheet further back
            // lies 5 pixels to the right and down: sheet 1 of stack 2 starts at x = 4 + 68 + 5 =
            // 77 and, 20 wide, stays inside the picture.
            const QRect paper(4 + stack * 34 + sheet * 5, 4 + sheet * 5, 20, 28);
            painter.setPen(Qt::black);
            painter.setBrush(Qt::white);
            painter.drawRect(paper);
            const int number = collated ? sheet + 1 : stack + 1;
            painter.drawText(paper.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop,
                             QString::number(number));
        }
    }
    return picture;
}
