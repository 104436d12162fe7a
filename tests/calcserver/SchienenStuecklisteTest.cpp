// Rails in the bill: one stock length with offcuts, several stock lengths, telescopic end pieces.
#include "SchienenStueckliste.h"
#include "ModelTestSupport.h"
#include "StuecklistenZeilen.h"

#include <QLocale>

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

class SchienenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cut lists use the locale's decimal separator.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        planung.Init();
        planung.SetModultyp(records.NewModul(1000, 1700));
        planung.SetModulausrichtung(marVertikal);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    TRail Rail(TRails& Liste, double Laenge, const QString& Nummer)
    {
        const TRail r = Liste.addItem();
        r.SetItemNo(Nummer);
        r.SetDescription_DEU(QStringLiteral("Schiene ") + Nummer);
        r.SetLengthMM(Laenge);
        return r;
    }
    TSchiene Modulschiene(double Laenge, double y = 0) const
    {
        return planung.GetSchienen().Insert({0, y, 0}, {Laenge, y, 0}, false);
    }
    TRailSplice Splice(const QString& Nummer, TTypeOfArticle Art = toaEinzelartikel, int Stueck = 1)
    {
        const TRailSplice s = splices.addItem();
        s.SetItemNo(Nummer);
        s.SetTypeOfArticle(Art);
        s.SetNumberOfPiecesInPackage(Stueck);
        s.SetBaseArticle(Art == toaSet ? QStringLiteral("V") : QString());
        return s;
    }
    std::vector<std::pair<QString, int>> Zeilen() const
    {
        std::vector<std::pair<QString, int>> zeilen;
        const TStueckListe liste = planung.GetStueckListe();
        for (int i = 0; i < liste.Count(); ++i)
            zeilen.emplace_back(liste.getItem(i).GetItemNo(), liste.getItem(i).GetAnzahl());
        return zeilen;
    }

    ModelRecords records;
    TPlanungsParameterList planung = records.NewPlanung();
    TRails rails;
    TRailSplices splices;
    TBrackets brackets;
    TNuts nuts;
};

TEST_F(SchienenTest, MetresInTheLocale)
{
    EXPECT_EQ(Materialbestimmung::Meter(6000, 4), QStringLiteral("6,00"));
    EXPECT_EQ(Materialbestimmung::Meter(14000, 4), QStringLiteral("14,00"));
    EXPECT_EQ(Materialbestimmung::Meter(12345, 3), QStringLiteral("12,30"));
}

// Stock 6000 and two rails of 14 000: 2 whole + cut to 2,00 (offcut 4000); then the offcut, 1 whole
// and a piece cut to 4,00. Five stock pieces in one row, four splices with their brackets and nuts.
TEST_F(SchienenTest, OneLengthReusesTheOffcut)
{
    Rail(rails, 6000, QStringLiteral("R6"));
    Splice(QStringLiteral("V")).SetBracketItemNo(QStringLiteral("W"));
    const TBracket w = brackets.addItem();
    w.SetItemNo(QStringLiteral("W"));
    w.SetNutItemNo(QStringLiteral("M"));
    nuts.addItem().SetItemNo(QStringLiteral("M"));
    const TSchiene a = Modulschiene(14000);
    const TSchiene b = Modulschiene(14000, -2000);
    Materialbestimmung::AddRailsOneLength(planung, rails, nullptr, splices, nullptr, brackets, nuts, 30, 0);
    EXPECT_THAT(Zeilen(), ElementsAre(std::pair{QStringLiteral("R6"), 5}, std::pair{QStringLiteral("V"), 4},
                                      std::pair{QStringLiteral("W"), 8}, std::pair{QStringLiteral("M"), 8}));
    EXPECT_EQ(a.GetZerlegung(), QStringLiteral("\"2x 6,00m\",\"1x 6,00m (Zuschnitt auf 2,00m)\","));
    EXPECT_EQ(b.GetZerlegung(), QStringLiteral("\"1x 6,00m (Vorgängerrest mit 4,00m)\",\"1x 6,00m\","
                                               "\"1x 6,00m (Zuschnitt auf 4,00m)\","));
    // Every splice has its connector, placed at a joint on its rail.
    const TSchienenverbinder verbinder = planung.GetSchienenverbinder();
    ASSERT_EQ(verbinder.Count(), 4);
    EXPECT_DOUBLE_EQ(verbinder.getItem(0).GetP1().x, 6000);
    EXPECT_DOUBLE_EQ(verbinder.getItem(2).GetP1().x, 4000);
    EXPECT_EQ(verbinder.getItem(0).GetAusrichtung(), varHorizontal);
    EXPECT_GT(planung.GetBeschriftungen().Count(), 0);
}

