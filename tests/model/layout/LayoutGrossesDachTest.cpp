#include "BlockArena.h"
#include "ModelTestSupport.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>
#include <string>

// Whole layout runs over large module fields, pinned byte for byte: the records the generator
// leaves (identities, order, every value) must not move when its steps get faster.

namespace {

struct TDachFall
{
    bool Zweilagig;
    int Zeilen;
    int Spalten;
    const char* Abdruck; // SHA-256 of the records' image after the run
};

// Portrait modules 1000 x 1700 on a gable roof of 30°, 90 x 140 m, as bench/LayoutBench.cpp lays
// them: on rafters in two layers, or on purlins in one layer.
class TDach
{
public:
    explicit TDach(const TDachFall& Fall)
    {
        haus.SetDachtyp(dtSatteldach);
        haus.SetDachneigung(30);
        haus.SetGebaeudelaenge(90000);
        haus.SetGebaeudebreite(140000);
        haus.SetGebaeudehoehe(30000);
        haus.SetUeberhangOrt(500);
        haus.SetUeberhangTraufe(500);
        haus.SetSparrenAbstand(800);
        haus.SetSparrenbreite(80);
        haus.SetPfettenAbstand(1200);
        haus.SetBefestigungsArt(Fall.Zweilagig ? baSparren : baPfetten);
        planung.Init();
        planung.SetModultyp(records.NewModul(1000, 1700));
        planung.SetModulausrichtung(marVertikal);
        planung.SetZweilagig(Fall.Zweilagig);
        planung.SetKragArmeVerlaengern(true);
        planung.SetAbstandKreuzSchienen(-1);
        planung.GetModulFelder().Add();
        Setze(Fall);
    }

    // The system and the module field of the case.
    void Setze(const TDachFall& Fall) const
    {
        haus.SetBefestigungsArt(Fall.Zweilagig ? baSparren : baPfetten);
        planung.SetZweilagig(Fall.Zweilagig);
        const double c = std::cos(30 * kGrad);
        const double breite = Fall.Spalten * 1000.0 + (Fall.Spalten - 1) * 20.0 + 50 + 10;
        const double tiefe = (Fall.Zeilen * 1700.0 + 10) * c;
        const TModulFeld feld = planung.GetModulFelder().getItem(0);
        feld.GetPVFeldSize().SetP1({-breite / 2, -500, 0});
        feld.GetPVFeldSize().SetP2({breite / 2, -500 - tiefe, 0});
    }

    QByteArray Lauf()
    {
        planung.CreateAllMaterials(haus);
        return records.Image();
    }

    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();
};

std::string Abdruck(const QByteArray& Bytes)
{
    return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

} // namespace

// 800 modules need no longer cantilevers; on 3200 the module rails of the two-layer system are
// extended, so its cross rails, fasteners and cross connectors are laid a second time.
TEST(GrossesDachTest, WholeRunsLeaveThePinnedRecords)
{
    const TDachFall faelle[] = {
        {true, 20, 40, "7c951377af09fa1fd867e55a4831567cf9d9114b290762377bf7a2979c64e9a5"},
        {false, 20, 40, "00c184e8cac367da54ed79b127d1cb66a6f111793138645a3236252664f17bf8"},
        {true, 40, 80, "1abc61d441209df81494c8fabdc714cd92808cb662c35d5b90d45d41f523ee13"},
        {false, 40, 80, "fbce76eb718fb5a8a51da394b5233482f8f4850c0ff48dee511200b0806c240c"},
    };
    for (const TDachFall& fall : faelle) {
        SCOPED_TRACE(::testing::Message() << (fall.Zweilagig ? "two layers, " : "one layer, ")
                                          << fall.Zeilen * fall.Spalten << " modules");
        TDach dach(fall);
        const QByteArray einmal = dach.Lauf();
        EXPECT_EQ(dach.planung.GetModulstraenge().TotalModulCount(), fall.Zeilen * fall.Spalten);
        EXPECT_EQ(Abdruck(einmal), fall.Abdruck);
        // A second run over the laid planning, as the planning page makes after an edit, lays the same.
        EXPECT_EQ(dach.Lauf(), einmal);
    }
}

// A run after an edit lays into the records of the previous layout: what it leaves must be what a
// run on a planning that never had another layout leaves, whether the new layout has fewer rows
// and rails than the previous one, more, or another system.
TEST(GrossesDachTest, ARunAfterAnEditLeavesWhatAFreshRunLeaves)
{
    struct TWechsel
    {
        TDachFall Vorher;
        TDachFall Nachher;
    };
    const TWechsel wechsel[] = {
        {{true, 12, 24, ""}, {true, 5, 9, ""}},   {{false, 12, 24, ""}, {false, 5, 9, ""}},
        {{true, 5, 9, ""}, {true, 12, 24, ""}},   {{true, 12, 24, ""}, {false, 8, 15, ""}},
        {{false, 8, 15, ""}, {true, 12, 24, ""}},
    };
    for (const TWechsel& w : wechsel) {
        SCOPED_TRACE(::testing::Message() << w.Vorher.Zeilen << " x " << w.Vorher.Spalten
                                          << (w.Vorher.Zweilagig ? " in two layers" : " in one layer")
                                          << ", then " << w.Nachher.Zeilen << " x " << w.Nachher.Spalten
                                          << (w.Nachher.Zweilagig ? " in two layers" : " in one layer"));
        TDach frisch(w.Nachher);
        const QByteArray erwartet = frisch.Lauf();

        TDach dach(w.Vorher);
        const QByteArray vorher = dach.Lauf();
        dach.Setze(w.Nachher);
        EXPECT_EQ(dach.Lauf(), erwartet);
        // And back: the records of the smaller or other layout serve the first one again.
        dach.Setze(w.Vorher);
        EXPECT_EQ(dach.Lauf(), vorher);
    }
}

// The records a run makes lie on pages that go back with their last record. Runs that lay into the
// records of the previous layout leave some pages partly used: the pages held settle within the
// first runs, whether the runs repeat one layout or switch between a larger and a smaller one, and
// they go with the planning.
TEST(GrossesDachTest, ThePagesOfRepeatedRunsSettleAndGoWithThePlanning)
{
    const std::size_t frei = UniObject::LivePages();
    {
        const TDachFall gross{true, 12, 24, ""};
        const TDachFall klein{true, 5, 9, ""};
        TDach dach(gross);
        for (const bool wechseln : {false, true}) {
            SCOPED_TRACE(wechseln ? "switching layouts" : "one layout");
            std::size_t hoechstens = 0;
            for (int i = 1; i <= 12; ++i) {
                if (wechseln)
                    dach.Setze(i % 2 == 1 ? klein : gross);
                dach.Lauf();
                const std::size_t seiten = UniObject::LivePages() - frei;
                EXPECT_GT(seiten, 0U);
                if (i <= 6)
                    hoechstens = std::max(hoechstens, seiten);
                else
                    EXPECT_LE(seiten, hoechstens) << "run " << i;
            }
        }
    }
    EXPECT_EQ(UniObject::LivePages(), frei);
}
