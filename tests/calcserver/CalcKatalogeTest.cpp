/*
 * Checks the catalogue code: the filters that pick articles for a roof, the generated rail and the
 * sort order, the lists per base rail, and the loaders that read catalogue files. Mind the
 * direction of the predicates: those ending in Entfernen and RailLaengeAusgeschlossen return true
 * to drop an article, those ending in Passt return true to keep it. The filter tests change one
 * record step by step, so each expectation depends on the setters above it. KatalogOrdnerTest
 * works with the folders of TCalcFolders, and its last test rewrites a catalogue file there.
 */
#include "CalcKataloge.h"
#include "CalcTestSupport.h"
#include "ComSolarCalc_TLB.h"
#include "ModelTestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(CalcKataloge, BaseRailFilter)
{
    TBaseRails rails;
    const TBaseRail r = rails.addItem();
    r.SetActive(true);
    r.SetForSchraegdach(true);
    r.SetUntereLageSchraegdach(true);
    using CalcKataloge::BaseRailEntfernen;
    // The last two arguments ask for a layer. The rail is flagged for the lower one, so it stays
    // for true, false and goes for false, true.
    EXPECT_FALSE(BaseRailEntfernen(r, false, 300, true, false));
    EXPECT_TRUE(BaseRailEntfernen(r, false, 300, false, true)) << "layer flags differ";
    r.SetBlechRailStueck(true);
    // For a sheet rail piece the third argument has an upper limit of 395, the limit itself
    // included.
    EXPECT_FALSE(BaseRailEntfernen(r, false, 395, true, false));
    EXPECT_TRUE(BaseRailEntfernen(r, false, 395.1, true, false));
    r.SetBlechRailStueck(false);
    r.SetBallastRail(true);
    // A ballast rail is dropped unless the second argument asks for ballast.
    EXPECT_TRUE(BaseRailEntfernen(r, false, 300, true, false));
    EXPECT_FALSE(BaseRailEntfernen(r, true, 300, true, false));
    r.SetForSchraegdach(false);
    // The second argument stays true from here on, so being a ballast rail is no longer a reason
    // for removal and the cleared pitched roof flag is.
    EXPECT_TRUE(BaseRailEntfernen(r, true, 300, true, false));
    r.SetForSchraegdach(true);
    // The pitched roof flag was set again first, so the inactive state alone decides the next
    // result.
    r.SetActive(false);
    EXPECT_TRUE(BaseRailEntfernen(r, true, 300, true, false));
}

TEST(CalcKataloge, RoofHookFilter)
{
    TRoofHooks hooks;
    const TRoofHook h = hooks.addItem();
    using CalcKataloge::RoofHookEntfernen;
    // A new hook is not flagged for any covering, so it is dropped for pan tiles until the flag is
    // set.
    EXPECT_TRUE(RoofHookEntfernen(h, ddPfanne, 0, false, false, false));
    h.SetForPfanne(true);
    EXPECT_FALSE(RoofHookEntfernen(h, ddPfanne, 0, false, false, false));
    EXPECT_FALSE(RoofHookEntfernen(h, ddKalzipBlechfalz, 0, false, false, false))
        << "other coverings keep all";
    h.SetIsSupervisor(true);
    // A supervisor hook is shown just when the last argument is true, even if the covering fits.
    EXPECT_TRUE(RoofHookEntfernen(h, ddPfanne, 0, false, false, false));
    EXPECT_FALSE(RoofHookEntfernen(h, ddPfanne, 0, false, false, true));
    h.SetIsSupervisor(false);
    // Trapezoidal sheet: thickness bounds included, holder and sheet-rail switches.
    h.SetForTrapez(true);
    h.SetMinPTDicke(0.5);
    h.SetMaxPTDicke(1.0);
    EXPECT_FALSE(RoofHookEntfernen(h, ddTrapez, 0.5, false, false, false));
    EXPECT_FALSE(RoofHookEntfernen(h, ddTrapez, 1.0, false, false, false));
    EXPECT_TRUE(RoofHookEntfernen(h, ddTrapez, 0.49, false, false, false));
    EXPECT_TRUE(RoofHookEntfernen(h, ddTrapez, 1.01, false, false, false));
    h.SetIsTrapezhalter(true);
    // 0.75 lies inside the bounds of 0.5 to 1.0, so from here on the thickness cannot be the
    // reason for a removal.
    EXPECT_TRUE(RoofHookEntfernen(h, ddTrapez, 0.75, false, false, false));
    EXPECT_FALSE(RoofHookEntfernen(h, ddTrapez, 0.75, true, false, false));
    h.SetUseWithBlechschiene(true);
    // The two switches add up: the holder flag needs the fourth argument and the sheet rail flag
    // the fifth, so one of them alone is not enough.
    EXPECT_TRUE(RoofHookEntfernen(h, ddTrapez, 0.75, true, false, false));
    EXPECT_FALSE(RoofHookEntfernen(h, ddTrapez, 0.75, true, true, false));
}

