// The sample catalogue as the build makes it: every file loads into its catalogue class, the module
// database is found through ModulDBPath, and the tool prints the files.
#include "CatalogueTestSupport.h"
#include "DBFastening.h"
#include "DBRails.h"
#include "KnownFolders.h"
#include "ModulListe.h"
#include "PLZListe.h"

#include <QProcess>

#include <functional>

namespace {
// Checks the built sample catalogue from loading to printing. SetUp copies the built *.cdb files
// into the shared data folder of a temporary registry, and the catalogue classes then load them
// from there. ExpectArticles holds the checks common to lists of articles, and the tests add
// values particular to a type. The last two tests start the tool as a separate process, which
// inherits the registry directory through the environment. TearDown fails a test whose collector
// holds a message.
class CatalogueDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QDir built(QStringLiteral(TALBRIX_CATALOGUE_DIR));
        // QFile::copy creates no folders, so the target has to exist first. It also refuses to
        // overwrite, which is no hindrance in a fresh temporary folder.
        QDir().mkpath(DBCustom::SharedDataDir());
        for (const QString& name : built.entryList({QStringLiteral("*.cdb")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(built.filePath(name), folders.SharedFile(name))) << name.toStdString();
    }
    void TearDown() override
    {
        EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('\n').toStdString();
    }

    // Every item of a catalogue of articles: the list's kind, an article number of the sample and a
    // database id.
    template <class List> void ExpectArticles(List& list, std::int32_t TypID, int MinCount)
    {
        ASSERT_TRUE(list.LoadFromFile());
        // A lower bound lets the sample grow; since the callers pass at least 1, it also keeps an
        // empty list from passing the loop unchecked.
        ASSERT_GE(list.Count(), MinCount);
        for (int i = 0; i < list.Count(); ++i) {
            const TCustomArtikel article(list.GetItem(i));
            EXPECT_EQ(article->GetTypID(), TypID) << i;
            EXPECT_TRUE(article.GetItemNo().startsWith(QStringLiteral("MUSTER-"))) << i;
            EXPECT_FALSE(article.GetDescription_DEU().isEmpty()) << i;
            EXPECT_GT(article.GetDBID(), 0) << i;
            EXPECT_TRUE(article.GetIsActive()) << i;
        }
    }

    static QString Tool() { return QStringLiteral(TALBRIX_CATALOG_TOOL); }

    // Constructed before SetUp runs, so the registry is already redirected when SetUp asks for the
    // shared data folder.
    TCatalogueFolders folders;
    MessageCollector messages;
};
} // namespace

TEST_F(CatalogueDataTest, FasteningArticles)
{
    TRoofHooks hooks;
    ExpectArticles(hooks, 20008, 5);
    // Relies on the order of the sample: the first hook must be one with ForPfanne set and both
    // vertical strains filled.
    const TRoofHook hook = hooks.getItem(0);
    EXPECT_TRUE(hook.GetForPfanne());
    EXPECT_GT(hook.GetStrainPressureVerticalKN(), 0);
    EXPECT_LT(hook.GetStrainSuctionVerticalKN(), 0);
    EXPECT_EQ(hook.GetNoOfScrewsForRafterRoofbeamFastening(), 2);
    int trapez = 0;
    for (int i = 0; i < hooks.Count(); ++i)
        trapez += hooks.getItem(i).GetIsTrapezhalter() ? 1 : 0;
    EXPECT_GE(trapez, 1);

    THangerBolts bolts;
    ExpectArticles(bolts, 20006, 3);
    int facadeScrews = 0;
    for (int i = 0; i < bolts.Count(); ++i) {
        const THangerBolt bolt = bolts.getItem(i);
        EXPECT_NE(bolt.GetUnterkonstruktion(), uknone);
        EXPECT_GT(bolt.GetLengthOfThreadMM(), 0);
        facadeScrews += bolt.GetFliessmoment() > 0 ? 1 : 0;
    }
    EXPECT_GE(facadeScrews, 1);

    TWoodScrews screws;
    ExpectArticles(screws, 20005, 2);
    // The last screw of the sample has to be the one with the sheet grades; a screw without three
    // grades appended after it breaks the checks below.
    const TWoodScrew sheetScrew = screws.getItem(screws.Count() - 1);
    const TBleche grades = sheetScrew.GetBleche();
    ASSERT_EQ(grades.Count(), 3);
    // A double selects the lookup by value, not by position: the list holds 3 grades, so 400 could
    // not be an index.
    const TBlech grade = grades.getItem(400.0);
    EXPECT_EQ(grade.GetSorte(), QStringLiteral("S280"));
    // The lookup does not need an exact match: asking for 0.8 yields the entry whose t is 0.75.
    // Comparing with EXPECT_EQ works because 0.75 has an exact binary form.
    EXPECT_EQ(grade.GetZugfaehigkeiten().getItem(0.8).Gett(), 0.75);
    EXPECT_GT(grade.GetZugfaehigkeiten().getItem(0.8).GetF_Zug(), 0);

    TBrackets brackets;
    ExpectArticles(brackets, 20004, 2);
    EXPECT_FALSE(brackets.getItem(0).GetNutItemNo().isEmpty());
    TXStones stones;
    ExpectArticles(stones, 20014, 1);
    EXPECT_EQ(stones.getItem(0).GetAnbindungObereSchiene(), aoSeitlicherNutenstein);
}