TEST_F(SchienenTest, OffcutsFrom500mmAreReused)
{
    Rail(rails, 6000, QStringLiteral("R6"));
    for (const auto& [erste, wiederverwendet] : {std::pair{5501.0, false}, std::pair{5500.0, true}}) {
        planung.GetSchienen()->ChildList()->Clear();
        planung.GetStueckListe().Clear();
        Modulschiene(erste);
        const TSchiene zweite = Modulschiene(300, -2000);
        Materialbestimmung::AddRailsOneLength(planung, rails, nullptr, splices, nullptr, brackets, nuts, 30,
                                              0);
        EXPECT_EQ(zweite.GetZerlegung().contains(QStringLiteral("Vorgängerrest")), wiederverwendet) << erste;
        EXPECT_EQ(Zeilen().front().second, wiederverwendet ? 1 : 2) << erste;
    }
}

// 6000, 3000 and 2400 for 4500: the least total length that covers it is 2 x 2400 (4800, less than
// 3000 + 2400), per rail of the pair, with a splice each; a 6000 rail takes one 6000 bar and no splice
// (not 6000 + 2400 of a greedy fill rounded up to a multiple of 2400).
TEST_F(SchienenTest, MixedLengthsTakeTheLeastTotalLength)
{
    Rail(rails, 6000, QStringLiteral("R6"));
    Rail(rails, 3000, QStringLiteral("R3"));
    Rail(rails, 2400, QStringLiteral("R24"));
    Splice(QStringLiteral("V"));
    Modulschiene(4500);
    Modulschiene(4500, -2000);
    Materialbestimmung::AddRailsMixedLengths(planung, rails, nullptr, splices, nullptr, brackets, nuts, 30,
                                             0);
    EXPECT_THAT(Zeilen(),
                ElementsAre(std::pair{QStringLiteral("R24"), 4}, std::pair{QStringLiteral("V"), 2}));
    const TSchienenverbinder verbinder = planung.GetSchienenverbinder();
    ASSERT_EQ(verbinder.Count(), 2);
    EXPECT_DOUBLE_EQ(verbinder.getItem(0).GetP1().x, 2400);
    EXPECT_DOUBLE_EQ(verbinder.getItem(1).GetP1().y, -2000) << "each rail of the pair gets its connector";
    planung.GetStueckListe().Clear();
    planung.GetSchienen()->ChildList()->Clear();
    Modulschiene(6000);
    Modulschiene(6000, -2000);
    Materialbestimmung::AddRailsMixedLengths(planung, rails, nullptr, splices, nullptr, brackets, nuts, 30,
                                             0);
    EXPECT_THAT(Zeilen(), ElementsAre(std::pair{QStringLiteral("R6"), 2}));
    EXPECT_EQ(planung.GetSchienenverbinder().Count(), 2) << "no connector more than the 4500 mm rails had";
}

// A cross rail is bought like a module rail: 3280 mm of S40 take one 4,20 m bar cut to length, not a
// 6,00 m one.
TEST_F(SchienenTest, ACrossRailTakesTheLeastTotalLength)
{
    Rail(rails, 3000, QStringLiteral("R3"));
    TRails kreuz;
    Rail(kreuz, 6000, QStringLiteral("S6"));
    Rail(kreuz, 4200, QStringLiteral("S42"));
    Rail(kreuz, 3000, QStringLiteral("S3"));
    planung.SetSchienenausrichtung(sarHorizontal);
    planung.GetKreuzSchienen().Insert({0, 0, 0}, {3280, 0, 0}, false);
    Materialbestimmung::AddRailsMixedLengths(planung, rails, &kreuz, splices, nullptr, brackets, nuts, 30, 0);
    EXPECT_THAT(Zeilen(), ElementsAre(std::pair{QStringLiteral("S42"), 1}));
}

TEST_F(SchienenTest, AnOddModuleRailCountsAlone)
{
    Rail(rails, 3000, QStringLiteral("R3"));
    Modulschiene(3000);
    Materialbestimmung::AddRailsMixedLengths(planung, rails, nullptr, splices, nullptr, brackets, nuts, 30,
                                             0);
    EXPECT_THAT(Zeilen(), ElementsAre(std::pair{QStringLiteral("R3"), 1}));
}

