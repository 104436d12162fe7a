// The in-place editor's commits: building and roof dimensions of the house page and the margins of
// the module fields on the roof view.
#include "MainPresenter.h"
#include "ModulMargins.h"
#include "Modulflaeche.h"
#include "ProjectFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
using MainDimensions::TRefresh;

// Stands in for the house page and keeps what the presenter pushes into its edit fields. The
// entries stay in call order, so a test can compare the whole sequence and not just the last
// value.
class HausPage : public RecordingPage
{
public:
    using RecordingPage::RecordingPage;
    void RefreshEdit(int Edit, double Value) override
    {
        // The field arrives as a plain int and is cast back to THausEdit, so that expectations can
        // name the fields.
        Refreshed.push_back({static_cast<THausEdit>(Edit), Value});
    }
    std::vector<TRefresh> Refreshed;
};

// Lets a test decide which module selection the presenter sees; left alone, it is the
// default-constructed one.
class PlanungPage : public RecordingPage
{
public:
    using RecordingPage::RecordingPage;
    TModulSelection ModulSelection() const override { return Selection; }
    TModulSelection Selection;
};

// Wires a presenter to a real project and two recording pages. A test commits a dimension in
// metres and then looks at four places: the project's values in millimetres, the page calls in
// log, the pushed fields in hausPage.Refreshed and the refusals in errors.
class InPlaceEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetHaus(haus());
        project.getPlanungsparameter().Init();
        presenter.SetProject(&project);
        presenter.SetTexts(&texts);
        // These two texts make up the refusal that the width test compares word for word: 100057
        // is the instruction, 100058 the message.
        texts.addRes(100057, QStringLiteral("Unzulässige Eingabe"));
        texts.addRes(100058, QStringLiteral("Die Traufhöhe würde unter Null sinken."));
        presenter.SetPage(piHausdaten, &hausPage);
        presenter.SetPage(piPVPlanung, &planungPage);
        presenter.OnInputError = [this](const QString& Instruction, const QString& Message) {
            errors << Instruction + QStringLiteral(" / ") + Message;
        };
        presenter.PagesInserted();
    }
    // Returned by value, yet it acts as a handle on the project's house: a setter called on one
    // result is seen through the next, which the tests rely on.
    THausParameterList haus() const { return project.getHausparameter(); }

    TProjectData project;
    TLangList texts;
    TMainPresenter presenter;
    // Declared before the pages because members are initialised in declaration order and both
    // pages are constructed with it.
    QStringList log;
    HausPage hausPage{log, QStringLiteral("Haus")};
    PlanungPage planungPage{log, QStringLiteral("Planung")};
    QStringList errors;
};

// The last three entries, 39, 40 and 0, belong to no dimension and must give mdNone instead of a
// neighbouring one.
TEST_F(InPlaceEditTest, SortOrdersNameTheirDimensions)
{
    // clang-format off
    const std::pair<int, TMainDimension> orders[] = {
        {3, mdBreite}, {4, mdLaenge}, {5, mdHoehe}, {10, mdUeberhangOrt}, {11, mdUeberhangFirst},
        {12, mdUeberhangTraufe}, {30, mdOrtganglaenge}, {60, mdDachflaechenlaenge}, {25, mdModuleLinks},
        {26, mdModuleRechts}, {27, mdModuleOben}, {28, mdModuleUnten}, {39, mdNone}, {40, mdNone}, {0, mdNone}};
    // clang-format on
    for (const auto& [order, dimension] : orders)
        EXPECT_EQ(MainDimensions::OfSortOrder(order), dimension) << order;
}

TEST_F(InPlaceEditTest, EachDimensionWritesItsValueInMillimetres)
{
    // clang-format off
    const struct { TMainDimension Dimension; double ValueM; double (THausParameterList::*Get)() const; } cases[] = {
        {mdBreite, 5.5, &THausParameterList::GetGebaeudebreite},
        {mdLaenge, 9.25, &THausParameterList::GetGebaeudelaenge},
        {mdHoehe, 6.0, &THausParameterList::GetGebaeudehoehe},
        {mdUeberhangOrt, 0.3, &THausParameterList::GetUeberhangOrt},
        {mdUeberhangFirst, 0.2, &THausParameterList::GetUeberhangFirst},
        {mdUeberhangTraufe, 0.4, &THausParameterList::GetUeberhangTraufe},
        {mdDachflaechenlaenge, 10.0, &THausParameterList::GetDachflaechenlaenge},
        {mdOrtganglaenge, 4.5, &THausParameterList::GetOrtganglaenge},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case starts from the same house again, so a dimension committed earlier cannot make
        // a later one fail the roof check. Clearing the log ties the notification found below to
        // this commit.
        SetHaus(haus());
        presenter.SetChanged(false);
        log.clear();
        presenter.CommitDimension(c.Dimension, c.ValueM);
        // The commit takes metres and the house stores millimetres: 5.5 must read back as 5500.
        EXPECT_NEAR((haus().*c.Get)(), c.ValueM * 1000, 1e-6) << c.Dimension;
        EXPECT_TRUE(log.contains(QStringLiteral("Haus.NotifyChange"))) << c.Dimension;
        EXPECT_TRUE(errors.isEmpty());
    }
}

