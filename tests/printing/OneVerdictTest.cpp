// Every configuration of the samples and of a new gable-roof house has one verdict: the results
// page (its configuration list and its proof table), the report's headline, the construction view
// and the bill page say the same, and a failing configuration shows the failing check in red. The
// verdict is the laid layout's: no configuration offered has a rail (piece) that reaches no
// fastener, and the rails refused for it are named on the page.
#include "CalcTestSupport.h"
#include "DataModuleReport.h"
#include "KonfigurationenPresenter.h"
#include "KonstruktionsAnsichtPresenter.h"
#include "ListImage.h"
#include "Materialbestimmung.h"
#include "NachweisDEU.h"
#include "PrintingTestTexts.h"
#include "ReportFormat.h"
#include "ReportResultTexts.h"
#include "ReportStatics.h"
#include "StueckListenPresenter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

namespace {

constexpr const char* B20 = "Kurzschiene B20 Trapezblech";

// A new gable-roof house as a user enters it: 10 x 8 m, 35°, Munich (80331, snow zone 2a, wind
// zone 1) at 519 m, 16 portrait modules in two rows on the rafters. Loads by the German formulas:
// ground snow 2a at 519 m 1.25 · (0.25 + 1.91 · ((519 + 140) / 760)²) = 2.108 kN/m², shape factor
// 0.8 · (60 - 35) / 30 = 0.667, roof snow 1.405 kN/m²; gust pressure of zone 1 up to 10 m 0.50.
// Both are typed, the snow on the slope as the sample types it.
std::unique_ptr<TProjectData> NeuesHaus()
{
    std::unique_ptr<TProjectData> projekt = LoadSample(GableSample);
    const THausParameterList haus = projekt->getHausparameter();
    haus.SetGebaeudelaenge(10000);
    haus.SetGebaeudebreite(8000);
    haus.SetDachneigung(35);
    const TLastParameter lasten = projekt->getLastparameter();
    lasten.SetPLZ(QStringLiteral("80331"));
    lasten.SetGelaendehoeheInM(519);
    lasten.SetSchneeLastGetippt(2.108 * 0.8 * (60 - 35) / 30.0);
    lasten.SetWindLastGetippt(0.50);
    const TPlanungsParameterList planung = projekt->getPlanungsparameter();
    planung.GetModulFelder().List()->Clear();
    // The field's corners on the roof face below the ridge (y = 0), as the roof view draws them.
    const double tanp = std::tan(35 * std::numbers::pi / 180);
    TPoint3D p1{-4200, -300, 0};
    TPoint3D p2{4100, -3700, 0};
    for (TPoint3D* p : {&p1, &p2})
        p->z = haus.GetGebaeudehoehe() + p->y * tanp;
    const TModulFeld feld = planung.GetModulFelder().Add();
    feld.GetPVFeldSize().SetP1(p1);
    feld.GetPVFeldSize().SetP2(p2);
    planung.CreateAllMaterials(haus);
    return projekt;
}

// A sample laid anew on other member spacings (mm) and fastening kind.
std::unique_ptr<TProjectData> Neuverlegt(const QString& Sample, double Sparren, double Sicken,
                                         TBefestigungsArt Art = baSparren)
{
    std::unique_ptr<TProjectData> projekt = LoadSample(Sample);
    const THausParameterList haus = projekt->getHausparameter();
    haus.SetSparrenAbstand(Sparren);
    haus.SetSickenAbstand(Sicken);
    haus.SetBefestigungsArt(Art);
    projekt->getPlanungsparameter().CreateAllMaterials(haus);
    return projekt;
}

// The largest figures of a configuration's short sheet pieces, measured here from what was laid: a
// piece's cantilever runs from its outermost fastener to its end (whole millimetres, as the planner
// measures), in the zone of that end; against the zone's admissible overhang, and its overhang proof
// beside one rafter spacing where it is longer than the shortest one proved.
struct TStueckFiguren
{
    double Laenge = 0.0; // cantilever / admissible overhang
    double Beweis = 0.0; // overhang proof
    int Zone = -1;       // the zone of the largest figure
    int Zeile = 0;       // its row on the results page: the overhang's length or its proof
};

TStueckFiguren StueckFiguren(const TPlanungsParameterList& K, double Sparren)
{
    TStueckFiguren f;
    const TBaseRail profil = K.GetSchienenTyp<TBaseRail>();
    const TSchienen stuecke = K.GetSchienen();
    const TKonfDachlasten zonen = K.GetBereiche();
    for (int i = 0; i < stuecke.Count(); ++i) {
        const TSchiene stueck = stuecke.getSchiene(i);
        const THakenKoords haken = stueck.GetBefestigerKoords();
        if (haken.Count() == 0)
            continue;
        double links = 1e300;
        double rechts = -1e300;
        for (int h = 0; h < haken.Count(); ++h) {
            links = std::min(links, haken.getHakenKoord(h).GetP1().x);
            rechts = std::max(rechts, haken.getHakenKoord(h).GetP1().x);
        }
        const TPoint3D P1 = stueck.GetSchienenKoords().GetP1();
        const TPoint3D P2 = stueck.GetSchienenKoords().GetP2();
        EXPECT_LT(P1.x, P2.x);
        for (const auto& [ende, kragarm] :
             {std::pair{P1, std::trunc(links - P1.x)}, std::pair{P2, std::trunc(P2.x - rechts)}}) {
            const TKonfBereich zone = Materialbestimmung::GetBereichForPoint(
                QPoint(static_cast<int>(std::trunc(ende.x)), static_cast<int>(std::trunc(ende.y))), K);
            const double zulaessig = zone.GetMaxKragArmRail() * 1000.0;
            const double laenge = zulaessig > 0.0 ? kragarm / zulaessig : kragarm > 0.0 ? 9.99 : 0.0;
            double beweis = 0.0;
            if (kragarm > K.GetMindestlaengeKragarmStatik())
                NachweisDEU::CalcSpannweiteDurchbiegung(zone, beweis, Sparren, 15.455, profil.GetStaticWz(),
                                                        profil.GetStaticWy(), profil.GetStaticIy(),
                                                        kragarm / 1000.0);
            if (std::max(laenge, beweis) > std::max(f.Laenge, f.Beweis)) {
                f.Zone = zonen.List()->IndexOfObject(zone.Object());
                f.Zeile = laenge >= beweis ? 8 : 19;
            }
            f.Laenge = std::max(f.Laenge, laenge);
            f.Beweis = std::max(f.Beweis, beweis);
        }
    }
    return f;
}

// The construction view's presenter is asked for its verdict only: its view draws nothing.
class TOhneZeichnung : public TKonstruktionsAnsichtPort
{
public:
    void UpdateGrafik(int) override {}
    void ShowModule(bool) override {}
    void ShowRails(bool) override {}
    void ShowXRails(bool) override {}
    void ShowXStones(bool) override {}
    void ShowVerbinder(bool) override {}
    void ShowHaken(bool) override {}
    void ShowHalter(bool) override {}
    void ShowDachbereiche(bool) override {}
    void ShowHakenMarkierung(bool) override {}
    void ShowXStoneMarkierung(bool) override {}
    void ShowHalterMarkierung(bool) override {}
    void ShowRutschsicherungMarkierung(bool) override {}
    void ShowVerbinderMarkierung(bool) override {}
    void ShowBeschriftungen(bool) override {}
    void ShowBeschriftungenKreuzschienen(bool) override {}
    void ZoomFirstGroupElement(const QString&) override {}
    void RotateXUp() override {}
    void RotateXDown() override {}
};

class OneVerdictTest : public GermanLocaleTest
{
protected:
    void SetUp() override
    {
        GermanLocaleTest::SetUp();
        texts.addRes(100259, QStringLiteral("System nicht nachgewiesen"));
        texts.addRes(100260, QStringLiteral("System erfolgreich nachgewiesen"));
    }

