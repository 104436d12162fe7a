// The planner window on screen: tabs of the pages that exist, navigation, the print preview page,
// the splash's start sequence, and a reference picture of the window.
#include "EffectBtn.h"
#include "MainIntEdit.h"
#include "MainPage.h"
#include "OmnuDialog.h"
#include "PageCatalogue.h"
#include "ProjectData.h"
#include "ReferencePicture.h"
#include "Registry.h"
#include "ServerTestEnvironment.h"
#include "TalbrixSolarCoForm.h"
#include "TalbrixSolarMainForm.h"
#include "TestHelpers.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {
// A page showing only its name.
class StubPage : public TMainPage
{
public:
    StubPage(QWidget* Owner, QString Name, bool FailInit = false)
        : TMainPage(Owner)
        , FFailInit(FailInit)
    {
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(Name, this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    void Init(QWidget* TabSheet, const TPageContext& Context) override
    {
        if (FFailInit)
            throw Exception(QStringLiteral("Seite konnte nicht angelegt werden"));
        EXPECT_NE(Context.Project, nullptr);
        EmbedInto(TabSheet);
    }

private:
    bool FFailInit;
};

TPageCatalogue StubCatalogue(int FailingPage = -1)
{
    TPageCatalogue catalogue;
    const char* names[MainPageCount] = {
        "Projektdaten", "Hausparameter", "Solarbefestiger", "Lastdaten",    "exponierte Lage",
        "PV-Planung",   "Ergebnis",      "Materialliste",   "Konstruktion", "Druckvorschau"};
    for (int i = 0; i < MainPageCount; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        catalogue.Register(static_cast<TMainPageIndex>(i), [name, fail = i == FailingPage](QWidget* Owner) {
            return std::make_unique<StubPage>(Owner, name, fail);
        });
    }
    for (TLand land : {F, E, I, GB})
        catalogue.Register(
            piLastdaten,
            [land](QWidget* Owner) {
                return std::make_unique<StubPage>(Owner, QStringLiteral("Lastdaten %1").arg(land));
            },
            land);
    return catalogue;
}

// The window loads German texts from the language server unless another language is stored; tests
// that need no texts store one that loads none (and store it again after a window closed, since
// the window then stores its own).
void StoreNoLanguage()
{
    TRegistry settings(HKEY_CURRENT_USER);
    if (settings.OpenKey(QStringLiteral("Software\\Talbrix Solar"), true))
        settings.WriteInteger(QStringLiteral("Language"), 5);
}

// Settings of the user in a registry folder of the test's own.
class RegistryFolder : public TServerRegistry
{
public:
    explicit RegistryFolder(bool NoLanguage = false)
    {
        if (NoLanguage)
            StoreNoLanguage();
    }
};

std::vector<QString> VisibleTabs(const TTalbrixSolarMainForm& Form)
{
    std::vector<QString> tabs;
    for (int i = 0; i < Form.pcMain->count(); ++i)
        if (Form.pcMain->isTabVisible(i))
            tabs.push_back(Form.pcMain->tabText(i));
    return tabs;
}

TEST(MainFormTest, TabsForThePagesThatExist)
{
    RegistryFolder registry;
    const TPageCatalogue catalogue = StubCatalogue();
    TTalbrixSolarMainForm form(catalogue);
    form.SetStartParameter();
    EXPECT_EQ(form.pcMain->count(), MainPageCount);
    EXPECT_EQ(VisibleTabs(form),
              (std::vector<QString>{"Projektdaten", "Hausparameter", "Lastdaten", "PV-Planung", "Ergebnis",
                                    "Materialliste", "Konstruktion"}));
    EXPECT_EQ(form.pcMain->currentWidget(), form.TabSheet(piProjektdaten));
    EXPECT_FALSE(form.btnBack->isEnabled());

    TPageCatalogue partial;
    partial.Register(piHausdaten, [](QWidget* Owner) { return std::make_unique<StubPage>(Owner, "Haus"); });
    TTalbrixSolarMainForm few(partial);
    few.SetStartParameter();
    EXPECT_EQ(few.pcMain->count(), 1);
    EXPECT_EQ(few.Presenter().ActiveIndex(), piHausdaten);
}

TEST(MainFormTest, ArrowsAndTabClicksMoveBetweenPages)
{
    RegistryFolder registry;
    const TPageCatalogue catalogue = StubCatalogue();
    TTalbrixSolarMainForm form(catalogue);
    form.SetStartParameter();
    form.show();
    form.btnNext->OnClick();
    EXPECT_EQ(form.pcMain->currentWidget(), form.TabSheet(piHausdaten));
    form.btnNext->OnClick();
    EXPECT_EQ(form.pcMain->currentWidget(), form.TabSheet(piLastdaten));
    EXPECT_TRUE(form.btnBack->isEnabled());
    form.pcMain->setCurrentIndex(form.TabOfPage(piKonstruktion));
    EXPECT_EQ(form.Presenter().ActiveIndex(), piKonstruktion);
    form.btnBack->OnClick();
    EXPECT_EQ(form.Presenter().ActiveIndex(), piMaterialliste);
}

TEST(MainFormTest, PrintPreviewExistsOnlyWhileShown)
{
    RegistryFolder registry;
    const TPageCatalogue catalogue = StubCatalogue();
    TTalbrixSolarMainForm form(catalogue);
    form.SetStartParameter();
    form.ProjectData().getKonfigurationen().addItem().SetSelected(true);
    form.Presenter().KonfigurationChanged();
    EXPECT_EQ(form.Page(piDruckvorschau), nullptr);
    form.pcMain->setCurrentIndex(form.TabOfPage(piDruckvorschau));
    EXPECT_NE(form.Page(piDruckvorschau), nullptr);
    form.btnBack->OnClick();
    EXPECT_EQ(form.Page(piDruckvorschau), nullptr);
}

// What the window asks of the construction page and hands the print preview, in order.
class PrintingStubPage : public TMainPage
{
public:
    PrintingStubPage(QWidget* Owner, QStringList& Log, QString Name)
        : TMainPage(Owner)
        , FLog(Log)
        , FName(std::move(Name))
    {}
    void Init(QWidget* TabSheet, const TPageContext& Context) override
    {
        EmbedInto(TabSheet);
        FLog << FName + QStringLiteral(" Init")
                    + (Context.Konstruktion ? QStringLiteral(" with construction page") : QString());
        Konstruktion = Context.Konstruktion;
    }
    void ShowForPrinting() override
    {
        FLog << FName + QStringLiteral(" ShowForPrinting");
        const QCursor* cursor = QApplication::overrideCursor();
        CursorForPrinting = cursor ? std::optional(cursor->shape()) : std::nullopt;
    }
    void PrintingEnded() override { FLog << FName + QStringLiteral(" PrintingEnded"); }
    TPageHooks* Konstruktion = nullptr;
    // The cursor the window showed while it set the page for printing.
    std::optional<Qt::CursorShape> CursorForPrinting;

private:
    QStringList& FLog;
    QString FName;
};

// The stub pages, the construction and preview pages logging into Log.
TPageCatalogue PrintingCatalogue(QStringList& Log)
{
    TPageCatalogue catalogue = StubCatalogue();
    for (auto [index, name] :
         {std::pair{piKonstruktion, "Konstruktion"}, std::pair{piDruckvorschau, "Druckvorschau"}})
        catalogue.Register(index, [&Log, name = QString::fromLatin1(name)](QWidget* Owner) {
            return std::make_unique<PrintingStubPage>(Owner, Log, name);
        });
    return catalogue;
}

TEST(MainFormTest, TheConstructionPageIsSetForPrintingBeforeThePreviewIsBuilt)
{
    RegistryFolder registry;
    QStringList log;
    TPageCatalogue catalogue = PrintingCatalogue(log);
    TTalbrixSolarMainForm form(catalogue);
    form.SetStartParameter();
    form.ProjectData().getKonfigurationen().addItem().SetSelected(true);
    form.Presenter().KonfigurationChanged();
    log.clear();
    form.pcMain->setCurrentIndex(form.TabOfPage(piDruckvorschau));
    EXPECT_EQ(log, (QStringList{QStringLiteral("Konstruktion ShowForPrinting"),
                                QStringLiteral("Druckvorschau Init with construction page")}));
    const auto* preview = dynamic_cast<PrintingStubPage*>(form.Page(piDruckvorschau));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Konstruktion, form.Page(piKonstruktion));
    // The wait cursor shows from the click on, and is gone when the preview is built.
    const auto* konstruktion = dynamic_cast<PrintingStubPage*>(form.Page(piKonstruktion));
    ASSERT_NE(konstruktion, nullptr);
    EXPECT_EQ(konstruktion->CursorForPrinting, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Leaving the preview gives the construction page its own view back, once the preview is gone.
TEST(MainFormTest, LeavingThePreviewEndsThePrintingOfTheConstructionPage)
{
    RegistryFolder registry;
    QStringList log;
    TPageCatalogue catalogue = PrintingCatalogue(log);
    TTalbrixSolarMainForm form(catalogue);
    form.SetStartParameter();
    form.ProjectData().getKonfigurationen().addItem().SetSelected(true);
    form.Presenter().KonfigurationChanged();
    form.pcMain->setCurrentIndex(form.TabOfPage(piDruckvorschau));
    ASSERT_NE(form.Page(piDruckvorschau), nullptr) << log.join(QLatin1Char(' ')).toStdString();
    ASSERT_NE(form.Page(piKonstruktion), nullptr);
    log.clear();
    form.pcMain->setCurrentIndex(form.TabOfPage(piProjektdaten));
    EXPECT_EQ(form.Page(piDruckvorschau), nullptr);
    ASSERT_NE(form.Page(piKonstruktion), nullptr);
    EXPECT_EQ(log, QStringList{QStringLiteral("Konstruktion PrintingEnded")});
}

// A page that shows its tab while it sets itself up, as the results page does; the window follows
// at once, before the other pages are in.
class TabShowingStubPage : public StubPage
{
public:
    using StubPage::StubPage;
    void Init(QWidget* TabSheet, const TPageContext& Context) override
    {
        StubPage::Init(TabSheet, Context);
        if (OnTabVisible)
            OnTabVisible(true);
    }
};

// New and Open while the print preview is shown bring up the other project on its first page; no
// preview is built for the project on its way in (the real one would ask for its drawing scale over
// an empty drawing). The preview comes again when its tab is chosen.
TEST(MainFormTest, NewAndOpenFromThePreviewBuildNoPreview)
{
    RegistryFolder registry;
    QStringList log;
    TPageCatalogue catalogue = PrintingCatalogue(log);
    catalogue.Register(piErgebnis, [](QWidget* Owner) {
        return std::make_unique<TabShowingStubPage>(Owner, QStringLiteral("Ergebnis"));
    });
    TTalbrixSolarMainForm form(catalogue);
    form.Ask = [](const QString&, const QString&, TMsgDlgType, TMsgDlgButtons) { return int(mrNo); };
    form.SetStartParameter();
    form.ProjectData().getKonfigurationen().addItem().SetSelected(true);
    form.Presenter().KonfigurationChanged();
    const QTemporaryDir folder(TestTempRoot() + QStringLiteral("/talbrix-preview-XXXXXX"));
    const QString file = folder.filePath(QStringLiteral("Gewählt.tbs"));
    ASSERT_TRUE(form.SaveFile(file));
    const auto previewBuilt = [&log] {
        return log.contains(QStringLiteral("Druckvorschau Init with construction page"));
    };

    // Open a project with a chosen configuration, then New, each from the shown preview.
    for (const bool open : {true, false}) {
        form.pcMain->setCurrentIndex(form.TabOfPage(piDruckvorschau));
        ASSERT_NE(form.Page(piDruckvorschau), nullptr);
        log.clear();
        if (open)
            ASSERT_TRUE(form.OpenFile(file));
        else
            form.actNewExecute();
        EXPECT_FALSE(previewBuilt()) << log.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(form.Page(piDruckvorschau), nullptr);
        EXPECT_EQ(form.pcMain->currentWidget(), form.TabSheet(piProjektdaten));
        EXPECT_EQ(form.pcMain->isTabVisible(form.TabOfPage(piDruckvorschau)), open);
    }
    // The opened project still has its chosen configuration and thus its preview; the new one has none.
    ASSERT_TRUE(form.OpenFile(file));
    form.pcMain->setCurrentIndex(form.TabOfPage(piDruckvorschau));
    EXPECT_TRUE(previewBuilt());
}

TEST(MainFormTest, StoresTheLanguageWhenDestroyed)
{
    RegistryFolder registry;
    TRegistry settings(HKEY_CURRENT_USER);
    ASSERT_TRUE(settings.OpenKey(QStringLiteral("Software\\Talbrix Solar"), true));
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("Language"), 5));
    const TPageCatalogue catalogue;
    {
        TTalbrixSolarMainForm form(catalogue);
        form.Init(); // 5 names no language: nothing is loaded
        EXPECT_EQ(form.LangList().Count(), 0);
        form.Presenter().SetLanguage(lsita);
    }
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Language")), int(lsita));
}

TEST(MainFormTest, FirstStartNamesTheUntitledProjectInTheStoredLanguage)
{
    RegistryFolder registry;
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    const TPageCatalogue catalogue = StubCatalogue();
    TTalbrixSolarMainForm form(catalogue);
    form.SetIsLocal(true);
    form.SetStartParameter();
    form.Init();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("TALBRIX Solarbemessung - Unbenannt.tbs"));
    EXPECT_EQ(form.pcMain->tabText(form.TabOfPage(piPVPlanung)), QStringLiteral("PV-Planung"));
    EXPECT_EQ(form.lblNext->text(), QStringLiteral("Weiter"));

