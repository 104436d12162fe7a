// The project-data page, the address book, the group bars and the about dialog.
#include "AboutForm.h"
#include "AddressBookPresenter.h"
#include "CommonProjectData.h"
#include "MainPresenter.h"
#include "ProjectData.h"
#include "ProjectDataPresenter.h"
#include "Registry.h"
#include "ServerTestEnvironment.h"
#include "TbxXPBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {
using namespace ProjectData;

// ---- Address book ----

TLangList GermanTexts()
{
    // Only the numbers whose wording the address book tests compare or rely on.
    TLangList texts;
    const std::pair<std::int32_t, const char*> entries[] = {
        {100382, "Datei konnte nicht gespeichert werden!"},
        {100383, "Fehler beim speichern!"},
        {100385, "Kein Name für Firma angegeben!"},
        {100386, "Bitte Datenumfang wählen!"},
        {100387, "Kein Datensatz ausgewählt!"},
        {100388, "Eintrag löschen?"},
        {100390, "Name bitte nur einmal vergeben."},
        {100329, "aktuelle Bearbeitung"},
        {100226, "Bauherr"},
        {100220, "Firma"},
        {100227, "Planer"}};
    for (const auto& [id, text] : entries)
        texts.addRes(id, QString::fromUtf8(text));
    return texts;
}

