// The project container: its seven items, the project file, configurations and undo copies.
#include "ProjectData.h"
#include "CatalogueTestSupport.h"
#include "DBFastening.h"
#include "DBRails.h"
#include "ListImage.h"
#include "ModelTestSupport.h"
#include "UniDateTime.h"

#include <QtEndian>

#include <cmath>

namespace {
// Takes the project container from creation through saving, loading, version checks and undo. Fill
// writes values through views that point into the container's items; a test then saves it, loads
// the result into a second container and compares items, values or bytes. Where the input is bad,
// a test loads it into a project that is already open and expects the contents untouched, plus a
// collected message or an exception. The fixture holds the clock still and supplies a folder for
// the files and a collector for the messages.
class ProjectDataTest : public ::testing::Test
{
protected:
    // Gives the records of a test one and the same time. Otherwise the byte comparison of two
    // saves would hang on the moment each was made, should a time enter the image.
    void SetUp() override
    {
        UniObject::SetClock([] { return 45000.5; });
    }
    void TearDown() override { UniObject::SetClock({}); }

    // A project as the pages leave it: every record holds values, the loads a roof zone, the
    // planning its children, a module type and a roof hook, and two configurations.
    static void Fill(TProjectData& project)
    {
        // The views are returned by value and can be const, because a setter writes through to the
        // item in the container. Nothing has to be put back after the changes.
        const TProjektInfos infos = project.getProjectInfos();
        infos.SetBauBezeichnung(QStringLiteral("Scheune Nord"));
        infos.SetErsteller(QStringLiteral("Planerin"));
        infos.SetLand(F);
        infos.SetPrintTitelBlatt(true);
        const TExponierteLage site = project.getExponierteLage();
        site.SetLageTyp(elKlippe);
        site.SetTopographieBeiwert(1.15);
        const TLastParameterFRA loads = project.getLastparameter<TLastParameterFRA>();
        loads.SetGelaendehoeheInM(310);
        loads.SetSLZ(FszC1);
        loads.SetGelaendekategorie(FgkIIIa);
        loads.SetSchneeLast(0.52);
        const TUBereich zone = loads.GetDachbereiche().addBereich();
        zone.SetBezeichnung(QStringLiteral("F"));
        zone.SetWindsog(-0.9);
        SetStartwerte(project.getHausparameter());
        const TPlanungsParameterList planung = project.getPlanungsparameter();
        planung.Init();
        planung.SetModulausrichtung(marHorizontal);
        // Both this list and the hooks below are locals that end with Fill, while tests read the
        // maker and the item number from the project later. The planning therefore has to hold
        // copies, not references into these lists.
        TUniversalList modules;
        TModultyp modul(modules.NewItem(&modules, 2000, QString()));
        modul.InitValues();
        modul.SetHersteller(QStringLiteral("Sonnwerk"));
        planung.SetModultyp(modul);
        TRoofHooks hooks;
        hooks.addItem().SetItemNo(QStringLiteral("MUSTER-DH-001"));
        planung.SetRoofHookTyp(hooks.getItem(0));
        const TKonfigurationen configurations = project.getKonfigurationen();
        for (int i = 0; i < 2; ++i)
            configurations.addItem().SetModulausrichtung(i == 0 ? marVertikal : marDoppeltQuer);
        const TStockSchraubenList bolts = project.getStockschraubenParameter();
        bolts.SetStartParameter(lsdeu);
        bolts.SetDickeUK(80);
    }

    TCatalogueFolders folders;
    MessageCollector messages;
};

// Type IDs by position in the container. ItemNames follows the same order, so index 2 stands for
// 80000 and "Lastparameter"; a change to one table needs the same change in the other.
const std::int32_t ItemTypes[] = {60000, 70000, 80000, 90000, 100000, 120000, 130000};
const char* const ItemNames[] = {"ProjectInfos",           "ExponierteLage",    "Lastparameter",
                                 "Hausparameter",          "Planungsparameter", "Konfigurationen",
                                 "StockschraubenParameter"};
} // namespace