TEST_F(CatalogueDataTest, RailAndClampArticles)
{
    TBaseRails baseRails;
    ASSERT_TRUE(baseRails.LoadFromFile());
    ASSERT_GE(baseRails.Count(), 3);
    // The first base rail must have database id 1, because FilterBaseRail below picks the rails by
    // that same id.
    const TBaseRail s40 = baseRails.getItem(0);
    EXPECT_EQ(s40.GetDBID(), 1);
    EXPECT_EQ(s40.GetRailName(), QStringLiteral("Profil S40"));
    EXPECT_GT(s40.GetStaticIy(), s40.GetStaticIz());
    EXPECT_GT(s40.GetStaticWy(), 0);
    EXPECT_EQ(s40.GetLength(), 6000.0);
    EXPECT_TRUE(s40.GetForSchraegdach());
    // SetUp filled only the shared folder, so this file in the user folder comes from loading the
    // list.
    EXPECT_TRUE(QFileInfo::exists(folders.UserFile(QStringLiteral("cbaserail.cdb"))));

    TRails rails;
    ASSERT_TRUE(rails.LoadFromFile());
    TRails s40Rails;
    rails.FilterBaseRail(1, s40Rails);
    ASSERT_EQ(s40Rails.Count(), 3);
    EXPECT_EQ(s40Rails.getItem(0).GetLengthMM(), 6000.0);
    EXPECT_EQ(s40Rails.getItem(0).GetItemNo(), QStringLiteral("MUSTER-S40-6000"));
    TRailFasteners fasteners;
    ASSERT_TRUE(fasteners.LoadFromFile());
    // Both lists have the same length, so the fastener list is not restricted to fasteners; the
    // loop below looks at the type id and skips what is not 20003.
    EXPECT_EQ(fasteners.Count(), rails.Count());
    int fastenerCount = 0;
    for (int i = 0; i < fasteners.Count(); ++i)
        if (fasteners.getItem(i)->GetTypID() == 20003) {
            ++fastenerCount;
            EXPECT_GT(fasteners.getItem(i).GetGrundschiene(), 0);
        }
    EXPECT_GE(fastenerCount, 2);

    TRailSplices splices;
    ExpectArticles(splices, 20007, 2);
    EXPECT_EQ(splices.getItem(0).GetBracketItemCount(), 4);
    TModuleClamps clamps;
    ExpectArticles(clamps, 20000, 3);
    EXPECT_LT(clamps.getItem(0).GetMinHeightOfModulFrame(), clamps.getItem(0).GetMaxHeightOfModulFrame());
    TModuleEndClamps endClamps;
    ExpectArticles(endClamps, 20001, 3);
    EXPECT_EQ(endClamps.getItem(0).GetHeightOfModulFrame(), 30.0);
    EXPECT_EQ(endClamps.getItem(0)->GetName(), QStringLiteral("ModuleClamp"));
    TClampScrews clampScrews;
    ExpectArticles(clampScrews, 20010, 2);
    TNuts nuts;
    ExpectArticles(nuts, 20009, 2);
    TSlippingProtections protections;
    ExpectArticles(protections, 20019, 1);
    TDreiecke frames;
    ExpectArticles(frames, 20018, 1);
    EXPECT_GT(frames.getItem(0).GetSchenkelObenIy(), 0);

    // Telescope rails are read through the generic list, which is given the full path of the file;
    // type id and name are then checked on the bare items.
    TUniversalList telescopes;
    ASSERT_TRUE(
        telescopes.LoadFrom_File(folders.SharedFile(QStringLiteral("ctelescope.cdb")), QString(), false));
    ASSERT_GE(telescopes.Count(), 1);
    EXPECT_EQ(telescopes.GetItem(0)->GetTypID(), 20017);
    EXPECT_EQ(telescopes.GetItem(0)->GetName(), QStringLiteral("TelescopeRail"));
}

