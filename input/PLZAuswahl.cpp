/*
 * Lets the planner search a list of postal codes and leaves the picked code in PLZ before the
 * dialog accepts. setPLZList wraps the list in a table model and puts the filter model between it
 * and the view, so row numbers here are rows of the filter, not of the list. Typing changes the
 * filter, a header click the sort order. OK, Enter and a double click end in Choose, which does
 * nothing while no row is visible.
 */
#include "PLZAuswahl.h"
#include "InputMessages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

TSearchPLZForm::TSearchPLZForm(const TLangList* Texts, QWidget* Parent)
    : QDialog(Parent)
    , FTexts(Texts)
    , FFilter(std::make_unique<TPLZFilterModel>())
{
    setObjectName(QStringLiteral("SearchPLZForm"));
    resize(537, 432);
    auto* layout = new QVBoxLayout(this);
    labelSuchkriterium = new QLabel(this);
    editSearch = new QLineEdit(this);
    editSearch->setObjectName(QStringLiteral("editSearch"));
    vstPLZList = new QTreeView(this);
    vstPLZList->setObjectName(QStringLiteral("vstPLZList"));
    vstPLZList->setRootIsDecorated(false);
    vstPLZList->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstPLZList->setSelectionMode(QAbstractItemView::SingleSelection);
    vstPLZList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vstPLZList->setUniformRowHeights(true);
    btnOk = new QPushButton(this);
    btnCancel = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addWidget(labelSuchkriterium);
    layout->addWidget(editSearch);
    layout->addWidget(vstPLZList, 1);
    layout->addLayout(buttons);

    connect(editSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        FFilter->SetSuchtext(text);
        UpdateOk();
    });
    connect(vstPLZList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        FFilter->HeaderClicked(column);
        vstPLZList->header()->setSortIndicator(FFilter->sortColumn(), FFilter->sortOrder());
    });
    connect(vstPLZList, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { Choose(index.row()); });
    // Without a selection the first visible row counts, so typing a code and pressing OK is
    // enough.
    connect(btnOk, &QPushButton::clicked, this, [this] { Choose(SelectedRow() >= 0 ? SelectedRow() : 0); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    editSearch->installEventFilter(this);
    vstPLZList->installEventFilter(this);
    LoadResourceStrings();
}

TSearchPLZForm::~TSearchPLZForm() = default;

void TSearchPLZForm::LoadResourceStrings()
{
    // A text that comes back empty is replaced by the German one, so no button or title is left
    // blank.
    const auto text = [this](std::int32_t id, const char* fallback) {
        const QString t = InputMessages::Text(FTexts, id);
        return t.isEmpty() ? QString::fromUtf8(fallback) : t;
    };
    setWindowTitle(text(100092, "Suche"));
    labelSuchkriterium->setText(text(100093, "Suchkriterium"));
    btnOk->setText(text(1100006, "OK"));
    btnCancel->setText(text(1100007, "Abbrechen"));
}

void TSearchPLZForm::setPLZList(const TPLZList* PLZList)
{
    // The view lets go of the filter first, so it does not follow the change of the source. The
    // table copies the rows, so PLZList is needed during this call only.
    vstPLZList->setModel(nullptr);
    FTable = std::make_unique<TPLZTableModel>(PLZList, FTexts);
    FFilter->setSourceModel(FTable.get());
    vstPLZList->setModel(FFilter.get());
    vstPLZList->header()->setStretchLastSection(true);
    vstPLZList->header()->setSectionsClickable(true);
    FFilter->sort(0, Qt::AscendingOrder);
    // Has to precede the width below: the size hint counts the sort mark only while it is shown.
    vstPLZList->header()->setSortIndicatorShown(true);
    // No narrower than its title with the sort mark.
    vstPLZList->setColumnWidth(0, std::max(100, vstPLZList->header()->sectionSizeHint(0)));
    vstPLZList->header()->setSortIndicator(0, Qt::AscendingOrder);
    UpdateOk();
}

void TSearchPLZForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    editSearch->setFocus();
    FFilter->sort(0, Qt::AscendingOrder);
}

int TSearchPLZForm::SelectedRow() const
{
    // The current row may be unselected, and without a model there is no selection model at all;
    // both cases give -1.
    const QModelIndex current = vstPLZList->selectionModel() ? vstPLZList->currentIndex() : QModelIndex();
    return current.isValid() && vstPLZList->selectionModel()->isSelected(current) ? current.row() : -1;
}

void TSearchPLZForm::Choose(int Row)
{
    if (!FFilter->HasVisibleRows())
        return;
    PLZ = FFilter->ChosenPLZ(Row);
    accept();
}

void TSearchPLZForm::UpdateOk()
{
    btnOk->setEnabled(FFilter->HasVisibleRows());
}

bool TSearchPLZForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(Watched, Event);
    const int key = static_cast<QKeyEvent*>(Event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Returning true swallows the key; otherwise it would go on to the dialog, whose default
    // button answers Enter as well.
    if (Watched == editSearch && enter) {
        Choose(0);
        return true;
    }
    if (Watched == editSearch && key == Qt::Key_Down && FFilter->HasVisibleRows()) {
        vstPLZList->setFocus();
        // Setting the current index also selects the row, so Enter in the list then finds it.
        vstPLZList->setCurrentIndex(FFilter->index(0, 0));
        return true;
    }
    if (Watched == vstPLZList && enter) {
        if (SelectedRow() >= 0)
            Choose(SelectedRow());
        // Swallowed without a selection too, so Enter in the list does not close the dialog with a
        // row the planner did not pick.
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}
