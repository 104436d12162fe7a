// The exposed-site page's decisions: the kind with its picture and downwind input, the upwind
// length stored negative and the orography factor after every change.
#include "ExponiertPresenter.h"
#include "InputTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the presenter against a real project record on a house whose height is set to 10000. Tests
// fill the record first, call Open() to build and initialise the page, then edit through the
// presenter and compare the stored record with State(). The change count restarts after Init(), so
// it covers just the edits a test makes itself.
class ExponiertPresenterTest : public ::testing::Test
{
protected:
    ExponiertPresenterTest() { p.haus.SetGebaeudehoehe(10000); }
    TExponiertPresenter& Open()
    {
        presenter = std::make_unique<TExponiertPresenter>(lage, p.haus);
        presenter->OnParameterChanged = [this] { ++changes; };
        presenter->Init();
        changes = 0;
        return *presenter;
    }

    GermanProject p;
    TExponierteLage lage = p.project.getExponierteLage();
    std::unique_ptr<TExponiertPresenter> presenter;
    int changes = 0;
};

TEST_F(ExponiertPresenterTest, AnUpwindLengthIsStoredAndShownNegative)
{
    auto& page = Open();
    page.SetLaengeLuv(120);
    EXPECT_EQ(lage.GetLaengeLuv(), -120);
    EXPECT_EQ(page.State().LaengeLuv, -120);
    page.SetLaengeLuv(-120); // the edit fires again with the negative: no change
    EXPECT_EQ(changes, 1);
}

// The position 0 puts the house at the crest of a hill 30 high with 100 on either side. Taking the
// upwind length back to 0 makes the record invalid, and the factor falls back to the neutral 1.
TEST_F(ExponiertPresenterTest, HillOfThirtyMetresGivesItsFactor)
{
    auto& page = Open();
    page.SetEffektiveHoehe(30);
    page.SetLaengeLuv(-100);
    page.SetLaengeLee(100);
    page.SetHorizontalerAbstand(0);
    EXPECT_NEAR(lage.GetTopographieBeiwert(), 1.5031, 1e-4);
    EXPECT_TRUE(lage.GetIsValid());
    EXPECT_NEAR(page.State().TopographieBeiwert, 1.5031, 1e-4);
    page.SetLaengeLuv(0);
    EXPECT_EQ(lage.GetTopographieBeiwert(), 1);
    EXPECT_FALSE(lage.GetIsValid());
}

TEST_F(ExponiertPresenterTest, KindChoices)
{
    lage.SetEffektiveHoehe(30);
    lage.SetLaengeLuv(-60);
    lage.SetLaengeLee(100);
    lage.SetHorizontalerAbstand(50);
    auto& page = Open();
    // The hill's factor is read before the switch, so the last comparison shows that the same four
    // lengths give another factor once the kind is a cliff.
    const double hill = lage.GetTopographieBeiwert();
    page.actKuppenUndKaemme(); // the stored kind: nothing
    EXPECT_EQ(changes, 0);
    page.actKlippenUndSpruenge();
    EXPECT_EQ(lage.GetLageTyp(), elKlippe);
    EXPECT_FALSE(page.State().LeeVisible);
    EXPECT_EQ(page.State().Bild, QStringLiteral("ExLageKlippe"));
    EXPECT_NEAR(lage.GetTopographieBeiwert(), 1.3060, 1e-4);
    EXPECT_NE(lage.GetTopographieBeiwert(), hill);
    EXPECT_EQ(changes, 1);
}

TEST_F(ExponiertPresenterTest, ACliffRecordOpensWithTheCliffPicture)
{
    lage.SetLageTyp(elKlippe);
    const auto& page = Open();
    EXPECT_EQ(page.State().Bild, QStringLiteral("ExLageKlippe"));
    EXPECT_FALSE(page.State().LeeVisible);
}

} // namespace