TEST_F(ProjectDataTest, NewContainerHoldsTheSevenItemsInOrder)
{
    TProjectData project;
    ASSERT_EQ(project.Count(), 7);
    for (int i = 0; i < 7; ++i) {
        const TUniversalObject* item = project.GetItem(i);
        EXPECT_EQ(item->GetTypID(), ItemTypes[i]);
        EXPECT_EQ(item->GetName(), QString::fromLatin1(ItemNames[i]));
        EXPECT_EQ(item->GetID(), -2 - i);
        // Only the loads and the configurations start with a child list. The planning, 100000, has
        // none in a new project, so code that walks the children has to expect a null pointer.
        const bool childList = ItemTypes[i] == 80000 || ItemTypes[i] == 120000;
        EXPECT_EQ(item->ChildList() != nullptr, childList) << ItemTypes[i];
        EXPECT_EQ(item->ShortProps() != nullptr, ItemTypes[i] != 120000) << ItemTypes[i];
        EXPECT_EQ(item->ShortProps() ? item->ShortProps()->Count() : 0, 0);
    }
    EXPECT_EQ(project.getProjectInfos().Object(), project.GetItem(0));
    EXPECT_EQ(project.getLastparameter<TLastParameterUK>().Object(), project.GetItem(2));
    EXPECT_EQ(project.getKonfigurationen().List(), project.GetItem(5)->ChildList());
    EXPECT_EQ(project.getKonfigurationen().Count(), 0);
    EXPECT_EQ(project.getProjectInfos().GetLand(), D);
    EXPECT_EQ(project.getStockschraubenParameter().Object(), project.GetItem(6));
}

TEST_F(ProjectDataTest, GettersGiveNoneForAMissingItem)
{
    TProjectData project;
    // A decoy: an item with the type of the project header, but one level down among the children
    // of the loads. A search that went into child lists would return it as a header that is not
    // the project's.
    project.GetItem(2)->PrepareChildList()->NewItem(nullptr, 60000, QStringLiteral("tief"));
    // The higher index goes first. Deleting 0 before it would move the configurations from 5 to 4,
    // and the second call would then remove the hanger bolts instead.
    project.Delete(5);
    project.Delete(0);
    EXPECT_FALSE(project.getProjectInfos());
    EXPECT_FALSE(project.getKonfigurationen());
    EXPECT_EQ(project.getKonfigurationen().Count(), 0);
    // The two deletions moved this item from index 3 to 2, so finding it shows that the lookup
    // does not rely on fixed positions.
    EXPECT_TRUE(project.getHausparameter());
}

