#include "CalcTestSupport.h"
#include "LastenAbleitung.h"
#include "ListImage.h"
#include "NachweisDEU.h"
#include "StuecklistenZeilen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

TEST(SolarCalculation, ProgressTextsByLanguage)
{
    using namespace SolarCalculation;
    EXPECT_EQ(ProgressLabel(ProgressTexts(0), 3, 40), QStringLiteral("Berechne Konfiguration 3 von 40"));
    EXPECT_EQ(ProgressTexts(0).Caption, QStringLiteral("Fortschritt"));
    EXPECT_EQ(ProgressLabel(ProgressTexts(1), 3, 40), QStringLiteral("Calculate Configuration 3 of 40"));
    EXPECT_EQ(ProgressLabel(ProgressTexts(2), 3, 40), QStringLiteral("Calculate Configuration 3 de 40"));
    EXPECT_EQ(ProgressLabel(ProgressTexts(3), 3, 40), QStringLiteral("Calcular configuración 3 de 40"));
    EXPECT_EQ(ProgressLabel(ProgressTexts(4), 3, 40), QStringLiteral("Calcolare Configurazione 3 di 40"));
    EXPECT_EQ(ProgressTexts(4).Caption, QStringLiteral("Progressi"));
    for (const int sprache : {5, -1}) {
        EXPECT_EQ(ProgressLabel(ProgressTexts(sprache), 3, 40), QStringLiteral("340"));
        EXPECT_TRUE(ProgressTexts(sprache).Caption.isEmpty());
    }
}

class SolarCalculationTest : public ::testing::Test
{
protected:
    QByteArray Request(const QString& Sample)
    {
        return SolarCalculation::RequestPackage(*LoadSample(Sample));
    }

    TCalcFolders folders;
    TNoProgress noProgress;
};

TEST_F(SolarCalculationTest, ARequestOfFewerThanFiveItemsFails)
{
    TUniversalList vier;
    for (int i = 0; i < 4; ++i)
        vier.NewItem(&vier, i + 1, QString())->PreparePropertyListShort();
    const QByteArray paket = vier.SaveTo_OleVariant(false, QString(), 0);
    try {
        SolarCalculation::CalcAllPosibilities(paket, 1, 0, noProgress);
        ADD_FAILURE() << "no error";
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Das Berechnungspaket enthält 4 statt 5 Objekte."));
    }
    MessageCollector messages;
    EXPECT_THROW(SolarCalculation::CalcAllPosibilities(QByteArray("kein Paket"), 1, 0, noProgress),
                 ECalcError);
}

TEST_F(SolarCalculationTest, TheRequestIsPacked)
{
    // Packed, a large roof's request stays inside the gateway's request limit.
    for (const QString& sample : {GableSample, HipSample, MonoPitchSample}) {
        const QByteArray request = Request(sample);
        TUniversalList paket;
        ASSERT_EQ(paket.LoadFrom_OleVariant(request, QString()), ListImage::lrRead);
        const QByteArray unpacked = paket.SaveTo_OleVariant(false, QString(), 0);
        EXPECT_LT(request.size() * 3, unpacked.size()) << sample.toStdString();
        EXPECT_EQ(paket.SaveTo_OleVariant(true, QString(), 0), request) << sample.toStdString();
    }
}

TEST_F(SolarCalculationTest, TheRequestCarriesTheFiveRecordsWithoutRemovedModules)
{
    auto projekt = LoadSample(GableSample);
    const TModulKoords strang = projekt->getPlanungsparameter().GetModulstraenge().getModulStrang(0);
    const int vorher = projekt->getPlanungsparameter().GetModulstraenge().TotalModulCount();
    for (int i = 0; i < strang.Count(); ++i)
        strang.getModulKoord(i).SetTransparent(true);
    TUniversalList paket;
    ASSERT_EQ(paket.LoadFrom_OleVariant(SolarCalculation::RequestPackage(*projekt), QString()),
              ListImage::lrRead);
    ASSERT_EQ(paket.Count(), 5);
    const std::int32_t typen[] = {90000, 80000, 100000, 70000, 130000};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(paket.GetItem(i)->GetTypID(), typen[i]);
    const TModulStraenge straenge = TPlanungsParameterList(paket.GetItem(2)).GetModulstraenge();
    EXPECT_EQ(straenge.TotalModulCount(), vorher - strang.Count());
    EXPECT_EQ(straenge.Count(), projekt->getPlanungsparameter().GetModulstraenge().Count() - 1);
}

TEST_F(SolarCalculationTest, EverySampleProjectCalculates)
{
    for (const QString& sample : {GableSample, HipSample, MonoPitchSample}) {
        TRecordedProgress progress;
        const QByteArray ergebnis = SolarCalculation::CalcAllPosibilities(Request(sample), 1, 0, progress);
        TUniversalList liste;
        ASSERT_EQ(liste.LoadFrom_OleVariant(ergebnis, QString()), ListImage::lrRead) << sample.toStdString();
        EXPECT_TRUE(progress.started);
        EXPECT_TRUE(progress.finished);
        EXPECT_EQ(progress.caption, QStringLiteral("Fortschritt"));
        EXPECT_EQ(progress.maximum, liste.Count());
    }
}

