/*
 * Builds the page for a project's header data and carries texts between its fields and FPresenter.
 * The constructor creates the widgets without texts; Init then loads the project and labels
 * everything. Line edits report when editing ends, the remarks and the author when they lose
 * focus, and each report goes to a presenter call whose result decides whether the owner's
 * callback runs. ShowFields works the other way and writes the presenter's texts into the widgets.
 * The address book sits between a write and a read of the parties on that same presenter.
 */
#include "CommonProjectData.h"

#include "AdressdatenbankForm.h"
#include "LangList.h"
#include "ProjectData.h"
#include "TbxXPBar.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using namespace ProjectData;

// Indexes FBars and, in the same order, the caption ids in LoadResourceStrings, so a bar added or
// moved here needs both changed.
enum TBar : std::uint8_t
{
    barErsteller,
    barBemerkung,
    barBauvorhaben,
    barBauherr,
    barFirma,
    barPlaner,
};

// The rows of the bars: the field and its label's text.
struct TRow
{
    TField Field;
    std::int32_t Label;
};
// clang-format off
const TRow BauRows[] = {{pdBezeichnung, 100214}, {pdPosition, 100216}, {pdAuftragsnummer, 100215},
                        {pdStrasse, 100217}, {pdOrt, 100218}, {pdTermin, 100219}};
// Shared by the three parties, in the order of the five consecutive TField values that start at
// FirstOfParty.
const std::int32_t PartyLabels[5] = {100220, 100221, 100217, 100218, 100222};
// clang-format on

void Colour(TTbxXPBar& Bar)
{
    Bar.Colors.SetBodyColor(QColor(204, 204, 204));
    Bar.Colors.SetBodyBorderColor(QColor(153, 153, 153));
    Bar.Colors.SetBorderColor(QColor(153, 153, 153));
    Bar.Colors.SetSeparatorColor(QColor(236, 233, 216));
    Bar.Colors.SetGradientFrom(QColor(140, 170, 230));
    Bar.Colors.SetGradientTo(QColor(100, 135, 220));
    Bar.ShowRollButton = false;
    Bar.HotTrack = false;
    Bar.SetClientHeight(230);
}
} // namespace