    // A name of the planner's own keeps all of it, blanks included, through a language change.
    form.Presenter().SetFileName(QStringLiteral("Haus 1.tbs"));
    form.ExecuteLanguage(lsita);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("TALBRIX Solarbemessung - Haus 1.tbs"));
    EXPECT_EQ(form.Presenter().Language(), lsita);
}

TEST(MainFormTest, LanguagesWithoutTextsShowTheGermanOnes)
{
    for (const int stored : {lsfra, lsesp, lsita}) {
        RegistryFolder registry;
        ASSERT_EQ(registry.RegisterLangServer(), S_OK);
        TRegistry settings(HKEY_CURRENT_USER);
        ASSERT_TRUE(settings.OpenKey(QStringLiteral("Software\\Talbrix Solar"), true));
        ASSERT_TRUE(settings.WriteInteger(QStringLiteral("Language"), stored));
        const TPageCatalogue catalogue;
        TTalbrixSolarMainForm form(catalogue);
        form.SetIsLocal(true);
        form.Init();
        EXPECT_EQ(form.Presenter().Language(), stored);
        EXPECT_EQ(form.LangList().getRes(100179), QStringLiteral("Weiter")) << stored;
        EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("Unbenannt.tbs"))) << stored;
    }
}

// The English table brings none of the planner's own texts: its messages read German, and so do the
// titles and buttons around them and Qt's own texts, as with the German table.
TEST(MainFormTest, EnglishFallingBackToGermanShowsNoEnglishAroundGermanTexts)
{
    RegistryFolder registry;
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    const TPageCatalogue catalogue;
    TTalbrixSolarMainForm form(catalogue);
    form.SetIsLocal(true);
    for (const TLanguageselect language : {lsdeu, lseng}) {
        form.ExecuteLanguage(language);
        EXPECT_EQ(form.LangList().FallsBackToGerman(), language == lseng);
        EXPECT_EQ(form.LangList().getRes(100145), QStringLiteral("Vervollständigen Sie bitte die Eingaben"));
        OmnuDialog::SetTextList(&form.LangList());
        const TOmnuDialogForm warning(QString(), form.LangList().getRes(100144),
                                      form.LangList().getRes(100145), mtWarning, {mbOK, mbCancel}, false);
        EXPECT_EQ(warning.windowTitle(), QStringLiteral("Warnung")) << language;
        EXPECT_EQ(warning.ButtonOf(mbCancel)->text(), QStringLiteral("Abbrechen")) << language;
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"))
            << language;
    }
    OmnuDialog::SetTextList(nullptr);
}

