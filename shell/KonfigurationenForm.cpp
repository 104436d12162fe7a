#include "KonfigurationenForm.h"

#include "CutCellTips.h"
#include "LibrarySettings.h"
#include "WrappedNameColumn.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The lists' panel: as wide as its least width until the planner drags the splitter.
class TListenPanel : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {minimumWidth(), QWidget::sizeHint().height()}; }
};

// A click in a list's empty part, below its rows, chooses nothing: the list keeps the choice it
// shows (the view would clear its selection, and the planner would see no choice).
class TKeepChoiceBelowRows : public QObject
{
public:
    explicit TKeepChoiceBelowRows(QTreeView* Tree)
        : QObject(Tree)
        , FTree(Tree)
    {
        Tree->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return Watched == FTree->viewport()
                   && !FTree->indexAt(static_cast<QMouseEvent*>(Event)->position().toPoint()).isValid();
        default: return false;
        }
    }

private:
    QTreeView* FTree;
};

QTreeView* NewTree(QWidget* Parent, const char* Name, QAbstractItemModel* Model)
{
    auto* tree = new QTreeView(Parent);
    tree->setObjectName(QLatin1String(Name));
    tree->setModel(Model);
    tree->setRootIsDecorated(false);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The system and the verdict as wide as their texts; the name takes the rest and grows with the
    // panel.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    new TWrappedNameColumn(tree, 0);
    new TKeepChoiceBelowRows(tree);
    return tree;
}
} // namespace

TKonfigurationenForm::TKonfigurationenForm(QWidget* Owner)
    : TMainPage(Owner)
    , FFastenerModel(new TArticleListModel(FPresenter, TArticleListModel::alFasteners, this))
    , FRailModel(new TArticleListModel(FPresenter, TArticleListModel::alRails, this))
    , FXRailModel(new TArticleListModel(FPresenter, TArticleListModel::alXRails, this))
    , FProofModel(new TProofTableModel(FPresenter, this))
{
    setObjectName(QStringLiteral("KonfigurationenForm"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The lists start 297 px wide (wider where their headings need it); the divider is a splitter
    // handle, so the planner can widen them to read long verdicts.
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setChildrenCollapsible(false);
    Splitter->setHandleWidth(3);
    Splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: rgb(0, 48, 94); }"));
    row->addWidget(Splitter);
    auto* left = new TListenPanel(Splitter);
    left->setObjectName(QStringLiteral("LeftPanel"));
    left->setMinimumWidth(ListsPanelWidth);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QToolBar(left);
    const auto button = [toolbar](const char* Name) {
        auto* b = new QToolButton(toolbar);
        b->setObjectName(QLatin1String(Name));
        b->setEnabled(false);
        toolbar->addWidget(b);
        return b;
    };
    tbSteckbrief = button("tbSteckbrief");
    tbZulassung = button("tbZulassung");
    tbDXF = button("tbDXF");
    // A tool bar shows and hides its widgets through their actions.
    FDxfAction = toolbar->actions().constLast();
    leftColumn->addWidget(toolbar);
    VSTHaken = NewTree(left, "VSTHaken", FFastenerModel);
    VSTSchienen = NewTree(left, "VSTSchienen", FRailModel);
    VSTXSchienen = NewTree(left, "VSTXSchienen", FXRailModel);
    leftColumn->addWidget(VSTHaken, 1);
    leftColumn->addWidget(VSTSchienen, 1);
    leftColumn->addWidget(VSTXSchienen, 1);
    lblNichtAngeboten = new QLabel(left);
    lblNichtAngeboten->setObjectName(QStringLiteral("lblNichtAngeboten"));
    lblNichtAngeboten->setWordWrap(true);
    leftColumn->addWidget(lblNichtAngeboten);
    Splitter->addWidget(left);

    auto* main = new QWidget(Splitter);
    auto* mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    VSTDach = new QTreeView(main);
    VSTDach->setObjectName(QStringLiteral("VSTDach"));
    VSTDach->setModel(FProofModel);
    VSTDach->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VSTDach->header()->setStretchLastSection(false);
    mainColumn->addWidget(VSTDach, 1);
    Footer = new QWidget(main);
    auto* footer = new QHBoxLayout(Footer);
    cbKragArmeVerlaengern = new QCheckBox(Footer);
    cbKragArmeVerlaengern->setObjectName(QStringLiteral("cbKragArmeVerlaengern"));
    footer->addWidget(cbKragArmeVerlaengern);
    panelLaengen = new QWidget(Footer);
    auto* laengen = new QHBoxLayout(panelLaengen);
    const char* lengths[6] = {"6000", "3000", "2400", "1800", "1200", "600"};
    for (int i = 0; i < 6; ++i) {
        cbLaengen[i] = new QCheckBox(QLatin1String(lengths[i]) + QStringLiteral(" mm"), panelLaengen);
        cbLaengen[i]->setObjectName(QStringLiteral("cb") + QLatin1String(lengths[i]));
        laengen->addWidget(cbLaengen[i]);
        QObject::connect(cbLaengen[i], &QCheckBox::clicked, this, [this, i](bool Checked) {
            FPresenter.SetLaenge(i, Checked);
            Sync();
        });
    }
    cbTeleskop = new QCheckBox(panelLaengen);
    cbTeleskop->setObjectName(QStringLiteral("cbTeleskop"));
    laengen->addWidget(cbTeleskop);
    footer->addWidget(panelLaengen);
    footer->addStretch();
    mainColumn->addWidget(Footer);
    Splitter->addWidget(main);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    for (QTreeView* tree : {VSTHaken, VSTSchienen, VSTXSchienen, VSTDach})
        new TCutCellTips(tree);

    QObject::connect(cbTeleskop, &QCheckBox::clicked, this, [this](bool Checked) {
        FPresenter.SetTeleskop(Checked);
        Sync();
    });
    QObject::connect(cbKragArmeVerlaengern, &QCheckBox::clicked, this, [this](bool Checked) {
        FPresenter.SetKragArmeVerlaengern(Checked);
        Sync();
    });
    const auto choose = [this](QTreeView* Tree, void (TKonfigurationenPresenter::*Choose)(int)) {
        QObject::connect(Tree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                         [this, Choose](const QModelIndex& Current) {
                             if (FSyncing || !Current.isValid())
                                 return;
                             (FPresenter.*Choose)(Current.row());
                             Sync();
                         });
    };
    choose(VSTHaken, &TKonfigurationenPresenter::ChooseFastener);
    // After a fastener the rail is chosen next (a simple calculation has no rails). The focus comes
    // as a click's would: other focus puts the view's current row on its first row, which would
    // choose that rail for the planner.
    QObject::connect(VSTHaken->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!FSyncing && !FPresenter.SimpleCalculation())
            VSTSchienen->setFocus(Qt::MouseFocusReason);
    });
    choose(VSTSchienen, &TKonfigurationenPresenter::ChooseRail);
    choose(VSTXSchienen, &TKonfigurationenPresenter::ChooseXRail);
    QObject::connect(tbSteckbrief, &QToolButton::clicked, this,
                     [this] { OpenDocument(FPresenter.SteckbriefFile()); });
    QObject::connect(tbZulassung, &QToolButton::clicked, this,
                     [this] { OpenDocument(FPresenter.ZulassungFile()); });
    // The drawing of the chosen configuration, as the print preview exports it.
    QObject::connect(tbDXF, &QToolButton::clicked, this, [this] {
        if (FExportDrawing && FPresenter.HasSelection())
            FExportDrawing(this);
    });
    FPresenter.OnKonfigurationChanged = [this] {
        if (OnKonfigurationChanged)
            OnKonfigurationChanged();
    };
    FPresenter.OnReCalculate = [this] {
        if (OnReCalculate)
            OnReCalculate();
    };
}