TEST_F(SchienenTest, CrossRailOfThreePieces)
{
    Rail(rails, 3000, QStringLiteral("R3"));
    TRails kreuz;
    Rail(kreuz, 2000, QStringLiteral("K2"));
    TRailSplices kreuzSplices;
    kreuzSplices.addItem().SetItemNo(QStringLiteral("KV"));
    planung.SetSchienenausrichtung(sarHorizontal);
    planung.GetKreuzSchienen().Insert({0, 0, 0}, {5500, 0, 0}, false);
    Materialbestimmung::AddRailsMixedLengths(planung, rails, &kreuz, splices, &kreuzSplices, brackets, nuts,
                                             30, 0);
    EXPECT_THAT(Zeilen(),
                ElementsAre(std::pair{QStringLiteral("K2"), 3}, std::pair{QStringLiteral("KV"), 2}));
    EXPECT_EQ(planung.GetSchienenverbinder().Count(), 2);
}

// 6000 and 3000 with a telescopic rail of 1000-2000 for 10 400: 6000, 3000 and the telescopic rail
// for 1400; one splice. A 1500 rail on the telescopic rail alone has none.
TEST_F(SchienenTest, TelescopicEndPiece)
{
    Rail(rails, 6000, QStringLiteral("R6"));
    Rail(rails, 3000, QStringLiteral("R3"));
    Splice(QStringLiteral("V"));
    TTelescopeRails teleskope;
    const TTelescopeRail t = teleskope.addItem();
    t.SetItemNo(QStringLiteral("T"));
    t.SetDescription_DEU(QStringLiteral("Teleskop"));
    t.SetMinLengthMM(1000);
    t.SetMaxLengthMM(2000);
    const TSchiene lang = Modulschiene(10400);
    Materialbestimmung::AddTelescopeRails(planung, rails, nullptr, splices, teleskope, 30, 0);
    EXPECT_THAT(Zeilen(), ElementsAre(std::pair{QStringLiteral("R6"), 1}, std::pair{QStringLiteral("R3"), 1},
                                      std::pair{QStringLiteral("V"), 1}, std::pair{QStringLiteral("T"), 1}));
    EXPECT_EQ(lang.GetZerlegung(), QStringLiteral("\"1x 6,00m\",\"1x 3,00m\",\"Teleskop 1,40m\""));
    planung.GetStueckListe().Clear();
    planung.GetSchienen()->ChildList()->Clear();
    Modulschiene(1500);
    Materialbestimmung::AddTelescopeRails(planung, rails, nullptr, splices, teleskope, 30, 0);
    EXPECT_THAT(Zeilen(), ElementsAre(std::pair{QStringLiteral("T"), 1}));
}

// A remainder at the limits of every telescopic rail gets one more stock piece cut to size.
TEST_F(SchienenTest, ARemainderNoTelescopicRailCoversIsCut)
{
    Rail(rails, 6000, QStringLiteral("R6"));
    Rail(rails, 3000, QStringLiteral("R3"));
    TTelescopeRails teleskope;
    const TTelescopeRail t = teleskope.addItem();
    t.SetItemNo(QStringLiteral("T"));
    t.SetMinLengthMM(1000);
    t.SetMaxLengthMM(2000);
    const TSchiene schiene = Modulschiene(8000);
    Materialbestimmung::AddTelescopeRails(planung, rails, nullptr, splices, teleskope, 30, 0);
    EXPECT_THAT(Zeilen(),
                ElementsAre(std::pair{QStringLiteral("R6"), 1}, std::pair{QStringLiteral("R3"), 1}));
    EXPECT_TRUE(schiene.GetZerlegung().endsWith(QStringLiteral("\"1x 3,00m (Zuschnitt auf 2,00m)\",")));
}