TEST(CalcKataloge, HangerBoltFilter)
{
    ModelRecords records;
    const TStockSchraubenList p(records.NewRecord(130000));
    p.SetMaterialUK(ukHolz);
    p.SetUseStockschrauben(true);
    p.SetUseFassadenbauschrauben(true);
    // These two values give the thread length used below: 20 + 60 = 80 in timber and 20 + 60 + 20
    // = 100 in steel.
    p.SetL1(20);
    p.SetEinschraubtiefe(60);
    THangerBolts bolts;
    const THangerBolt b = bolts.addItem();
    b.SetForPfanne(true);
    b.SetUnterkonstruktion(ukHolz);
    using CalcKataloge::HangerBoltEntfernen;
    EXPECT_FALSE(HangerBoltEntfernen(b, ddPfanne, p));
    EXPECT_TRUE(HangerBoltEntfernen(b, ddBiber, p));
    b.SetUnterkonstruktion(ukStahl);
    EXPECT_TRUE(HangerBoltEntfernen(b, ddPfanne, p)) << "steel bolt in timber";
    b.SetUnterkonstruktion(ukHolz);
    // A bolt with a yield moment needs L1 + Einschraubtiefe of thread, in steel 20 more.
    b.SetFliessmoment(15);
    // Exactly the required 80 is enough; 79.9 is already too short.
    b.SetLengthOfThreadMM(80);
    EXPECT_FALSE(HangerBoltEntfernen(b, ddPfanne, p));
    b.SetLengthOfThreadMM(79.9);
    EXPECT_TRUE(HangerBoltEntfernen(b, ddPfanne, p));
    // Planning and bolt change to steel together, because a bolt for another substructure is
    // dropped whatever its thread length.
    p.SetMaterialUK(ukStahl);
    b.SetUnterkonstruktion(ukStahl);
    b.SetLengthOfThreadMM(99.9);
    EXPECT_TRUE(HangerBoltEntfernen(b, ddPfanne, p));
    b.SetLengthOfThreadMM(100);
    EXPECT_FALSE(HangerBoltEntfernen(b, ddPfanne, p));
    // The yield moment decides which option applies to a bolt: above 0 it needs
    // UseFassadenbauschrauben, at 0 it needs UseStockschrauben. That is why clearing the moment
    // brings the bolt back two lines further on.
    p.SetUseFassadenbauschrauben(false);
    EXPECT_TRUE(HangerBoltEntfernen(b, ddPfanne, p));
    b.SetFliessmoment(0);
    EXPECT_FALSE(HangerBoltEntfernen(b, ddPfanne, p));
    p.SetUseStockschrauben(false);
    EXPECT_TRUE(HangerBoltEntfernen(b, ddPfanne, p));
}

TEST(CalcKataloge, ClampsForTheFrameHeight)
{
    TModuleClamps clamps;
    const TModuleClamp c = clamps.addItem();
    c.SetMinHeightOfModulFrame(30);
    c.SetMaxHeightOfModulFrame(40);
    // Both ends of the range count as fitting.
    EXPECT_TRUE(CalcKataloge::ModuleClampPasst(c, 30));
    EXPECT_TRUE(CalcKataloge::ModuleClampPasst(c, 40));
    EXPECT_FALSE(CalcKataloge::ModuleClampPasst(c, 41));
    TModuleEndClamps ends;
    const TModuleEndClamp e = ends.addItem();
    e.SetHeightOfModulFrame(35);
    EXPECT_TRUE(CalcKataloge::ModuleEndClampPasst(e, 35));
    EXPECT_FALSE(CalcKataloge::ModuleEndClampPasst(e, 36)) << "without a maximum only the exact height";
    // With a maximum set, the single height turns into the lower bound: 35 to 40 fits, 34 does
    // not.
    e.SetMaxHeightOfModulFrame(40);
    EXPECT_TRUE(CalcKataloge::ModuleEndClampPasst(e, 40));
    EXPECT_FALSE(CalcKataloge::ModuleEndClampPasst(e, 34));
}

