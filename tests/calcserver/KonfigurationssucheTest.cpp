// The configuration search on the sample gable project with catalogues built in the test.
#include "NachweisDEU.h"
#include "SucheFixture.h"

#include <functional>

namespace {

// 2 rails × (2 hooks + 2 bolts); the hook set forms none.
TEST_F(SucheTest, EveryAdmissibleCombinationInLoopOrder)
{
    Schiene(QStringLiteral("S40"));
    Schiene(QStringLiteral("S50"), 8.0, 20.0);
    Haken(QStringLiteral("H1"));
    // The set lies between the two usable hooks, so the search must step over it and go on, not
    // stop there.
    Haken(QStringLiteral("Satz"), toaSet);
    Haken(QStringLiteral("H2"));
    Bolt(QStringLiteral("B1"));
    Bolt(QStringLiteral("B2"));
    const TKonfigurationen liste = Suche();
    // Rails form the outer loop; for each rail the hooks come first and then the bolts, both in
    // catalogue order. Later checks by index rely on this.
    const std::vector<TArtikel> erwartet{
        {QStringLiteral("S40"), QStringLiteral("H1")}, {QStringLiteral("S40"), QStringLiteral("H2")},
        {QStringLiteral("S40"), QStringLiteral("B1")}, {QStringLiteral("S40"), QStringLiteral("B2")},
        {QStringLiteral("S50"), QStringLiteral("H1")}, {QStringLiteral("S50"), QStringLiteral("H2")},
        {QStringLiteral("S50"), QStringLiteral("B1")}, {QStringLiteral("S50"), QStringLiteral("B2")},
    };
    ASSERT_EQ(Artikel(liste), erwartet);
    const int zonen = TUDachLasten(anfrageListe.GetItem(1)->ChildList()).Count();
    // Without a zone the inner loops would check nothing and the test would pass empty.
    ASSERT_GT(zonen, 0);
    for (int i = 0; i < liste.Count(); ++i) {
        const TPlanungsParameterList k = liste.getItem(i);
        EXPECT_EQ(k->GetTypID(), 100000);
        ASSERT_EQ(k.GetBereiche().Count(), zonen);
        // The largest utilisations are recomputed from the zones and must equal the maxima the
        // configuration itself reports.
        double groessteHaken = 0.0;
        double groessteSchiene = 0.0;
        for (int z = 0; z < zonen; ++z) {
            const TKonfBereich zone = k.GetBereiche().getBereich(z);
            EXPECT_GT(zone.GetHakenAuslastung(), 0.0);
            EXPECT_LE(zone.GetMaxKragArmRail(), 0.4);
            groessteHaken = std::max(groessteHaken, zone.GetHakenAuslastung());
            groessteSchiene = std::max(groessteSchiene, zone.GetSchienenAuslastung());
        }
        EXPECT_DOUBLE_EQ(k.GetMaxHakenAuslastung(), groessteHaken);
        EXPECT_DOUBLE_EQ(k.GetMaxSchienenAuslastung(), groessteSchiene);
        EXPECT_GT(k.GetMaxSchienenAuslastung(), 0.0);
        EXPECT_GT(k.GetMaxSchienenAuslastungDurchbiegung(), 0.0);
    }
    // The bolt configurations carry the screw edge distance, the catalogue bolt keeps its strains.
    EXPECT_TRUE(liste.getItem(2).GetSchraubenRandAbstandBeruecksichtigen());
    // Index 2 is S40 with B1, the first bolt configuration in the order above.
    EXPECT_DOUBLE_EQ(liste.getItem(2).GetSchraubenRandAbstandZulaessig(), 24);
    // Read from the catalogue after the search: what a configuration changes on its bolt must not
    // reach the catalogue entry that other configurations use.
    EXPECT_DOUBLE_EQ(kataloge.HangerBolts->getItem(0).GetStrainPressureVerticalKN(), 2.0);
}

TEST_F(SucheTest, ProofsDecideTheValidState)
{
    Schiene(QStringLiteral("S40"));
    Haken(QStringLiteral("stark"));
    const TRoofHook schwach = Haken(QStringLiteral("schwach"));
    // The handle refers to the catalogue entry, so the change reaches the search. At 0.01 kN the
    // hook is overloaded by the loads its strong neighbour carries.
    schwach.SetStrainPressureVerticalKN(0.01);
    const TKonfigurationen liste = Suche();
    // An overloaded hook is not dropped: its configuration stays in the list and is only marked
    // invalid.
    ASSERT_EQ(liste.Count(), 2);
    EXPECT_LE(liste.getItem(0).GetMaxHakenAuslastung(), 1.0);
    EXPECT_GT(liste.getItem(1).GetMaxHakenAuslastung(), 1.0);
    EXPECT_EQ(liste.getItem(1).GetValidState(), vsInvalid);
}

// The search proves a short sheet rail like any other, whatever the spacing of the supports: whether
// its pieces reach a fastener is judged on the layout the completion lays. A hook on it is set at
// every support.
TEST_F(SucheTest, SheetRailsFastenAtEverySupport)
{
    Schiene(QStringLiteral("Blech")).SetBlechRailStueck(true);
    Haken(QStringLiteral("H1"));
    const TKonfigurationen liste = Suche();
    ASSERT_EQ(liste.Count(), 1) << "rafters 800 mm apart";
    EXPECT_EQ(liste.getItem(0).GetSchienenOhneBefestiger(), 0);
    const TKonfDachlasten zonen = liste.getItem(0).GetBereiche();
    // A spacing of 1 means a hook on each support, here in all zones.
    for (int z = 0; z < zonen.Count(); ++z)
        EXPECT_EQ(zonen.getBereich(z).GetHakenAbstand_ltHaken(), 1);
}

// The hook's largest spacing caps the count its forces allow; the utilisation stays the force proof's.
TEST_F(SucheTest, MaximumSpacingOfAHook)
{
    Schiene(QStringLiteral("S40"));
    const TRoofHook haken = Haken(QStringLiteral("H1"));
    haken.SetMaximalerAbstand(1700);
    const TKonfigurationen liste = Suche();
    ASSERT_EQ(liste.Count(), 1);
    const TKonfBereich zone = liste.getItem(0).GetBereiche().getBereich(0);
    double auslastung = 0.0;
    // Called with a count of 0, the proof returns the number of supports the forces allow between
    // hooks; 800 is the rafter spacing in millimetres.
    const std::int32_t kraefte = NachweisDEU::NachweisDachhaken(haken, zone, auslastung, 800, 0, 1.0);
    ASSERT_GT(kraefte, 0);
    EXPECT_EQ(zone.GetHakenAbstand_ltHaken(), std::min(kraefte, 2)) << "int(1700 / 800)";
    // The governing count is the smallest of the three limits from hook, rail and deflection, but
    // never below 1, as a zero would leave the proof without a spacing.
    const std::int32_t N =
        std::max(1, std::min({zone.GetHakenAbstand_ltHaken(), zone.GetHakenAbstand_ltSchiene(),
                              zone.GetHakenAbstand_ltDurchbiegung()}));
    // Proved again with the governing count; the utilisation it gives must be the one stored in
    // the zone, not a ratio of spacings.
    NachweisDEU::NachweisDachhaken(haken, zone, auslastung, 800, N, 1.0);
    EXPECT_DOUBLE_EQ(zone.GetHakenAuslastung(), auslastung);
}

// Rafters farther apart than the hook may span: no admissible count, and the spacing ratio as the
// hook's utilisation fails the zone.
TEST_F(SucheTest, ASpacingBeyondTheHooksLargestFails)
{
    Schiene(QStringLiteral("S40"));
    // 600 is less than the 800 mm between rafters, so int(600 / 800) gives no support at all.
    Haken(QStringLiteral("H1")).SetMaximalerAbstand(600);
    const TKonfigurationen liste = Suche();
    ASSERT_EQ(liste.Count(), 1);
    const TKonfBereich zone = liste.getItem(0).GetBereiche().getBereich(0);
    EXPECT_EQ(zone.GetHakenAbstand_ltHaken(), 0);
    // 800 / 600 is about 1.33. Being above 1, the ratio makes the zone and with it the
    // configuration fail, although no count is left to prove.
    EXPECT_DOUBLE_EQ(zone.GetHakenAuslastung(), 800 / 600.0);
    EXPECT_FALSE(zone.GetBefestigerValid());
    EXPECT_EQ(liste.getItem(0).GetValidState(), vsInvalid);
}

// One row of the table below: the settings of a planning and the system family they must lead to.
struct TFamilienFall
{
    bool Zweilagig;
    bool Kreuzschienen;
    TModulAusrichtung Modul;
    TSchienenAusrichtung Schiene;
    Konfigurationssuche::TSystemFamilie Familie;
};

TEST_F(SucheTest, SystemFamilies)
{
    using namespace Konfigurationssuche;
    // Two layers need modules and rails in different directions, while cross rails need them in
    // the same direction; the other pairings shown give sfKeine. The last row has neither feature
    // and is single-layer even with marDoppeltQuer.
    const TFamilienFall faelle[] = {
        {true, false, marHorizontal, sarVertikal, sfZweilagigA},
        {true, false, marVertikal, sarHorizontal, sfZweilagigB},
        {true, false, marHorizontal, sarHorizontal, sfKeine},
        {true, true, marDoppeltQuer, sarHorizontal, sfKeine},
        {false, true, marHorizontal, sarHorizontal, sfKreuzschieneA},
        {false, true, marVertikal, sarVertikal, sfKreuzschieneB},
        {false, true, marVertikal, sarHorizontal, sfKeine},
        {false, false, marDoppeltQuer, sarVertikal, sfEinlagig},
    };
    const TPlanungsParameterList planung = Anfrage().Planung;
    for (const TFamilienFall& f : faelle) {
        // All rows share one planning, so each row has to set every property, including the ones
        // that are false.
        planung.SetZweilagig(f.Zweilagig);
        planung.SetModulausrichtung(f.Modul);
        planung.SetSchienenausrichtung(f.Schiene);
        const TSchienen kreuz = planung.GetKreuzSchienen();
        // Cross rails left from the row before would change the family of this one. The first
        // child is deleted until none is left.
        while (kreuz.Count() > 0)
            kreuz->ChildList()->Delete(0);
        // One rail is enough, as the family asks whether there are cross rails and not how they
        // lie.
        if (f.Kreuzschienen)
            kreuz.Insert({0, 0, 0}, {0, -1000, 0}, false);
        EXPECT_EQ(Familie(planung), f.Familie)
            << f.Zweilagig << f.Kreuzschienen << int(f.Modul) << int(f.Schiene);
    }
    // The last row left the planning single-layer. The simple calculation takes precedence over
    // that and gives sfEinfach.
    planung.SetIsSimpleCalculation(true);
    EXPECT_EQ(Familie(planung), sfEinfach);
}

TEST_F(SucheTest, TwoLayersWithLandscapeOrientationAndHorizontalRailsFindNothing)
{
    // A rail and a hook that do form configurations in other tests, so the empty result comes from
    // the orientation alone, the case the family table lists as sfKeine.
    Schiene(QStringLiteral("S40"));
    Haken(QStringLiteral("H1"));
    const TPlanungsParameterList planung = Anfrage().Planung;
    planung.SetZweilagig(true);
    planung.SetModulausrichtung(marHorizontal);
    planung.SetSchienenausrichtung(sarHorizontal);
    EXPECT_EQ(Suche().Count(), 0);
}

TEST_F(SucheTest, SecondSystemHooksOnVerticalRailsOnlyForTrapezoidalSheets)
{
    // Rail and hook belong to the same mounting system, so nothing but the rail direction and the
    // trapezoidal flag can decide here.
    Schiene(QStringLiteral("P")).SetMontageSystem(msPomilo);
    const TRoofHook haken = Haken(QStringLiteral("H"));
    haken.SetMontageSystem(msPomilo);
    Anfrage().Planung.SetSchienenausrichtung(sarVertikal);
    EXPECT_EQ(Suche().Count(), 0);
    // The handle still points to the catalogue entry; setting the flag is enough for the next
    // search to find the pair.
    haken.SetForTrapez(true);
    EXPECT_EQ(Suche().Count(), 1);
    // The last search found a configuration. Emptying the result list keeps it out of the next
    // count.
    ergebnis.Clear();
    // Without the flag again, but on horizontal rails: there the hook is allowed on any covering,
    // which shows that the limit concerns vertical rails only.
    haken.SetForTrapez(false);
    Anfrage().Planung.SetSchienenausrichtung(sarHorizontal);
    EXPECT_EQ(Suche().Count(), 1);
}

TEST_F(SucheTest, WoodScrewOfTheHook)
{
    Schiene(QStringLiteral("S40"));
    const TWoodScrew screw = kataloge.WoodScrews->addItem();
    screw.SetItemNo(QStringLiteral("SCHR-8"));
    screw.SetLengthOfScrewMM(100);
    screw.SetSizeOfThreadMM(8);
    Haken(QStringLiteral("mit")).SetScrewItemNo(QStringLiteral("SCHR-8"));
    // This number is in no catalogue. The hook still forms its configuration, only without a
    // screw, as the empty handle at the end shows.
    Haken(QStringLiteral("unbekannt")).SetScrewItemNo(QStringLiteral("GIBTSNICHT"));
    const TKonfigurationen liste = Suche();
    ASSERT_EQ(liste.Count(), 2);
    EXPECT_EQ(liste.getItem(0).GetScrewTyp<TWoodScrew>().GetItemNo(), QStringLiteral("SCHR-8"));
    EXPECT_GT(liste.getItem(0).GetBereiche().getBereich(0).GetScrewAuslastungHerausziehen(), 0.0);
    // A ratio of 0.375, present because this hook has a screw from the catalogue.
    EXPECT_DOUBLE_EQ(liste.getItem(0).GetSchraubenRandAbstandAuslastung(), 30.0 / 80.0);
    EXPECT_FALSE(liste.getItem(1).GetScrewTyp<TWoodScrew>());
}

TEST_F(SucheTest, SimpleCalculationOneConfigurationPerSingleBolt)
{
    Schiene(QStringLiteral("S40"));
    // The hook must form nothing in the simple calculation, and neither does the bolt set; that
    // leaves one rail with B1 and B2 in catalogue order.
    Haken(QStringLiteral("H1"));
    Bolt(QStringLiteral("B1"));
    Bolt(QStringLiteral("Satz")).SetTypeOfArticle(toaSet);
    Bolt(QStringLiteral("B2"));
    Anfrage().Planung.SetIsSimpleCalculation(true);
    const TKonfigurationen liste = Suche();
    ASSERT_EQ(liste.Count(), 2);
    EXPECT_EQ(liste.getItem(0).GetHangerboltTyp<THangerBolt>().GetItemNo(), QStringLiteral("B1"));
    EXPECT_EQ(liste.getItem(1).GetHangerboltTyp<THangerBolt>().GetItemNo(), QStringLiteral("B2"));
    const TKonfDachlasten zonen = liste.getItem(0).GetBereiche();
    // As in the full search, the maximum of the configuration must be the largest value among its
    // zones.
    double groesste = 0.0;
    for (int z = 0; z < zonen.Count(); ++z) {
        EXPECT_TRUE(zonen.getBereich(z).GetIsBereichUsed());
        EXPECT_EQ(zonen.getBereich(z).GetHakenAbstand_ltHaken(), 1);
        groesste = std::max(groesste, zonen.getBereich(z).GetHakenAuslastung());
    }
    EXPECT_DOUBLE_EQ(liste.getItem(0).GetMaxHakenAuslastung(), groesste);
}

// No catalogue rail fits: a single-layer planning with its own rail is proved with that rail.
TEST_F(SucheTest, TheEigeneRailOfASingleLayerPlanning)
{
    const TPlanungsParameterList planung = Anfrage().Planung;
    // The rail lives in a list of its own and not in the catalogue, so the search can only reach
    // it through the planning.
    TBaseRails eigene;
    const TBaseRail typ = eigene.addItem();
    typ.SetRailName(QStringLiteral("Eigene"));
    typ.SetStaticWy(5);
    typ.SetStaticIy(10);
    planung.SetSchienenTyp(typ);
    // Puts the planning's own rail among the candidates. For a single layer it goes to the lower
    // list and the upper one stays empty.
    Konfigurationssuche::EigeneSchienenAlsKandidaten(planung, *kataloge.BaseRailsUnten,
                                                     *kataloge.BaseRailsOben);
    ASSERT_EQ(kataloge.BaseRailsUnten->Count(), 1);
    EXPECT_EQ(kataloge.BaseRailsOben->Count(), 0);
    // The candidate has no database number, and its mounting system is msOmnu although this test
    // set none.
    EXPECT_EQ(kataloge.BaseRailsUnten->getItem(0).GetDBID(), 0);
    EXPECT_EQ(kataloge.BaseRailsUnten->getItem(0).GetMontageSystem(), msOmnu);
    Haken(QStringLiteral("H1"));
    const TKonfigurationen liste = Suche();
    ASSERT_EQ(liste.Count(), 1);
    EXPECT_EQ(liste.getItem(0).GetSchienenTyp<TBaseRail>().GetRailName(), QStringLiteral("Eigene"));
}

// The rail the planning chose is the one calculated: the other rails of the catalogue form nothing.
TEST_F(SucheTest, TheChosenRailAloneIsSearched)
{
    Schiene(QStringLiteral("S40"));
    const TBaseRail s50 = Schiene(QStringLiteral("S50"), 8.0, 20.0);
    Haken(QStringLiteral("H1"));
    Bolt(QStringLiteral("B1"));
    // S50 is the second rail on purpose: a search that ignored the choice would list S40 first.
    Anfrage().Planung.SetSchienenTyp(s50);
    const std::vector<TArtikel> erwartet{{QStringLiteral("S50"), QStringLiteral("H1")},
                                         {QStringLiteral("S50"), QStringLiteral("B1")}};
    EXPECT_EQ(Artikel(Suche()), erwartet);
}

// A chosen rail that forms no configuration is not replaced by another: the list holds one
// configuration without a fastener that names it and says why.
TEST_F(SucheTest, AChosenRailThatFormsNoneIsRefusedWithItsReason)
{
    // Mache turns the otherwise acceptable rail into the refused one and may also change the
    // catalogue or the house; Grund is the reason the search must report.
    struct TFall
    {
        const char* Name;
        std::function<void(const TBaseRail& Gewaehlt)> Mache;
        TSchienenAblehnung Grund;
    };
    // The planning's own copy of the chosen rail, with the flags of a lower-layer pitched-roof rail.
    const auto flags = [](const TBaseRail& R) {
        R.SetActive(true);
        R.SetForSchraegdach(true);
        R.SetUntereLageSchraegdach(true);
        R.SetObereLageSchraegdach(false);
    };
    // Only the first case puts the chosen rail into the catalogue. The flag and rib cases report
    // their own reason although the rail is missing there as well, so those reasons take
    // precedence over saNichtImKatalog.
    const std::vector<TFall> faelle{
        {"no fastener of its mounting system",
         [this](const TBaseRail& R) {
             // The catalogue needs a rail of this name here, otherwise the missing entry would be
             // reported and not the missing fastener.
             Schiene(R.GetRailName()).SetMontageSystem(msPomilo);
             R.SetMontageSystem(msPomilo);
         },
         saKeinBefestiger},
        {"switched off", [](const TBaseRail& R) { R.SetActive(false); }, saNichtAktiv},
        {"a sheet rail without the direct rail", [](const TBaseRail& R) { R.SetBallastRail(true); },
         saNurMitDirektschiene},
        {"a rail piece beyond 395 mm ribs",
         [this](const TBaseRail& R) {
             R.SetBlechRailStueck(true);
             // Just beyond the limit of 395.
             Anfrage().Haus.SetSickenAbstand(395.1);
         },
         saSickenAbstand},
        {"not for pitched roofs", [](const TBaseRail& R) { R.SetForSchraegdach(false); }, saNichtSchraegdach},
        {"an upper-layer rail",
         [](const TBaseRail& R) {
             R.SetUntereLageSchraegdach(false);
             R.SetObereLageSchraegdach(true);
         },
         saNichtUntereLage},
        {"missing from the catalogue", [](const TBaseRail&) {}, saNichtImKatalog},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        // The cases share results, catalogues and house. Without the reset, the rail added by the
        // first case or the rib spacing of 395.1 would spoil the cases after it.
        ergebnis.Clear();
        kataloge.BaseRailsUnten->Clear();
        kataloge.RoofHooks->Clear();
        Anfrage().Haus.SetSickenAbstand(0);
        // S40 with H1 would form a valid configuration, so the single entry found below shows that
        // the search did not fall back on it.
        Schiene(QStringLiteral("S40"));
        Haken(QStringLiteral("H1"));
        TBaseRails eigene;
        const TBaseRail gewaehlt = eigene.addItem();
        gewaehlt.SetRailName(QStringLiteral("Gewählt"));
        gewaehlt.SetMontageSystem(msOmnu);
        // The flags come before Mache, which then spoils one of them; in the other order they
        // would overwrite the change.
        flags(gewaehlt);
        fall.Mache(gewaehlt);
        Anfrage().Planung.SetSchienenTyp(gewaehlt);
        const TKonfigurationen liste = Suche();
        ASSERT_EQ(liste.Count(), 1);
        const TPlanungsParameterList k = liste.getItem(0);
        EXPECT_EQ(k.GetSchieneAbgelehnt(), fall.Grund);
        EXPECT_EQ(k.GetAbgelehnteSchiene(), QStringLiteral("Gewählt"));
        EXPECT_EQ(k.GetSchienenTyp<TBaseRail>().GetRailName(), QStringLiteral("Gewählt"));
        // Neither hook nor bolt: the entry exists only to carry the name of the rail and the
        // reason.
        EXPECT_FALSE(k.GetRoofHookTyp());
        EXPECT_FALSE(k.GetHangerboltTyp());
        EXPECT_EQ(k.GetValidState(), vsInvalid);
    }
}

// Concrete roofs: no hooks, the concrete anchor as the only bolt.
TEST(SucheBeton, ConcreteRoofsUseTheConcreteAnchorOnly)
{
    TCalcFolders folders;
    // Here the whole calculation runs on a packed project, without the catalogues of the fixture;
    // only the roof covering differs from the sample.
    auto projekt = LoadSample(GableSample);
    projekt->getHausparameter().SetDachdeckung(ddBeton);
    TNoProgress progress;
    TUniversalList liste;
    liste.LoadFrom_OleVariant(
        SolarCalculation::CalcAllPosibilities(SolarCalculation::RequestPackage(*projekt), 1, 0, progress),
        QString());
    // Built on the address of the list, which therefore has to outlive it.
    const TKonfigurationen konfigurationen(&liste);
    // The loop below would pass on an empty list, so an empty result has to fail first.
    ASSERT_GT(konfigurationen.Count(), 0);
    for (int i = 0; i < konfigurationen.Count(); ++i) {
        EXPECT_FALSE(konfigurationen.getItem(i).GetRoofHookTyp());
        EXPECT_EQ(konfigurationen.getItem(i).GetHangerboltTyp<THangerBolt>().GetItemNo(),
                  QStringLiteral("Betondübel"));
    }
}

} // namespace