    struct TUrteil
    {
        const char* Befestiger;
        const char* Schiene;
        bool Nachgewiesen;
        // The lower layer's rail of a two-layer configuration.
        const char* XSchiene = nullptr;
    };

    static void Berechne(TProjectData& Projekt)
    {
        TNoProgress progress;
        ASSERT_EQ(Projekt.getKonfigurationen().LoadFromPackage(SolarCalculation::CalcAllPosibilities(
                      SolarCalculation::RequestPackage(Projekt), 1, 0, progress)),
                  ListImage::lrRead);
    }

    // Calculates the project with each rail (or pair of rails) the expected verdicts name chosen, as
    // the planning page chooses it, and checks every configuration's verdict against the expected
    // ones; each rail named as refused, chosen, is not offered and is named on the page: its laid
    // rails do not all reach a fastener.
    void Pruefe(TProjectData& Projekt, const std::vector<TUrteil>& Erwartet,
                const std::vector<const char*>& Verworfen = {})
    {
        std::vector<std::pair<QString, QString>> paare;
        for (const TUrteil& e : Erwartet) {
            const std::pair<QString, QString> paar{QLatin1String(e.Schiene),
                                                   e.XSchiene ? QLatin1String(e.XSchiene) : QLatin1String()};
            if (std::find(paare.begin(), paare.end(), paar) == paare.end())
                paare.push_back(paar);
        }
        for (const auto& paar : paare) {
            // Named: the include check's clang does not let a lambda capture a structured binding.
            const QString schiene = paar.first;
            const QString kreuz = paar.second;
            SCOPED_TRACE((schiene + QStringLiteral(" / ") + kreuz).toStdString());
            WaehleSchienen(Projekt, schiene, kreuz);
            std::vector<TUrteil> gewaehlt;
            std::copy_if(Erwartet.begin(), Erwartet.end(), std::back_inserter(gewaehlt),
                         [&](const TUrteil& e) {
                             return QLatin1String(e.Schiene) == schiene
                                    && (e.XSchiene ? QLatin1String(e.XSchiene) : QLatin1String()) == kreuz;
                         });
            ASSERT_NO_FATAL_FAILURE(PruefeGewaehlt(Projekt, gewaehlt));
        }
        for (const char* schiene : Verworfen) {
            SCOPED_TRACE(schiene);
            const QString name = QLatin1String(schiene);
            WaehleSchienen(Projekt, name);
            ASSERT_NO_FATAL_FAILURE(Berechne(Projekt));
            const TKonfigurationen liste = Projekt.getKonfigurationen();
            ASSERT_NO_FATAL_FAILURE(PruefeVerlegung(liste, 0));
            TKonfigurationenPresenter ergebnisse;
            ergebnisse.Init(liste, lsdeu, Projekt.getPlanungsparameter(), Projekt.getHausparameter(), &texts);
            const QStringList nichtAngeboten = ergebnisse.NichtAngeboten();
            ASSERT_FALSE(nichtAngeboten.isEmpty());
            for (const QString& text : nichtAngeboten)
                EXPECT_TRUE(text.startsWith(name)) << text.toStdString();
            EXPECT_TRUE(ergebnisse.Fasteners().empty());
        }
    }