TEST_F(CatalogueDataTest, PostalCodesLoadLocally)
{
    TPLZList list;
    ASSERT_TRUE(list.Load(true));
    ASSERT_GE(list.Count(), 10);
    for (int i = 0; i < list.Count(); ++i) {
        const TPLZBereich row = list.getItem(i);
        // The postal code is text, so a leading zero counts: 01067 still has five characters.
        EXPECT_EQ(row.GetPLZ().size(), 5) << i;
        EXPECT_NE(DBWlzSlz::TextToWLZ(row.GetWLZ()), wzNone) << i;
        EXPECT_NE(DBWlzSlz::TextToSLZ(row.GetSLZ()), szNone) << i;
    }
}

TEST_F(CatalogueDataTest, ModuleDatabaseIsFoundThroughModulDBPath)
{
    // Lies outside the shared and user folders, and SetUp copies only *.cdb files, so the list has
    // to get the path from ModulDBPath, which must be written before loadFromFile.
    const QString file = folders.Path() + QStringLiteral("/Module/Module.db");
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALBRIX_CATALOGUE_DIR) + QStringLiteral("/Module.db"), file));
    TRegistry user(HKEY_CURRENT_USER);
    ASSERT_TRUE(user.OpenKey(QStringLiteral("Software\\Talbrix Solar"), true));
    user.WriteString(QStringLiteral("ModulDBPath"), file);

    TModulListe modules;
    ASSERT_TRUE(modules.loadFromFile());
    ASSERT_GE(modules.Count(), 3);
    const TModultyp modul = modules.searchItem(QStringLiteral("Muster Solar"), QStringLiteral("MS-300M 60"));
    ASSERT_TRUE(modul);
    EXPECT_EQ(modul.GetGUID().ToString(), QStringLiteral("{3F6A1C20-5B7E-4D11-9A2C-000000000001}"));
    EXPECT_NEAR(modul.FlaecheM2(), 1.62688, 1e-9);
    int laminates = 0;
    for (int i = 0; i < modules.Count(); ++i)
        laminates += modules.getModul(i).IsLaminat() ? 1 : 0;
    EXPECT_EQ(laminates, 1);
    EXPECT_TRUE(modules.deleteItem(modul.GetGUID()));
    EXPECT_TRUE(modules.saveToFile());
    // Saving after the deletion must not leave a Module.db in the user folder, unlike the base
    // rails, whose loading puts a file there.
    EXPECT_FALSE(QFileInfo::exists(folders.UserFile(QStringLiteral("Module.db"))));
}

