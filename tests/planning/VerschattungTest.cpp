/*
 * Checks the yearly shading of modules by obstacles on the roof, and the sun position and geometry
 * helpers that belong to it. Aufgabe gathers the input from house, planning and year, Berechne
 * returns one value per module grouped by string, and Uebernehmen writes these back into the
 * planning. The fixture lays a full module field first, because without modules there is nothing
 * to calculate.
 */
#include "Verschattung.h"
#include "ModulAuswahl.h"
#include "PlanungTestSupport.h"
#include "WizardPresenter.h"

#include <gtest/gtest.h>

namespace {

// A gable roof of 30° facing south, covered with portrait modules, at 50° N 8° E.
class VerschattungTest : public ::testing::Test
{
protected:
    VerschattungTest()
    {
        seite.planung.SetModulausrichtung(marVertikal);
        seite.planung.SetModultyp(seite.records.NewModul(1000, 1640));
        seite.planung.SetBreitengrad(50);
        seite.planung.SetLaengengrad(8);
        PVFeld::CalcPVFeldSize(seite.haus, seite.planung, 0.3, 0.3, 0.3, 0.3);
        // CalcPVFeldSize has stored the field in the planning; one module field is then laid from
        // corner to corner of it.
        const TKoord feld = seite.planung.GetPVFeldSize();
        PVFeld::AppendModulFelder(seite.planung, {{feld.GetP1(), feld.GetP2()}});
        seite.planung.CreateAllMaterials(seite.haus);
    }

    // An obstacle of 600 x 600 mm on the face, its upper edge 500 mm below the ridge.
    void Hindernis(TToterBereichsTyp Typ, double X)
    {
        const double c = std::cos(30 * kGrad);
        const double s = std::sin(30 * kGrad);
        // The ridge lies at y 0 and height h. Distances run along the slope: 500 gives y -433 and
        // 250 below the ridge, and the lower edge at 500 + 600 = 1100 gives y -953 and 550 below.
        const double h = seite.haus.GetGebaeudehoehe();
        seite.planung.GetToteBereiche().Insert({X, -500 * c, h - 500 * s}, {X + 600, -1100 * c, h - 1100 * s},
                                               Typ, 1200);
    }

    std::vector<double> Werte(int Jahr) const
    {
        // Flattens the values string by string, so that tests can loop over them or compare two
        // whole runs.
        const auto werte = Verschattung::Berechne(Verschattung::Aufgabe(seite.haus, seite.planung, Jahr));
        std::vector<double> flach;
        for (const auto& strang : werte)
            flach.insert(flach.end(), strang.begin(), strang.end());
        return flach;
    }