    // The verdicts of the configurations of the rails chosen now.
    void PruefeGewaehlt(TProjectData& Projekt, const std::vector<TUrteil>& Erwartet)
    {
        ASSERT_NO_FATAL_FAILURE(Berechne(Projekt));
        const TKonfigurationen liste = Projekt.getKonfigurationen();
        ASSERT_NO_FATAL_FAILURE(PruefeVerlegung(liste, static_cast<int>(Erwartet.size())));
        TKonfigurationenPresenter ergebnisse;
        ergebnisse.Init(liste, lsdeu, Projekt.getPlanungsparameter(), Projekt.getHausparameter(), &texts);
        EXPECT_TRUE(ergebnisse.NichtAngeboten().isEmpty())
            << ergebnisse.NichtAngeboten().join('|').toStdString();
        TStueckListenPresenter stueckliste;
        for (const TUrteil& e : Erwartet) {
            SCOPED_TRACE(std::string(e.Befestiger) + " / " + e.Schiene);
            const auto befestiger =
                std::find_if(ergebnisse.Fasteners().begin(), ergebnisse.Fasteners().end(),
                             [&](const TArticleRow& R) { return R.Key == QLatin1String(e.Befestiger); });
            ASSERT_NE(befestiger, ergebnisse.Fasteners().end());
            ergebnisse.ChooseFastener(static_cast<int>(befestiger - ergebnisse.Fasteners().begin()));
            const auto schiene =
                std::find_if(ergebnisse.Rails().begin(), ergebnisse.Rails().end(),
                             [&](const TArticleRow& R) { return R.Key == QLatin1String(e.Schiene); });
            ASSERT_NE(schiene, ergebnisse.Rails().end());
            ergebnisse.ChooseRail(static_cast<int>(schiene - ergebnisse.Rails().begin()));
            const std::vector<TArticleRow>& zeilen = e.XSchiene ? ergebnisse.XRails() : ergebnisse.Rails();
            const QLatin1String name(e.XSchiene ? e.XSchiene : e.Schiene);
            const auto zeile = std::find_if(zeilen.begin(), zeilen.end(),
                                            [&](const TArticleRow& R) { return R.Key == name; });
            ASSERT_NE(zeile, zeilen.end());
            // The list shows the verdict before the configuration is chosen.
            EXPECT_EQ(zeile->Proved, e.Nachgewiesen);
            EXPECT_EQ(zeile->Verdict.contains(QStringLiteral("nicht nachgewiesen")), !e.Nachgewiesen)
                << zeile->Verdict.toStdString();
            if (e.XSchiene)
                ergebnisse.ChooseXRail(static_cast<int>(zeile - zeilen.begin()));
            const TPlanungsParameterList k = ergebnisse.ProofKonfiguration();
            ASSERT_TRUE(k);
            EXPECT_EQ(k.GetValidState() != vsInvalid, e.Nachgewiesen);
            EXPECT_EQ(zeile->Verdict, TKonfigurationenPresenter::VerdictText(k));
            EXPECT_EQ(k.GroessteAuslastung() > 1.0, !e.Nachgewiesen) << k.GroessteAuslastung();
            // The proof table paints a used zone's failing check red exactly when the verdict fails.
            EXPECT_EQ(RotesFeld(ergebnisse, ergebnisse.ProofRoot()), !e.Nachgewiesen);
            const QString urteil = e.Nachgewiesen ? QStringLiteral("System erfolgreich nachgewiesen")
                                                  : QStringLiteral("System nicht nachgewiesen");
            // The report names the figure that decides a failure.
            const QString kopf = Print_ReportModul::DesignBasisHeading(&k, texts);
            EXPECT_TRUE(kopf.startsWith(urteil)) << kopf.toStdString();
            EXPECT_EQ(
                kopf.contains(Print_ReportModul::FormatFixed(k.GroessteAuslastung() * 100.0, 6, 2) + " %"),
                !e.Nachgewiesen)
                << kopf.toStdString();
            stueckliste.Init(liste, &texts);
            EXPECT_EQ(stueckliste.FailureText().isEmpty(), e.Nachgewiesen);
            TOhneZeichnung zeichnung;
            TKonstruktionsAnsichtPresenter konstruktion(zeichnung);
            konstruktion.Init(liste, nullptr);
            EXPECT_EQ(konstruktion.Konfiguration().Object(), k.Object());
            EXPECT_EQ(konstruktion.Urteil(&texts), urteil);
        }
    }