TEST(MainFormTest, AFailingActionIsShownNotThrown)
{
    RegistryFolder registry; // no language server registered: loading the texts fails
    MessageCollector messages;
    const TPageCatalogue catalogue;
    TTalbrixSolarMainForm form(catalogue);
    form.SetIsLocal(true);
    form.actLangDEU->trigger();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(form.Presenter().Language(), lsdeu);
}

TEST(MainFormTest, ADamagedSettingsFileIsToldOnceAtTheStartAndKeepsItsReadableSettings)
{
    RegistryFolder registry;
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    {
        TRegistry settings(HKEY_CURRENT_USER);
        ASSERT_TRUE(settings.OpenKey(QStringLiteral("Software\\Talbrix Solar"), true));
        ASSERT_TRUE(settings.WriteInteger(QStringLiteral("Language"), int(lseng)));
    }
    QFile hive(Registry::HiveFile(HKEY_CURRENT_USER));
    ASSERT_TRUE(hive.open(QIODevice::Append));
    hive.write("\"Ersteller\"=s\n");
    hive.close();

    MessageCollector messages;
    const TPageCatalogue catalogue;
    for (int start = 0; start < 2; ++start) {
        TTalbrixSolarMainForm form(catalogue);
        form.SetIsLocal(true);
        form.Init();
        EXPECT_EQ(form.Presenter().Language(), lseng) << "the readable setting was kept";
        // The message comes once the window's events run.
        QApplication::processEvents();
    }
    ASSERT_EQ(messages.messages.size(), 1) << messages.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.messages.front().contains(QStringLiteral("Software\\Talbrix Solar\\Ersteller")))
        << messages.messages.front().toStdString();
    EXPECT_TRUE(QFileInfo::exists(Registry::HiveFile(HKEY_CURRENT_USER) + QStringLiteral(".damaged")));
}