// Whatever rail of the catalogue the planning chooses, every configuration the calculation returns
// has that rail; a rail that forms none is refused by name, never replaced by another.
TEST_F(SolarCalculationTest, EveryConfigurationHasTheChosenRail)
{
    TBaseRails katalog;
    ASSERT_TRUE(katalog.LoadFromFile());
    ASSERT_GT(katalog.Count(), 1);
    for (const QString& sample : {GableSample, HipSample}) {
        for (int r = 0; r < katalog.Count(); ++r) {
            const TBaseRail schiene = katalog.getItem(r);
            SCOPED_TRACE(sample.toStdString() + " / " + schiene.GetRailName().toStdString());
            auto projekt = LoadSample(sample);
            projekt->getPlanungsparameter().SetSchienenTyp(schiene);
            TUniversalList liste;
            ASSERT_EQ(
                liste.LoadFrom_OleVariant(SolarCalculation::CalcAllPosibilities(
                                              SolarCalculation::RequestPackage(*projekt), 1, 0, noProgress),
                                          QString()),
                ListImage::lrRead);
            const TKonfigurationen konfigurationen(&liste);
            ASSERT_GT(konfigurationen.Count(), 0);
            for (int i = 0; i < konfigurationen.Count(); ++i)
                EXPECT_EQ(konfigurationen.getItem(i).GetSchienenTyp<TBaseRail>().GetRailName(),
                          schiene.GetRailName());
            const TPlanungsParameterList erste = konfigurationen.getItem(0);
            if (erste.GetSchieneAbgelehnt() != saKeine) {
                EXPECT_EQ(konfigurationen.Count(), 1);
                EXPECT_EQ(erste.GetAbgelehnteSchiene(), schiene.GetRailName());
            }
        }
    }
    // The heavy-duty profile belongs to the second mounting system, for which the sample catalogue
    // has no fastener at all.
    auto walm = LoadSample(HipSample);
    for (int r = 0; r < katalog.Count(); ++r)
        if (katalog.getItem(r).GetRailName() == QStringLiteral("Profil S50 Hochlast"))
            walm->getPlanungsparameter().SetSchienenTyp(katalog.getItem(r));
    TUniversalList liste;
    liste.LoadFrom_OleVariant(
        SolarCalculation::CalcAllPosibilities(SolarCalculation::RequestPackage(*walm), 1, 0, noProgress),
        QString());
    const TKonfigurationen konfigurationen(&liste);
    ASSERT_EQ(konfigurationen.Count(), 1);
    EXPECT_EQ(konfigurationen.getItem(0).GetSchieneAbgelehnt(), saKeinBefestiger);
    EXPECT_EQ(konfigurationen.getItem(0).GetAbgelehnteSchiene(), QStringLiteral("Profil S50 Hochlast"));
}

// A gable roof of 65 degrees holds no snow (shape coefficient 0): Spain calculates it with a snow load
// of 0, as France does, where it was refused as a missing snow load.
TEST_F(SolarCalculationTest, ARoofTooSteepForSnowCalculatesWithZeroSnow)
{
    for (const TLand land : {E, F}) {
        SCOPED_TRACE(int(land));
        auto projekt = LoadSample(GableSample);
        LastenAbleitung::LandWechseln(*projekt, land);
        TUniversalObject* o = projekt->getLastparameter<TLastParameterBase>().Object();
        if (land == E) {
            TLastParameterESP(o).SetSLZ(Esz1);
            TLastParameterESP(o).SetWLZ(EwzB);
            TLastParameterESP(o).SetGelaendekategorie(EgkIII);
        } else {
            TLastParameterFRA(o).SetSLZ(FszB1);
            TLastParameterFRA(o).SetWLZ(Fwz1);
            TLastParameterFRA(o).SetGelaendekategorie(FgkII);
        }
        projekt->getLastparameter<TLastParameterBase>().SetGelaendehoeheInM(300);
        const THausParameterList haus = projekt->getHausparameter();
        haus.SetDachneigung(65);
        AufDach(*projekt, haus.GetGebaeudelaenge(), haus.GetGebaeudebreite());
        LastenAbleitung::Schreiben(*projekt);
        const TLastParameterBase lasten = projekt->getLastparameter<TLastParameterBase>();
        ASSERT_TRUE(lasten.GetIsSchneeLastValid());
        EXPECT_EQ(lasten.SchneeLastAufDachflaeche(), 0.0);
        EXPECT_NEAR(lasten.GetSchneelastAufDemBoden(), land == E ? 0.6 : 0.65, 1e-12);
        const QByteArray ergebnis = SolarCalculation::CalcAllPosibilities(
            SolarCalculation::RequestPackage(*projekt), 1, 0, noProgress);
        TUniversalList liste;
        ASSERT_EQ(liste.LoadFrom_OleVariant(ergebnis, QString()), ListImage::lrRead);
        EXPECT_GT(liste.Count(), 0);
    }
}