TEST_F(InPlaceEditTest, RefreshesTheHousePageWithTheCountOfTheFasteningKind)
{
    // The fastening kind decides which count the house page gets: purlins here, corrugations for
    // baSicken, none for baBallast.
    haus().SetBefestigungsArt(baPfetten);
    presenter.CommitDimension(mdBreite, 5.0);
    // The count field shows one more than the stored number.
    const double pfetten = haus().getPfettenAnzahl() + 1;
    // The heBreite field receives the verge length in metres, not the building width that was
    // committed.
    EXPECT_EQ(hausPage.Refreshed, (std::vector<TRefresh>{{heBreite, haus().GetOrtganglaenge() / 1000.0},
                                                         {heSparrenanzahl, pfetten}}));
    hausPage.Refreshed.clear();
    haus().SetBefestigungsArt(baSicken);
    presenter.CommitDimension(mdBreite, 5.5); // the width refreshes no corrugation count
    EXPECT_EQ(hausPage.Refreshed.size(), 1u);
    presenter.CommitDimension(mdLaenge, 9.0);
    // A length commit refreshes heLaenge as well, so the count is looked up as the last entry.
    EXPECT_EQ(hausPage.Refreshed.back(), (TRefresh{heSparrenanzahl, double(haus().getSickenAnzahl() + 1)}));
    hausPage.Refreshed.clear();
    haus().SetBefestigungsArt(baBallast);
    presenter.CommitDimension(mdLaenge, 9.5);
    EXPECT_EQ(hausPage.Refreshed,
              (std::vector<TRefresh>{{heLaenge, haus().GetDachflaechenlaenge() / 1000.0}}));
}

