/*
 * Builds the page's widgets and connects them to the presenter, which holds the rows and decides
 * what is shown. The tool bar actions call the presenter, and the presenter answers through
 * callbacks that refresh the list, ask for file names, show messages and open or close the
 * progress window. The constructor only lays out and connects; Init then hands over language,
 * configurations and texts, which fills the list for the first time. After each change of rows or
 * captions the model is reset before the columns are fitted, because the widths are measured on
 * what the model returns.
 */
#include "StueckListenForm.h"

#include "OmnuDialog.h"
#include "ProjectData.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>

namespace {

const QString XlsxFilter = QStringLiteral("Excel (*.xlsx)");
// The page's light grey (14737632).
const QColor PanelGrey(0xE0, 0xE0, 0xE0);

// Neutral pictures of our own: a sheet with a grid and an arrow out of it (export) or into it.
QIcon SheetIcon(bool Import, bool Everything)
{
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x60, 0x30), 1));
    p.setBrush(Qt::white);
    p.drawRect(3, 3, 20, 26);
    // Draws the grid lines at y = 9, 14, 19 and 24; the sheet's lower edge at 29 is already part
    // of the rectangle.
    for (int y = 9; y < 29; y += 5)
        p.drawLine(3, y, 23, y);
    p.drawLine(11, 3, 11, 29);
    if (Everything)
        p.fillRect(4, 4, 7, 5, QColor(0x00, 0x66, 0xCC));
    p.setPen(QPen(QColor(0x00, 0x66, 0xCC), 3));
    // The shaft runs from 18 to 30 for an export and from 30 to 18 for an import. The head's
    // strokes start at the tip and go 5 pixels back along the shaft, to x = 25 or x = 23.
    const int from = Import ? 30 : 18;
    const int to = Import ? 18 : 30;
    p.drawLine(from, 20, to, 20);
    const int tip = to;
    const int back = Import ? tip + 5 : tip - 5;
    p.drawLine(tip, 20, back, 15);
    p.drawLine(tip, 20, back, 25);
    return QIcon(pixmap);
}

} // namespace