// The samples' modules are laid on their roof face, 50 mm above it like a field drawn in the roof view,
// not above or below the roof.
TEST(SampleProjects, ModulesLieJustAboveTheRoofFace)
{
    for (const QString& sample : {GableSample, HipSample, MonoPitchSample}) {
        const auto projekt = LoadSample(sample);
        const THausParameterList haus = projekt->getHausparameter();
        TPoint3DList dach;
        haus.getDachPunkte(dach);
        const double p = haus.GetDachneigung() * std::numbers::pi / 180;
        const TPoint3D n{0, -std::sin(p), std::cos(p)};
        const TModulStraenge straenge = projekt->getPlanungsparameter().GetModulstraenge();
        ASSERT_GT(straenge.TotalModulCount(), 0) << sample.toStdString();
        for (int s = 0; s < straenge.Count(); ++s)
            for (int m = 0; m < straenge.getModulStrang(s).Count(); ++m) {
                const TPoint3D d = straenge.getModulStrang(s).getModulKoord(m).GetP1() - dach[0];
                EXPECT_NEAR(d.x * n.x + d.y * n.y + d.z * n.z, 50.0, 0.5) << sample.toStdString();
            }
    }
}

// The zones land in the child list of the request's load record, replacing what it held.
TEST_F(SolarCalculationTest, ZonesOfTheSampleRoofs)
{
    for (const QString& sample : {GableSample, HipSample, MonoPitchSample}) {
        TUniversalList anfrage;
        anfrage.LoadFrom_OleVariant(Request(sample), QString());
        TCalcAnfrage a{THausParameterList(anfrage.GetItem(0)),     TLastParameterBase(anfrage.GetItem(1)),
                       TPlanungsParameterList(anfrage.GetItem(2)), TExponierteLage(anfrage.GetItem(3)),
                       TStockSchraubenList(anfrage.GetItem(4)),    CalcKataloge::TKatalogQuelle(1)};
        SolarCalculation::BerechneDachbereiche(a);
        const TUDachLasten zonen(anfrage.GetItem(1)->ChildList());
        EXPECT_GE(zonen.Count(), 3) << sample.toStdString();
        const int einmal = zonen.Count();
        SolarCalculation::BerechneDachbereiche(a);
        EXPECT_EQ(zonen.Count(), einmal);
    }
}

TEST_F(SolarCalculationTest, ALocalCallWithoutLocalOneShowsNoProgress)
{
    TRecordedProgress progress;
    SolarCalculation::CalcAllPosibilities(Request(GableSample), 2, 0, progress);
    EXPECT_FALSE(progress.started);
    EXPECT_TRUE(progress.labels.isEmpty());
}

TEST(SolarCalculationCatalogue, AMissingCatalogueFileIsReportedAndTheCallGoesOn)
{
    TCalcFolders folders(QStringLiteral("croofhook.cdb"));
    MessageCollector messages;
    TNoProgress progress;
    const QByteArray ergebnis = SolarCalculation::CalcAllPosibilities(
        SolarCalculation::RequestPackage(*LoadSample(GableSample)), 1, 0, progress);
    TUniversalList liste;
    EXPECT_EQ(liste.LoadFrom_OleVariant(ergebnis, QString()), ListImage::lrRead);
    ASSERT_EQ(messages.messages.size(), 1) << messages.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages.messages[0].startsWith(QStringLiteral("Die Datei >")));
    EXPECT_TRUE(messages.messages[0].contains(QStringLiteral("croofhook.cdb< wurde nicht gefunden!")));
}

// Without roof hooks and hanger bolts no configuration can be found: the calculation names why rather
// than answering with an empty list (the missing files are reported as they always are). The rail the
// planning chose is refused with its reason; without a chosen rail the call fails naming why.
TEST(SolarCalculationCatalogue, ASearchThatFindsNothingNamesWhy)
{
    TCalcFolders folders(QStringLiteral("croofhook.cdb"));
    ASSERT_TRUE(QFile::remove(DBCustom::SharedDataDir() + QStringLiteral("changerbolt.cdb")));
    MessageCollector messages;
    TNoProgress progress;
    const auto projekt = LoadSample(GableSample);
    TUniversalList liste;
    ASSERT_EQ(liste.LoadFrom_OleVariant(SolarCalculation::CalcAllPosibilities(
                                            SolarCalculation::RequestPackage(*projekt), 1, 1, progress),
                                        QString()),
              ListImage::lrRead);
    const TKonfigurationen konfigurationen(&liste);
    ASSERT_EQ(konfigurationen.Count(), 1);
    EXPECT_EQ(konfigurationen.getItem(0).GetSchieneAbgelehnt(), saKeinBefestiger);
    EXPECT_EQ(konfigurationen.getItem(0).GetAbgelehnteSchiene(), QStringLiteral("Profil S40"));

    projekt->getPlanungsparameter().SetSchienenTyp(TUniObjectView());
    try {
        SolarCalculation::CalcAllPosibilities(SolarCalculation::RequestPackage(*projekt), 1, 1, progress);
        ADD_FAILURE() << "an empty answer";
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The catalogue holds no rail with a fastener of its mounting "
                                              "system that suits this planning."));
    }
}

} // namespace