// Stock of 6.00, 4.20 and 3.00 m with a telescopic rail of 1.00-1.80 m. Whole pieces and a fitting
// telescopic rail stay; otherwise the whole rail is bought as the pieces of least total length with
// the last one cut, and of equal totals the one with fewer splices.
TEST_F(SchienenTest, WithoutAFittingTelescopicRailTheLeastStockIsCut)
{
    struct TFall
    {
        double Laenge;
        const char* Zerlegung;
        std::vector<std::pair<QString, int>> Zeilen;
    };
    const TFall faelle[] = {
        // 6.00 alone or 2 x 3.00 (both 6.00 m): one piece, no splice.
        {4229, "\"1x 6,00m (Zuschnitt auf 4,23m)\",", {{QStringLiteral("R6"), 1}}},
        {3066, "\"1x 4,20m (Zuschnitt auf 3,07m)\",", {{QStringLiteral("R42"), 1}}},
        // 4.20 + 3.00 = 7.20 m beats 6.00 + 3.00 and 2 x 4.20.
        {6100,
         "\"1x 4,20m\",\"1x 3,00m (Zuschnitt auf 1,90m)\",",
         {{QStringLiteral("R42"), 1}, {QStringLiteral("R3"), 1}, {QStringLiteral("V"), 1}}},
        {9000,
         "\"1x 6,00m\",\"1x 3,00m\",",
         {{QStringLiteral("R6"), 1}, {QStringLiteral("R3"), 1}, {QStringLiteral("V"), 1}}},
        {7300, "\"1x 6,00m\",\"Teleskop 1,30m\"", {{QStringLiteral("R6"), 1}, {QStringLiteral("T"), 1}}},
    };
    Rail(rails, 6000, QStringLiteral("R6"));
    Rail(rails, 4200, QStringLiteral("R42"));
    Rail(rails, 3000, QStringLiteral("R3"));
    Splice(QStringLiteral("V"));
    TTelescopeRails teleskope;
    const TTelescopeRail t = teleskope.addItem();
    t.SetItemNo(QStringLiteral("T"));
    t.SetDescription_DEU(QStringLiteral("Teleskop"));
    t.SetMinLengthMM(1000);
    t.SetMaxLengthMM(1800);
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Laenge);
        planung.GetStueckListe().Clear();
        planung.GetSchienen()->ChildList()->Clear();
        const TSchiene schiene = Modulschiene(fall.Laenge);
        Materialbestimmung::AddTelescopeRails(planung, rails, nullptr, splices, teleskope, 30, 0);
        EXPECT_EQ(schiene.GetZerlegung(), QString::fromUtf8(fall.Zerlegung));
        EXPECT_EQ(Zeilen(), fall.Zeilen);
    }
}

// Short-side clamping turns portrait module rails down the slope: their length is measured along it
// (a rail from y = 0 to y = -2000 at 30° is 2309 mm), not across, where it would be 0 and get no piece.
TEST_F(SchienenTest, ShortSideClampingMeasuresRailsDownTheSlope)
{
    Rail(rails, 3000, QStringLiteral("R3"));
    TTelescopeRails teleskope;
    planung.GetModultyp().SetAnDerKurzenSeiteBelastbar(true);
    planung.SetUseKlemmungKurzeSeite(true);
    const TSchiene schiene = planung.GetSchienen().Insert({0, 0, 0}, {0, -2000, 0}, false);
    Materialbestimmung::AddTelescopeRails(planung, rails, nullptr, splices, teleskope, 30, 0);
    EXPECT_EQ(Zeilen(), (std::vector<std::pair<QString, int>>{{QStringLiteral("R3"), 1}}));
    EXPECT_EQ(schiene.GetZerlegung(), QStringLiteral("\"1x 3,00m (Zuschnitt auf 2,31m)\","));
    planung.SetUseKlemmungKurzeSeite(false);
    planung.GetStueckListe().Clear();
    Materialbestimmung::AddTelescopeRails(planung, rails, nullptr, splices, teleskope, 30, 0);
    EXPECT_TRUE(Zeilen().empty());
}

TEST_F(SchienenTest, SpliceSets)
{
    Splice(QStringLiteral("V"));
    Splice(QStringLiteral("V-0"), toaSet, 0);
    Splice(QStringLiteral("V-4"), toaSet, 4);
    for (const auto& [einzeln, erwartet] :
         {std::pair{
              11, std::vector<std::pair<QString, int>>{{QStringLiteral("V"), 3}, {QStringLiteral("V-4"), 2}}},
          std::pair{8, std::vector<std::pair<QString, int>>{{QStringLiteral("V-4"), 2}}}}) {
        planung.GetStueckListe().Clear();
        planung.GetStueckListe().Insert(QStringLiteral("V"), QString(), einzeln, 1, 0, 0, 3, QString());
        Materialbestimmung::SpliceSaetze(planung, splices, 0);
        EXPECT_EQ(Zeilen(), erwartet) << einzeln;
    }
}

} // namespace