TEST(CalcKataloge, GeneratedRailAndSortOrder)
{
    TBaseRails bases;
    const TBaseRail base = bases.addItem();
    base.SetDBID(7);
    base.SetRailName(QStringLiteral("Profil S40"));
    base.SetLength(4200);
    TRails rails;
    for (const double l : {3000.0, 6000.0, 3000.0}) {
        const TRail r = rails.addItem();
        r.SetLengthMM(l);
        // Count() already includes the new rail, so the numbers run 1, 2, 3 for the lengths 3000,
        // 6000, 3000.
        r.SetItemNo(QString::number(rails.Count()));
    }
    const TRail generated = CalcKataloge::AddGeneratedRail(rails, base);
    // The article number is put together from R, the DBID of the base rail and its length, here 7
    // and 4200.
    EXPECT_EQ(generated.GetItemNo(), QStringLiteral("R7_4200"));
    EXPECT_EQ(generated.GetGrundSchiene(), 7);
    // The first 11 characters are the rail name and a space; what follows is left open.
    EXPECT_EQ(generated.GetDescription_ITA().left(11), QStringLiteral("Profil S40 "));
    EXPECT_TRUE(generated.GetDescription_DEU().endsWith(QStringLiteral(" m")));
    CalcKataloge::SortRailsByLength(rails);
    QStringList order;
    for (int i = 0; i < rails.Count(); ++i)
        order << rails.getItem(i).GetItemNo();
    // Longest first: 6000, 4200, 3000, 3000. Rails of equal length keep their order of insertion,
    // so 1 stays ahead of 3; an unstable sort could swap them.
    EXPECT_EQ(order, (QStringList{QStringLiteral("2"), QStringLiteral("R7_4200"), QStringLiteral("1"),
                                  QStringLiteral("3")}));
}

TEST(CalcKataloge, LengthOptionsRemoveOnlyStockLengthsOfTheSecondSystem)
{
    ModelRecords records;
    const TPlanungsParameterList planung = records.NewPlanung();
    TRails rails;
    const TRail pomilo = rails.addItem();
    pomilo.SetMontageSystem(msPomilo);
    pomilo.SetLengthMM(2400);
    // A new planning has not chosen the 2400 length, so the rail is excluded until the option is
    // set.
    EXPECT_TRUE(CalcKataloge::RailLaengeAusgeschlossen(pomilo, planung));
    planung.SetUse2400(true);
    EXPECT_FALSE(CalcKataloge::RailLaengeAusgeschlossen(pomilo, planung));
    pomilo.SetLengthMM(4200);
    EXPECT_FALSE(CalcKataloge::RailLaengeAusgeschlossen(pomilo, planung)) << "no option for 4200";
    const TRail omnu = rails.addItem();
    omnu.SetMontageSystem(msOmnu);
    omnu.SetLengthMM(6000);
    // The rail of the other mounting system stays although its length was never chosen in the
    // planning.
    EXPECT_FALSE(CalcKataloge::RailLaengeAusgeschlossen(omnu, planung));
}

TEST(CalcKataloge, ListsPerBaseRail)
{
    CalcKataloge::TRailsByBaseRail byBase;
    TRails first;
    first.addItem().SetItemNo(QStringLiteral("a"));
    TRails second;
    second.addItem().SetItemNo(QStringLiteral("b"));
    second.addItem().SetItemNo(QStringLiteral("c"));
    byBase.Insert(first, 3);
    // The key 3 is taken, so this list is neither appended nor put in place of the first; the
    // count stays 1.
    byBase.Insert(second, 3);
    byBase.Insert(second, 4);
    EXPECT_EQ(byBase.getRailsByBaseRail(3).Count(), 1) << "the first list inserted wins";
    EXPECT_EQ(byBase.getRailsByBaseRail(3).getItem(0).GetItemNo(), QStringLiteral("a"));
    EXPECT_EQ(byBase.getRailsByBaseRail(4).Count(), 2);
    // The lookup returns an empty list instead of failing, so a caller can loop over the result
    // without asking first whether the key exists.
    EXPECT_EQ(byBase.getRailsByBaseRail(99).Count(), 0) << "an unknown base rail has no rails";
}