TEST(MainFormTest, StoredLanguageRunsByItsLowestByte)
{
    // clang-format off
    const struct { std::int32_t Stored; bool Runs; TLanguageselect Language; } cases[] = {
        {0, true, lsdeu}, {1, true, lseng}, {2, true, lsfra}, {3, true, lsesp}, {4, true, lsita},
        {5, false, lsdeu}, {256, true, lsdeu}, {259, true, lsesp}, {-1, false, lsdeu},
    };
    // clang-format on
    for (const auto& c : cases) {
        TLanguageselect language = lsdeu;
        EXPECT_EQ(TMainPresenter::StoredLanguage(c.Stored, language), c.Runs) << c.Stored;
        if (c.Runs) {
            EXPECT_EQ(language, c.Language) << c.Stored;
        }
    }
    EXPECT_EQ(TMainPresenter::TextTable(lseng), lseng);
    EXPECT_EQ(TMainPresenter::TextTable(lsgre), lsdeu);
}

TEST(MainFormTest, ACountrySwitchReplacesTheLoadPageAndDropsTheConfigurations)
{
    RegistryFolder registry;
    const TPageCatalogue catalogue = StubCatalogue();
    TTalbrixSolarMainForm form(catalogue);
    form.SetStartParameter();
    const TProjectData& project = form.ProjectData();
    // Results would be lost: the switch asks first, and Cancel keeps everything.
    int questions = 0;
    int answer = mrCancel;
    form.Ask = [&](const QString&, const QString&, TMsgDlgType, TMsgDlgButtons) {
        ++questions;
        return answer;
    };
    project.getKonfigurationen().addItem();
    form.ExecuteLand(F);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(project.getProjectInfos().GetLand(), D);
    EXPECT_EQ(project.getKonfigurationen().Count(), 1);
    answer = mrOk;
    // clang-format off
    const struct { TLand Land; TLastEingabeTyp EingabeTyp; } lands[] = {
        {F, wtCustom}, {E, wtZone}, {I, wtCustom}, {GB, wtCustom}, {D, wtPLZ}};
    // clang-format on
    for (const auto& c : lands) {
        project.getKonfigurationen().addItem();
        form.Presenter().SetChanged(false);
        // The page in force carries a mark; a new page does not, wherever it is allocated.
        ASSERT_NE(form.Page(piLastdaten), nullptr);
        form.Page(piLastdaten)->setProperty("shownBeforeTheSwitch", true);
        form.ExecuteLand(c.Land);
        EXPECT_EQ(project.getProjectInfos().GetLand(), c.Land);
        EXPECT_EQ(project.getLastparameter().GetEingabeTyp(), c.EingabeTyp) << c.Land;
        EXPECT_EQ(project.getKonfigurationen().Count(), 0);
        EXPECT_TRUE(form.Presenter().Changed());
        ASSERT_NE(form.Page(piLastdaten), nullptr);
        EXPECT_FALSE(form.Page(piLastdaten)->property("shownBeforeTheSwitch").toBool());
        EXPECT_TRUE(form.Presenter().TabVisible(piLastdaten));
    }
    // The country already set changes nothing.
    project.getKonfigurationen().addItem();
    project.getLastparameter().SetWLZ(static_cast<TWLZ_D>(2));
    form.Presenter().SetChanged(false);
    form.ExecuteLand(D);
    EXPECT_EQ(project.getKonfigurationen().Count(), 1);
    EXPECT_EQ(project.getLastparameter().GetWLZ(), 2);
    EXPECT_FALSE(form.Presenter().Changed());
}

