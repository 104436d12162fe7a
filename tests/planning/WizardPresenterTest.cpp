/*
 * Drives the module wizard's presenter against a module database on disk. Choosing a manufacturer
 * fills the model list, choosing a model takes over the database entry, and typing a value turns
 * the selection into a new module that can be saved. Further tests cover the laying page, whose
 * enabled states and hints follow the options in Verlegung, and the first start, when sample
 * modules fill a missing database. Tests compare with a freshly loaded list, so they see what was
 * really written.
 */
#include "WizardPresenter.h"
#include "ModulKopie.h"
#include "PlanungTestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

class WizardPresenterTest : public ::testing::Test
{
protected:
    WizardPresenterTest()
    {
        // The order matters, as tests use indexes: 0 and 2 belong to Sunwerk and 1 to Lumo. With
        // the two Sunwerk entries apart, removing only neighbouring duplicates would not be
        // enough.
        SchreibeModulDB({{"Sunwerk", "SW 300", 992, 1640, true},
                         {"Lumo", "L 60", 1000, 1700},
                         {"Sunwerk", "SW 400", 1050, 1750}});
    }

    TCatalogueFolders folders;
};

TEST_F(WizardPresenterTest, ListsEveryManufacturerOnceAndTheModelsOfTheChosenOne)
{
    TWizardPresenter wizard(TModultyp(), false, nullptr);
    EXPECT_EQ(wizard.HerstellerItems(), (QStringList{"Sunwerk", "Lumo"}));
    EXPECT_EQ(wizard.HerstellerIndex(), -1);
    // With no module chosen, the wizard starts from a default length of 1000.
    EXPECT_EQ(wizard.SelectedModul().GetLaengeMM(), 1000.0);
    wizard.HerstellerSelect(0);
    EXPECT_EQ(wizard.ModelItems(), (QStringList{"SW 300", "SW 400"}));
    EXPECT_EQ(wizard.ModelIndex(), -1);
}

TEST_F(WizardPresenterTest, TypedValuesGetANewIdentifierEachAndAChosenModelTheEntrysOwn)
{
    TWizardPresenter wizard(TModultyp(), false, nullptr);
    EXPECT_FALSE(wizard.SaveToDBEnabled());
    wizard.HerstellerChange(QStringLiteral("Neu GmbH"));
    const QString erste = ModulKopie::GuidText(wizard.SelectedModul());
    EXPECT_TRUE(wizard.SaveToDBEnabled());
    wizard.SetLaenge(1700);
    // A changed value makes a different module, so it must not keep the earlier identifier.
    EXPECT_NE(ModulKopie::GuidText(wizard.SelectedModul()), erste);
    EXPECT_TRUE(wizard.SaveToDBEnabled());

    wizard.HerstellerSelect(0);
    // Model 1 of Sunwerk is SW 400, which is entry 2 of the database because Lumo lies between.
    wizard.ModelSelect(1);
    EXPECT_FALSE(wizard.SaveToDBEnabled());
    TModulListe db;
    db.loadFromFile();
    EXPECT_EQ(ModulKopie::GuidText(wizard.SelectedModul()), ModulKopie::GuidText(db.getModul(2)));
    EXPECT_EQ(wizard.SelectedModul().GetBreiteMM(), 1050.0);
}

TEST_F(WizardPresenterTest, ThePlanningsModuleIsPreselectedWhenTheDatabaseHasIt)
{
    TModulListe db;
    db.loadFromFile();
    // Entry 1 of the database is model 0 in the wizard, since models are counted within their
    // manufacturer.
    TWizardPresenter wizard(db.getModul(1), false, nullptr);
    EXPECT_EQ(wizard.HerstellerIndex(), 1);
    EXPECT_EQ(wizard.ModelItems(), QStringList{"L 60"});
    EXPECT_EQ(wizard.ModelIndex(), 0);
    EXPECT_EQ(wizard.SelectedModul().GetLaengeMM(), 1700.0);
}

TEST_F(WizardPresenterTest, SavingAppendsTheModuleToTheDatabase)
{
    TWizardPresenter wizard(TModultyp(), false, nullptr);
    wizard.HerstellerChange(QStringLiteral("Neu GmbH"));
    wizard.ModelChange(QStringLiteral("N 1"));
    wizard.SaveToDB();
    EXPECT_FALSE(wizard.SaveToDBEnabled());
    TModulListe db;
    db.loadFromFile();
    ASSERT_EQ(db.Count(), 4);
    EXPECT_EQ(db.getModul(3).GetHersteller(), QStringLiteral("Neu GmbH"));
    // The saved entry and the current selection share one identifier, so the wizard's module now
    // counts as the database's and saving is disabled.
    EXPECT_EQ(ModulKopie::GuidText(db.getModul(3)), ModulKopie::GuidText(wizard.SelectedModul()));
}