namespace {

TEST(SolarCalculationProgress, LabelsCountTheConfigurations)
{
    TCalcFolders folders;
    TRecordedProgress progress;
    TUniversalList liste;
    liste.LoadFrom_OleVariant(SolarCalculation::CalcAllPosibilities(
                                  SolarCalculation::RequestPackage(*LoadSample(GableSample)), 1, 0, progress),
                              QString());
    const int n = liste.Count();
    ASSERT_GT(n, 1);
    QStringList erwartet;
    for (int i = 1; i <= n; ++i)
        erwartet << QStringLiteral("Berechne Konfiguration %1 von %2").arg(i).arg(n);
    EXPECT_EQ(progress.labels, erwartet);
    EXPECT_EQ(progress.maximum, n);
    EXPECT_EQ(progress.position, n);
}

// The gable sample: 8 portrait modules in 2 rows of 4, two rails under each row, each rail on
// 6 rafters. Per configuration: 24 fasteners, 2 end clamps at each of the 4 rails' ends (8), 3
// middle-clamp gaps per row on 2 rails (12), a slip protection under each bottom module on both
// rails (8). The clamp screws and nuts of both clamp kinds merge into one row each, the slip
// protections' nuts into the clamps' nut row (40 + 8). Each rail is 4129 mm: a whole 3,00 m bar and
// a telescopic rail of 1,00-1,80 m drawn out to the 1129 mm left.
TEST(SolarCalculationBill, GableSampleBillsFollowTheLayout)
{
    TCalcFolders folders;
    TNoProgress progress;
    TUniversalList liste;
    liste.LoadFrom_OleVariant(SolarCalculation::CalcAllPosibilities(
                                  SolarCalculation::RequestPackage(*LoadSample(GableSample)), 1, 0, progress),
                              QString());
    const TKonfigurationen konfigurationen(&liste);
    ASSERT_GT(konfigurationen.Count(), 0);
    const TPlanungsParameterList k = konfigurationen.getItem(0);
    ASSERT_EQ(k.GetModulstraenge().TotalModulCount(), 8);
    const TSchienen schienen = k.GetSchienen();
    ASSERT_EQ(schienen.Count(), 4);
    int befestiger = 0;
    for (int i = 0; i < schienen.Count(); ++i)
        befestiger += schienen.getSchiene(i).GetBefestigerKoords().Count();
    EXPECT_EQ(befestiger, 24);
    for (int i = 0; i < schienen.Count(); ++i)
        EXPECT_NEAR(schienen.getSchiene(i).Laenge(), 4129, 1e-6);
    struct TZeile
    {
        const char* ItemNo;
        int Anzahl;
    };
    const TZeile erwartet[] = {
        {"MUSTER-DH-PF-01", 24}, {"MUSTER-HS-6x80", 48}, {"MUSTER-BF-M10", 24}, {"MUSTER-MU-M10", 24},
        {"MUSTER-KS-M8x60", 20}, {"MUSTER-MU-M8", 48},   {"MUSTER-EK-35", 8},   {"MUSTER-MK-3035", 12},
        {"MUSTER-S40-3000", 4},  {"MUSTER-TS-S40", 4},   {"MUSTER-RS-01", 8},
    };
    const TStueckListe bill = k.GetStueckListe();
    ASSERT_EQ(bill.Count(), static_cast<int>(std::size(erwartet)));
    double summe = 0.0;
    for (int i = 0; i < bill.Count(); ++i) {
        EXPECT_EQ(bill.getItem(i).GetItemNo(), QLatin1String(erwartet[i].ItemNo)) << i;
        EXPECT_EQ(bill.getItem(i).GetAnzahl(), erwartet[i].Anzahl) << erwartet[i].ItemNo;
        EXPECT_GE(bill.getItem(i).GetBestellMenge(), bill.getItem(i).GetAnzahl());
        summe += bill.getItem(i).GetPreis();
    }
    EXPECT_DOUBLE_EQ(k.GetPreis(), summe);
    EXPECT_GT(k.GetPreis(), 0.0);
    // Every row carries grams per piece, the roof hook's catalogue kilograms (0.62 kg) too, and each
    // of these rows is in the bill.
    const std::pair<const char*, double> gramm[] = {{"MUSTER-DH-PF-01", 620.0},
                                                    {"MUSTER-BF-M10", 42.0},
                                                    {"MUSTER-MU-M10", 10.4},
                                                    {"MUSTER-S40-3000", 3240.0},
                                                    {"MUSTER-TS-S40", 2070.0}};
    for (const auto& [nummer, g] : gramm) {
        int gefunden = 0;
        for (int i = 0; i < bill.Count(); ++i)
            if (bill.getItem(i).GetItemNo() == QLatin1String(nummer)) {
                ++gefunden;
                EXPECT_DOUBLE_EQ(bill.getItem(i).GetGewicht(), g) << nummer;
            }
        EXPECT_EQ(gefunden, 1) << nummer;
    }
    // The other samples calculate to billed configurations too.
    for (const QString& sample : {HipSample, MonoPitchSample}) {
        TUniversalList andere;
        andere.LoadFrom_OleVariant(SolarCalculation::CalcAllPosibilities(
                                       SolarCalculation::RequestPackage(*LoadSample(sample)), 1, 0, progress),
                                   QString());
        const TKonfigurationen liste2(&andere);
        ASSERT_GT(liste2.Count(), 0) << sample.toStdString();
        EXPECT_GT(liste2.getItem(0).GetStueckListe().Count(), 0) << sample.toStdString();
    }
}

} // namespace