    TestSeite seite;
};

TEST_F(VerschattungTest, NoChimneyShadesNothing)
{
    // Without modules the loops below would check nothing and still pass.
    ASSERT_GT(seite.planung.GetModulstraenge().TotalModulCount(), 0);
    for (const double w : Werte(2026))
        EXPECT_EQ(w, 0.0);
    // Dormer and window get the same 1200 as the chimney and still must not shade: the kind
    // decides.
    Hindernis(tbGaube, -2000);
    Hindernis(tbFenster, 1000);
    for (const double w : Werte(2026))
        EXPECT_EQ(w, 0.0);
}

TEST_F(VerschattungTest, OneChimneyGivesReproducibleSharesOfTheYear)
{
    Hindernis(tbSchornstein, -300);
    const std::vector<double> erste = Werte(2026);
    // Exact equality of doubles is intended: a sum whose order of addition varied between runs
    // could differ in the last digits and fail here.
    EXPECT_EQ(Werte(2026), erste);
    double summe = 0;
    for (const double w : erste) {
        EXPECT_GE(w, 0.0);
        EXPECT_LE(w, 1.0);
        summe += w;
    }
    EXPECT_GT(summe, 0.0);
    // Never more than the half of the year the sun is up.
    EXPECT_LT(*std::max_element(erste.begin(), erste.end()), 0.6);
}

TEST_F(VerschattungTest, ResultsAreWrittenIntoTheModulesAndCancelGivesNone)
{
    Hindernis(tbSchornstein, -300);
    const Verschattung::TAufgabe aufgabe = Verschattung::Aufgabe(seite.haus, seite.planung, 2026);
    // The flag is set before the start, so the calculation must notice it and return an empty
    // result rather than a partial one.
    const std::atomic<bool> abbruch{true};
    EXPECT_TRUE(Verschattung::Berechne(aufgabe, &abbruch).empty());
    int tage = 0;
    const auto werte = Verschattung::Berechne(aufgabe, nullptr, [&](int Tag) { tage = Tag; });
    // The variable keeps just the latest report, so the final one has to be the full number of
    // days.
    EXPECT_EQ(tage, Verschattung::Tage);
    Verschattung::Uebernehmen(seite.planung, werte);
    // Taken before the second Uebernehmen and read again after it, so it must refer to the
    // planning's modules and not be a snapshot.
    const TModulStraenge straenge = seite.planung.GetModulstraenge();
    for (int s = 0; s < straenge.Count(); ++s)
        for (int m = 0; m < straenge.getModulStrang(s).Count(); ++m)
            EXPECT_EQ(straenge.getModulStrang(s).getModulKoord(m).GetVerschattung(), werte[s][m]);
    // A result of another shape clears every value.
    Verschattung::Uebernehmen(seite.planung, {});
    EXPECT_EQ(straenge.getModulStrang(0).getModulKoord(0).GetVerschattung(), 0.0);
}

TEST(Sonnenstand, TheSunIsBelowTheHorizonAtMidnightAndHighAtNoonInSummer)
{
    const Verschattung::TSonne nacht = Verschattung::Sonnenstand(2026, 171, 0, 0, 50, 8, 0);
    EXPECT_LT(nacht.Hoehe, 0.0);
    // Noon of summer time lies near 13:30 at 8° E.
    const Verschattung::TSonne mittag = Verschattung::Sonnenstand(2026, 171, 13, 30, 50, 8, 0);
    // Noon height is 90° minus the latitude plus the sun's declination near midsummer: 90 - 50 +
    // 23.44 = 63.44°.
    EXPECT_NEAR(mittag.Hoehe, 90 - 50 + 23.44, 1.0);
    EXPECT_NEAR(mittag.Azimut, 0.0, 5.0);
    const Verschattung::TSonne gedreht = Verschattung::Sonnenstand(2026, 171, 13, 30, 50, 8, 20);
    // Azimuth is 0 in the south; turning the house by 20 subtracts exactly that from it.
    EXPECT_NEAR(gedreht.Azimut, mittag.Azimut - 20, 1e-9);
}

TEST(ModulPolygon, FootprintAndInsideTestWorkOnLargeCoordinates)
{
    const Verschattung::TModulPolygon p =
        Verschattung::GetModulPolygon({-1000, 500, 0}, marVertikal, 1640, 1000, 60);
    // The module spans x from -1000 to 0. Its length of 1640 shrinks in plan by cos 60° to 820, so
    // y runs from 500 down to -320.
    EXPECT_EQ(p[1].x, 0);
    EXPECT_EQ(p[2].y, 500 - 820);
    EXPECT_TRUE(Verschattung::PointInPolygon({-500, 0}, p));
    EXPECT_FALSE(Verschattung::PointInPolygon({-500, 600}, p));
    EXPECT_FALSE(Verschattung::PointInPolygon({100, 0}, p));
    // These coordinates still fit into 32 bits, but their differences of 4,000,000,000 do not, and
    // a product of two such differences exceeds even signed 64 bits.
    const Verschattung::TModulPolygon gross{{{-2000000000, 2000000000},
                                             {2000000000, 2000000000},
                                             {2000000000, -2000000000},
                                             {-2000000000, -2000000000}}};
    EXPECT_TRUE(Verschattung::PointInPolygon({1999999999, 1999999999}, gross));
    EXPECT_FALSE(Verschattung::PointInPolygon({2000000001, 0}, gross));
    TPoint3D x;
    // The first ray runs parallel to the plane and the second points away from it, so neither
    // hits.
    EXPECT_FALSE(Verschattung::IntersectRayWithPlane({0, 0, 10}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, x));
    EXPECT_FALSE(Verschattung::IntersectRayWithPlane({0, 0, 10}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, x));
    // From height 10, falling 0.8 per unit, the ray needs 10 / 0.8 = 12.5 units and travels 0.6 *
    // 12.5 = 7.5 in y.
    ASSERT_TRUE(Verschattung::IntersectRayWithPlane({0, 0, 10}, {0, 0.6, -0.8}, {0, 0, 0}, {0, 0, 1}, x));
    ExpectPoint({0, 7.5, 0}, x);
}

} // namespace