    // The configurations offered: every rail the fasteners sit on holds at least one; the others
    // are refused, not proved, and count the rails that hold none.
    static void PruefeVerlegung(const TKonfigurationen& Liste, int Angeboten)
    {
        int angeboten = 0;
        for (int i = 0; i < Liste.Count(); ++i) {
            const TPlanungsParameterList k = Liste.getItem(i);
            const int ohne = k.ZaehleSchienenOhneBefestiger();
            EXPECT_EQ(k.GetSchienenOhneBefestiger(), ohne) << "configuration " << i;
            if (ohne > 0) {
                EXPECT_EQ(k.GetValidState(), vsInvalid) << "configuration " << i;
                continue;
            }
            ++angeboten;
            EXPECT_GT(k.BefestigteSchienen().Count(), 0) << "configuration " << i;
        }
        EXPECT_EQ(angeboten, Angeboten);
    }

    // The page and the report name the figure that fails a configuration on a piece's cantilever, and
    // the page paints the piece's zone red.
    void PruefeGenannt(TKonfigurationenPresenter& Ergebnisse, const TPlanungsParameterList& K,
                       const TStueckFiguren& F) const
    {
        const double figur = K.GroessteAuslastung();
        EXPECT_GE(figur, std::max(F.Laenge, F.Beweis) - 1e-9);
        const auto befestiger = std::find_if(
            Ergebnisse.Fasteners().begin(), Ergebnisse.Fasteners().end(), [&](const TArticleRow& R) {
                return R.Key
                       == (K.GetRoofHookTyp() ? K.GetRoofHookTyp<TRoofHook>().GetItemNo()
                                              : K.GetHangerboltTyp<THangerBolt>().GetItemNo());
            });
        ASSERT_NE(befestiger, Ergebnisse.Fasteners().end());
        Ergebnisse.ChooseFastener(static_cast<int>(befestiger - Ergebnisse.Fasteners().begin()));
        const auto schiene = std::find_if(Ergebnisse.Rails().begin(), Ergebnisse.Rails().end(),
                                          [&](const TArticleRow& R) { return R.Key == QLatin1String(B20); });
        ASSERT_NE(schiene, Ergebnisse.Rails().end());
        EXPECT_FALSE(schiene->Proved);
        EXPECT_EQ(schiene->Verdict, TKonfigurationenPresenter::VerdictText(K));
        EXPECT_TRUE(schiene->Verdict.contains(QStringLiteral("nicht nachgewiesen")));
        Ergebnisse.ChooseRail(static_cast<int>(schiene - Ergebnisse.Rails().begin()));
        ASSERT_EQ(Ergebnisse.ProofKonfiguration().Object(), K.Object());
        ASSERT_GE(F.Zone, 0);
        EXPECT_TRUE(Ergebnisse.ZoneUsed(F.Zone));
        EXPECT_TRUE(Ergebnisse.Fails(1, F.Zone));
        EXPECT_TRUE(Ergebnisse.Fails(F.Zeile, F.Zone));
        const QString kopf = Print_ReportModul::DesignBasisHeading(&K, texts);
        EXPECT_TRUE(kopf.startsWith(QStringLiteral("System nicht nachgewiesen"))) << kopf.toStdString();
        EXPECT_TRUE(kopf.contains(Print_ReportModul::FormatFixed(figur * 100.0, 6, 2) + " %"))
            << kopf.toStdString();
    }