namespace {

// The rows of a bill whose article numbers start with one of the prefixes, in bill order.
std::vector<std::pair<QString, int>> Zeilen(const TPlanungsParameterList& K, const QStringList& Praefixe)
{
    std::vector<std::pair<QString, int>> zeilen;
    const TStueckListe bill = K.GetStueckListe();
    for (int i = 0; i < bill.Count(); ++i) {
        const QString nummer = bill.getItem(i).GetItemNo();
        for (const QString& p : Praefixe)
            if (nummer.startsWith(p)) {
                zeilen.emplace_back(nummer, bill.getItem(i).GetAnzahl());
                break;
            }
    }
    return zeilen;
}

TPlanungsParameterList ErsteKonfiguration(const QString& Sample, TUniversalList& Liste)
{
    TNoProgress progress;
    Liste.LoadFrom_OleVariant(SolarCalculation::CalcAllPosibilities(
                                  SolarCalculation::RequestPackage(*LoadSample(Sample)), 1, 0, progress),
                              QString());
    return TKonfigurationen(&Liste).getItem(0);
}

// The rails of the three samples counted from their drawings (stock 6,00/4,20/3,00 m of S40 with a
// telescopic rail of 1,00-1,80 m; K30 of 4,00/2,00 m without one).
TEST(SolarCalculationBill, RailRowsOfTheSamplesByHand)
{
    TCalcFolders folders;
    using Z = std::vector<std::pair<QString, int>>;
    const QStringList schienen{QStringLiteral("MUSTER-S40-"), QStringLiteral("MUSTER-K30-"),
                               QStringLiteral("MUSTER-SV-"), QStringLiteral("MUSTER-TS-")};
    TUniversalList a, b, c;
    // Gable: 4 rails of 4129 mm, each a whole 3,00 m bar and a telescopic rail drawn out to 1,13 m
    // (it spans 1,00-1,80 m).
    EXPECT_EQ(Zeilen(ErsteKonfiguration(GableSample, a), schienen),
              (Z{{QStringLiteral("MUSTER-S40-3000"), 4}, {QStringLiteral("MUSTER-TS-S40"), 4}}));
    // Hip: 4 rails of 3066 mm, each one 4,20 m bar cut (not 2 x 3,00 m).
    EXPECT_EQ(Zeilen(ErsteKonfiguration(HipSample, b), schienen),
              (Z{{QStringLiteral("MUSTER-S40-4200"), 4}}));
    // Two layers: 4 module rails (K30) of 4129 mm, each the least total length of 4,00 and 2,00 m
    // bars, 4,00 + 2,00 m with a splice; 6 cross rails (S40) of 3280 mm, each one 4,20 m bar cut
    // (25,2 m of bars for 19,7 m of rail, not 36 m of 6,00 m bars).
    const TPlanungsParameterList zweiLagen = ErsteKonfiguration(MonoPitchSample, c);
    EXPECT_EQ(Zeilen(zweiLagen, schienen), (Z{{QStringLiteral("MUSTER-K30-4000"), 4},
                                              {QStringLiteral("MUSTER-K30-2000"), 4},
                                              {QStringLiteral("MUSTER-SV-K30"), 4},
                                              {QStringLiteral("MUSTER-S40-4200"), 6}}));
}

// The two-layer sample's M10 sets and nuts, counted from the drawing: 4 module rails cross 6 cross
// rails at 24 points, each held by NoOfXStones = 2 cross connectors (48), and each connector takes
// one M8 set and two M10 sets (its Bracket2ItemNo): 96 M10 sets; the 30 hooks under the 6 cross rails
// (5 each) take one M10 set each: 126 M10 sets, and one M10 nut with each set.
TEST(SolarCalculationBill, TwoLayerSampleFastenersByHand)
{
    TCalcFolders folders;
    TUniversalList liste;
    const TPlanungsParameterList k = ErsteKonfiguration(MonoPitchSample, liste);
    ASSERT_EQ(k.GetSchienen().Count(), 4);
    ASSERT_EQ(k.GetKreuzSchienen().Count(), 6);
    int kreuzungen = 0;
    for (int i = 0; i < k.GetSchienen().Count(); ++i)
        kreuzungen += k.GetSchienen().getSchiene(i).GetBefestigerKoords().Count();
    EXPECT_EQ(kreuzungen, 24);
    int haken = 0;
    for (int i = 0; i < k.GetKreuzSchienen().Count(); ++i)
        haken += k.GetKreuzSchienen().getSchiene(i).GetBefestigerKoords().Count();
    EXPECT_EQ(haken, 30);
    using Z = std::vector<std::pair<QString, int>>;
    EXPECT_EQ(Zeilen(k, {QStringLiteral("MUSTER-XS-"), QStringLiteral("MUSTER-DH-"),
                         QStringLiteral("MUSTER-BF-M10"), QStringLiteral("MUSTER-MU-M10")}),
              (Z{{QStringLiteral("MUSTER-XS-001"), 2 * kreuzungen},
                 {QStringLiteral("MUSTER-BF-M10"), 2 * 2 * kreuzungen + haken},
                 {QStringLiteral("MUSTER-MU-M10"), 2 * 2 * kreuzungen + haken},
                 {QStringLiteral("MUSTER-DH-PF-01"), haken}}));
}

// The two-layer sample's cross connectors are proved against the resistances of the connector its
// bill enters, XS-001: 1.2 kN parallel, 2.8 kN pressure, -2.1 kN suction. The connectors of a zone
// carry the support force of the module rail over N cross-rail spacings of 0.8 m, 1.14 · N · 0.8 · q,
// against 1.1 times each resistance. The suction governs in the eaves' corner zones (4 and 8,
// S_L = -2.0256 kN/m, one spacing): 1.14 · 0.8 · 2.0256 = 1.8473 kN against 1.1 · 2.1 = 2.31 kN,
// 79.97 %, which the configuration stores.
TEST(SolarCalculationProofs, TwoLayerSampleConnectorsByHand)
{
    TCalcFolders folders;
    TUniversalList liste;
    const TPlanungsParameterList k = ErsteKonfiguration(MonoPitchSample, liste);
    ASSERT_TRUE(k.GetRoofHookTyp());
    ASSERT_EQ(Zeilen(k, {QStringLiteral("MUSTER-XS-")}).front().first, QStringLiteral("MUSTER-XS-001"));
    const TKonfDachlasten zonen = k.GetBereiche();
    int groesste = -1;
    for (int i = 0; i < zonen.Count(); ++i) {
        const TKonfBereich z = zonen.getBereich(i);
        const int N = std::max(1, std::min({z.GetXStoneAbstand_ltXStone(), z.GetXStoneAbstand_ltSchiene(),
                                            z.GetXStoneAbstand_ltDurchbiegung()}));
        const double l = 1.14 * N * 0.8;
        const double parallel =
            l * std::max(z.GetMaxTragsicherheitsWert_Druck_Par(), z.GetMaxTragsicherheitsWert_Sog_Par())
            / (1.1 * 1.2);
        const double druck = l * z.GetMaxTragsicherheitsWert_Druck_Lot() / (1.1 * 2.8);
        const double sog = l * -z.GetMaxTragsicherheitsWert_Sog_Lot() / (1.1 * 2.1);
        EXPECT_NEAR(z.GetXStoneAuslastung(), std::max({parallel, druck, sog}), 1e-9) << "zone " << i;
        if (groesste < 0 || z.GetXStoneAuslastung() > zonen.getBereich(groesste).GetXStoneAuslastung())
            groesste = i;
    }
    ASSERT_GE(groesste, 0);
    const TKonfBereich z = zonen.getBereich(groesste);
    EXPECT_DOUBLE_EQ(k.GetMaxXStoneAuslastung(), z.GetXStoneAuslastung());
    EXPECT_NEAR(z.GetMaxTragsicherheitsWert_Sog_Lot(), -2.0256, 5e-5);
    EXPECT_NEAR(k.GetMaxXStoneAuslastung(), 1.14 * 0.8 * 2.0256 / (1.1 * 2.1), 5e-5);
    EXPECT_NEAR(k.GetMaxXStoneAuslastung(), 0.7997, 5e-5);
}

} // namespace