TEST(CalcKataloge, TelescopeRailRecord)
{
    TTelescopeRails rails;
    const TTelescopeRail t = rails.addItem();
    // Telescope rails have a type number of their own; the rails loaded further down carry 20002.
    EXPECT_EQ(t->GetTypID(), 20017);
    EXPECT_EQ(t->GetName(), QStringLiteral("TelescopeRail"));
    EXPECT_EQ(t.GetMinLengthMM(), 0.0);
    EXPECT_EQ(t.GetMaxLengthMM(), 0.0);
    t.SetGrundSchiene(7);
    EXPECT_EQ(t.GetGrundSchiene(), 7);
    // t.Object() is the record behind the handle, so a value written through the telescope rail
    // can be read through a plain TRail.
    EXPECT_EQ(TRail(t.Object()).GetGrundSchiene(), 7) << "the rail reads the same property";
}

class KatalogOrdnerTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so each one gets its own TCalcFolders before
    // its body runs.
    TCalcFolders folders;
};

TEST_F(KatalogOrdnerTest, AnUnregisteredServerFailsWithTheFolderNamed)
{
    // The missing registration shows as an empty path here and becomes an error once
    // KatalogOrdner(0) needs the folder.
    EXPECT_EQ(CalcKataloge::GetServerDataPath(), QString());
    try {
        CalcKataloge::KatalogOrdner(0);
        ADD_FAILURE() << "no error";
    } catch (const ECalcError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Solar/Data/"))) << e.what();
        EXPECT_TRUE(e.Message().contains(CLASS_SolarCalc.ToString())) << e.what();
    }
    // Source 2 is the shared data folder and resolves even while the server is not registered.
    EXPECT_EQ(CalcKataloge::KatalogOrdner(2), DBCustom::SharedDataDir());
}

TEST_F(KatalogOrdnerTest, TheServerFolderIsNextToTheRegisteredLibrary)
{
    ComRegistry::CreateRegKey(QStringLiteral("CLSID\\") + CLASS_SolarCalc.ToString()
                                  + QStringLiteral("\\InprocServer32"),
                              QString(), folders.Path() + QStringLiteral("/lib/libKalkora.so"));
    // The folder comes from the registered library path: libKalkora.so is cut off and Solar/Data/
    // is put in its place.
    EXPECT_EQ(CalcKataloge::KatalogOrdner(0), folders.Path() + QStringLiteral("/lib/Solar/Data/"));
}

// The sample catalogue through the loaders: base rails per layer, rails per base rail with the
// generated one, hooks for pan tiles.
TEST_F(KatalogOrdnerTest, LoadsTheSampleCatalogue)
{
    const auto unten = CalcKataloge::LoadBaseRails(CalcKataloge::TKatalogQuelle(1), false, 300, true, false);
    const auto oben = CalcKataloge::LoadBaseRails(CalcKataloge::TKatalogQuelle(1), false, 300, false, true);
    // The stops keep the loop below from passing on an empty list and make getItem(0) valid for
    // loading the rails.
    ASSERT_GT(unten->Count(), 0);
    ASSERT_GT(oben->Count(), 0);
    for (int i = 0; i < unten->Count(); ++i)
        EXPECT_TRUE(unten->getItem(i).GetUntereLageSchraegdach());
    ModelRecords records;
    const TPlanungsParameterList planung = records.NewPlanung();
    const auto rails = CalcKataloge::LoadRails(CalcKataloge::TKatalogQuelle(1), unten->getItem(0), planung);
    // The generated rail alone would give a count of 1, so more than one shows that the catalogue
    // contributed as well.
    ASSERT_GT(rails->Count(), 1);
    for (int i = 0; i < rails->Count(); ++i) {
        EXPECT_EQ(rails->getItem(i).GetGrundSchiene(), unten->getItem(0).GetDBID());
        EXPECT_EQ(rails->getItem(i)->GetTypID(), 20002);
        // The first rail has no predecessor. Each later one may be as long as the one before it
        // but not longer.
        if (i > 0) {
            EXPECT_GE(rails->getItem(i - 1).GetLengthMM(), rails->getItem(i).GetLengthMM());
        }
    }
    const TStockSchraubenList parameter(records.NewRecord(130000));
    parameter.SetStartParameter(lsdeu);
    const auto hooks = CalcKataloge::LoadRoofHooks(CalcKataloge::TKatalogQuelle(1), ddPfanne, parameter);
    ASSERT_GT(hooks->Count(), 0);
    for (int i = 0; i < hooks->Count(); ++i)
        EXPECT_TRUE(hooks->getItem(i).GetForPfanne());
}