    static bool RotesFeld(const TKonfigurationenPresenter& P, const TProofRow& Row)
    {
        for (const TProofRow& child : Row.Children) {
            for (int z = 0; z < P.ZoneCount(); ++z)
                if (P.ZoneUsed(z) && P.Fails(child.Type, z))
                    return true;
            if (RotesFeld(P, child))
                return true;
        }
        return false;
    }

    TCalcFolders folders;
    TLangList texts = GermanReportTexts();
};

} // namespace

// The field keeps clear of the verges' corner zones: the pantile hook and the hanger bolt pass on
// the S40 rail. The short sheet rail is not offered as module rail on rafters 800 mm apart: 8 of its
// 20 pieces lie between two rafters.
TEST_F(OneVerdictTest, GableSample)
{
    const std::unique_ptr<TProjectData> projekt = LoadSample(GableSample);
    Pruefe(*projekt, {{"MUSTER-DH-PF-01", "Profil S40", true}, {"MUSTER-SS-M12x250", "Profil S40", true}},
           {B20});
}

// On the hip roof's rafters the pantile hook passes on the S40 rail (96 %).
TEST_F(OneVerdictTest, HipSample)
{
    const std::unique_ptr<TProjectData> projekt = LoadSample(HipSample);
    Pruefe(*projekt, {{"MUSTER-DH-PF-01", "Profil S40", true}, {"MUSTER-SS-M12x250", "Profil S40", true}},
           {B20});
}