TEST(MainFormTest, TheCountryMenuSpellsTheUnitedKingdomInGerman)
{
    RegistryFolder registry;
    const TPageCatalogue catalogue = StubCatalogue();
    TTalbrixSolarMainForm form(catalogue);
    EXPECT_EQ(form.actLandGB->text(), QStringLiteral("Großbritannien"));
}

TEST(MainFormTest, TheInPlaceEditorCommitsOnEnterThroughItsDimension)
{
    RegistryFolder registry;
    const TPageCatalogue catalogue = StubCatalogue();
    TTalbrixSolarMainForm form(catalogue);
    form.SetStartParameter();
    form.show();
    QApplication::setActiveWindow(&form);
    const THausParameterList haus = form.ProjectData().getHausparameter();
    haus.SetGebaeudebreite(6000);
    haus.SetGebaeudelaenge(8000);

    form.ShowMainValEdit({200, 300}, 6.0, 2.0, 100.0, mdLaenge);
    form.ShowMainValEdit({200, 300}, 6.0, 2.0, 100.0, mdBreite); // the later binding wins
    ASSERT_TRUE(form.Mainintedit->isVisible());
    EXPECT_EQ(form.Mainintedit->pos(),
              QPoint(200 - form.Mainintedit->width() / 2, 300 - form.Mainintedit->height() / 2));
    form.Mainintedit->setValue(7.25);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.Mainintedit, &enter);
    EXPECT_FALSE(form.Mainintedit->isVisible());
    EXPECT_DOUBLE_EQ(haus.GetGebaeudebreite(), 7250);
    EXPECT_DOUBLE_EQ(haus.GetGebaeudelaenge(), 8000);
}

