/*
 * Shows the module table as a dialog and turns input into calls on FPresenter, which holds the
 * rows and makes the decisions. A cell edit goes from the delegate's editor through
 * TModulTableModel::setData into the presenter, and comes back as dataChanged or a presenter
 * callback that refreshes the actions. Enter, Up and Down are caught by an application-wide event
 * filter, which commits the open editor and posts EditCell for the cell that NextCell names. OK,
 * Cancel and the window's close button first get a modal result from the presenter and then end
 * the dialog through Close.
 */
#include "ModulTableForm.h"

#include "ModulTableModel.h"
#include "NumericEdit.h"
#include "PlanungsTexte.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The in-place editor of one column, within the column's limits.
class TSpaltenDelegate : public QStyledItemDelegate
{
public:
    TSpaltenDelegate(TModulTablePresenter::TEditor Editor, QObject* Parent)
        : QStyledItemDelegate(Parent)
        , FEditor(Editor)
    {}

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        switch (FEditor.Art) {
        case TModulTablePresenter::eaText: return new QLineEdit(Parent);
        case TModulTablePresenter::eaFloat: {
            auto* edit =
                new TNumericEdit(FEditor.Minimum, FEditor.Maximum, FEditor.Decimals, QString(), Parent);
            // Enter belongs to the form's eventFilter, which moves the edit to the next cell, so
            // the editor must not move the focus itself.
            edit->SetEnterMovesFocus(false);
            return edit;
        }
        case TModulTablePresenter::eaJaNein: {
            auto* combo = new QComboBox(Parent);
            // The order matters: the indexes 0 and 1 are the values that EditValue returns and
            // SetValue expects for no and yes.
            combo->addItems({QStringLiteral("Nein"), QStringLiteral("Ja")});
            return combo;
        }
        // The check box column has eaNone and so gets no editor.
        default: return nullptr;
        }
    }
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
    {
        const QVariant value = Index.data(Qt::EditRole);
        if (auto* edit = dynamic_cast<TNumericEdit*>(Editor))
            edit->SetValueQuietly(value.toDouble());
        else if (auto* combo = dynamic_cast<QComboBox*>(Editor))
            combo->setCurrentIndex(value.toInt());
        else if (auto* line = dynamic_cast<QLineEdit*>(Editor))
            line->setText(value.toString());
    }
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override
    {
        if (auto* edit = dynamic_cast<TNumericEdit*>(Editor)) {
            // Takes in text that is still being typed, so that value() matches what the editor
            // shows.
            edit->interpretText();
            Model->setData(Index, edit->value());
        } else if (auto* combo = dynamic_cast<QComboBox*>(Editor)) {
            Model->setData(Index, combo->currentIndex());
        } else if (auto* line = dynamic_cast<QLineEdit*>(Editor)) {
            Model->setData(Index, line->text());
        }
    }
    void updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                              const QModelIndex&) const override
    {
        // Shrinks by one pixel on each side, then moves down by one: a cell of 80 x 25 at (0, 0)
        // gets an editor of 78 x 23 at (1, 2).
        Editor->setGeometry(Option.rect.adjusted(1, 1, -1, -1).translated(0, 1));
    }

private:
    TModulTablePresenter::TEditor FEditor;
};
} // namespace