// Rafters and ribs near the length of a short sheet rail piece (395 mm). A piece starts at a rib
// and holds the rafters strictly inside it: with rafters on the ribs 395 mm apart it holds none,
// with ribs 300 mm apart 4 of 20 hold none; a roof fastened on its ribs holds every piece at both
// ends. The verdict is the laid layout's: on rafters 390 mm apart the pieces have no overhang, so
// the bolt is proved, and the hook fails on the figure the page shows.
TEST_F(OneVerdictTest, SpacingsNearASheetRailPiece)
{
    struct TFall
    {
        QString Sample;
        double Sparren, Sicken;
        TBefestigungsArt Art;
        std::vector<TUrteil> Urteile;
        std::vector<const char*> Verworfen;
    };
    const char* haken = "MUSTER-DH-PF-01";
    const char* bolt = "MUSTER-SS-M12x250";
    const char* s40 = "Profil S40";
    const char* k30 = "Profil K30 Kreuzschiene";
    const std::vector<TFall> faelle{
        {GableSample, 395, 395, baSparren, {{haken, s40, true}, {bolt, s40, true}}, {B20}},
        {GableSample, 395, 300, baSparren, {{haken, s40, true}, {bolt, s40, true}}, {B20}},
        {GableSample,
         800,
         395,
         baSicken,
         {{haken, s40, true}, {bolt, s40, false}, {haken, B20, false}, {bolt, B20, false}},
         {}},
        {GableSample,
         390,
         395,
         baSparren,
         {{haken, s40, true}, {bolt, s40, true}, {haken, B20, false}, {bolt, B20, true}},
         {}},
        {GableSample, 396, 395, baSparren, {{haken, s40, true}, {bolt, s40, true}}, {B20}},
        {GableSample,
         300,
         300,
         baSparren,
         {{haken, s40, true}, {bolt, s40, true}, {haken, B20, true}, {bolt, B20, true}},
         {}},
        {HipSample, 395, 395, baSparren, {{haken, s40, true}, {bolt, s40, true}}, {B20}},
        // The bolts lie along the cross rails 3280 / 4 mm apart, not a rafter spacing: the short sheet
        // rail below does not carry that span.
        {MonoPitchSample,
         395,
         395,
         baSparren,
         {{haken, k30, true, s40}, {bolt, k30, true, s40}, {haken, k30, true, B20}, {bolt, k30, false, B20}},
         {}},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3 Art %4")
                         .arg(f.Sample)
                         .arg(f.Sparren)
                         .arg(f.Sicken)
                         .arg(f.Art)
                         .toStdString());
        const std::unique_ptr<TProjectData> projekt = Neuverlegt(f.Sample, f.Sparren, f.Sicken, f.Art);
        Pruefe(*projekt, f.Urteile, f.Verworfen);
    }
}

