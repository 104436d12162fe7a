/*
 * Builds the address-book dialog and connects its widgets to the presenter, which holds all the
 * state. Prepare has to run before the dialog is shown: it opens the book, shows the party and
 * fills the widgets. After that, each toolbar action copies the edits into the presenter, runs one
 * presenter method and redraws everything from the presenter. FSyncing is set during the redraw so
 * that the list's own signals are not taken for clicks.
 */
#include "AdressdatenbankForm.h"

#include "LangList.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

TAdressdatenbankForm::TAdressdatenbankForm(const QString& FileName, const TLangList* Texts, QWidget* Parent)
    : QDialog(Parent)
    , FPresenter(FileName, Texts)
{
    setObjectName(QStringLiteral("AdressdatenbankForm"));
    setFixedSize(522, 404);
    auto* column = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    // The buttons stay without text until LoadTexts; the order of the calls below is their order
    // in the toolbar.
    const auto button = [this, toolbar](const char* Name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(Name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        toolbar->addWidget(b);
        return b;
    };
    ToolButton_new = button("ToolButton_new");
    ToolButton_save = button("ToolButton_save");
    ToolButton_delete = button("ToolButton_delete");
    ToolButton_ok = button("ToolButton_ok");
    ToolButton_close = button("ToolButton_close");
    toolbar->addStretch();
    column->addLayout(toolbar);
    Label_aktuell = new QLabel(this);
    column->addWidget(Label_aktuell);

    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* categories = new QGroupBox(this);
    categories->setObjectName(QStringLiteral("gbKategorie"));
    auto* categoryLayout = new QVBoxLayout(categories);
    // In the order of TCategory, because the index c is cast to it below and in FromPresenter.
    const char* boxNames[3] = {"CheckBox_BH", "CheckBox_Pl", "CheckBox_FA"};
    for (int c = 0; c < 3; ++c) {
        CheckBoxes[c] = new QCheckBox(categories);
        CheckBoxes[c]->setObjectName(QLatin1String(boxNames[c]));
        categoryLayout->addWidget(CheckBoxes[c]);
        // clicked is sent for the user's clicks but not for setChecked, so the redraw in
        // FromPresenter does not come back here.
        QObject::connect(CheckBoxes[c], &QCheckBox::clicked, this, [this, c](bool Checked) {
            FPresenter.ClickCategory(static_cast<TAddressBookPresenter::TCategory>(c), Checked);
            FromPresenter();
        });
    }
    CheckBox_Alle = new QCheckBox(categories);
    CheckBox_Alle->setObjectName(QStringLiteral("CheckBox_Alle"));
    categoryLayout->addWidget(CheckBox_Alle);
    QObject::connect(CheckBox_Alle, &QCheckBox::clicked, this, [this](bool Checked) {
        FPresenter.ClickAlle(Checked);
        FromPresenter();
    });
    left->addWidget(categories);
    auto* current = new QGroupBox(this);
    current->setObjectName(QStringLiteral("gbAktuell"));
    auto* form = new QFormLayout(current);
    const char* editNames[TAddressBookPresenter::FieldCount] = {
        "Edit_firmaakt", "Edit_ansprechpartnerakt", "Edit_strasseakt", "Edit_ortakt", "Edit_telefonakt"};
    for (int f = 0; f < TAddressBookPresenter::FieldCount; ++f) {
        Edits[f] = new QLineEdit(current);
        Edits[f]->setObjectName(QLatin1String(editNames[f]));
        // The label is created empty; LoadTexts finds it again through labelForField.
        form->addRow(new QLabel(current), Edits[f]);
    }
    left->addWidget(current);
    row->addLayout(left, 3);
    auto* entries = new QGroupBox(this);
    entries->setObjectName(QStringLiteral("gbEintraege"));
    auto* entriesLayout = new QVBoxLayout(entries);
    ListView_Daten = new QListWidget(entries);
    ListView_Daten->setObjectName(QStringLiteral("ListView_Daten"));
    entriesLayout->addWidget(ListView_Daten);
    row->addWidget(entries, 2);
    column->addLayout(row);

    QObject::connect(ListView_Daten, &QListWidget::currentRowChanged, this, [this](int Row) {
        // Row is -1 when the list is cleared. Without FSyncing a redraw would call Select: after
        // New with row 2 selected, setCurrentRow(2) would fill the emptied fields again.
        if (FSyncing || Row < 0)
            return;
        FPresenter.Select(Row);
        FromPresenter();
    });
    // ToPresenter has to come first, because FromPresenter rewrites the edits at the end and typed
    // text would be lost. Run is captured by value, as the connection outlives this constructor.
    const auto act = [this](QToolButton* Button, auto Run) {
        QObject::connect(Button, &QToolButton::clicked, this, [this, Run] {
            ToPresenter();
            Run();
            FromPresenter();
        });
    };
    act(ToolButton_new, [this] { FPresenter.New(); });
    act(ToolButton_save, [this] { FPresenter.Save(); });
    act(ToolButton_delete, [this] { FPresenter.Delete(); });
    // No redraw here, since accept closes the dialog. This is the one button that writes to the
    // project header.
    QObject::connect(ToolButton_ok, &QToolButton::clicked, this, [this] {
        ToPresenter();
        FPresenter.Uebernehmen();
        accept();
    });
    // Leaves the header as it was; entries already saved or deleted stay so in the file.
    QObject::connect(ToolButton_close, &QToolButton::clicked, this, &QDialog::reject);
    // Has to come last: it looks up the group boxes and the form layout by name or type and uses
    // the group boxes without a null test.
    LoadTexts(Texts);
}

void TAdressdatenbankForm::Prepare(TDatenart Datenart, const TProjektInfos& Ergebnis)
{
    // The book is read again on each call, and before Show, which builds the list from it.
    FPresenter.Open();
    FPresenter.Show(Datenart, Ergebnis);
    Label_aktuell->setText(FPresenter.CurrentCaption());
    FromPresenter();
}

void TAdressdatenbankForm::ToPresenter()
{
    for (int f = 0; f < TAddressBookPresenter::FieldCount; ++f)
        FPresenter.SetField(static_cast<TAddressBookPresenter::TField>(f), Edits[f]->text());
}

void TAdressdatenbankForm::FromPresenter()
{
    FSyncing = true;
    for (int c = 0; c < 3; ++c)
        CheckBoxes[c]->setChecked(FPresenter.Category(static_cast<TAddressBookPresenter::TCategory>(c)));
    CheckBox_Alle->setChecked(FPresenter.Alle());
    ListView_Daten->clear();
    ListView_Daten->addItems(FPresenter.Captions());
    // Selected is -1 when no entry is chosen, which leaves the list without a current row.
    ListView_Daten->setCurrentRow(FPresenter.Selected());
    for (int f = 0; f < TAddressBookPresenter::FieldCount; ++f) {
        Edits[f]->setText(FPresenter.Field(static_cast<TAddressBookPresenter::TField>(f)));
        Edits[f]->setCursorPosition(0); // a name longer than its field shows its beginning
    }
    FSyncing = false;
}

void TAdressdatenbankForm::LoadTexts(const TLangList* Texts)
{
    // Without a text list every caption becomes empty.
    const auto text = [Texts](std::int32_t Id) { return Texts ? Texts->getRes(Id) : QString(); };
    setWindowTitle(text(100326));
    ToolButton_new->setText(text(100158));
    ToolButton_close->setText(text(1100007));
    ToolButton_delete->setText(text(100327));
    ToolButton_ok->setText(text(100328));
    ToolButton_save->setText(text(100160));
    findChild<QGroupBox*>(QStringLiteral("gbEintraege"))->setTitle(text(100322));
    findChild<QGroupBox*>(QStringLiteral("gbAktuell"))->setTitle(text(100323));
    findChild<QGroupBox*>(QStringLiteral("gbKategorie"))->setTitle(text(100324));
    // The ids follow TCategory; CurrentCaption uses the same three in the order of TDatenart.
    CheckBoxes[0]->setText(text(100226));
    CheckBoxes[1]->setText(text(100227));
    CheckBoxes[2]->setText(text(100220));
    CheckBox_Alle->setText(text(100325));
    // In the order of TField, matching Edits.
    const std::int32_t labels[TAddressBookPresenter::FieldCount] = {100220, 100221, 100217, 100218, 100222};
    auto* form = findChild<QFormLayout*>();
    for (int f = 0; f < TAddressBookPresenter::FieldCount && form; ++f)
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(Edits[f])))
            label->setText(text(labels[f]));
}