TModulTableForm::TModulTableForm(QWidget* Owner, const TLangList* Texts)
    : QDialog(Owner)
    , FPresenter(Texts)
{
    using PlanungsTexte::Res;
    setWindowTitle(Res(Texts, 100312, "Modultabelle"));
    resize(873, 399);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tbModulTable = new QToolBar(this);
    tbModulTable->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbModulTable->setIconSize(QSize(32, 16));
    actInsertModul = tbModulTable->addAction(Res(Texts, 100309, "Modul einfügen"));
    actDeleteModul = tbModulTable->addAction(Res(Texts, 100310, "Modul löschen"));
    actSaveModule = tbModulTable->addAction(Res(Texts, 100311, "Module speichern"));
    actExportSelected = tbModulTable->addAction(QStringLiteral("Exportieren"));
    actExportSelected->setObjectName(QStringLiteral("actExportSelected"));
    actExportSelected->setVisible(false);
    actChangeSaveDir = tbModulTable->addAction(QStringLiteral("Speicherort ändern"));
    layout->addWidget(tbModulTable);

    VSTModule = new QTableView(this);
    FModel = new TModulTableModel(FPresenter, this);
    VSTModule->setModel(FModel);
    VSTModule->verticalHeader()->hide();
    VSTModule->verticalHeader()->setDefaultSectionSize(25);
    VSTModule->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    VSTModule->setSelectionBehavior(QAbstractItemView::SelectItems);
    VSTModule->horizontalHeader()->setSortIndicatorShown(true);
    VSTModule->horizontalHeader()->setSectionsClickable(true);
    for (int c = 0; c < TModulTablePresenter::ColumnCount; ++c) {
        // The view does not take ownership of a delegate, so each one is made a child of VSTModule
        // and is destroyed with it.
        VSTModule->setItemDelegateForColumn(c,
                                            new TSpaltenDelegate(TModulTablePresenter::Editor(c), VSTModule));
        // No narrower than its title.
        VSTModule->setColumnWidth(c, std::max(TModulTablePresenter::ColumnWidth(c),
                                              VSTModule->horizontalHeader()->sectionSizeHint(c)));
    }
    VSTModule->setColumnHidden(8, true);
    // Wide enough for every column, with room for the vertical scroll bar.
    int spalten = 2 * VSTModule->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < TModulTablePresenter::ColumnCount; ++c)
        spalten += VSTModule->isColumnHidden(c) ? 0 : VSTModule->columnWidth(c);
    // Only ever widens. The declared widths of the shown columns add up to 849, so the 873 set
    // above leaves 24 pixels for frame and scroll bar before the dialog has to grow; wider titles
    // use that up sooner.
    resize(std::max(width(), spalten), height());
    layout->addWidget(VSTModule, 1);

    auto* footer = new QWidget(this);
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->addStretch();
    btnOk = new QPushButton(Res(Texts, 1100006, "OK"), footer);
    btnCancel = new QPushButton(Res(Texts, 1100007, "Abbrechen"), footer);
    footerLayout->addWidget(btnOk);
    footerLayout->addWidget(btnCancel);
    layout->addWidget(footer);

    // FPresenter filled its rows in the initializer list, before these callbacks were set, so the
    // first state of the actions comes from the UpdateActions call at the end of the constructor.
    FPresenter.OnRowsChanged = [this] {
        FModel->Neu();
        UpdateActions();
    };
    FPresenter.OnChanged = [this] { UpdateActions(); };
    // A tick decides whether rows can be deleted but does not raise OnChanged, so the delete
    // action follows the model's signal.
    connect(FModel, &QAbstractItemModel::dataChanged, this, [this] { UpdateActions(); });
    // The newly focused cell is edited at once.
    connect(
        VSTModule->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& Current) {
            // Runs queued, so the edit starts only after the view has finished moving its current
            // cell.
            if (Current.isValid())
                VSTModule->edit(Current);
        },
        Qt::QueuedConnection);
    connect(actInsertModul, &QAction::triggered, this, [this] { FPresenter.InsertModul(); });
    connect(actDeleteModul, &QAction::triggered, this, [this] { FPresenter.DeleteModule(); });
    connect(actSaveModule, &QAction::triggered, this, [this] {
        // Ends an edit in progress first, so that its value is saved too.
        tbModulTable->setFocus();
        FPresenter.SaveModule();
    });
    AskFolder = [this](const QString& Start) {
        return QFileDialog::getExistingDirectory(this, QString(), Start);
    };
    AskExportFile = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("Datenbank (*.db)"));
    };
    connect(actExportSelected, &QAction::triggered, this,
            [this] { FPresenter.ExportSelected(AskExportFile); });
    connect(actChangeSaveDir, &QAction::triggered, this, [this] {
        const QString folder = AskFolder ? AskFolder(FPresenter.DatabaseFolder()) : QString();
        if (!folder.isEmpty())
            FPresenter.ChangeSaveDir(folder);
    });
    connect(VSTModule->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int Column) {
        // Sort settles the direction, so the arrow is set after it: the first click on a column
        // gives ascending, the second descending.
        FPresenter.Sort(Column);
        VSTModule->horizontalHeader()->setSortIndicator(
            Column, FPresenter.SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    connect(btnOk, &QPushButton::clicked, this, [this] { Close(FPresenter.CloseQuery()); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Close(FPresenter.Cancel()); });
    // Keys go to the editor or a child of it, not to the dialog, so the filter sits on the
    // application. It is installed last because eventFilter relies on VSTModule.
    qApp->installEventFilter(this);
    UpdateActions();
}

TModulTableForm::~TModulTableForm()
{
    // Taken off before the members and child widgets that eventFilter uses are destroyed.
    qApp->removeEventFilter(this);
}

void TModulTableForm::UpdateActions()
{
    actDeleteModul->setEnabled(FPresenter.DeleteEnabled());
    actSaveModule->setEnabled(FPresenter.SaveEnabled());
}

void TModulTableForm::Close(int Result)
{
    // mrNone comes from CloseQuery when the question was cancelled or the save failed; the dialog
    // then stays open.
    if (Result == mrNone)
        return;
    // Set before done(), so that a close event arising from it passes without a second question.
    FClosing = true;
    done(Result);
}

void TModulTableForm::closeEvent(QCloseEvent* Event)
{
    if (FClosing) {
        Event->accept();
        return;
    }
    const int result = FPresenter.CloseQuery();
    if (result == mrNone) {
        Event->ignore();
        return;
    }
    // The event is refused even when the dialog may close, because Close ends it through done(),
    // which carries the modal result.
    Event->ignore();
    Close(result);
}

// A row or column outside the table gives an invalid index and starts nothing. The case of an
// unchanged current cell does occur: with a single row, Down wraps from row 0 to row 0, no
// currentChanged follows, and the edit has to be started directly.
void TModulTableForm::EditCell(int Row, int Column)
{
    const QModelIndex index = FModel->index(Row, Column);
    if (!index.isValid())
        return;
    VSTModule->setFocus();
    // Moving the current cell starts its edit already.
    if (VSTModule->currentIndex() == index)
        VSTModule->edit(index);
    else
        VSTModule->setCurrentIndex(index);
}

bool TModulTableForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(Watched, Event);
    auto* editor = qobject_cast<QWidget*>(Watched);
    if (!editor || !VSTModule->isAncestorOf(editor) || editor == VSTModule)
        return QDialog::eventFilter(Watched, Event);
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Keys with these modifiers stay with the editor, for example for selecting text. The keypad
    // modifier is not in the mask, so Enter on the keypad works like Return.
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    TModulTablePresenter::TTaste taste;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: taste = TModulTablePresenter::tEnter; break;
    case Qt::Key_Up: taste = TModulTablePresenter::tUp; break;
    case Qt::Key_Down: taste = TModulTablePresenter::tDown; break;
    default: return false;
    }
    // An open list of the yes/no editor keeps its keys.
    for (QWidget* w = editor; w && w != VSTModule; w = w->parentWidget())
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view()->isVisible())
            return false;
    const QModelIndex current = VSTModule->currentIndex();
    const TModulTablePresenter::TZelle ziel = FPresenter.NextCell(current.row(), current.column(), taste);
    // Ends the edit, storing its value, then starts the next one once this has settled.
    if (QWidget* offen = VSTModule->indexWidget(current)) {
        QAbstractItemDelegate* delegate = VSTModule->itemDelegateForIndex(current);
        // The commit has to come before the close: setModelData reads the value from the editor,
        // which the view discards on closeEditor.
        emit delegate->commitData(offen);
        emit delegate->closeEditor(offen, QAbstractItemDelegate::NoHint);
    }
    QTimer::singleShot(0, this, [this, ziel] { EditCell(ziel.Row, ziel.Column); });
    // The key is consumed; otherwise Up and Down would also step the number or the yes/no choice
    // in the editor.
    return true;
}