// A dimension opened by mistake: Escape closes the editor and drops what was typed, and leaving it
// with the value as shown commits the exact value, not its rounding to centimetres. Neither changes
// the project.
TEST(MainFormTest, TheInPlaceEditorEscapedOrLeftAsShownChangesNothing)
{
    RegistryFolder registry;
    const TPageCatalogue catalogue = StubCatalogue();
    TTalbrixSolarMainForm form(catalogue);
    form.SetStartParameter();
    form.show();
    QApplication::setActiveWindow(&form);
    const THausParameterList haus = form.ProjectData().getHausparameter();
    haus.SetGebaeudebreite(6003.7);

    const auto open = [&] {
        form.ShowMainValEdit({200, 300}, 6.0037, 2.0, 100.0, mdBreite);
        ASSERT_TRUE(form.Mainintedit->isVisible());
        EXPECT_EQ(form.Mainintedit->text(), form.Mainintedit->locale().toString(6.0, 'f', 2));
    };
    const auto press = [&](Qt::Key Key) {
        QKeyEvent event(QEvent::KeyPress, Key, Qt::NoModifier);
        QApplication::sendEvent(form.Mainintedit, &event);
    };
    for (const bool typed : {false, true}) {
        open();
        if (typed)
            form.Mainintedit->setValue(7.25);
        press(Qt::Key_Escape);
        EXPECT_FALSE(form.Mainintedit->isVisible());
        EXPECT_DOUBLE_EQ(haus.GetGebaeudebreite(), 6003.7);
    }
    open();
    press(Qt::Key_Return);
    EXPECT_FALSE(form.Mainintedit->isVisible());
    EXPECT_DOUBLE_EQ(haus.GetGebaeudebreite(), 6003.7);
    // A changed value still commits.
    open();
    form.Mainintedit->setValue(7.25);
    press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(haus.GetGebaeudebreite(), 7250);
}

