// The hanger-bolt page's decisions: defaults at opening, the forced sheet of corrugated roofs, the
// facade screws, the substructure materials and the minimums with their warnings.
#include "StockSchraubenPresenter.h"
#include "InputTestSupport.h"

#include <gtest/gtest.h>

namespace {

class StockSchraubenPresenterTest : public ::testing::Test
{
protected:
    // A trapezoidal roof and a rafter height of 200 are the starting point; a test that needs
    // another roof sets it before Open, since Init already reads it.
    StockSchraubenPresenterTest()
    {
        p.haus.SetDachdeckung(ddTrapez);
        p.haus.SetSparrenhoehe(200);
    }
    TStockSchraubenPresenter& Open()
    {
        presenter = std::make_unique<TStockSchraubenPresenter>(stock, p.haus, &p.texts);
        // Connected before Init, so that the clears caused by opening are counted too.
        presenter->OnModulePlanungClear = [this] { ++clears; };
        presenter->Init();
        return *presenter;
    }

    GermanProject p;
    // An object of its own, initialised from the project's, which tests preset before Open and
    // read back afterwards. It has to follow p, because members are initialised in the order of
    // declaration.
    TStockSchraubenList stock = p.project.getStockschraubenParameter();
    ScriptedMessages messages;
    std::unique_ptr<TStockSchraubenPresenter> presenter;
    int clears = 0;
};

TEST_F(StockSchraubenPresenterTest, ANewRecordShowsC20AndL2Of40)
{
    const auto& page = Open();
    EXPECT_EQ(stock.GetHolzKlasse(), hkC20);
    // The index counts from 0 in the list of KlassenNamen, so the fourth name is C20.
    EXPECT_EQ(page.State().KlasseIndex, 3);
    EXPECT_EQ(TStockSchraubenPresenter::KlassenNamen()[page.State().KlasseIndex], QStringLiteral("C20"));
    EXPECT_EQ(stock.GetL2(), 40);
    EXPECT_GT(clears, 0);
}

TEST_F(StockSchraubenPresenterTest, AStoredL2SurvivesOpening)
{
    // The default of 40 is only for a record without a value; 60 is stored beforehand and must not
    // be overwritten by Init.
    stock.SetL2(60);
    Open();
    EXPECT_EQ(stock.GetL2(), 60);
}

TEST_F(StockSchraubenPresenterTest, CorrugatedSheetForcesSteelOfPointFourOnEveryRefresh)
{
    p.haus.SetDachdeckung(ddWelleternit);
    auto& page = Open();
    EXPECT_EQ(stock.GetMaterialPT(), ptStahl);
    EXPECT_EQ(stock.GetDickePT(), 0.4);
    EXPECT_FALSE(page.State().DickePTInputEnabled);
    // Changed behind the presenter's back, so that only the refresh in NotifyChange can bring
    // steel and 0.4 back.
    stock.SetDickePT(1.0);
    stock.SetMaterialPT(ptAluminium);
    page.NotifyChange();
    EXPECT_EQ(stock.GetMaterialPT(), ptStahl);
    EXPECT_EQ(stock.GetDickePT(), 0.4);
}

TEST_F(StockSchraubenPresenterTest, OnlyFacadeScrewsAreInUseAfterARefresh)
{
    // The three other types are switched on first, to show that opening clears them and does not
    // merely add the facade screws.
    stock.SetUseStockschrauben(true);
    stock.SetUseTrapezSchuh(true);
    stock.SetUseDirektschiene(true);
    Open();
    EXPECT_FALSE(stock.GetUseStockschrauben());
    EXPECT_FALSE(stock.GetUseTrapezSchuh());
    EXPECT_FALSE(stock.GetUseDirektschiene());
    EXPECT_TRUE(stock.GetUseFassadenbauschrauben());
}

TEST_F(StockSchraubenPresenterTest, TypeBoxesKeepOneOfEachPairChecked)
{
    using P = TStockSchraubenPresenter;
    // The pairs are tyFassadenbauschraube with tyStockschraube, and tyDirektschiene with
    // tyTrapezSchuh. A click that would leave a pair without a checked type is undone in the state
    // and in the record alike.
    auto& page = Open();
    EXPECT_FALSE(page.State().TypBoxesVisible);
    // Unchecking the only checked type of a pair checks it again.
    page.ClickTyp(P::tyFassadenbauschraube, false);
    EXPECT_TRUE(page.State().Typ[P::tyFassadenbauschraube]);
    EXPECT_TRUE(stock.GetUseFassadenbauschrauben());
    page.ClickTyp(P::tyDirektschiene, false);
    EXPECT_TRUE(page.State().Typ[P::tyDirektschiene]);
    EXPECT_TRUE(stock.GetUseDirektschiene());
    // With its partner checked a type may go.
    page.ClickTyp(P::tyTrapezSchuh, true);
    page.ClickTyp(P::tyDirektschiene, false);
    EXPECT_TRUE(stock.GetUseTrapezSchuh());
    EXPECT_FALSE(stock.GetUseDirektschiene());
    EXPECT_FALSE(page.State().Typ[P::tyDirektschiene]);
    page.ClickTyp(P::tyStockschraube, true);
    EXPECT_TRUE(stock.GetUseStockschrauben());
    // Steel stays available because the facade screws are still checked beside the newly checked
    // type.
    EXPECT_TRUE(page.State().StahlEnabled);
}

TEST_F(StockSchraubenPresenterTest, WithoutFacadeScrewsSteelIsOffAndTimberChosen)
{
    using P = TStockSchraubenPresenter;
    auto& page = Open();
    // Timber is chosen first, so dropping the facade screws only disables steel and needs no
    // change of material. The second half of the test starts from steel and ends differently.
    page.ChooseHolz();
    // The partner must be checked first, or unchecking the facade screws would be undone.
    page.ClickTyp(P::tyStockschraube, true);
    page.ClickTyp(P::tyFassadenbauschraube, false);
    EXPECT_FALSE(page.State().StahlEnabled);
    EXPECT_FALSE(stock.GetUseFassadenbauschrauben());
    EXPECT_TRUE(stock.GetUseStockschrauben());
    page.ClickTyp(P::tyFassadenbauschraube, true);
    EXPECT_TRUE(page.State().StahlEnabled);

    // From steel, dropping facade screws falls back to timber; that refresh leaves facade screws.
    page.ChooseStahl();
    // Checked anew, because a refresh puts the types back to facade screws alone.
    page.ClickTyp(P::tyStockschraube, true);
    page.ClickTyp(P::tyFassadenbauschraube, false);
    EXPECT_EQ(stock.GetMaterialUK(), ukHolz);
    EXPECT_EQ(stock.GetEinschraubtiefe(), 34);
    EXPECT_TRUE(stock.GetUseFassadenbauschrauben());
    EXPECT_FALSE(stock.GetUseStockschrauben());
}

TEST_F(StockSchraubenPresenterTest, TimberAndSteelSetTheirThicknessAndDepth)
{
    auto& page = Open();
    page.ChooseHolz();
    EXPECT_EQ(stock.GetMaterialUK(), ukHolz);
    EXPECT_EQ(stock.GetEinschraubtiefe(), 34);
    // The timber thickness is the rafter height of 200 from the fixture, whereas steel below sets
    // both thickness and depth to 1.5. Each choice replaces both values of the other.
    EXPECT_EQ(stock.GetDickeUK(), 200);
    EXPECT_EQ(page.State().Zeichnung, QStringLiteral("materialholz"));
    EXPECT_TRUE(page.State().KlasseEnabled);
    page.ChooseStahl();
    EXPECT_EQ(stock.GetDickeUK(), 1.5);
    EXPECT_EQ(stock.GetEinschraubtiefe(), 1.5);
    EXPECT_EQ(page.State().Zeichnung, QStringLiteral("materialstahl"));
    EXPECT_TRUE(page.State().DickeEnabled);
    // Both defaults meet their minimums, so switching materials must not warn.
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(StockSchraubenPresenterTest, ThinSheetOnSheetRibsWarnsAndStoresPointSix)
{
    // On sheet ribs the minimum is 0.6: an entry of 0.4 gives one message, and 0.6 goes into the
    // record and back into the state the page shows.
    p.haus.SetBefestigungsArt(baSicken);
    auto& page = Open();
    page.SetDickePT(0.4);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(stock.GetDickePT(), 0.6);
    EXPECT_EQ(page.State().DickePT, 0.6);
}

TEST_F(StockSchraubenPresenterTest, ThinSteelFromAnOldFileWarnsOnceAndIsStoredAtTheMinimum)
{
    // Stored before opening, so Init itself meets 1.0 below the minimum of 1.5, as it would with a
    // loaded record.
    stock.SetMaterialUK(ukStahl);
    stock.SetDickeUK(1.0);
    stock.SetEinschraubtiefe(1.0);
    auto& page = Open();
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(stock.GetDickeUK(), 1.5);
    EXPECT_EQ(stock.GetEinschraubtiefe(), 1.5);
    EXPECT_EQ(page.State().DickeMin, 1.5);
    // The first pass has raised the value to 1.5, so a further refresh finds nothing too thin and
    // the count of messages stays at 1.
    page.NotifyChange();
    EXPECT_EQ(messages.messages().size(), 1);
}

TEST_F(StockSchraubenPresenterTest, SandwichPanelsShowTheNoteInsteadOfTheTypes)
{
    p.haus.SetDachdeckung(ddSandwich);
    // The material is preset because the sandwich drawing still depends on it: timber gives
    // SandwichHolz.
    stock.SetMaterialUK(ukHolz);
    const auto& page = Open();
    EXPECT_TRUE(page.State().HinweisVisible);
    EXPECT_FALSE(page.State().TypenVisible);
    EXPECT_EQ(page.State().Zeichnung, QStringLiteral("SandwichHolz"));
}

TEST_F(StockSchraubenPresenterTest, EntriesWithinARelativeToleranceAreNoChange)
{
    auto& page = Open();
    page.SetL1(25);
    EXPECT_EQ(stock.GetL1(), 25);
    const int before = clears;
    // This differs from 25 by about 2.5e-12, which a double can hold, so an exact comparison would
    // take it for a change and raise clears.
    page.SetL1(25 * (1 + 1e-13));
    EXPECT_EQ(clears, before);
    // The same list in which index 3 is C20 has C50 at index 11.
    page.SelectKlasse(11);
    EXPECT_EQ(stock.GetHolzKlasse(), hkC50);
}

} // namespace