// The hanger bolt's configuration with the short sheet rail below bends its cross rails too far (145 %).
TEST_F(OneVerdictTest, MonoPitchSample)
{
    const std::unique_ptr<TProjectData> projekt = LoadSample(MonoPitchSample);
    const char* oben = "Profil K30 Kreuzschiene";
    Pruefe(*projekt, {{"MUSTER-DH-PF-01", oben, true, "Profil S40"},
                      {"MUSTER-SS-M12x250", oben, true, "Profil S40"},
                      {"MUSTER-DH-PF-01", oben, true, "Kurzschiene B20 Trapezblech"},
                      {"MUSTER-SS-M12x250", oben, false, "Kurzschiene B20 Trapezblech"}});
}

// The two-layer sample's bolt over the short sheet rail fails on the lower rail: no span of its
// deflection is admissible in the used zone (its 145 % over the bolts' spacing as laid). The statics prove
// the fastener spacings on that rail, the lower B20, and name it; the module rail above has other sections.
// They prove it as the calculation did, over the spacing and under the loads of its proof (the zone's design
// values times the load factor of the lower layer), so the deflection table's figure is the headline's; no
// deflection prints with a sign.
TEST_F(OneVerdictTest, TwoLayerStaticsProveTheLowerRail)
{
    const std::unique_ptr<TProjectData> projekt = LoadSample(MonoPitchSample);
    WaehleSchienen(*projekt, QStringLiteral("Profil K30 Kreuzschiene"), QLatin1String(B20));
    ASSERT_NO_FATAL_FAILURE(Berechne(*projekt));
    const TKonfigurationen liste = projekt->getKonfigurationen();
    TPlanungsParameterList k;
    for (int i = 0; i < liste.Count(); ++i)
        if (liste.getItem(i).GetHangerboltTyp()
            && liste.getItem(i).GetKreuzSchienenTyp<TBaseRail>().GetRailName() == QLatin1String(B20))
            k = liste.getItem(i);
    ASSERT_TRUE(k);
    ASSERT_EQ(k.GetValidState(), vsInvalid);
    const TBaseRail unten = k.GetKreuzSchienenTyp<TBaseRail>();
    ASSERT_NE(unten.GetStaticIy(), k.GetSchienenTyp<TBaseRail>().GetStaticIy());
    projekt->getProjectInfos().SetPrintLangausdruck(true);
    projekt->getProjectInfos().SetPrintMitStatik(true);
    TDataModule_Report module(texts);
    module.CurProject = projekt.get();
    module.CurKonfiguration = k;
    const ReportDocument document = module.Generate();
    const QString hinweis = AllTextOf(document, "plblStatikNichtZulaessig");
    EXPECT_TRUE(hinweis.contains(QStringLiteral("Nachgewiesene Schiene: ") + QLatin1String(B20)))
        << hinweis.toStdString();
    const TKonfDachlasten zonen = k.GetBereiche();
    size_t zeile = 0;
    double groesste = 0.0;
    for (int z = 0; z < zonen.Count(); ++z) {
        const TKonfBereich zone = zonen.getBereich(z);
        if (!zone.GetIsBereichUsed())
            continue;
        ASSERT_LT(zeile, module.FSchienendurchbiegungStatikRecordArray.size());
        const auto& durchbiegung = module.FSchienendurchbiegungStatikRecordArray[zeile];
        EXPECT_NEAR(durchbiegung.Fvorh / durchbiegung.Fzul, zone.GetKreuzSchienenAuslastungDurchbiegung(),
                    1e-12)
            << "zone " << z;
        groesste = std::max(groesste, durchbiegung.Fvorh / durchbiegung.Fzul);
        // Spacing count 0: the span laid, one spacing of the bolts along the lower rail (the cross
        // rails' spacing, 3280 / 4 mm), is proved and marked.
        if (zone.GetHakenAbstand_ltDurchbiegung() == 0) {
            EXPECT_FALSE(durchbiegung.Zulaessig);
            EXPECT_EQ(k.GetAbstandKreuzSchienen(), 820);
            EXPECT_NEAR(durchbiegung.Fzul, 820 / 1000.0 / 3.0, 1e-12);
        }
        EXPECT_GE(module.FKragarmStatikRecordArray[zeile].Fvorh, 0.0) << "zone " << z;
        ++zeile;
    }
    EXPECT_GT(zeile, 0u);
    // The figure that fails the configuration: the headline's 144,68 %.
    EXPECT_NEAR(groesste, k.GroessteAuslastung(), 1e-12);
    EXPECT_EQ(Print_ReportModul::FormatFixed(groesste * 100.0, 6, 2), QStringLiteral("144,68"));
    for (const char* spalte : {"pdbtxtDurchbiegungFsenk", "pdbtxtDurchbiegungFpar", "pdbtxtDurchbiegungFvorh",
                               "pdbtxtDurchbiegungFzul", "pdbtxtKragarmFvorh", "pdbtxtKragarmFzul"}) {
        const QString text = AllTextOf(document, spalte);
        EXPECT_FALSE(text.isEmpty()) << spalte;
        EXPECT_FALSE(text.contains(QLatin1Char('-'))) << spalte << " " << text.toStdString();
    }
}