namespace {

// Each fastening set of the sample catalogue comes with a nut of its own thread, and its name states
// that thread.
TEST(SampleCatalogue, FasteningSetsNameTheThreadOfTheirNut)
{
    TCalcFolders folders;
    TBrackets saetze;
    TNuts muttern;
    ASSERT_TRUE(saetze.LoadFromFile());
    ASSERT_TRUE(muttern.LoadFromFile());
    for (int i = 0; i < saetze.Count(); ++i) {
        const TBracket s = saetze.getItem(i);
        const TNut mutter(Materialbestimmung::ArtikelMitNummer(muttern, s.GetNutItemNo()));
        ASSERT_TRUE(mutter) << s.GetItemNo().toStdString();
        EXPECT_EQ(mutter.GetSizeOfThreadMM(), s.GetSizeOfThreadMM()) << s.GetItemNo().toStdString();
        if (s.GetTypeOfApplication() == 0) {
            EXPECT_TRUE(
                s.GetDescription_DEU().contains(QStringLiteral("M%1 ").arg(mutter.GetSizeOfThreadMM())))
                << s.GetDescription_DEU().toStdString();
        }
    }
}

} // namespace

namespace {

// The configurations of the project, calculated into the list.
TKonfigurationen Berechnet(const TProjectData& Projekt, TUniversalList& Liste)
{
    TNoProgress progress;
    Liste.LoadFrom_OleVariant(
        SolarCalculation::CalcAllPosibilities(SolarCalculation::RequestPackage(Projekt), 1, 0, progress),
        QString());
    return TKonfigurationen(&Liste);
}

// Every rail piece of every configuration the samples offer is held by at least one fastener: the
// rails on the fasteners (the cross rails of a two-layer system, else the module rails). The
// single-layer samples lie on rafters 800 mm apart, where the short sheet rail's 395 mm pieces under
// the clamps mostly lie between two of them (8 of 20 pieces hold a clamp and no hook): those
// configurations are refused, not proved, and count the pieces. As a cross rail the pieces lie at
// the fastening points and are offered. Each sample as shipped, and with the sheet rail chosen.
TEST(SolarCalculationLayout, EveryRailPieceIsHeldByAFastener)
{
    TCalcFolders folders;
    struct TFall
    {
        QString Sample;
        QString Schiene;
        QString Kreuzschiene;
        int Angeboten;
        int Verworfen;
    };
    const QString b20 = QStringLiteral("Kurzschiene B20 Trapezblech");
    const TFall faelle[] = {
        {GableSample, {}, {}, 2, 0},
        {GableSample, b20, {}, 0, 2},
        {HipSample, {}, {}, 2, 0},
        {HipSample, b20, {}, 0, 2},
        {MonoPitchSample, {}, {}, 2, 0},
        {MonoPitchSample, QStringLiteral("Profil K30 Kreuzschiene"), b20, 2, 0},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.Schiene.toStdString() + " / " + f.Kreuzschiene.toStdString());
        const auto projekt = LoadSample(f.Sample);
        if (!f.Schiene.isEmpty())
            WaehleSchienen(*projekt, f.Schiene, f.Kreuzschiene);
        TUniversalList liste;
        const TKonfigurationen konfigurationen = Berechnet(*projekt, liste);
        int angeboten = 0;
        int verworfen = 0;
        for (int k = 0; k < konfigurationen.Count(); ++k) {
            const TPlanungsParameterList konfiguration = konfigurationen.getItem(k);
            const TSchienen schienen = konfiguration.BefestigteSchienen();
            int ohne = 0;
            for (int s = 0; s < schienen.Count(); ++s)
                ohne += schienen.getSchiene(s).GetBefestigerKoords().Count() == 0;
            EXPECT_EQ(konfiguration.GetSchienenOhneBefestiger(), ohne)
                << f.Sample.toStdString() << " configuration " << k;
            if (ohne == 0) {
                ++angeboten;
                continue;
            }
            ++verworfen;
            EXPECT_TRUE(konfiguration.GetSchienenTyp<TBaseRail>().GetBlechRailStueck())
                << f.Sample.toStdString();
            EXPECT_EQ(ohne, 8) << f.Sample.toStdString();
            EXPECT_EQ(konfiguration.GetValidState(), vsInvalid) << f.Sample.toStdString();
        }
        EXPECT_EQ(angeboten, f.Angeboten) << f.Sample.toStdString();
        EXPECT_EQ(verworfen, f.Verworfen) << f.Sample.toStdString();
    }
}