TEST_F(ProjectDataTest, ProjectFileLoadsBackEqualAndSavesToTheSameBytes)
{
    const QString file = folders.Path() + QStringLiteral("/Scheune.tbs");
    TProjectData project;
    Fill(project);
    ASSERT_TRUE(project.SaveToFile(file));
    const QByteArray written = TCatalogueFolders::ReadBytes(file);
    ASSERT_FALSE(written.isEmpty());

    TProjectData loaded;
    // Makes the target differ from the file, so that a load that kept existing values or added its
    // items to the old ones would be noticed.
    loaded.getProjectInfos().SetBauBezeichnung(QStringLiteral("wird ersetzt"));
    ASSERT_TRUE(loaded.LoadFromFile(file));
    ASSERT_EQ(loaded.Count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(loaded.GetItem(i)->GetTypID(), ItemTypes[i]);
        EXPECT_EQ(loaded.GetItem(i)->GetID(), project.GetItem(i)->GetID());
        EXPECT_EQ(loaded.GetItem(i)->GetName(), project.GetItem(i)->GetName());
        EXPECT_EQ(loaded.GetItem(i)->GetParentList(), &loaded);
    }
    EXPECT_TRUE(loaded.GetFileName().isEmpty());
    EXPECT_EQ(loaded.getProjectInfos().GetBauBezeichnung(), QStringLiteral("Scheune Nord"));
    EXPECT_EQ(loaded.getProjectInfos().GetLand(), F);
    EXPECT_EQ(loaded.getExponierteLage().GetLageTyp(), elKlippe);
    const TLastParameterFRA loads = loaded.getLastparameter<TLastParameterFRA>();
    EXPECT_EQ(loads.GetGelaendekategorie(), FgkIIIa);
    EXPECT_EQ(loads.GetSLZ(), FszC1);
    ASSERT_EQ(loads.GetDachbereiche().Count(), 1);
    EXPECT_EQ(loads.GetDachbereiche().getBereich(0).GetWindsog(), -0.9);
    EXPECT_EQ(loaded.getHausparameter().GetDachtyp(), dtSatteldach);
    EXPECT_EQ(loaded.getPlanungsparameter().GetModultyp().GetHersteller(), QStringLiteral("Sonnwerk"));
    EXPECT_EQ(loaded.getPlanungsparameter().GetRoofHookTyp<TRoofHook>().GetItemNo(),
              QStringLiteral("MUSTER-DH-001"));
    EXPECT_EQ(loaded.getKonfigurationen().Count(), 2);
    EXPECT_EQ(loaded.getKonfigurationen().getItem(1).GetModulausrichtung(), marDoppeltQuer);
    EXPECT_EQ(loaded.getStockschraubenParameter().GetDickeUK(), 80.0);

    const QString again = folders.Path() + QStringLiteral("/again.tbs");
    ASSERT_TRUE(loaded.SaveToFile(again));
    // Covers what the getters above do not ask for: a property lost, added or reordered by loading
    // would change the second file.
    EXPECT_EQ(TCatalogueFolders::ReadBytes(again), written);

    int version = 0;
    TUniversalList raw;
    ASSERT_TRUE(raw.LoadFrom_FileEx(file, QString(), version, false));
    // Written as a number and not as UniObject::CurrentSaveVersion, so that a change of the
    // version in the file shows up here.
    EXPECT_EQ(version, 17);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ProjectDataTest, ABadProjectFileLeavesTheOpenProjectAsItWas)
{
    TProjectData project;
    project.getProjectInfos().SetBauBezeichnung(QStringLiteral("offen"));
    const QString missing = folders.Path() + QStringLiteral("/fehlt.tbs");
    const QString damaged = folders.Path() + QStringLiteral("/kaputt.tbs");
    const QString partial = folders.Path() + QStringLiteral("/teil.tbs");
    TCatalogueFolders::WriteBytes(damaged, QByteArray("\x01\x45\xAD\xF4\x4E kaputt", 12));
    {
        TProjectData incomplete;
        // Index 3 is Hausparameter. Saving does not object to the gap, so the result is a file
        // with six items, and it is up to the completeness check on loading to turn it down.
        incomplete.Delete(3);
        ASSERT_TRUE(incomplete.SaveToFile(partial));
    }
    for (const QString& file : {missing, damaged, partial}) {
        EXPECT_FALSE(project.LoadFromFile(file)) << file.toStdString();
        ASSERT_EQ(project.Count(), 7);
        EXPECT_EQ(project.getProjectInfos().GetBauBezeichnung(), QStringLiteral("offen"));
    }
    ASSERT_EQ(messages.messages.size(), 3);
    EXPECT_EQ(
        messages.messages[2],
        QStringLiteral("Die Datei >%1< ist keine vollständige Projektdatei: es fehlt \"Hausparameter\".")
            .arg(partial));

    // From here on the error is thrown, which leaves LoadFromFile by another way. The open project
    // has to survive that as well, so nothing in it may be replaced before the file has been
    // checked.
    UniObject::ErrorsAsMessage = false;
    EXPECT_THROW(project.LoadFromFile(partial), ETravikReadError);
    EXPECT_EQ(project.getProjectInfos().GetBauBezeichnung(), QStringLiteral("offen"));
}