// Short sheet rail pieces on rafters near a piece's length. A piece starts at a rib and holds the
// rafters strictly inside it, often one, which it may overhang by up to 394 mm with the clamp on that
// side. No configuration offered as proved has a piece whose cantilever is longer than its zone
// admits or whose overhang proof is above 100 %; one that has is not proved, its zone's figure is red
// on the results page, and the page and the report name the figure that decides it.
TEST_F(OneVerdictTest, ShortPiecesAreProvedAsLaid)
{
    int bewiesen = 0;
    int gescheitert = 0;
    for (const QString& sample : {GableSample, HipSample}) {
        for (const double sparren : {380.0, 394.0, 395.0, 396.0, 400.0}) {
            for (const double sicken : {250.0, 300.0, 395.0}) {
                SCOPED_TRACE(QStringLiteral("%1 %2/%3").arg(sample).arg(sparren).arg(sicken).toStdString());
                const std::unique_ptr<TProjectData> projekt = Neuverlegt(sample, sparren, sicken);
                WaehleSchienen(*projekt, QLatin1String(B20));
                ASSERT_NO_FATAL_FAILURE(Berechne(*projekt));
                const TKonfigurationen liste = projekt->getKonfigurationen();
                TKonfigurationenPresenter ergebnisse;
                ergebnisse.Init(liste, lsdeu, projekt->getPlanungsparameter(), projekt->getHausparameter(),
                                &texts);
                for (int i = 0; i < liste.Count(); ++i) {
                    const TPlanungsParameterList k = liste.getItem(i);
                    // Pieces that hold no fastener refuse their configuration on their own.
                    if (!k.GetSchienenTyp<TBaseRail>().GetBlechRailStueck()
                        || k.GetSchienenOhneBefestiger() > 0)
                        continue;
                    const TStueckFiguren f = StueckFiguren(k, sparren);
                    if (k.GetValidState() != vsInvalid) {
                        ++bewiesen;
                        EXPECT_LE(f.Laenge, 1.0) << "configuration " << i;
                        EXPECT_LE(f.Beweis, 1.0) << "configuration " << i;
                        continue;
                    }
                    if (std::max(f.Laenge, f.Beweis) <= 1.0)
                        continue;
                    ++gescheitert;
                    ASSERT_NO_FATAL_FAILURE(PruefeGenannt(ergebnisse, k, f));
                }
            }
        }
    }
    // Both kinds occur (3 proved and 34 failing on a piece when this was written).
    EXPECT_GT(bewiesen, 0);
    EXPECT_GT(gescheitert, 0);
}

TEST_F(OneVerdictTest, NewGableHouse)
{
    const std::unique_ptr<TProjectData> projekt = NeuesHaus();
    ASSERT_EQ(projekt->getPlanungsparameter().GetModulstraenge().TotalModulCount(), 16);
    Pruefe(*projekt, {{"MUSTER-DH-PF-01", "Profil S40", false}, {"MUSTER-SS-M12x250", "Profil S40", true}},
           {B20});
}