// The verdict is the laid layout's. Rafters 390 mm apart under ribs 395 mm apart: the planning's own
// rails overhang their last rafter by far, the short sheet rail's pieces their outermost rafter by
// less. The overhang proved on the planning's rails (138 %) neither fails the pieces nor stays among
// their maxima, the pieces' own overhangs (33 %) do, and every stored maximum is the largest of its
// zones' figures as laid.
TEST(SolarCalculationLayout, TheVerdictFollowsTheLaidPieces)
{
    TCalcFolders folders;
    const auto projekt = LoadSample(GableSample);
    const THausParameterList haus = projekt->getHausparameter();
    haus.SetSparrenAbstand(390);
    haus.SetSickenAbstand(395);
    projekt->getPlanungsparameter().CreateAllMaterials(haus);
    int stuecke = 0;
    // The planning's own profile, then the sheet rail chosen.
    for (const bool blech : {false, true}) {
        if (blech)
            WaehleSchienen(*projekt, QStringLiteral("Kurzschiene B20 Trapezblech"));
        TUniversalList liste;
        const TKonfigurationen konfigurationen = Berechnet(*projekt, liste);
        for (int k = 0; k < konfigurationen.Count(); ++k) {
            const TPlanungsParameterList konfiguration = konfigurationen.getItem(k);
            const TKonfDachlasten zonen = konfiguration.GetBereiche();
            double kragarm = 0.0;
            double haken = 0.0;
            for (int z = 0; z < zonen.Count(); ++z) {
                kragarm = std::max(kragarm, zonen.getBereich(z).GetSchienenAuslastungKragArm());
                haken = std::max(haken, zonen.getBereich(z).GetHakenAuslastung());
            }
            EXPECT_DOUBLE_EQ(konfiguration.GetMaxSchienenAuslastungKragArm(), kragarm) << k;
            EXPECT_DOUBLE_EQ(konfiguration.GetMaxHakenAuslastung(), haken) << k;
            // Not proved exactly where a figure of a zone the layout uses is above 100 %.
            EXPECT_EQ(konfiguration.GetValidState() == vsInvalid, konfiguration.GroessteAuslastung() > 1.0)
                << k << " " << konfiguration.GroessteAuslastung();
            if (!konfiguration.GetSchienenTyp<TBaseRail>().GetBlechRailStueck())
                continue;
            ++stuecke;
            EXPECT_EQ(konfiguration.GetSchienenOhneBefestiger(), 0) << k;
            EXPECT_GT(kragarm, 0.0) << k;
            EXPECT_LT(kragarm, 0.5) << k;
            if (konfiguration.GetHangerboltTyp()) {
                EXPECT_EQ(konfiguration.GetValidState(), vsValid) << k;
            }
        }
    }
    EXPECT_EQ(stuecke, 2);
}

} // namespace