// Each test gets its own empty folder, a new project and a collector that records messages and
// answers Yes to questions. The presenters keep to the test bodies as locals, so they are gone
// before the texts and the project they were given.
class AddressBookTest : public ::testing::Test
{
protected:
    // The subfolder does not exist at first. Saving has to create it, and only the test with a
    // damaged book makes it beforehand.
    QString FileName() const { return dir.path() + QStringLiteral("/Talbrix Solar/Adress.db"); }
    // Open reads the file, then Show fills the fields from the project's party of the given kind
    // and ticks that party's category. With the default the Bauherr category is therefore already
    // ticked.
    std::unique_ptr<TAddressBookPresenter> Opened(TDatenart Datenart = daBauherr)
    {
        auto book = std::make_unique<TAddressBookPresenter>(FileName(), &texts);
        book->Open();
        book->Show(Datenart, project.getProjectInfos());
        return book;
    }
    // New clears the fields but leaves the ticked categories alone, so tests click categories
    // before calling this and the next Save stores them with the entry.
    void Enter(TAddressBookPresenter& Book, const QString& Firma, const QString& Ort = QString())
    {
        Book.New();
        Book.SetField(TAddressBookPresenter::fFirma, Firma);
        Book.SetField(TAddressBookPresenter::fOrt, Ort);
    }
    // A missing file gives an empty array, so compare with known contents or check for the byte
    // mark before relying on it.
    QByteArray FileBytes() const
    {
        QFile file(FileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir{TestTempRoot() + QStringLiteral("/talbrix-adress-XXXXXX")};
    TLangList texts = GermanTexts();
    TProjectData project;
    MessageCollector messages{mrYes};
};

TEST_F(AddressBookTest, SectionNamesCarryTheCompanyAndItsCategories)
{
    // The three flags stand in the order of the name's marks: Bauherr, Planer, Firma. The company
    // sits between %# and %#, which lets CompanyOf cut it out again without the flags.
    EXPECT_EQ(AddressBook::SectionName(QStringLiteral("Muster GmbH"), true, false, true),
              QStringLiteral("%#Muster GmbH%# %BH1 %PL0 %FA1"));
    EXPECT_EQ(AddressBook::CompanyOf(QStringLiteral("%#Muster GmbH%# %BH1 %PL0 %FA1")),
              QStringLiteral("Muster GmbH"));
}

TEST_F(AddressBookTest, SavedFileHasTheBookFormatAndReadsBackEqual)
{
    auto book = Opened();
    // Adds to the Bauherr tick set by Opened, which gives BH1 PL0 FA1 in the section name below.
    book->ClickCategory(TAddressBookPresenter::cFirma, true);
    Enter(*book, QStringLiteral("Muster GmbH"), QStringLiteral("Mühlheim"));
    book->Save();
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join(QLatin1Char('|')).toStdString();

    const QByteArray bytes = FileBytes();
    // FF FE is the byte order mark of little-endian UTF-16. The text starts after these two bytes,
    // and every code unit takes two more.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // Empty fields are written too, as keys without a value, and each section ends with a blank
    // line.
    EXPECT_EQ(text, QStringLiteral("[Allgemeines]\r\nVersion=1.0.0\r\n\r\n"
                                   "[%#Muster GmbH%# %BH1 %PL0 %FA1]\r\nFirma=Muster GmbH\r\nAnsprechp=\r\n"
                                   "Strasse=\r\nOrt=Mühlheim\r\nTel=\r\n\r\n"));
    TAddressBookFile again;
    ASSERT_TRUE(again.Parse(bytes));
    EXPECT_EQ(again.Sections(), book->Book().Sections());
    // Reading and writing back gives the same bytes, so a book that was only loaded does not
    // change when it is stored.
    EXPECT_EQ(again.Serialize(), bytes);
}

TEST_F(AddressBookTest, TheFilterListsEntriesOfTheTickedCategories)
{
    auto book = Opened();
    book->ClickCategory(TAddressBookPresenter::cPlaner, true);
    Enter(*book, QStringLiteral("Beta Planung"));
    book->Save();
    // Beta Planung was stored as Bauherr and Planer. The next entry is stored as Bauherr only.
    book->ClickCategory(TAddressBookPresenter::cPlaner, false);
    Enter(*book, QStringLiteral("alpha Bau"));
    book->Save();
    // The order ignores case: by character codes the B of Beta would come before the a of alpha.
    EXPECT_EQ(book->Captions(), (QStringList{QStringLiteral("alpha Bau"), QStringLiteral("Beta Planung")}));
    book->ClickCategory(TAddressBookPresenter::cBauherr, false);
    // With no category ticked nothing matches. Firma alone, ticked next, matches neither entry,
    // while "Alle Daten" lists both whatever their categories.
    EXPECT_TRUE(book->Captions().isEmpty());
    book->ClickCategory(TAddressBookPresenter::cFirma, true);
    EXPECT_TRUE(book->Captions().isEmpty());
    book->ClickAlle(true);
    EXPECT_EQ(book->Captions().size(), 2);
    // Clearing a category under "Alle Daten" returns to the dialog's own party.
    book->ClickCategory(TAddressBookPresenter::cFirma, false);
    EXPECT_FALSE(book->Alle());
    EXPECT_EQ(book->Captions(), (QStringList{QStringLiteral("alpha Bau"), QStringLiteral("Beta Planung")}));
}

TEST_F(AddressBookTest, ACompanyStoredAlreadyIsAskedForWhateverItsCase)
{
    auto book = Opened();
    Enter(*book, QStringLiteral("Muster GmbH"), QStringLiteral("Alt"));
    book->Save();
    const QByteArray before = FileBytes();

    messages.messages.clear();
    // Takes over from the fixture's collector and answers No, so the question lands in this one.
    // The collectors end in reverse order, each giving back to the one before.
    MessageCollector no(mrNo);
    Enter(*book, QStringLiteral("MUSTER gmbh"), QStringLiteral("Neu"));
    book->Save();
    EXPECT_EQ(no.messages, QStringList{QStringLiteral("Name bitte nur einmal vergeben.MUSTER gmbh")});
    // Answering No must leave the file untouched, byte for byte.
    EXPECT_EQ(FileBytes(), before);

    MessageCollector yes(mrYes);
    // Saved again without entering anything: the refused entry is still in the fields. This time
    // Yes replaces the stored company, whose new spelling then shows in the list.
    book->Save();
    EXPECT_EQ(yes.messages.size(), 1);
    EXPECT_EQ(book->Captions(), QStringList{QStringLiteral("MUSTER gmbh")});
    TAddressBookFile file;
    ASSERT_TRUE(file.Parse(FileBytes()));
    // The general section with the version and one company. A leftover of the old spelling would
    // make it three.
    EXPECT_EQ(file.Sections().size(), 2u);
}

TEST_F(AddressBookTest, RefusesEntriesWithoutNameOrCategory)
{
    auto book = Opened();
    // Each of the two attempts lacks one thing: first the name, with a category ticked, then the
    // category, with a name given. Neither may create the file.
    Enter(*book, QString());
    book->Save();
    book->ClickCategory(TAddressBookPresenter::cBauherr, false);
    Enter(*book, QStringLiteral("X"));
    book->Save();
    EXPECT_EQ(messages.messages, (QStringList{QStringLiteral("Kein Name für Firma angegeben!"),
                                              QStringLiteral("Bitte Datenumfang wählen!")}));
    EXPECT_FALSE(QFile::exists(FileName()));
}

TEST_F(AddressBookTest, ADeletionIsWrittenToTheFile)
{
    auto book = Opened();
    Enter(*book, QStringLiteral("Eins"));
    book->Save();
    Enter(*book, QStringLiteral("Zwei"), QStringLiteral("Ort 2"));
    book->Save();
    // After saving, no list entry is selected, so this only reports that and deletes nothing.
    book->Delete();
    EXPECT_EQ(messages.messages, QStringList{QStringLiteral("Kein Datensatz ausgewählt!")});
    // The list is sorted, so position 0 is Eins. The fixture's collector answers the question that
    // follows with Yes.
    book->Select(0);
    book->Delete();
    EXPECT_EQ(book->Captions(), QStringList{QStringLiteral("Zwei")});
    // The fields move on to the remaining entry and do not keep the deleted one.
    EXPECT_EQ(book->Field(TAddressBookPresenter::fOrt), QStringLiteral("Ort 2"));
    // A second presenter reads the file again, which shows that the deletion reached the disk
    // without another Save.
    EXPECT_EQ(Opened()->Captions(), QStringList{QStringLiteral("Zwei")});
}

TEST_F(AddressBookTest, ADamagedBookIsReportedAndKeptUntilANewOneIsSaved)
{
    QDir().mkpath(QFileInfo(FileName()).absolutePath());
    // 25 bytes without a byte order mark: an odd count cannot be whole UTF-16 units, so parsing
    // fails.
    const QByteArray damaged("[Allgemeines]\r\nnot utf-16", 25);
    {
        // The inner block closes the file, and so flushes it, before the book reads it.
        QFile file(FileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    auto book = Opened();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages.front().contains(QStringLiteral("beschädigt")));
    EXPECT_TRUE(book->Captions().isEmpty());
    // The list is empty, so selecting and deleting find nothing. They must not write an empty book
    // over the damaged file, which may still hold data worth rescuing.
    book->ClickAlle(true);
    book->Select(0);
    book->Delete();
    EXPECT_EQ(FileBytes(), damaged);

    Enter(*book, QStringLiteral("Neu GmbH"));
    book->Save();
    EXPECT_TRUE(FileBytes().startsWith("\xFF\xFE"));
    // The first real save moves the damaged file aside under the extra ending .alt before the new
    // book takes its name.
    QFile aside(FileName() + QStringLiteral(".alt"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);
}

TEST_F(AddressBookTest, TakingOverWritesTheDialogsParty)
{
    // The object is a handle to the project's own data, not a copy: a const one can still set
    // values, and what the address book writes later is visible through it.
    const TProjektInfos infos = project.getProjectInfos();
    infos.SetFiFirma(QStringLiteral("Vorher"));
    auto book = Opened(daFirma);
    EXPECT_EQ(book->Field(TAddressBookPresenter::fFirma), QStringLiteral("Vorher"));
    EXPECT_TRUE(book->Category(TAddressBookPresenter::cFirma));
    // Built from two texts, the one for the current entry and the name of the party, with a space
    // between them.
    EXPECT_EQ(book->CurrentCaption(), QStringLiteral("aktuelle Bearbeitung Firma"));
    book->SetField(TAddressBookPresenter::fTel, QStringLiteral("0123"));
    book->SetField(TAddressBookPresenter::fFirma, QStringLiteral("Nachher"));
    book->Uebernehmen();
    EXPECT_EQ(infos.GetFiFirma(), QStringLiteral("Nachher"));
    // The telephone field is stored in the party's Termin value. The other party stays empty, so
    // only the one the dialog was opened for is written.
    EXPECT_EQ(infos.GetFiTermin(), QStringLiteral("0123"));
    EXPECT_EQ(infos.GetHerrFirma(), QString());
}

TEST(AddressBookFileTest, ReadsWhatOtherWritersLeave)
{
    // Has a comment, a line before any section, and spaces around section and key names. [A] is
    // the same section as [ a ], so one section remains and its key=x replaces the earlier Key.
    const QString text =
        QStringLiteral("; comment\r\nstray=line\r\n [ a ] \r\n Key = v = w \r\n[A]\r\nkey=x\r\n");
    // Two bytes per code unit and no byte order mark, which Parse accepts as well.
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    TAddressBookFile file;
    ASSERT_TRUE(file.Parse(bytes));
    EXPECT_EQ(file.SectionNames(), QStringList{QStringLiteral("a")});
    EXPECT_EQ(file.Value(QStringLiteral("A"), QStringLiteral("KEY")), QStringLiteral("x"));
    // Three bytes cannot be UTF-16, whereas an empty file counts as an empty book.
    EXPECT_FALSE(file.Parse(QByteArray("abc", 3)));
    EXPECT_TRUE(file.Parse(QByteArray()));
}

// ---- Group bars ----

TEST(TbxXPBarTest, RollStepsTowardTheEnd)
{
    // clang-format off
    const struct { int Body; int Step; int Steps; } cases[] = {{230, 3, 77}, {20, 7, 3}, {150, 200, 1}};
    // clang-format on
    for (const auto& c : cases) {
        // Offset starts at the full body height and each step takes RollStep off it. The number of
        // steps is the height divided by the step, rounded up: 230 / 3 gives 77, 20 / 7 gives 3.
        TXPBarRoll roll;
        roll.ClientHeight = c.Body;
        roll.Offset = c.Body;
        roll.RollStep = c.Step;
        // Starts at 1 because the step that arrives returns true and ends the loop without being
        // counted.
        int steps = 1;
        while (!roll.Step(true))
            ++steps;
        EXPECT_EQ(steps, c.Steps) << c.Body;
        EXPECT_EQ(roll.Offset, 0);
    }
    TXPBarRoll roll;
    roll.ClientHeight = 20;
    roll.Offset = 20;
    roll.RollStep = 7;
    std::vector<int> offsets{roll.Offset};
    while (!roll.Step(true))
        offsets.push_back(roll.Offset);
    // The loop ends before storing the last offset. That step would go from 6 to -1 and is cut to
    // 0.
    offsets.push_back(roll.Offset);
    EXPECT_EQ(offsets, (std::vector<int>{20, 13, 6, 0}));
}

TEST(TbxXPBarTest, CollapsesAnimatedAndReportsOnce)
{
    QWidget parent;
    auto* bar = new TTbxXPBar(&parent); // owned by the parent
    bar->SetClientHeight(230);
    // 5 above the header, 28 for the header, 230 for the body and 2 more. Collapsing takes away
    // only the body's 230.
    EXPECT_EQ(bar->height(), 28 + 230 + 5 + 2);
    // The shortest pause, as rolling 230 pixels in steps of 3 takes 77 of them.
    bar->SetRollDelay(1);
    std::vector<bool> after;
    bar->AfterCollapsedChange = [&](bool Collapsing) { after.push_back(Collapsing); };
    bar->SetCollapsed(true);
    // With fading, SetCollapsed only starts the roll. The state changes when the roll has ended,
    // which needs the event loop to run.
    EXPECT_FALSE(bar->Collapsed());
    EXPECT_TRUE(bar->Rolling());
    QElapsedTimer clock;
    clock.start();
    // The time limit turns a roll that never ends into a failed check instead of a hanging test.
    while (after.empty() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(bar->Rolling());
    EXPECT_TRUE(bar->Collapsed());
    EXPECT_EQ(bar->height(), 28 + 5 + 2);
    EXPECT_EQ(after, std::vector<bool>{true});
    bar->SetCollapsed(true);
    EXPECT_EQ(after.size(), 1u);
}

TEST(TbxXPBarTest, VetoAndAccordion)
{
    QWidget parent;
    std::array<TTbxXPBar*, 3> bars{};
    for (auto*& bar : bars) {
        bar = new TTbxXPBar(&parent); // owned by the parent
        // The state then changes inside the call and only the closing message is left to the event
        // loop, so the steps below do not depend on timing.
        bar->Fading = false;
    }
    // Allow is passed by reference, and clearing it stops the change before it begins. The handler
    // is removed afterwards because it would also block the collapse that grouping causes.
    bars[0]->OnCollapsedChanging = [](bool, bool& Allow) { Allow = false; };
    bars[0]->SetCollapsed(true);
    EXPECT_FALSE(bars[0]->Collapsed());
    bars[0]->OnCollapsedChanging = nullptr;

    for (TTbxXPBar* bar : bars)
        bar->SetGrouped(true); // grouping an expanded bar collapses it
    EXPECT_TRUE(bars[0]->Collapsed() && bars[1]->Collapsed() && bars[2]->Collapsed());
    // Delivers the messages still waiting from the collapses, so that they cannot mix with those
    // of the expansions that follow.
    QApplication::processEvents();
    bars[1]->SetCollapsed(false);
    QApplication::processEvents();
    bars[2]->SetCollapsed(false);
    // The others collapse when the expansion's message comes, not inside SetCollapsed.
    EXPECT_FALSE(bars[1]->Collapsed());
    QApplication::processEvents();
    EXPECT_TRUE(bars[1]->Collapsed());
    EXPECT_FALSE(bars[2]->Collapsed());
}

// Without fading the bar takes its new state at once and posts the collapsed message to itself:
// AfterCollapsedChange comes from the event loop, once, after the roll's other events.
TEST(TbxXPBarTest, WithoutFadingTheEndOfTheRollIsPosted)
{
    QWidget parent;
    auto* bar = new TTbxXPBar(&parent); // owned by the parent
    bar->Fading = false;
    bar->SetClientHeight(230);
    std::vector<QString> events;
    bar->OnCollapsedChange = [&](bool Collapsing) {
        // Records the bar's state at the time of the call: without fading it is already collapsed
        // when the handler runs.
        events.push_back(QStringLiteral("change %1 collapsed %2").arg(Collapsing).arg(bar->Collapsed()));
    };
    bar->AfterCollapsedChange = [&](bool Collapsing) {
        events.push_back(QStringLiteral("after %1").arg(Collapsing));
    };
    bar->SetCollapsed(true);
    EXPECT_TRUE(bar->Collapsed());
    EXPECT_FALSE(bar->Rolling());
    EXPECT_EQ(bar->height(), 28 + 5 + 2);
    EXPECT_EQ(events, std::vector<QString>{QStringLiteral("change 1 collapsed 1")});
    QApplication::processEvents();
    EXPECT_EQ(events,
              (std::vector<QString>{QStringLiteral("change 1 collapsed 1"), QStringLiteral("after 1")}));
    bar->SetCollapsed(false);
    EXPECT_EQ(bar->height(), 28 + 230 + 5 + 2);
    QApplication::processEvents();
    EXPECT_EQ(events.back(), QStringLiteral("after 0"));
    // One change and one closing message for the collapse, and the same pair for the expansion.
    EXPECT_EQ(events.size(), 4u);
    // A bar destroyed before its message comes gets none.
    auto doomed = std::make_unique<TTbxXPBar>();
    doomed->Fading = false;
    int messages = 0;
    doomed->AfterCollapsedChange = [&](bool) { ++messages; };
    doomed->SetCollapsed(true);
    // The message is already posted at this point. Qt drops the posted events of an object that is
    // destroyed, so the handler must not run.
    doomed.reset();
    QApplication::processEvents();
    EXPECT_EQ(messages, 0);
}

// Pause and step of the animation are 1 to 200 each and read back as set.
TEST(TbxXPBarTest, RollDelayAndStepStayInTheirRange)
{
    TTbxXPBar bar;
    EXPECT_EQ(bar.RollDelay(), 25);
    EXPECT_EQ(bar.RollStep(), 3);
    // clang-format off
    const struct { int Set, Delay, Step; } cases[] = {{1, 1, 1}, {77, 77, 77}, {200, 200, 200}, {0, 1, 1}, {-5, 1, 1}, {201, 200, 200}, {100000, 200, 200}};
    // clang-format on
    for (const auto& c : cases) {
        // One number serves both setters because they share the range. Values outside are moved to
        // the nearer end: 0 and -5 become 1, 201 and 100000 become 200.
        bar.SetRollDelay(c.Set);
        bar.SetRollStep(c.Set);
        EXPECT_EQ(bar.RollDelay(), c.Delay) << c.Set;
        EXPECT_EQ(bar.RollStep(), c.Step) << c.Set;
    }
}

// The base index is 0 for a collapsed bar and 1 for an expanded one. Hot adds 2, pressed adds 4
// and wins over hot. If the list is too short the base is used: expanded and pressed gives 5, but
// 1 with four pictures. The base itself is not checked against the list, so one picture still
// gives 1 for an expanded bar.
TEST(TbxXPBarTest, RollPictureFollowsStateAndFallsBackPastTheList)
{
    // clang-format off
    const struct { bool Collapsed, Hot, Pressed; int Count, Index; } cases[] = {
        {true, false, false, 6, 0}, {false, false, false, 6, 1}, {true, true, false, 6, 2},
        {false, true, false, 6, 3}, {true, true, true, 6, 4},    {false, true, true, 6, 5},
        {false, true, true, 4, 1},  {true, true, true, 4, 0},    {false, false, false, 1, 1}};
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TTbxXPBar::RollImageIndex(c.Collapsed, c.Hot, c.Pressed, c.Count), c.Index)
            << c.Collapsed << c.Hot << c.Pressed << c.Count;
}

// The name tells what a click will do, so a collapsed bar takes the EXPAND picture and an expanded
// one COLLAPSE. The index follows, then WHITE for the white set.
TEST(TbxXPBarTest, BuiltInRollPicturesByStateAndTheWhiteOnes)
{
    // clang-format off
    const struct { bool Collapsed; int Index; bool White; const char* Name; } cases[] = {
        {true, 2, false, "TbxXPCustomWinXPBarEXPAND2"}, {false, 0, false, "TbxXPCustomWinXPBarCOLLAPSE0"},
        {true, 1, true, "TbxXPCustomWinXPBarEXPAND1WHITE"}, {false, 2, true, "TbxXPCustomWinXPBarCOLLAPSE2WHITE"}};
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TTbxXPBar::RollButtonResource(c.Collapsed, c.Index, c.White), QLatin1String(c.Name));

    // The white pictures draw white where the others draw blue; their transparent colour shows
    // nowhere.
    const auto paint = [](bool White) {
        QWidget parent;
        auto* bar = new TTbxXPBar(&parent); // owned by the parent
        bar->resize(200, 46);
        bar->RollButtonWhite = White;
        // grab() paints the bar into a picture without a window on the screen.
        const QImage image = bar->grab().toImage();
        // The button is 18 pixels square, starts 24 from the right edge and is centred in the 28
        // high header, which begins at 5: its top is 5 + 5 = 10.
        const QRect button(200 - 24, 5 + (28 - 18) / 2, 18, 18);
        int white = 0;
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                EXPECT_NE(pixel, QColor(Qt::magenta)) << x << "," << y;
                if (button.contains(x, y)) {
                    // Counted only inside the button, since header and body have white and blue
                    // pixels of their own. The magenta check above covers the whole bar.
                    white += pixel == QColor(Qt::white) ? 1 : 0;
                    blue += pixel == QColor(0, 81, 231) ? 1 : 0;
                }
            }
        return std::pair{white, blue};
    };
    const auto [normalWhite, normalBlue] = paint(false);
    const auto [whiteWhite, whiteBlue] = paint(true);
    EXPECT_GT(normalBlue, 20);
    EXPECT_EQ(whiteBlue, 0);
    // The normal picture may have white pixels too, so the white one must have clearly more, not
    // just some.
    EXPECT_GT(whiteWhite, normalWhite + 20);
}

TEST(TbxXPBarTest, StoredColoursAndTheHeaderThemesDefaults)
{
    const TTbxXPBarColors plain;
    EXPECT_EQ(plain.CheckedColor(), QColor(187, 193, 217));
    EXPECT_EQ(plain.FocusedColor(), QColor(176, 172, 216));
    // The two frame colours follow the application's palette, while the other defaults tested here
    // are fixed values.
    EXPECT_EQ(plain.CheckedFrameColor(), QGuiApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(plain.FocusedFrameColor(), QGuiApplication::palette().color(QPalette::Link));
    EXPECT_EQ(plain.BodyColor(), QColor(214, 223, 247));
    QWidget parent;
    const auto* bar = new TTbxXPBar(&parent); // owned by the parent
    EXPECT_EQ(bar->RoundedItemFrame, 1);
    EXPECT_FALSE(bar->RollButtonWhite);

    // A theme that delivers the fill and the second gradient colour only.
    TTbxXPBarColors::Theme() = [](int Property) -> std::optional<QColor> {
        switch (Property) {
        case 3802: return QColor(1, 2, 3);
        case 3811: return QColor(4, 5, 6);
        default: return std::nullopt;
        }
    };
    // The colours ask the theme while they are constructed and keep the answers. It can therefore
    // be removed at once, before the checks, and does not reach later tests.
    const TTbxXPBarColors themed;
    TTbxXPBarColors::Theme() = nullptr;
    EXPECT_EQ(themed.BodyColor(), QColor(1, 2, 3));
    EXPECT_EQ(themed.GradientTo(), QColor(4, 5, 6));
    // A property the theme leaves out keeps its built-in default. The body border stays as it was
    // too, though the fill it starts out equal to has changed.
    EXPECT_EQ(themed.GradientFrom(), QColor(Qt::white));
    EXPECT_EQ(themed.SeparatorColor(), QColor(198, 215, 247));
    EXPECT_EQ(themed.BodyBorderColor(), QColor(214, 223, 247));
}

// Each setter reports a changed value once; an assignment takes the colours, not the handler.
TEST(TbxXPBarTest, ColourSetReportsChangesAndIsAssigned)
{
    TTbxXPBarColors colours;
    int changes = 0;
    colours.OnChange = [&] { ++changes; };
    colours.SetBodyColor(QColor(1, 2, 3));
    colours.SetBodyColor(QColor(1, 2, 3));
    colours.SetFocusedFrameColor(QColor(4, 5, 6));
    EXPECT_EQ(changes, 2);

    TTbxXPBarColors other;
    int otherChanges = 0;
    other.OnChange = [&] { ++otherChanges; };
    other = colours;
    // One report for the whole assignment, although two colours differ.
    EXPECT_EQ(otherChanges, 1);
    EXPECT_EQ(other.BodyColor(), QColor(1, 2, 3));
    EXPECT_EQ(other.FocusedFrameColor(), QColor(4, 5, 6));
    EXPECT_EQ(other.GradientTo(), QColor(198, 215, 247));
    other = colours;
    EXPECT_EQ(otherChanges, 1) << "the same colours change nothing";
    other.SetBorderColor(Qt::black);
    EXPECT_EQ(changes, 2) << "the copy keeps its own handler";
    const TTbxXPBarColors copy(colours);
    // Copying leaves the handler behind, so changes to a copy never call back into the owner of
    // the original.
    EXPECT_FALSE(copy.OnChange);
    EXPECT_EQ(copy.BodyColor(), QColor(1, 2, 3));
}

// A colour set on a bar already on the screen shows without anything else asking for a repaint;
// the pixels are read from the window as shown, not drawn anew for the test.
TEST(TbxXPBarTest, ColourSetOnAShownBarChangesItsPixels)
{
    QWidget parent;
    parent.resize(300, 300);
    auto* bar = new TTbxXPBar(&parent); // owned by the parent
    bar->resize(200, 100);
    bar->ShowRollButton = false;
    parent.show();
    // The first point lies in the body, which begins at y 33. The second is in the header at x 3,
    // left of the caption's start at 6, so no letter covers its colour.
    const QPoint body = bar->mapTo(&parent, QPoint(100, 60));
    const QPoint header = bar->mapTo(&parent, QPoint(3, 15));
    // Nothing (an invalid colour) until the window is on the screen.
    const auto shown = [&](QPoint Point) {
        const QImage window = parent.screen()->grabWindow(parent.winId()).toImage();
        return window.rect().contains(Point) ? window.pixelColor(Point) : QColor();
    };
    const auto showsWithin = [&](QPoint Point, const QColor& Colour) {
        QElapsedTimer clock;
        clock.start();
        // A repaint reaches the screen only through the event loop, so the pixel is read again and
        // again for up to 5 seconds.
        while (shown(Point) != Colour && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return shown(Point) == Colour;
    };
    // The default colour has to be seen first. Otherwise the later checks could not tell a repaint
    // from a window that has only just appeared.
    ASSERT_TRUE(showsWithin(body, QColor(214, 223, 247)));

    bar->Colors.SetBodyColor(QColor(200, 30, 40));
    EXPECT_TRUE(showsWithin(body, QColor(200, 30, 40)));

    TTbxXPBarColors dark;
    // With both ends equal the gradient is one flat colour, and a single pixel is enough to
    // compare.
    dark.SetGradientFrom(QColor(10, 20, 120));
    dark.SetGradientTo(QColor(10, 20, 120));
    bar->Colors = dark;
    EXPECT_TRUE(showsWithin(header, QColor(10, 20, 120)));
    // Assigning a set replaces every colour, so the red set above gives way to the default body
    // colour of the new set.
    EXPECT_TRUE(showsWithin(body, QColor(214, 223, 247))) << "the assigned set's body colour";
    // The bar's own handler stays: a later change still repaints.
    bar->Colors.SetBodyColor(QColor(30, 160, 40));
    EXPECT_TRUE(showsWithin(body, QColor(30, 160, 40)));
}

TEST(TbxXPBarTest, IconOwnerDrawingAndCaptionPlace)
{
    QWidget parent;
    auto* bar = new TTbxXPBar(&parent); // owned by the parent
    bar->resize(200, 100);
    EXPECT_EQ(bar->CaptionLeft(), 6);
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    bar->Icon = QIcon(picture);
    // The icon moves the caption from 6 to 44. With owner drawing, checked below, the same icon
    // leaves it at 28, so its place depends on both.
    EXPECT_EQ(bar->CaptionLeft(), 44);
    QRect header;
    QRect body;
    bar->OwnerDraw = true;
    bar->OnDrawHeader = [&](QPainter&, const QRect& Rect) { header = Rect; };
    bar->OnDrawBackground = [&](QPainter&, const QRect& Rect) { body = Rect; };
    // Painting happens inside this call, and with it the two drawing handlers. Their rectangles
    // are filled in once it returns.
    const QImage shot = bar->grab().toImage();
    EXPECT_EQ(header, QRect(0, 5, 200, 28));
    EXPECT_EQ(body.top(), 33);
    EXPECT_EQ(bar->CaptionLeft(), 28);
    // The icon is drawn at the left of the header.
    EXPECT_EQ(shot.pixelColor(10, 5 + 14), QColor(Qt::red));
}

TEST(TbxXPBarTest, LinkCursorFontsAndAccelerator)
{
    QWidget parent;
    parent.resize(300, 300);
    auto* bar = new TTbxXPBar(&parent); // owned by the parent
    bar->resize(200, 100);
    bar->ShowRollButton = false;
    parent.show();
    // Sent straight to the bar in its own coordinates: y 15 is inside the header, which spans 5 to
    // 32, and y 80 is in the body. Only the header shows the link cursor.
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 15), QPointF(50, 15), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    EXPECT_EQ(bar->cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent away(QEvent::MouseMove, QPointF(50, 80), QPointF(50, 80), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &away);
    EXPECT_EQ(bar->cursor().shape(), Qt::ArrowCursor);

    EXPECT_EQ(bar->HeaderFont().pointSize(), 8);
    EXPECT_TRUE(bar->HeaderFont().bold());
    EXPECT_EQ(bar->HeaderFontColor, QColor(0, 81, 231));
    QFont font(QStringLiteral("DejaVu Serif"), 14);
    parent.setFont(font);
    EXPECT_EQ(bar->HeaderFont().family(), font.family());
    // The bar takes the family from its parent but keeps its own 8 points. Once a header font has
    // been set, the parent's font has no more effect on it.
    EXPECT_EQ(bar->HeaderFont().pointSize(), 8);
    QFont own(QStringLiteral("DejaVu Sans"), 11);
    bar->SetHeaderFont(own);
    parent.setFont(QFont(QStringLiteral("DejaVu Serif"), 9));
    EXPECT_EQ(bar->HeaderFont(), own);

    bar->SetCaption(QStringLiteral("&Bauvorhaben"));
    // The letter after the & becomes the key, together with Alt.
    EXPECT_EQ(bar->Accelerator(), QKeySequence(Qt::ALT | Qt::Key_B));
}

// ---- Project-data page ----

class ProjectDataPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page = std::make_unique<TFormCommonProjectData>(nullptr);
        page->Init(&sheet, {&project, true, lsdeu, nullptr});
    }
    // setText() does not send editingFinished, so it is sent by hand, as when a user leaves the
    // field.
    void Leave(TField Field, const QString& Text)
    {
        page->Edit(Field)->setText(Text);
        emit page->Edit(Field)->editingFinished();
    }

    // Stands before the page, which looks up the user's author name as it is set up and stores it
    // on the way.
    TServerRegistry registry;
    TProjectData project;
    QWidget sheet;
    // Declared last and so destroyed first, while the sheet, the project and the registry it works
    // with still exist.
    std::unique_ptr<TFormCommonProjectData> page;
};

TEST_F(ProjectDataPageTest, StoresAFieldOnlyWhenItChanged)
{
    int notified = 0;
    page->OnParameterChanged = [&] { ++notified; };
    // Leaving an empty field empty is no change and must not report one.
    Leave(pdBezeichnung, QString());
    EXPECT_EQ(notified, 0);
    Leave(pdBezeichnung, QStringLiteral("Halle 3"));
    Leave(pdTelefon2, QStringLiteral("0711 1"));
    Leave(pdTelefon1, QStringLiteral("0711 2"));
    Leave(pdTelefon3, QStringLiteral("0711 3"));
    EXPECT_EQ(notified, 4);
    const TProjektInfos infos = project.getProjectInfos();
    EXPECT_EQ(infos.GetBauBezeichnung(), QStringLiteral("Halle 3"));
    // The numbers of the fields do not follow the order of the parties: telephone 2 belongs to
    // Herr, 1 to Fi and 3 to Pl.
    EXPECT_EQ(infos.GetHerrTermin(), QStringLiteral("0711 1"));
    EXPECT_EQ(infos.GetFiTermin(), QStringLiteral("0711 2"));
    EXPECT_EQ(infos.GetPlTermin(), QStringLiteral("0711 3"));
    Leave(pdBezeichnung, QStringLiteral("Halle 3"));
    EXPECT_EQ(notified, 4);
}

TEST_F(ProjectDataPageTest, TheAuthorDefaultsToTheUsersOwnAndYieldsToTheProjects)
{
    const QString user = LoginName();
    EXPECT_EQ(page->Edit_Ersteller->text(), user);
    TRegistry settings(HKEY_CURRENT_USER);
    ASSERT_TRUE(settings.OpenKeyReadOnly(QStringLiteral("Software\\Talbrix Solar")));
    // The stored value is named after the login, so each user keeps an author of their own. Until
    // one is chosen it holds the login name itself.
    EXPECT_EQ(settings.ReadString(user), user);

    // An empty name is refused and the stored one stays.
    EXPECT_FALSE(SetLokalErsteller(QString(), QStringLiteral("Software\\Talbrix Solar")));
    page->Edit_Ersteller->setText(QStringLiteral("M. Muster"));
    // The button is available only while the typed name differs from the stored one. Saving makes
    // them equal and disables it.
    EXPECT_TRUE(page->SpeedButton_saveuser->isEnabled());
    page->SpeedButton_saveuser->click();
    EXPECT_FALSE(page->SpeedButton_saveuser->isEnabled());
    EXPECT_EQ(GetLokalErsteller(), QStringLiteral("M. Muster"));

    project.getProjectInfos().SetErsteller(QStringLiteral("Projektautor"));
    // New puts the user's own author in the field, and the project's author then has to replace it
    // when the data is loaded.
    page->New();
    page->LoadProjectData(project.getProjectInfos());
    EXPECT_EQ(page->Edit_Ersteller->text(), QStringLiteral("Projektautor"));
}

TEST_F(ProjectDataPageTest, NewKeepsOnlyTheAuthor)
{
    Leave(pdOrt3, QStringLiteral("Ulm"));
    page->memo_bemerkungen->setPlainText(QStringLiteral("Notiz"));
    page->New();
    EXPECT_EQ(page->Edit(pdOrt3)->text(), QString());
    EXPECT_EQ(page->memo_bemerkungen->toPlainText(), QString());
    // Nobody has stored another author in this test, so the default is the login name.
    EXPECT_EQ(page->Edit_Ersteller->text(), LoginName());
}

TEST_F(ProjectDataPageTest, AnEmptyAuthorIsRefusedOnceWithoutTrappingTheFocus)
{
    MessageCollector messages;
    QStringList authors;
    page->OnAuthorChanged = [&](const QString& Text) { authors << Text; };
    TProjectDataPresenter& presenter = page->Presenter();
    EXPECT_FALSE(presenter.LeaveAuthor(QString()));
    // The second attempt is refused as well but shows no message. Repeating it each time would
    // keep the user from leaving the field.
    EXPECT_FALSE(presenter.LeaveAuthor(QString()));
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(presenter.LeaveAuthor(QStringLiteral("B")));
}

TEST_F(ProjectDataPageTest, TheAddressBookSeesWhatWasTypedAndItsChoiceComesBack)
{
    // The field is not left, so the text is not yet in the project. The click on the address
    // button has to store it before the book opens.
    page->Edit(pdFirma2)->setText(QStringLiteral("getippt"));
    // Stands in for the address book window: it looks at the project as the book would and writes
    // a choice into it.
    page->RunAddressBook = [this](TDatenart Datenart) {
        EXPECT_EQ(Datenart, daPlaner);
        EXPECT_EQ(project.getProjectInfos().GetHerrFirma(), QStringLiteral("getippt"));
        project.getProjectInfos().SetPlOrt(QStringLiteral("aus dem Adressbuch"));
    };
    // The click stores a typed company and brings back a chosen place, yet gives one notice for
    // the whole exchange.
    int notified = 0;
    page->OnParameterChanged = [&] { ++notified; };
    page->AddressButtons[daPlaner]->click();
    EXPECT_EQ(page->Edit(pdOrt3)->text(), QStringLiteral("aus dem Adressbuch"));
    // A party taken over is a change of the header, as a typed one is.
    EXPECT_EQ(notified, 1);
    // An exchange that changes nothing changes nothing.
    page->RunAddressBook = [](TDatenart) {};
    page->AddressButtons[daPlaner]->click();
    EXPECT_EQ(notified, 1);
}

TEST(ProjectDataPresenterTest, HeaderEditsMarkTheProjectChanged)
{
    TProjectData project;
    TMainPresenter presenter;
    presenter.SetProject(&project);
    TPageHooks page;
    // Puts the presenter's own handler into the hooks. Calling it below does what a page does
    // after a field has changed.
    presenter.SetPage(piProjektdaten, &page);
    page.OnParameterChanged();
    EXPECT_TRUE(presenter.Changed());
}

// ---- About and update ----

TEST(AboutTest, VersionOfTheRegisteredControl)
{
    EXPECT_EQ(Version::GetFileVersionString(QString()), QString());
    // A missing file gives an empty text and not an error, just like an empty path.
    EXPECT_EQ(Version::GetFileVersionString(QStringLiteral("/no/such/library.so")), QString());
    const QString self = QCoreApplication::applicationFilePath();
    // The running test program serves as the file with a known version.
    EXPECT_EQ(Version::GetFileVersionString(self),
              QStringLiteral("%1.%2.0.0").arg(TALBRIX_TEST_VERSION_MAJOR).arg(TALBRIX_TEST_VERSION_MINOR));
    TLangList texts;
    texts.addRes(100206, QStringLiteral("Version"));
    texts.addRes(100207, QStringLiteral("Schließen"));
    TServerRegistry registry;
    TAboutFormOmnu about(&texts);
    // No control is registered here, so nothing follows the label.
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version: "));
    EXPECT_EQ(about.btnClose->text(), QStringLiteral("Schließen"));
    EXPECT_EQ(TAboutFormOmnu::ComponentLines().front(), QStringLiteral("This program contains:"));
    // Three line breaks, so four lines in all.
    EXPECT_EQ(about.memoGeneral->toPlainText().count(QLatin1Char('\n')), 3);
}

TEST(UpdateActionTest, TheLauncherLiesInTheInstallationFolder)
{
    // The first folder is used whether or not it ends in a slash. Only when it is empty does the
    // second folder take its place.
    EXPECT_EQ(TMainPresenter::UpdateLauncherPath(QStringLiteral("/opt/x"), QStringLiteral("/usr/bin")),
              QStringLiteral("/opt/x/Upvance"));
    EXPECT_EQ(TMainPresenter::UpdateLauncherPath(QStringLiteral("/opt/x/"), QStringLiteral("/usr/bin")),
              QStringLiteral("/opt/x/Upvance"));
    EXPECT_EQ(TMainPresenter::UpdateLauncherPath(QString(), QStringLiteral("/usr/bin")),
              QStringLiteral("/usr/bin/Upvance"));
}
} // namespace