void TKonfigurationenForm::Init(QWidget* TabSheet, const TPageContext& Context)
{
    FTexts = Context.Texts;
    FExportDrawing = Context.ExportDrawing;
    // Without a drawing export in the window the button is not offered at all.
    FDxfAction->setVisible(bool(FExportDrawing));
    const TProjectData& project = *Context.Project;
    FPresenter.Init(project.getKonfigurationen(), Context.Language, project.getPlanungsparameter(),
                    project.getHausparameter(), Context.Texts);
    LoadResourceStrings();
    EmbedInto(TabSheet);
    ShowTab(false);
}

void TKonfigurationenForm::NotifyChange(bool DoNotHide)
{
    FPresenter.Refresh();
    Sync();
    ShowTab(DoNotHide);
}

void TKonfigurationenForm::ShowTab(bool DoNotHide)
{
    if (!OnTabVisible)
        return;
    if (FPresenter.HasKonfigurationen())
        OnTabVisible(true);
    else if (!DoNotHide)
        OnTabVisible(false);
}

void TKonfigurationenForm::LoadResourceStrings()
{
    const auto text = [this](std::int32_t Id) { return FTexts ? FTexts->getRes(Id) : QString(); };
    FFastenerModel->Header[0] = text(100036);
    FFastenerModel->Header[1] = text(100299);
    FRailModel->Header[1] = text(100299);
    FXRailModel->Header[0] = text(100317);
    for (TArticleListModel* model : {FFastenerModel, FRailModel, FXRailModel})
        model->Header[2] = text(100038);
    FProofModel->LabelHeader = text(100038);
    tbSteckbrief->setText(text(100313));
    tbZulassung->setText(text(100314));
    tbDXF->setText(text(100315));
    cbTeleskop->setText(text(100349));
    cbKragArmeVerlaengern->setText(text(100350));
    cbKragArmeVerlaengern->setToolTip(
        QStringLiteral("<b>%1</b><br>%2").arg(text(100350).toHtmlEscaped(), text(100446).toHtmlEscaped()));
    Sync();
}