// A refused width must leave no trace: the old 6000 mm stay, the project does not count as changed
// and no page hears of it.
TEST_F(InPlaceEditTest, AWidthSinkingTheEavesBelowZeroIsRefused)
{
    presenter.CommitDimension(mdBreite, 10.0);
    EXPECT_EQ(errors,
              QStringList{QStringLiteral("Unzulässige Eingabe / Die Traufhöhe würde unter Null sinken.")});
    EXPECT_DOUBLE_EQ(haus().GetGebaeudebreite(), 6000);
    EXPECT_FALSE(presenter.Changed());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(InPlaceEditTest, AnUnchangedValueNotifiesNobodyButIsStillChecked)
{
    // This is 1e-7 mm away from the stored 8000 mm, which must count as the same value; an exact
    // comparison would report a change.
    presenter.CommitDimension(mdLaenge, 8.0 + 1e-10);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(hausPage.Refreshed.empty());
    EXPECT_FALSE(presenter.Changed());

    // A roof that already does not fit is refused even for its own height.
    haus().SetGebaeudehoehe(3000);
    // The height was set directly on the house, past the presenter's check. Committing the same 3
    // m changes nothing and must still give the error.
    presenter.CommitDimension(mdHoehe, 3.0);
    EXPECT_EQ(errors.size(), 1);
}

// The verge length is tied to the building width, so a refusal has to bring the width back too.
// Unlike a refused width, it refreshes the field, with the old length, so the page does not keep
// the refused 8 m.
TEST_F(InPlaceEditTest, ARefusedVergeLengthRestoresTheWidth)
{
    const double ortgang = haus().GetOrtganglaenge();
    presenter.CommitDimension(mdOrtganglaenge, 8.0);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_DOUBLE_EQ(haus().GetGebaeudebreite(), 6000);
    EXPECT_NEAR(haus().GetOrtganglaenge(), ortgang, 1e-9);
    EXPECT_EQ(hausPage.Refreshed, (std::vector<TRefresh>{{heBreite, ortgang / 1000.0}}));
    EXPECT_FALSE(log.contains(QStringLiteral("Haus.NotifyChange")));
}

TEST_F(InPlaceEditTest, AVergeLengthSpreadsThePurlinsAnew)
{
    haus().SetBefestigungsArt(baPfetten);
    presenter.CommitDimension(mdOrtganglaenge, 3.0);
    // An assertion that ends the test, since the lines below index three entries.
    ASSERT_EQ(hausPage.Refreshed.size(), 3u);
    EXPECT_EQ(hausPage.Refreshed[0], (TRefresh{heBreite, 3.0}));
    EXPECT_EQ(hausPage.Refreshed[1].Edit, heSparrenanzahl);
    // The spacing goes to the page as a tenth of the stored value, while lengths go as a
    // thousandth.
    EXPECT_EQ(hausPage.Refreshed[2], (TRefresh{heSparrenabstand, haus().GetPfettenAbstand() / 10.0}));
}

// ---- Margins of the module fields ----

class MarginTest : public InPlaceEditTest
{
protected:
    void SetUp() override
    {
        InPlaceEditTest::SetUp();
        const TPlanungsParameterList planung = project.getPlanungsparameter();
        TUniversalList modules;
        TModultyp modul(modules.NewItem(&modules, 2000, QString()));
        modul.InitValues();
        modul.SetLaengeMM(1600);
        modul.SetBreiteMM(1000);
        planung.SetModultyp(modul);
        planung.SetModulausrichtung(marVertikal);
        const TKoord feld = planung.GetModulFelder().Add().GetPVFeldSize();
        // From P1 to P2 both y and z fall by 1500, so the field lies on a 45 degree slope and a
        // move up the roof raises both.
        feld.SetP1({-2000, 2500, 2500});
        feld.SetP2({2000, 1000, 1000});
        const TModulKoords strang = planung.GetModulstraenge().Add();
        // The modules start at x = -2000, -1000 and 0 and belong to field 0, the one added above.
        for (int i = 0; i < 3; ++i)
            strang.Insert({-2000.0 + i * 1000, 2500, 2500}).SetModulfeldnummer(0);
        project.getKonfigurationen().addItem();
    }
    TKoord Feld() const { return project.getPlanungsparameter().GetModulFelder().getItem(0).GetPVFeldSize(); }
    // Gives the present margin in millimetres, computed from the project at the time of the call;
    // callers divide by 1000 before committing it. A margin that cannot be determined fails the
    // test.
    double Margin(TMainDimension Dimension) const
    {
        double m = 0.0;
        const TPlanungsParameterList planung = project.getPlanungsparameter();
        EXPECT_TRUE(ModulMargins::Margin(Dimension, haus(), planung, ModulMargins::Box(planung, {}), m));
        return m;
    }
};

TEST_F(MarginTest, MovesTheFieldByTheShiftAndStartsTheLayoutAnew)
{
    const Modulflaeche::TGefaelle gefaelle = Modulflaeche::Gefaelle(haus());
    const double c = gefaelle.Cos;
    const double s = gefaelle.Sin;
    // Pins the slope to 45 degrees. A top margin larger by 400 then moves the field down by about
    // 282.8 in both y and z.
    EXPECT_NEAR(c, std::sqrt(0.5), 1e-12);
    // clang-format off
    const struct { TMainDimension Dimension; double Shift; TPoint3D Move; } cases[] = {
        {mdModuleLinks, 300, {300, 0, 0}},
        {mdModuleRechts, 200, {-200, 0, 0}},
        {mdModuleOben, 400, {0, -400 * c, -400 * s}},
        {mdModuleUnten, 100, {0, 100 * c, 100 * s}},
    };
    // clang-format on
    for (const auto& k : cases) {
        // The field is not put back between cases, so position and margin are read afresh each
        // time.
        const TPoint3D before = Feld().GetP1();
        // The previous commit emptied the list and cleared the shading flag; both are set again so
        // that this commit has something to reset.
        project.getKonfigurationen().addItem();
        project.getPlanungsparameter().SetVerschattungBerechnen(true);
        presenter.SetChanged(false);
        presenter.CommitDimension(k.Dimension, (Margin(k.Dimension) + k.Shift) / 1000.0);
        const TPoint3D after = Feld().GetP1();
        EXPECT_NEAR(after.x - before.x, k.Move.x, 1e-6) << k.Dimension;
        EXPECT_NEAR(after.y - before.y, k.Move.y, 1e-6) << k.Dimension;
        EXPECT_NEAR(after.z - before.z, k.Move.z, 1e-6) << k.Dimension;
        EXPECT_EQ(project.getKonfigurationen().Count(), 0);
        EXPECT_FALSE(project.getPlanungsparameter().GetVerschattungBerechnen());
        EXPECT_TRUE(presenter.Changed());
    }
    EXPECT_TRUE(log.contains(QStringLiteral("Planung.NotifyChange")));
}

TEST_F(MarginTest, TheCurrentMarginChangesNothing)
{
    const TPoint3D before = Feld().GetP1();
    // The way through metres may leave a rounding difference, which must not count as a move and
    // cost the configuration.
    presenter.CommitDimension(mdModuleLinks, Margin(mdModuleLinks) / 1000.0);
    EXPECT_NEAR(Feld().GetP1().x, before.x, 1e-9);
    EXPECT_EQ(project.getKonfigurationen().Count(), 1);
    EXPECT_FALSE(presenter.Changed());
}

TEST_F(MarginTest, FlatRoofsHaveNoMargins)
{
    for (TDachtyp typ : {dtFlachdach, dtNone}) {
        // With either roof type all four margin commits must leave the field and the configuration
        // from SetUp alone.
        haus().SetDachtyp(typ);
        const TPoint3D before = Feld().GetP1();
        for (TMainDimension d : {mdModuleLinks, mdModuleRechts, mdModuleOben, mdModuleUnten})
            presenter.CommitDimension(d, 1.234);
        EXPECT_NEAR(Feld().GetP1().x, before.x, 1e-9) << typ;
        EXPECT_NEAR(Feld().GetP1().y, before.y, 1e-9) << typ;
        EXPECT_EQ(project.getKonfigurationen().Count(), 1) << typ;
    }
}

// A trough's modules lie on its rear half: its margins run up that half to the outer eaves and down
// to the valley, and a margin typed there moves the field along it.
TEST_F(MarginTest, ATroughsMarginsAreThoseOfItsRearHalf)
{
    haus().SetDachtyp(dtTrogdach);
    // Read after the roof type is set, because the corner points depend on it. R[3] lies at the
    // valley, R[4] at the outer eaves.
    const std::array<TPoint3D, 10> R = haus().DachPunkte();
    const Modulflaeche::TGefaelle gefaelle = Modulflaeche::Gefaelle(haus());
    const double c = gefaelle.Cos;
    const double s = gefaelle.Sin;
    // On the face, from the feet of the modules' edges 50 mm above it.
    EXPECT_NEAR(Margin(mdModuleOben), (R[4].y - 2500 - 50 * s) / c, 1e-9);
    // Standing 50 mm off the face shifts an edge's foot by 50 * s in y, and dividing by c turns
    // the horizontal distance into one along the slope. The lower edge comes from the 1600 mm
    // module, not from the field's P2.
    EXPECT_NEAR(Margin(mdModuleUnten), (2500 - 1600 * c + 50 * s - R[3].y) / c, 1e-9);
    EXPECT_NEAR(Margin(mdModuleLinks), -2000 - R[3].x, 1e-9);
    const TPoint3D before = Feld().GetP1();
    presenter.CommitDimension(mdModuleOben, (Margin(mdModuleOben) + 400) / 1000.0);
    EXPECT_NEAR(Feld().GetP1().y - before.y, -400 * c, 1e-6);
    EXPECT_NEAR(Feld().GetP1().z - before.z, -400 * s, 1e-6);
    EXPECT_EQ(project.getKonfigurationen().Count(), 0);
}

// Only the orientation changes, so the strings stay put and the lower edge moves by the difference
// of the module sides: 1600 - 1000 = 600 mm. marDoppeltQuer must measure like marHorizontal.
TEST_F(MarginTest, BottomMarginUsesTheModuleExtentAcrossTheRows)
{
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    const double vertikal = Margin(mdModuleUnten);
    planung.SetModulausrichtung(marHorizontal);
    const double horizontal = Margin(mdModuleUnten);
    planung.SetModulausrichtung(marDoppeltQuer);
    EXPECT_NEAR(Margin(mdModuleUnten), horizontal, 1e-9);
    // The bottom edge lies one module size below the strings' lowest point along the slope.
    EXPECT_NEAR(std::abs(vertikal - horizontal), 600.0, 1e-6);
}
} // namespace