TEST_F(ProjectDataTest, AnOlderVersionFieldOverCurrentContentsGivesTheVersionMessage)
{
    TProjectData project;
    project.getProjectInfos().SetBauBezeichnung(QStringLiteral("offen"));
    QByteArray image;
    {
        TProjectData saved;
        Fill(saved);
        image = saved.SaveTo_OleVariant(false, QString(), 0);
    }
    // The header: lead byte, identifier, password flag and check, then the version (int16).
    constexpr qsizetype VersionAt = 10;
    // Guards the offset before anything is patched: if the header layout changed, the loop would
    // overwrite other bytes and test something else.
    ASSERT_EQ(qFromLittleEndian<qint16>(image.constData() + VersionAt), UniObject::CurrentSaveVersion);
    const QString file = folders.Path() + QStringLiteral("/version.tbs");
    for (qint16 version = ListImage::MinReadVersion; version < UniObject::CurrentSaveVersion; ++version) {
        SCOPED_TRACE(version);
        QByteArray bytes = image;
        qToLittleEndian(version, bytes.data() + VersionAt);
        TCatalogueFolders::WriteBytes(file, bytes);
        messages.messages.clear();
        EXPECT_FALSE(project.LoadFromFile(file));
        EXPECT_EQ(project.getProjectInfos().GetBauBezeichnung(), QStringLiteral("offen"));
        ASSERT_EQ(messages.messages.size(), 1);
        // Below 9 the object records themselves no longer read; from 9 on they do, and only the
        // version can say what is wrong.
        if (version >= 9) {
            EXPECT_EQ(messages.messages[0], ListImage::OlderVersionText(version));
        } else {
            // All seven items are in the image, so a message that names a missing one would
            // mislead. Other wordings are accepted, since the text depends on where reading stops.
            EXPECT_FALSE(messages.messages[0].contains(QStringLiteral("es fehlt")))
                << messages.messages[0].toStdString();
        }
    }
}

// Files written before the snow loads were counted once held them, outside Germany, with the
// cosine of the pitch in them already; the calculation multiplied by the cosine again. Read back,
// such a file gives the calculation mu * sk * cos(alpha), a current file is read as it is. The
// Spanish rows hold zone 1 at 300 m, the others a typed load without a zone; all but the UK's carry
// the lowlands flag.
TEST_F(ProjectDataTest, SnowLoadsOfEarlierFilesAreReadPerSquareMetreOfPlan)
{
    const double sk = 0.6, mu = 1.0, cosinus = std::cos(30 * M_PI / 180);
    const struct
    {
        TLand land;
        bool earlierFile;
        // Worked for the first row: cos 30° is 0.8660, so 0.6 was stored as 0.5196 and the
        // exceptional 1.38 as 1.1951. Reading has to bring back 0.6 and 1.38; the load on the roof
        // area is then 0.5196.
        double storedSnow, storedExceptional;
        double expectedSnow, expectedExceptional;
    } rows[] = {
        // Spain, 30 degrees, zone 1 at 300 m: the calculation took 0.450 where 0.520 was due.
        {E, true, cosinus * mu * sk, cosinus * mu * sk * 2.3, mu * sk, mu * sk * 2.3},
        {GB, true, cosinus * 0.96, cosinus * 0.96, 0.96, 0.96},
        // A German file held the load per m² of plan already.
        {D, true, mu * sk, 2.3 * mu * sk, mu * sk, 2.3 * mu * sk},
        // A file of this version is not converted again.
        {E, false, mu * sk, mu * sk * 2.3, mu * sk, mu * sk * 2.3},
    };
    const QString file = folders.Path() + QStringLiteral("/schnee.tbs");
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "land " << int(r.land) << (r.earlierFile ? " earlier" : " current"));
        TProjectData saved;
        // The country decides about the conversion: the German and the first Spanish row are both
        // saved without the mark, yet only the Spanish load is changed on reading.
        saved.getProjectInfos().SetLand(r.land);
        saved.getHausparameter().SetDachtyp(dtSatteldach);
        saved.getHausparameter().SetDachneigung(30);
        const TLastParameterBase loads = saved.getLastparameter<TLastParameterBase>();
        if (r.land == E) {
            saved.getLastparameter<TLastParameterESP>().SetSLZ(Esz1);
            loads.SetGelaendehoeheInM(300);
        }
        loads.SetNorddeutschesTiefland(r.land != GB);
        loads.SetSchneeAbminderung(cosinus);
        loads.SetSchneeLast(r.storedSnow);
        loads.SetaussergewoehnlicheLast(r.storedExceptional);
        // An earlier version wrote the list as it was, without the mark.
        ASSERT_TRUE(r.earlierFile ? saved.SaveTo_File(file, true, QString(), false, 0)
                                  : saved.SaveToFile(file));
        TProjectData loaded;
        ASSERT_TRUE(loaded.LoadFromFile(file));
        const TLastParameterBase read = loaded.getLastparameter<TLastParameterBase>();
        EXPECT_NEAR(read.GetSchneeLast(), r.expectedSnow, 1e-12);
        EXPECT_NEAR(read.GetaussergewoehnlicheLast(), r.expectedExceptional, 1e-12);
        EXPECT_NEAR(read.SchneeLastAufDachflaeche(), r.expectedSnow * cosinus, 1e-12);
        // Expected in each row, converted or not. Without the mark, a converted load would be
        // taken for an old one and changed again after the next save and load.
        EXPECT_TRUE(read.GetSchneeJeGrundflaeche());
    }
}