void TKonfigurationenForm::Sync()
{
    FSyncing = true;
    // A calculation may have changed the layers since the texts were loaded.
    FRailModel->Header[0] = FPresenter.RailsHeader();
    FFastenerModel->Reset();
    FRailModel->Reset();
    FXRailModel->Reset();
    FProofModel->Reset();
    const auto select = [](QTreeView* Tree, int Row) {
        if (Row >= 0)
            Tree->selectionModel()->setCurrentIndex(Tree->model()->index(Row, 0),
                                                    QItemSelectionModel::ClearAndSelect
                                                        | QItemSelectionModel::Rows);
    };
    select(VSTHaken, FPresenter.SelectedFastener());
    select(VSTSchienen, FPresenter.SelectedRail());
    select(VSTXSchienen, FPresenter.SelectedXRail());
    const bool simple = FPresenter.SimpleCalculation();
    VSTXSchienen->setVisible(FPresenter.TwoLayers());
    const QStringList nichtAngeboten = FPresenter.NichtAngeboten();
    lblNichtAngeboten->setText(nichtAngeboten.join(QLatin1Char('\n')));
    lblNichtAngeboten->setVisible(!nichtAngeboten.isEmpty());
    VSTSchienen->setVisible(!simple);
    Footer->setVisible(!simple);
    VSTHaken->setColumnHidden(1, !FPresenter.ShowFastenerSystem());
    VSTSchienen->setColumnHidden(1, !FPresenter.ShowRailSystem());
    panelLaengen->setVisible(FPresenter.ShowLaengen());
    // The options are the planning's: they hold for the next calculation.
    for (int i = 0; i < 6; ++i)
        cbLaengen[i]->setChecked(FPresenter.Laenge(i));
    cbTeleskop->setChecked(FPresenter.Teleskop());
    cbKragArmeVerlaengern->setChecked(FPresenter.KragArmeVerlaengern());
    VSTDach->expandAll();
    // The label column is at least 250 wide and as wide as its longest row, child rows indented.
    VSTDach->header()->resizeSection(
        0, std::max(250, static_cast<QAbstractItemView*>(VSTDach)->sizeHintForColumn(0)));
    // A zone column is at least 75 wide and as wide as its caption and its values (two-layer
    // values are long); the planner can widen it further.
    VSTDach->header()->setSectionResizeMode(QHeaderView::Interactive);
    for (int zone = 0; zone < FPresenter.ZoneCount(); ++zone) {
        const int column = zone + 1;
        VSTDach->setColumnHidden(column, !FPresenter.ZoneUsed(zone));
        VSTDach->resizeColumnToContents(column);
        VSTDach->header()->resizeSection(column, std::max(75, VSTDach->header()->sectionSize(column)));
    }
    FitListsPanel();
    tbSteckbrief->setEnabled(QFileInfo::exists(FPresenter.SteckbriefFile()));
    tbZulassung->setEnabled(QFileInfo::exists(FPresenter.ZulassungFile()));
    tbDXF->setEnabled(FExportDrawing && FPresenter.HasSelection());
    FSyncing = false;
}

void TKonfigurationenForm::FitListsPanel()
{
    // The names wrap in their column; a heading does not: the panel is at least as wide as each
    // list's heading and its other columns need ("Kreuzschienen (obere Lage)" beside long verdicts).
    int noetig = ListsPanelWidth;
    for (QTreeView* tree : {VSTHaken, VSTSchienen, VSTXSchienen}) {
        if (tree->isHidden())
            continue;
        const QHeaderView* header = tree->header();
        int breite = header->sectionSizeHint(0) + 2 * tree->frameWidth();
        for (int column = 1; column < header->count(); ++column)
            if (!header->isSectionHidden(column))
                breite += header->sectionSize(column);
        noetig = std::max(noetig, breite);
    }
    Splitter->widget(0)->setMinimumWidth(noetig);
}

void TKonfigurationenForm::OpenDocument(const QString& FileName)
{
    if (FileName.isEmpty())
        return;
    if (!QFileInfo::exists(FileName) || !QDesktopServices::openUrl(QUrl::fromLocalFile(FileName)))
        UniObject::ShowLibraryMessage(
            QStringLiteral("Das Dokument \"%1\" ist nicht vorhanden oder kann nicht geöffnet werden.")
                .arg(FileName),
            mtError, {mbOK}, 0);
}