// The callbacks have to be set before Init runs, since the presenter's first NotifyChange already
// reports through them.
TStueckListenForm::TStueckListenForm(QWidget* Owner)
    : TMainPage(Owner)
{
    setObjectName(QStringLiteral("StueckListenForm"));
    auto* outer = new QVBoxLayout(this); // owned by the form
    outer->setContentsMargins(0, 0, 0, 0);
    parentPanel = new QWidget(this);
    parentPanel->setObjectName(QStringLiteral("parentPanel"));
    // Without this flag the palette's window colour would not be painted on a child widget; the
    // divider below needs it for the same reason.
    parentPanel->setAutoFillBackground(true);
    QPalette palette = parentPanel->palette();
    palette.setColor(QPalette::Window, PanelGrey);
    parentPanel->setPalette(palette);
    outer->addWidget(parentPanel);

    auto* row = new QHBoxLayout(parentPanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    tlbStuecklistenControl = new QToolBar(parentPanel);
    tlbStuecklistenControl->setObjectName(QStringLiteral("tlbStuecklistenControl"));
    tlbStuecklistenControl->setOrientation(Qt::Vertical);
    tlbStuecklistenControl->setIconSize(QSize(32, 32));
    tlbStuecklistenControl->setFixedWidth(50);
    // The actions start without text; LoadResourceStrings gives them their tool tips.
    actExportStueckliste = tlbStuecklistenControl->addAction(SheetIcon(false, false), QString());
    actExportStueckliste->setObjectName(QStringLiteral("actExportStueckliste"));
    actExportAllArticle = tlbStuecklistenControl->addAction(SheetIcon(false, true), QString());
    actExportAllArticle->setObjectName(QStringLiteral("actExportAllArticle"));
    actImportAllArticle = tlbStuecklistenControl->addAction(SheetIcon(true, true), QString());
    actImportAllArticle->setObjectName(QStringLiteral("actImportAllArticle"));
    row->addWidget(tlbStuecklistenControl, 0, Qt::AlignTop);

    auto* divider = new QWidget(parentPanel);
    divider->setObjectName(QStringLiteral("pnlDivider"));
    divider->setFixedWidth(2);
    divider->setAutoFillBackground(true);
    QPalette red = divider->palette();
    red.setColor(QPalette::Window, Qt::red);
    divider->setPalette(red);
    row->addWidget(divider);

    VSTStueckListe = new QTreeView(parentPanel);
    VSTStueckListe->setObjectName(QStringLiteral("VSTStueckListe"));
    VSTStueckListe->setRootIsDecorated(false);
    VSTStueckListe->setUniformRowHeights(true);
    VSTStueckListe->setSelectionMode(QAbstractItemView::NoSelection);
    VSTStueckListe->setFocusPolicy(Qt::ClickFocus);
    // CurrentChanged opens the editor as soon as an editable cell becomes the current one. The
    // triggers have no effect on cells for which the model's flags leave out ItemIsEditable.
    VSTStueckListe->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
                                    | QAbstractItemView::CurrentChanged);
    VSTStueckListe->setStyleSheet(
        QStringLiteral("QTreeView::item { height: 25px; border: 1px solid #d0d0d0; }"));
    FModel = new TStueckListenModel(FPresenter, this); // owned by the form
    VSTStueckListe->setModel(FModel);
    QHeaderView* header = VSTStueckListe->header();
    header->setMinimumHeight(25);
    // A tree view stretches its last section by default, which would compete with the description
    // for the spare width. The resize mode of section 1 can only be set after setModel, because
    // the header has no sections before that.
    header->setStretchLastSection(false);
    // The description takes the width the other columns leave; they fit their contents (FitColumns).
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    // The failure label sits above the list and takes no room while hidden; the stretch factor
    // gives the list all remaining height.
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    lblNichtNachgewiesen = new QLabel(parentPanel);
    lblNichtNachgewiesen->setObjectName(QStringLiteral("lblNichtNachgewiesen"));
    lblNichtNachgewiesen->setStyleSheet(QStringLiteral("color: white; background-color: red; padding: 4px;"
                                                       " font-weight: bold;"));
    lblNichtNachgewiesen->hide();
    column->addWidget(lblNichtNachgewiesen);
    column->addWidget(VSTStueckListe, 1);
    row->addLayout(column, 1);

    // The presenter calls this once its rows are filled and sorted. An empty failure text hides
    // the label, so a warning from the previously selected configuration does not stay.
    FPresenter.OnRowsChanged = [this] {
        FModel->Reset();
        FitColumns();
        const QString failure = FPresenter.FailureText();
        lblNichtNachgewiesen->setText(failure);
        lblNichtNachgewiesen->setVisible(!failure.isEmpty());
    };
    // The page's own handler is looked up at each call, so it may be assigned after construction.
    FPresenter.OnTabVisible = [this](bool Visible) {
        if (OnTabVisible)
            OnTabVisible(Visible);
    };
    FPresenter.OnChanged = [this] {
        if (OnParameterChanged)
            OnParameterChanged();
    };
    // An empty name means the dialog was cancelled and must stay empty, or the presenter would go
    // on to save a file called ".xlsx". Otherwise "bill" becomes "bill.xlsx", while "Bill.XLSX" is
    // left as it is.
    FPresenter.AskSaveFileName = [this] {
        QString name = QFileDialog::getSaveFileName(this, QString(), QString(), XlsxFilter);
        if (!name.isEmpty() && !name.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
            name += QStringLiteral(".xlsx");
        return name;
    };
    FPresenter.AskOpenFileName = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), XlsxFilter);
    };
    FPresenter.OnMessage = [](const QString& Instruction, const QString& Message, TMsgDlgType Type) {
        OmnuDialog::ShowMessageDlgWithInstruction(Instruction, Message, Type, {mbOK});
    };
    // The import calls this with true before reading and with false on success and failure alike,
    // before it shows its message. Resetting FProgress destroys the window.
    FPresenter.OnProgress = [this](bool Shown) {
        if (!Shown) {
            FProgress.reset();
            return;
        }
        auto wait =
            std::make_unique<TOmnuDialogForm>(FPresenter.WaitCaption(), QString(), QStringLiteral("Updating"),
                                              mtInformation, TMsgDlgButtons(), true);
        wait->ProgressBar1->setRange(0, 0); // marquee
        // show returns at once, so the import can go on; a modal exec would hold it up until the
        // window was closed.
        wait->show();
        FProgress = std::move(wait);
    };
    connect(actExportStueckliste, &QAction::triggered, this, [this] { FPresenter.ExportStueckliste(); });
    connect(actExportAllArticle, &QAction::triggered, this, [this] { FPresenter.ExportAllArticle(); });
    connect(actImportAllArticle, &QAction::triggered, this, [this] { FPresenter.ImportAllArticle(); });
}