TEST_F(ProjectDataTest, ConfigurationsPackageReplacesTheConfigurations)
{
    TProjectData project;
    const TKonfigurationen configurations = project.getKonfigurationen();
    for (int i = 0; i < 5; ++i) {
        const TPlanungsParameterList configuration = configurations.addItem();
        EXPECT_EQ(configuration->GetTypID(), 20013);
        EXPECT_EQ(configuration->GetName(), QStringLiteral("Konfiguration"));
        EXPECT_EQ(configuration->ShortProps(), nullptr);
    }
    TUniversalList result;
    TKonfigurationen returned(&result);
    for (int i = 0; i < 3; ++i)
        returned.addItem().SetPreis(100.0 * (i + 1));
    const QByteArray package = result.SaveTo_OleVariant(true, QString(), 0);

    EXPECT_EQ(configurations.LoadFromPackage(package), ListImage::lrRead);
    ASSERT_EQ(configurations.Count(), 3);
    EXPECT_EQ(configurations.getItem(2).GetPreis(), 300.0);
    // The view was fetched before loading and stays in use, so the list behind it has to remain
    // the one that hangs on the project's item.
    EXPECT_EQ(configurations.List()->GetParentObject(), project.GetItem(5));
    // An empty package is a valid result: it is reported as read and clears the list.
    EXPECT_EQ(configurations.LoadFromPackage(TUniversalList().SaveTo_OleVariant(true, QString(), 0)),
              ListImage::lrRead);
    EXPECT_EQ(configurations.Count(), 0);
    EXPECT_EQ(TKonfigurationen().LoadFromPackage(package), ListImage::lrNoListRecord);
}

TEST_F(ProjectDataTest, UndoRestoresThePlanningBeforeTheLastEdit)
{
    TProjectData project;
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    planung.Init();
    planung.SetModulausrichtung(marVertikal);
    TUndoList undo;
    EXPECT_FALSE(undo.getLastUndoPoint());

    undo.insertUndoPoint(planung);
    planung.SetModulausrichtung(marHorizontal);
    const int children = planung->ChildList()->Count();
    undo.insertUndoPoint(planung);
    planung.SetModulausrichtung(marDoppeltQuer);
    // Destroys the children too, so the undo succeeds only if the point copied them along with the
    // properties.
    planung->ChildList()->Clear();

    const TPlanungsParameterList point = undo.getLastUndoPoint();
    EXPECT_EQ(point->GetTypID(), 100000);
    EXPECT_EQ(point->GetName(), QStringLiteral("Planungsparameter"));
    // Copies the values back into the existing item, so the project and the view planung go on
    // using the same object.
    planung->Assign(*point.Object(), true, true, 0);
    // getLastUndoPoint leaves the point in the list, so it is removed by hand, and only after
    // Assign, because point refers to the item deleted here.
    undo.Delete(undo.Count() - 1);
    EXPECT_EQ(planung.GetModulausrichtung(), marHorizontal);
    EXPECT_EQ(planung->ChildList()->Count(), children);
    EXPECT_EQ(planung->GetTypID(), 100000);
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(undo.getLastUndoPoint().GetModulausrichtung(), marVertikal);
}