// A catalogue read once is kept: later reads give what a fresh read of the file gives, and a
// file that changed (in size, in time alone, or with neither) is read again.
TEST_F(KatalogOrdnerTest, AKeptCatalogueReadsAsTheFileAndFollowsItsChanges)
{
    const CalcKataloge::TKatalogQuelle quelle(1);
    const QString name = QStringLiteral("crail.cdb");
    const QString pfad = DBCustom::SharedDataDir() + name;
    // Turns a whole list into one value, so two lists can be compared in a single expectation.
    const auto bild = [](TUniversalList& Liste) { return Liste.SaveTo_OleVariant(false, QString(), 0); };
    // Each call loads into a new list, so anything kept between calls is held outside the list
    // itself.
    const auto geladen = [&] {
        TRails liste;
        CalcKataloge::LoadArticleList(liste, quelle, name);
        return bild(liste);
    };
    TRails frisch;
    // Read straight from the file without LoadArticleList, so frisch is an independent reference.
    // The steps below change it, save it and expect the loader to follow.
    ASSERT_TRUE(frisch.LoadFrom_File(pfad, QString(), false));
    ASSERT_GT(frisch.Count(), 0);
    EXPECT_EQ(geladen(), bild(frisch));
    EXPECT_EQ(geladen(), bild(frisch)) << "kept";

    // One more item makes the file longer, which is the first kind of change.
    frisch.addItem().SetLengthMM(1234);
    ASSERT_TRUE(frisch.SaveTo_File(pfad, true, QString(), false, 0));
    EXPECT_EQ(geladen(), bild(frisch)) << "a new size";

    // The same size, another value and a later time.
    frisch.getItem(frisch.Count() - 1).SetLengthMM(4321);
    const QDateTime vorher = QFileInfo(pfad).lastModified();
    ASSERT_TRUE(frisch.SaveTo_File(pfad, true, QString(), false, 0));
    {
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        // Two seconds ahead, so the time differs even where the file system stores coarse times.
        // setFileTime() needs an open file, and the end of the block closes it before the next
        // read.
        ASSERT_TRUE(datei.setFileTime(vorher.addSecs(2), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(geladen(), bild(frisch)) << "a new time";
    TRails wieder;
    ASSERT_TRUE(wieder.LoadFrom_File(pfad, QString(), false));
    // Confirms that the new value reached the file, so the match above is not between two stale
    // lists.
    EXPECT_EQ(wieder.getItem(wieder.Count() - 1).GetLengthMM(), 4321);

    // The same size and the modification time put back, as a copy that keeps times leaves it.
    frisch.getItem(frisch.Count() - 1).SetLengthMM(5678);
    // Size and time are noted before saving, because the save changes the time and it has to be
    // put back afterwards.
    const QDateTime davor = QFileInfo(pfad).lastModified();
    const qint64 groesse = QFileInfo(pfad).size();
    ASSERT_TRUE(frisch.SaveTo_File(pfad, true, QString(), false, 0));
    {
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        ASSERT_TRUE(datei.setFileTime(davor, QFileDevice::FileModificationTime));
    }
    // If size or time differed here, the last expectation could pass just because the loader
    // noticed that difference.
    ASSERT_EQ(QFileInfo(pfad).lastModified(), davor);
    ASSERT_EQ(QFileInfo(pfad).size(), groesse);
    // Size and time say nothing about this change, so a loader that compares just those two would
    // return the kept 4321 instead of 5678.
    EXPECT_EQ(geladen(), bild(frisch)) << "the same size and time";
}

} // namespace