// Has to run again after each change of rows or captions. With a usual width of 75, a figure
// column needing 40 pixels gets 75 and one needing 90 gets 90. Column 1 is left out because the
// header stretches it.
void TStueckListenForm::FitColumns()
{
    // The article number (what an installer orders by) and the figures are at least as wide as
    // their contents, the figures at least their usual width.
    for (int c = 0; c < TStueckListenPresenter::ColumnCount; ++c) {
        if (c == 1 || !TStueckListenPresenter::ColumnVisible(c))
            continue;
        VSTStueckListe->resizeColumnToContents(c);
        VSTStueckListe->setColumnWidth(
            c, std::max(VSTStueckListe->columnWidth(c), c == 0 ? 0 : TStueckListenPresenter::ColumnWidth(c)));
    }
}

TStueckListenForm::~TStueckListenForm() = default;

void TStueckListenForm::Init(QWidget* TabSheet, const TPageContext& Context)
{
    // Uses the same test as FitColumns, so a hidden column is never measured.
    for (int c = 0; c < TStueckListenPresenter::ColumnCount; ++c)
        VSTStueckListe->setColumnHidden(c, !TStueckListenPresenter::ColumnVisible(c));
    EmbedInto(TabSheet);
    FCurrentLanguage = Context.CurrentLanguage;
    // The language is set before the presenter's Init, whose refresh already shows the articles'
    // descriptions. The callback, if there is one, wins over the language stored in the context.
    FPresenter.SetLanguage(FCurrentLanguage ? FCurrentLanguage() : Context.Language);
    FPresenter.Init(Context.Project ? Context.Project->getKonfigurationen() : TKonfigurationen(),
                    Context.Texts);
    // Comes last because the column captions are looked up in the texts that the presenter has
    // just received.
    LoadResourceStrings();
}

void TStueckListenForm::NotifyChange()
{
    FPresenter.NotifyChange();
}

void TStueckListenForm::LoadResourceStrings()
{
    // The articles are named in the new language as well.
    if (FCurrentLanguage)
        FPresenter.SetLanguage(FCurrentLanguage());
    // The model keeps no texts of its own, so a reset is enough to make the view fetch the
    // descriptions again.
    FModel->Reset();
    actExportStueckliste->setToolTip(FPresenter.ActionHint(0));
    actExportAllArticle->setToolTip(FPresenter.ActionHint(1));
    actImportAllArticle->setToolTip(FPresenter.ActionHint(2));
    FModel->headerDataChanged(Qt::Horizontal, 0, TStueckListenPresenter::ColumnCount - 1);
    // The captions count towards the width of a column as well, so the fit follows the header's
    // update.
    FitColumns();
}