// A planning page that waits for a new obstacle to be placed on the roof.
class WaitingPlanningPage : public StubPage
{
public:
    using StubPage::StubPage;
    QString OffenerSchritt() const override
    {
        return QStringLiteral("Dachfenster platzieren: Klicken Sie auf das Dach");
    }
};

// "=" while a new obstacle waits for its place: the planner is told what to do on the planning
// page, and nothing is calculated.
TEST(MainFormTest, CalculateWaitsForAnObstacleToBePlaced)
{
    RegistryFolder registry;
    TPageCatalogue catalogue = StubCatalogue();
    catalogue.Register(piPVPlanung, [](QWidget* Owner) {
        return std::make_unique<WaitingPlanningPage>(Owner, QStringLiteral("PV-Planung"));
    });
    TTalbrixSolarMainForm form(catalogue);
    form.SetStartParameter();
    QStringList asked;
    form.Ask = [&](const QString& Instruction, const QString& Message, TMsgDlgType, TMsgDlgButtons) {
        asked << Instruction + QStringLiteral(" / ") + Message;
        return int(mrOk);
    };
    form.actCalcExecute();
    EXPECT_FALSE(form.Calculating());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral(" / Dachfenster platzieren: Klicken Sie auf das Dach")))
        << asked[0].toStdString();
    EXPECT_EQ(form.pcMain->currentWidget(), form.TabSheet(piPVPlanung));
    EXPECT_TRUE(form.actCalc->isEnabled());
}

// ---- Reference picture ----

TEST(MainFormTest, LooksLikeItsReferencePicture)
{
    RegistryFolder registry;
    ExpectLooksLikeReference(QStringLiteral("MainWindow.png"), [] {
        const TPageCatalogue catalogue = StubCatalogue();
        TTalbrixSolarMainForm form(catalogue);
        form.SetStartParameter();
        form.setFixedSize(1008, 732);
        form.show();
        form.btnNext->OnClick();
        QApplication::processEvents();
        return form.grab().toImage();
    });
}

// ---- Splash and start ----

// Closes the planner's main window as soon as it is shown, after letting Inspect look at it.
class MainFormCloser
{
public:
    explicit MainFormCloser(std::function<void(TTalbrixSolarMainForm&)> Inspect = {})
    {
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this, Inspect] {
            if (TalbrixSolarMainForm && TalbrixSolarMainForm->isVisible()) {
                ++Shown;
                if (Inspect)
                    Inspect(*TalbrixSolarMainForm);
                TalbrixSolarMainForm->close();
            }
        });
        FTimer.start(10);
    }
    int Shown = 0;