TEST_F(WizardPresenterTest, AWeightAboveThirtyKilogramsIsRefused)
{
    // Collects the message that the refusal shows, so that the test can read it.
    ScriptedAnswers answers;
    TWizardPresenter wizard(TModultyp(), false, nullptr);
    // The value is cut to the limit of 30, and the result is returned so that the input field can
    // show it.
    EXPECT_EQ(wizard.SetGewicht(31), 30.0);
    EXPECT_EQ(wizard.SelectedModul().GetGewichtG(), 30.0);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages[0].startsWith(QStringLiteral("Modulgewicht\n")));
    EXPECT_EQ(wizard.SetGewicht(29.5), 29.5);
    EXPECT_EQ(answers.messages.size(), 1);
}

TEST_F(WizardPresenterTest, ShortSideCaptionFollowsTheFlag)
{
    TWizardPresenter wizard(TModultyp(), false, nullptr);
    EXPECT_EQ(wizard.KurzeSeiteCaption(), QStringLiteral("(Nein)"));
    wizard.SetKurzeSeite(true);
    EXPECT_EQ(wizard.KurzeSeiteCaption(), QStringLiteral("(Ja)"));
}

TEST_F(WizardPresenterTest, ShortSideClampingIsOfferedForLandscapeModulesOnly)
{
    TestSeite seite;
    TModulListe db;
    db.loadFromFile();
    TWizardPresenter wizard(db.getModul(0), false, nullptr);
    wizard.Hausparameter = seite.haus;
    wizard.Planungsparameter = seite.planung;
    for (TModulAusrichtung ausrichtung : {marVertikal, marHorizontal}) {
        // The wizard was given its planning before the loop and still has to see this change, so
        // both must refer to the same data.
        seite.planung.SetModulausrichtung(ausrichtung);
        // Set anew in each pass, so that a false after EnterPage2 shows that entering the page
        // cleared it for portrait modules.
        wizard.Verlegung.KurzeSeite = true;
        wizard.EnterPage2();
        EXPECT_EQ(wizard.KurzeSeiteVisible(), ausrichtung == marHorizontal);
        EXPECT_EQ(wizard.Verlegung.KurzeSeite, ausrichtung == marHorizontal);
    }
}

TEST_F(WizardPresenterTest, EnabledStatesOfTheLayingPage)
{
    TWizardPresenter wizard(TModultyp(), false, nullptr);
    // A reference into the wizard: the options are written without a setter, so the enabled states
    // must be worked out at each call.
    TWizardVerlegung& v = wizard.Verlegung;
    EXPECT_TRUE(wizard.RandEnabled());
    EXPECT_FALSE(wizard.ZeilenSpaltenEnabled());
    EXPECT_TRUE(wizard.HinweiseEnabled());
    EXPECT_FALSE(wizard.WartungsgangEnabled());
    v.Dehnungsfuge = true;
    EXPECT_FALSE(wizard.HinweiseEnabled());
    EXPECT_FALSE(wizard.WartungsgangEnabled());
    v.Wartungsgang = true;
    EXPECT_TRUE(wizard.WartungsgangEnabled());
    // Full size and a given number of rows and columns exclude each other: margins count for the
    // first, rows and columns for the second.
    v.FullSize = false;
    EXPECT_FALSE(wizard.RandEnabled());
    EXPECT_TRUE(wizard.ZeilenSpaltenEnabled());
    // With FullSize off, the hints shrink to their bare labels.
    wizard.UpdateRandHinweise();
    EXPECT_EQ(wizard.HinweisZeilen(), QStringLiteral("Zeilen:"));
    EXPECT_EQ(wizard.HinweisSpalten(), QStringLiteral("Spalten:"));
}