TFormCommonProjectData::TFormCommonProjectData(QWidget* Owner)
    : TMainPage(Owner)
{
    setObjectName(QStringLiteral("FormCommonProjectData"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    outer->addStretch();
    // The columns are at least as wide as the form's, and share a wider window so that the fields
    // show a whole project name or address.
    const int widths[3] = {421, 300, 300};
    std::array<QWidget*, 3> column{};
    for (int c = 0; c < 3; ++c) {
        column[c] = new QWidget(this);
        column[c]->setObjectName(QStringLiteral("JvXPContainer%1").arg(c + 1));
        column[c]->setMinimumWidth(widths[c]);
        auto* layout = new QVBoxLayout(column[c]);
        layout->setContentsMargins(0, 0, 0, 0);
        // The minimum widths double as stretch factors, so extra width is split 421:300:300; 2042
        // px for the columns come out as 842, 600 and 600.
        columns->addWidget(column[c], widths[c]);
    }
    FBars[barErsteller] = AddBar(column[0], "TbxXPBarErsteller");
    FBars[barBemerkung] = AddBar(column[0], "TbxXPBarBemerkung");
    FBars[barBauvorhaben] = AddBar(column[1], "TbxXPBarBauvorhaben");
    FBars[barBauherr] = AddBar(column[1], "TbxXPBarBauherr");
    FBars[barFirma] = AddBar(column[2], "TbxXPBarFirma");
    FBars[barPlaner] = AddBar(column[2], "TbxXPBarPlaner");

    const auto grid = [](TTbxXPBar* Bar) {
        auto* g = new QGridLayout(Bar);
        g->setVerticalSpacing(10);
        return g;
    };
    // Adds a label and its edit as one row. The label stays empty until LoadResourceStrings finds
    // it in FLabels, and the edit is entered in FEdits under its field, where ShowFields and
    // OpenAddressBook look for it.
    const auto addRow = [this](QGridLayout* Grid, int Row, TField Field, std::int32_t Label) {
        auto* label = new QLabel(Grid->parentWidget());
        FLabels.emplace_back(label, Label);
        auto* edit = new QLineEdit(Grid->parentWidget());
        edit->setObjectName(EditName(Field));
        edit->setMaxLength(50);
        FEdits[Field] = edit;
        // editingFinished comes on Enter or loss of focus and not from setText, so filling the
        // fields in ShowFields stores nothing back.
        QObject::connect(edit, &QLineEdit::editingFinished, this,
                         [this, Field, edit] { FieldLeft(Field, edit->text()); });
        Grid->addWidget(label, Row, 0);
        // The field takes the rest of its row, below the party's address-book button too.
        Grid->addWidget(edit, Row, 1, 1, -1);
    };
    QGridLayout* bau = grid(FBars[barBauvorhaben]);
    for (int r = 0; r < 6; ++r)
        addRow(bau, r, BauRows[r].Field, BauRows[r].Label);
    bau->setRowStretch(6, 1);

    const TBar partyBars[3] = {barBauherr, barFirma, barPlaner};
    const char* buttonNames[3] = {"DB1SpeedButton", "DB3SpeedButton", "DB2SpeedButton"};
    for (int p = 0; p < 3; ++p) {
        // The loop index is also the TDatenart value, so partyBars, buttonNames and AddressButtons
        // all have to follow that enum's order.
        const auto datenart = static_cast<TDatenart>(p);
        QGridLayout* party = grid(FBars[partyBars[p]]);
        auto* button = new QToolButton(FBars[partyBars[p]]);
        button->setObjectName(QLatin1String(buttonNames[p]));
        button->setText(QStringLiteral("…"));
        AddressButtons[p] = button;
        QObject::connect(button, &QToolButton::clicked, this,
                         [this, datenart] { OpenAddressBook(datenart); });
        party->addWidget(button, 0, 2, Qt::AlignRight);
        const TField first = FirstOfParty(datenart);
        // Row 0 belongs to the button, so the five fields fill rows 1 to 5. Field r is first + r,
        // which needs a party's fields to stay adjacent in TField.
        for (int r = 0; r < 5; ++r)
            addRow(party, r + 1, static_cast<TField>(first + r), PartyLabels[r]);
        party->setRowStretch(6, 1);
    }

    auto* memoLayout = new QVBoxLayout(FBars[barBemerkung]);
    memo_bemerkungen = new QPlainTextEdit(FBars[barBemerkung]);
    memo_bemerkungen->setObjectName(QStringLiteral("memo_bemerkungen"));
    // QPlainTextEdit has no editingFinished signal, so eventFilter watches for its loss of focus.
    memo_bemerkungen->installEventFilter(this);
    memoLayout->addWidget(memo_bemerkungen);

    QGridLayout* author = grid(FBars[barErsteller]);
    auto* benutzer = new QLabel(FBars[barErsteller]);
    // A negative id is a mark for LoadResourceStrings: -100212 shows text 100212 with a colon
    // after it.
    FLabels.emplace_back(benutzer, -100212);
    Label_benutzer2 = new QLabel(FBars[barErsteller]);
    auto* name = new QLabel(FBars[barErsteller]);
    FLabels.emplace_back(name, -100213);
    Edit_Ersteller = new QLineEdit(FBars[barErsteller]);
    Edit_Ersteller->setObjectName(QStringLiteral("Edit_Ersteller"));
    Edit_Ersteller->setMinimumWidth(251);
    Edit_Ersteller->installEventFilter(this);
    SpeedButton_saveuser = new QToolButton(FBars[barErsteller]);
    SpeedButton_saveuser->setObjectName(QStringLiteral("SpeedButton_saveuser"));
    SpeedButton_saveuser->setText(QStringLiteral("✓"));
    SpeedButton_saveuser->setEnabled(false);
    // Typing enables the button; a successful save disables it again, and a failed one leaves it
    // on for another try.
    QObject::connect(Edit_Ersteller, &QLineEdit::textChanged, this,
                     [this] { SpeedButton_saveuser->setEnabled(true); });
    QObject::connect(SpeedButton_saveuser, &QToolButton::clicked, this, [this] {
        if (SetLokalErsteller(Edit_Ersteller->text(), CurrentUserRegistryDir))
            SpeedButton_saveuser->setEnabled(false);
    });
    author->addWidget(benutzer, 0, 0);
    author->addWidget(Label_benutzer2, 0, 1);
    author->addWidget(name, 1, 0);
    author->addWidget(Edit_Ersteller, 1, 1);
    author->addWidget(SpeedButton_saveuser, 1, 2);
    author->setRowStretch(2, 1);

    // The default way to run the dialog. File, texts and project are looked up at the time of the
    // call, so values set after construction still count.
    RunAddressBook = [this](TDatenart Datenart) {
        TAdressdatenbankForm dialog(AddressBookFile.isEmpty() ? AddressBook::FilePath() : AddressBookFile,
                                    FTexts, this);
        dialog.Prepare(Datenart, FPresenter.Ergebnis());
        dialog.exec();
    };
}

TTbxXPBar* TFormCommonProjectData::AddBar(QWidget* Column, const char* Name)
{
    auto* bar = new TTbxXPBar(Column);
    bar->setObjectName(QLatin1String(Name));
    Colour(*bar);
    Column->layout()->addWidget(bar);
    return bar;
}

void TFormCommonProjectData::Init(QWidget* TabSheet, const TPageContext& Context)
{
    // FTexts has to be set before LoadResourceStrings, which shows empty texts without it.
    // Context.Project must point to a project.
    FTexts = Context.Texts;
    New();
    LoadProjectData(Context.Project->getProjectInfos());
    LoadResourceStrings();
    EmbedInto(TabSheet);
}

void TFormCommonProjectData::New()
{
    FPresenter.New();
    ShowFields();
}

void TFormCommonProjectData::LoadProjectData(const TProjektInfos& Infos)
{
    FPresenter.LoadProjectData(Infos);
    Label_benutzer2->setText(LoginName());
    ShowFields();
    // Blocks textChanged, which would otherwise enable the save button although the user has typed
    // nothing.
    const QSignalBlocker quiet(Edit_Ersteller);
    Edit_Ersteller->setText(FPresenter.Ersteller());
}

void TFormCommonProjectData::ShowFields()
{
    for (int f = 0; f < FieldCount; ++f) {
        const QString& text = FPresenter.FieldText(static_cast<TField>(f));
        // The remarks live in the memo and have no line edit, so their entry in FEdits stays null.
        if (f == pdBemerkungen)
            memo_bemerkungen->setPlainText(text);
        else
            FEdits[f]->setText(text);
    }
}

void TFormCommonProjectData::LoadResourceStrings()
{
    const auto text = [this](std::int32_t Id) { return FTexts ? FTexts->getRes(Id) : QString(); };
    for (const auto& [label, id] : FLabels)
        label->setText(id < 0 ? text(-id) + QLatin1Char(':') : text(id));
    const std::int32_t captions[6] = {100223, 100228, 100224, 100226, 100225, 100227};
    for (int b = 0; b < 6; ++b)
        FBars[b]->SetCaption(text(captions[b]));
    for (QToolButton* button : AddressButtons)
        button->setToolTip(text(100229));
    SpeedButton_saveuser->setToolTip(text(100230));
}

void TFormCommonProjectData::FieldLeft(TField Field, const QString& Text)
{
    // Every stored field is a change of the project.
    if (FPresenter.StoreField(Field, Text) && OnParameterChanged)
        OnParameterChanged();
}

// The author is not one of the TField values and has a callback of its own, which also receives
// the new name.
void TFormCommonProjectData::AuthorLeft()
{
    if (FPresenter.LeaveAuthor(Edit_Ersteller->text()) && OnAuthorChanged)
        OnAuthorChanged(Edit_Ersteller->text());
}

bool TFormCommonProjectData::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::FocusOut) {
        if (Watched == memo_bemerkungen)
            FieldLeft(pdBemerkungen, memo_bemerkungen->toPlainText());
        else if (Watched == Edit_Ersteller)
            AuthorLeft();
    }
    // The event is passed on, so the widget still handles its own loss of focus.
    return TMainPage::eventFilter(Watched, Event);
}

void TFormCommonProjectData::OpenAddressBook(TDatenart Datenart)
{
    if (!FPresenter.Ergebnis())
        return;
    // Read from the widgets, since a QToolButton takes no focus on a click and the field being
    // edited may not have reached the presenter yet. The copy also serves the comparison at the
    // end.
    std::array<QString, FieldCount> texts;
    for (int f = 0; f < FieldCount; ++f)
        texts[f] = f == pdBemerkungen ? memo_bemerkungen->toPlainText() : FEdits[f]->text();
    // The order counts: the page's texts go to the presenter before the dialog runs, and
    // ReadParties fetches the result before ShowFields displays it.
    FPresenter.WriteParties(texts);
    if (RunAddressBook)
        RunAddressBook(Datenart);
    FPresenter.ReadParties();
    ShowFields();
    // A party taken over from the address book is an edit of the header like any typed one.
    bool changed = false;
    // One differing field is enough, and the callback runs at most once per visit, when the fields
    // already show the new texts.
    for (int f = 0; f < FieldCount; ++f)
        changed = changed || FPresenter.FieldText(static_cast<TField>(f)) != texts[f];
    if (changed && OnParameterChanged)
        OnParameterChanged();
}