namespace {

// The overhangs are proved as laid. The hip sample's planning keeps the rails it laid on rafters
// 800 mm apart while the roof's rafters now lie closer: the search proves the overhangs of those rails
// (up to 383 mm), the completion lays the rails anew on the rafters as they are. At 650 mm the laid
// overhangs (40 mm) are too short to be proved, at 700 mm they have other lengths (83 and 183 mm).
// Every zone's overhang figure is the proof of its laid overhang beside the rafter spacing, the stored
// maximum is the zones' and the verdict follows them.
TEST(SolarCalculationLayout, TheOverhangsAreProvedAsLaid)
{
    TCalcFolders folders;
    int bewiesen = 0;
    for (const double sparren : {650.0, 700.0}) {
        const auto projekt = LoadSample(HipSample);
        projekt->getHausparameter().SetSparrenAbstand(sparren);
        TUniversalList liste;
        const TKonfigurationen konfigurationen = Berechnet(*projekt, liste);
        for (int k = 0; k < konfigurationen.Count(); ++k) {
            const TPlanungsParameterList konfiguration = konfigurationen.getItem(k);
            const TBaseRail schiene = konfiguration.GetSchienenTyp<TBaseRail>();
            const TKonfDachlasten zonen = konfiguration.GetBereiche();
            double groesste = 0.0;
            for (int z = 0; z < zonen.Count(); ++z) {
                const TKonfBereich zone = zonen.getBereich(z);
                const double laenge = zone.GetCurrentKragArmlaenge();
                double erwartet = 0.0;
                if (laenge * 1000.0 > konfiguration.GetMindestlaengeKragarmStatik()) {
                    NachweisDEU::CalcSpannweiteDurchbiegung(zone, erwartet, sparren, 15.455,
                                                            schiene.GetStaticWz(), schiene.GetStaticWy(),
                                                            schiene.GetStaticIy(), laenge);
                    ++bewiesen;
                }
                EXPECT_DOUBLE_EQ(zone.GetSchienenAuslastungKragArm(), erwartet)
                    << sparren << " configuration " << k << " zone " << z << " overhang " << laenge;
                groesste = std::max(groesste, zone.GetSchienenAuslastungKragArm());
            }
            EXPECT_DOUBLE_EQ(konfiguration.GetMaxSchienenAuslastungKragArm(), groesste)
                << sparren << " " << k;
            if (konfiguration.GetSchienenOhneBefestiger() == 0) {
                EXPECT_EQ(konfiguration.GetValidState() == vsInvalid,
                          konfiguration.GroessteAuslastung() > 1.0)
                    << sparren << " " << k << " " << konfiguration.GroessteAuslastung();
            }
        }
    }
    EXPECT_GT(bewiesen, 0);
}

} // namespace