TEST_F(CatalogueDataTest, ToolPrintsEveryFileAndReportsWhatItCannotRead)
{
    const QDir built(QStringLiteral(TALBRIX_CATALOGUE_DIR));
    const QStringList files = built.entryList({QStringLiteral("*.cdb"), QStringLiteral("*.db")}, QDir::Files);
    // The count covers *.cdb and *.db files together, so adding or dropping a sample file means
    // changing it. It also keeps an empty folder from passing the loop unnoticed.
    EXPECT_EQ(files.size(), 17);
    for (const QString& name : files) {
        QProcess tool;
        tool.start(Tool(), {QStringLiteral("dump"), built.filePath(name)});
        ASSERT_TRUE(tool.waitForFinished(30000)) << name.toStdString();
        EXPECT_EQ(tool.exitCode(), 0) << name.toStdString();
        const QString text = QString::fromUtf8(tool.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QStringLiteral("format version 17\nlist: "))) << name.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("item 1: type "))) << name.toStdString();
    }
    QProcess rails;
    rails.start(Tool(), {QStringLiteral("dump"), built.filePath(QStringLiteral("crail.cdb"))});
    ASSERT_TRUE(rails.waitForFinished(30000));
    const QString text = QString::fromUtf8(rails.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("TRailFastener\n  10012 DBID (pkLongInt): ")));
    EXPECT_TRUE(text.contains(QStringLiteral("10000 ItemNo (pkText): \"MUSTER-S40-6000\"")));

    const QString damaged = folders.Path() + QStringLiteral("/kaputt.cdb");
    TCatalogueFolders::WriteBytes(damaged, QByteArray("\x01\x45\xAD\xF4\x4E", 5));
    const QString source = folders.Path() + QStringLiteral("/falsch.txt");
    TCatalogueFolders::WriteBytes(source, QByteArray("[TRail]\nLaenge = 3\n"));
    // Exit code 1 stands for a command that failed on its file, 2 for an unknown command, which is
    // answered with the usage text.
    const struct
    {
        QStringList args;
        int exitCode;
        const char* message;
    } failures[] = {
        {{QStringLiteral("dump"), damaged}, 1, ""},
        {{QStringLiteral("dump"), folders.Path() + QStringLiteral("/fehlt.cdb")}, 1, "wurde nicht gefunden"},
        {{QStringLiteral("build"), source, folders.Path() + QStringLiteral("/falsch.cdb")},
         1,
         "line 2: TRail has no field 'Laenge'"},
        {{QStringLiteral("bauen")}, 2, "usage"},
    };
    for (const auto& f : failures) {
        QProcess tool;
        tool.start(Tool(), f.args);
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), f.exitCode) << f.args.join(' ').toStdString();
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        // The exit code alone is not enough: each of these failures has to write something to the
        // error stream.
        EXPECT_FALSE(err.isEmpty());
        EXPECT_TRUE(err.contains(QString::fromUtf8(f.message))) << err.toStdString();
    }
    // A build that fails on its source must not leave an output file behind.
    EXPECT_FALSE(QFileInfo::exists(folders.Path() + QStringLiteral("/falsch.cdb")));
}

TEST_F(CatalogueDataTest, ToolSetsTheCommonFilesFolderOnlyWhenNoneIsSet)
{
    const auto run = [](const QString& folder) {
        QProcess tool;
        tool.start(Tool(), {QStringLiteral("set-common-files"), folder});
        tool.waitForFinished(30000);
        return tool.exitCode();
    };
    // TCatalogueFolders has already set CommonFilesDir, so this run must change nothing and still
    // report success.
    EXPECT_EQ(run(QStringLiteral("/anders")), 0);
    EXPECT_EQ(KnownFolders::CommonFilesDir(), folders.CommonDir());
    TRegistry machine(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), false));
    // With the value gone, the same command has to store its folder, and KnownFolders has to
    // return what the other process wrote, not the answer it gave before.
    ASSERT_TRUE(machine.DeleteValue(QStringLiteral("CommonFilesDir")));
    EXPECT_EQ(run(QStringLiteral("/opt/talbrix/share/talbrix/Common Files")), 0);
    EXPECT_EQ(KnownFolders::CommonFilesDir(), QStringLiteral("/opt/talbrix/share/talbrix/Common Files"));
}