TEST_F(WizardPresenterTest, PreviewNamesTheMarginThatAllowsOneMoreColumn)
{
    // A default-constructed QLocale holds the current default. The hint needs the German decimal
    // comma, and the old default is put back at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TestSeite seite;
    seite.haus.SetGebaeudelaenge(9000);
    seite.haus.SetUeberhangOrt(500);
    // The length of 9000 plus an overhang of 500 at both ends gives 10000.
    ASSERT_EQ(seite.haus.GetDachflaechenlaenge(), 10000.0);
    seite.planung.SetModulausrichtung(marVertikal);
    TWizardPresenter wizard(TModultyp(), false, nullptr);
    wizard.SetBreite(1000);
    wizard.SetLaenge(1000);
    wizard.Hausparameter = seite.haus;
    wizard.Planungsparameter = seite.planung;
    wizard.Verlegung.RandFirst = 0;
    wizard.Verlegung.RandTraufe = 0;
    // Nine columns need 9160 + 2 * 25 = 9210 mm. Eight need 8000 + 7 * 20 + 50 = 8190 mm.
    wizard.UpdateRandHinweise();
    // Nine modules and eight joints take 9160 mm, but the field also keeps 25 mm at either end:
    // 0,21 m less margin lays the ninth column, 0,16 m does not.
    EXPECT_EQ(wizard.HinweisSpalten(),
              QStringLiteral("Spalten:\t8\t(bei 0,21 m weniger Rand 9 Spalten möglich)"));
    // The cast drops the fraction, as a partial row cannot be laid. Ridge and eaves margins were
    // set to 0 above, so the whole slope counts.
    const int zeilen = static_cast<int>(seite.haus.GetOrtganglaenge() / 1000);
    EXPECT_EQ(wizard.HinweisZeilen(), QStringLiteral("Zeilen:   \t%1").arg(zeilen));
    QLocale::setDefault(saved);
}

TEST_F(WizardPresenterTest, EditorResultTakesItsFirstTickedModuleOnClose)
{
    TWizardPresenter wizard(TModultyp(), false, nullptr);
    TModulListe db;
    db.loadFromFile();
    // A cancelled editor must leave the selection alone, even though a module is passed along.
    wizard.EditorClosed(mrCancel, db.getModul(1));
    EXPECT_EQ(wizard.HerstellerIndex(), -1);
    wizard.EditorClosed(mrClose, db.getModul(1));
    EXPECT_EQ(wizard.HerstellerIndex(), 1);
    EXPECT_EQ(wizard.SelectedModul().GetBezeichnung(), QStringLiteral("L 60"));
    EXPECT_FALSE(wizard.SaveToDBEnabled());
}

} // namespace

// A new user has no module database: the wizard offers the sample modules installed with the
// program, and the user's own database is never overwritten by them.
class WizardNewUserTest : public ::testing::Test
{
protected:
    WizardNewUserTest()
    {
        // QFile::copy does not create missing folders, so the path has to exist first. The member
        // folders is already constructed when this body runs.
        QDir().mkpath(DBCustom::SharedDataDir());
        QFile::copy(QStringLiteral(TALBRIX_CATALOGUE_DIR "/Module.db"), TModulListe::SampleFileName());
    }

    TCatalogueFolders folders;
};

TEST_F(WizardNewUserTest, AFreshHomeFolderShowsTheSampleModules)
{
    // If a user database already existed, the test would not show where the modules come from.
    ASSERT_FALSE(QFileInfo::exists(TModulListe::ModuleFileName()));
    TWizardPresenter wizard(TModultyp(), false, nullptr);
    EXPECT_TRUE(wizard.HerstellerItems().contains(QStringLiteral("Muster Solar")))
        << wizard.HerstellerItems().join(QLatin1Char('|')).toStdString();
    // They are the user's own now, written into the user's database.
    TModulListe db;
    // Loading succeeds only because building the wizard has created the file that was missing
    // above.
    ASSERT_TRUE(db.loadFromFile());
    EXPECT_TRUE(db.searchItem(QStringLiteral("Muster Solar"), QStringLiteral("MS-300M 60")));
}

TEST_F(WizardNewUserTest, TheUsersOwnEntriesStayAlone)
{
    // The sample file is installed here too, so it is the existing user database that must keep
    // the samples out, both from the list and from the file.
    SchreibeModulDB({{"Sunwerk", "SW 300", 992, 1640, true}});
    TWizardPresenter wizard(TModultyp(), false, nullptr);
    EXPECT_EQ(wizard.HerstellerItems(), QStringList{"Sunwerk"});
    TModulListe db;
    ASSERT_TRUE(db.loadFromFile());
    EXPECT_EQ(db.Count(), 1);
}