private:
    QTimer FTimer;
};

void WaitUntil(const std::function<bool()>& Done, int TimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < TimeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(SplashTest, FadeEndsOnItsTwentySeventhTick)
{
    TSplashFade fade;
    std::vector<int> alphas;
    int ticks = 0;
    while (!fade.Tick()) {
        ++ticks;
        alphas.push_back(fade.Alpha());
    }
    EXPECT_EQ(ticks + 1, 27);
    EXPECT_EQ(alphas.front(), 245);
    EXPECT_EQ(alphas[24], 5);
    EXPECT_EQ(alphas.back(), 0);
}

TEST(SplashTest, StartsOnceTwoSecondsAfterCreationAndComesBackInRemoteMode)
{
    RegistryFolder registry(true);
    const TPageCatalogue catalogue = StubCatalogue();
    QWidget container;
    QElapsedTimer clock;
    clock.start();
    auto* control = new TTalbrixSolarCoForm(catalogue, &container); // owned by the container
    container.show();
    EXPECT_EQ(control->IsLocal(), 0);
    EXPECT_FALSE(control->Button1->isVisibleTo(control));
    qint64 startedAfter = -1;
    bool containerHidden = false;
    MainFormCloser closer([&](TTalbrixSolarMainForm& Form) {
        startedAfter = clock.elapsed();
        containerHidden = !container.isVisible();
        EXPECT_FALSE(Form.IsLocal());
    });
    WaitUntil([&] { return closer.Shown > 0 && control->Button1->isVisible(); }, 10000);
    EXPECT_EQ(closer.Shown, 1);
    // Never before the delay; how late after it depends on the machine's load, not on the planner,
    // so the upper bound is only the wait's own.
    EXPECT_GE(startedAfter, TTalbrixSolarCoForm::AutoStartMs);
    EXPECT_LT(startedAfter, 10000);
    EXPECT_TRUE(containerHidden);
    EXPECT_TRUE(container.isVisible());
    EXPECT_TRUE(control->Button1->isVisible());
    EXPECT_EQ(control->Fade().Alpha(), 0);
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(control->StartCount(), 1);

    // Start again by hand: a fresh window each time.
    StoreNoLanguage();
    control->Button1->click();
    EXPECT_EQ(control->StartCount(), 2);
    EXPECT_EQ(closer.Shown, 2);
}

TEST(SplashTest, LocalModeClosesTheContainer)
{
    RegistryFolder registry(true);
    const TPageCatalogue catalogue = StubCatalogue();
    QWidget container;
    auto* control = new TTalbrixSolarCoForm(catalogue, &container); // owned by the container
    control->Timer1->stop();
    control->SetIsLocal(1);
    container.show();
    MainFormCloser closer([](TTalbrixSolarMainForm& Form) { EXPECT_TRUE(Form.IsLocal()); });
    control->Button1Click();
    EXPECT_EQ(closer.Shown, 1);
    WaitUntil([&] { return !container.isVisible(); }, 2000);
    EXPECT_FALSE(container.isVisible());
}

TEST(SplashTest, AFailedStartIsShownAndNeverLeavesTheContainerHidden)
{
    RegistryFolder registry(true);
    for (const int isLocal : {0, 1}) {
        MessageCollector messages;
        const TPageCatalogue catalogue = StubCatalogue(piHausdaten);
        QWidget container;
        auto* control = new TTalbrixSolarCoForm(catalogue, &container); // owned by the container
        control->Timer1->stop();
        control->SetIsLocal(isLocal);
        container.show();
        control->Button1Click();
        EXPECT_EQ(messages.messages, QStringList{QStringLiteral("Seite konnte nicht angelegt werden")});
        QApplication::processEvents();
        EXPECT_EQ(container.isVisible(), isLocal == 0) << isLocal;
        EXPECT_EQ(control->Button1->isVisible(), isLocal == 0) << isLocal;
        EXPECT_EQ(TalbrixSolarMainForm, nullptr);
    }
}
} // namespace
