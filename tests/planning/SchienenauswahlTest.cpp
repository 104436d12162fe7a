/*
 * Exercises the rail selection presenter without a window: it loads a stored list of base rails,
 * edits the selected one in memory, and writes the list back when closed with true but not with
 * false. The fixture stores two rails before a test builds its presenter, because names and
 * selection are checked straight after construction.
 */
#include "PlanungTestSupport.h"
#include "SchienenauswahlPresenter.h"

#include <gtest/gtest.h>

namespace {

class SchienenauswahlTest : public ::testing::Test
{
protected:
    SchienenauswahlTest() { SchreibeBaseRails({"Rail A", "Rail B"}); }

    TCatalogueFolders folders;
};

TEST_F(SchienenauswahlTest, TheFirstRailIsShownWithItsSectionRowsCrossed)
{
    TSchienenauswahlPresenter dialog(nullptr);
    EXPECT_EQ(dialog.Namen(), (QStringList{"Rail A", "Rail B"}));
    EXPECT_EQ(dialog.Index(), 0);
    EXPECT_TRUE(dialog.EditsEnabled());
    EXPECT_EQ(dialog.Typ(), QStringLiteral("Rail A"));
    EXPECT_EQ(dialog.Statik(TSchienenauswahlPresenter::szIy), 10.0);
    EXPECT_EQ(dialog.Statik(TSchienenauswahlPresenter::szIx), 0.0);
    EXPECT_EQ(TSchienenauswahlPresenter::StatikLabel(TSchienenauswahlPresenter::szWx), QStringLiteral("Wx"));
}

TEST_F(SchienenauswahlTest, ValuesGoToTheCrossedPropertiesAndCancelWritesNothing)
{
    // The bytes are taken before any edit. Without the non-empty check, two failed reads would
    // compare equal at the end.
    const QByteArray vorher = TCatalogueFolders::ReadBytes(folders.UserFile(QStringLiteral("cbaserail.cdb")));
    ASSERT_FALSE(vorher.isEmpty());
    TSchienenauswahlPresenter dialog(nullptr);
    // The rows land on the neighbouring axis: szIy goes to Iz, szIx to Iy, szWy to Wz and szWx to
    // Wy, so 12.5 entered for szIy comes back from GetStaticIz.
    dialog.SetStatik(TSchienenauswahlPresenter::szIy, 12.5);
    dialog.SetStatik(TSchienenauswahlPresenter::szIx, 3);
    dialog.SetStatik(TSchienenauswahlPresenter::szWy, 4);
    dialog.SetStatik(TSchienenauswahlPresenter::szWx, 5);
    dialog.SetLaenge(4200);
    const TBaseRail rail = dialog.Liste().getItem(0);
    EXPECT_EQ(rail.GetStaticIz(), 12.5);
    EXPECT_EQ(rail.GetStaticIy(), 3.0);
    EXPECT_EQ(rail.GetStaticWz(), 4.0);
    EXPECT_EQ(rail.GetStaticWy(), 5.0);
    EXPECT_EQ(rail.GetLength(), 4200.0);
    EXPECT_TRUE(dialog.Close(false));
    EXPECT_EQ(TCatalogueFolders::ReadBytes(folders.UserFile(QStringLiteral("cbaserail.cdb"))), vorher);
}

TEST_F(SchienenauswahlTest, NewRailIsAddedLastAndSelected)
{
    TSchienenauswahlPresenter dialog(nullptr);
    dialog.NewRail();
    EXPECT_EQ(dialog.Namen().last(), QStringLiteral("Schiene (Neu)"));
    EXPECT_EQ(dialog.Index(), 2);
    EXPECT_TRUE(dialog.Close(true));
    EXPECT_EQ(dialog.SelectedIndex(), 2);
    TBaseRails gespeichert;
    gespeichert.LoadFromFile();
    EXPECT_EQ(gespeichert.Count(), 3);
}

TEST_F(SchienenauswahlTest, RenamingToTheSameTextDoesNotRefill)
{
    TSchienenauswahlPresenter dialog(nullptr);
    dialog.Select(1);
    // Unchanged text reports false; a real change reports true and must leave the selection on
    // index 1.
    EXPECT_FALSE(dialog.TypExit(QStringLiteral("Rail B")));
    EXPECT_TRUE(dialog.TypExit(QStringLiteral("Rail Z")));
    EXPECT_EQ(dialog.Namen(), (QStringList{"Rail A", "Rail Z"}));
    EXPECT_EQ(dialog.Index(), 1);
}

TEST_F(SchienenauswahlTest, DeletingTheLastRailLeavesNothingSelected)
{
    TSchienenauswahlPresenter dialog(nullptr);
    dialog.DeleteRail();
    dialog.DeleteRail();
    EXPECT_TRUE(dialog.Namen().isEmpty());
    EXPECT_FALSE(dialog.EditsEnabled());
    EXPECT_EQ(dialog.Laenge(), 6000.0);
    EXPECT_EQ(dialog.Statik(TSchienenauswahlPresenter::szWx), 0.0);
    EXPECT_TRUE(dialog.Typ().isEmpty());
    // On an empty list, deleting again and setting a length must do nothing, and closing still
    // succeeds with index -1.
    dialog.DeleteRail();
    dialog.SetLaenge(700);
    EXPECT_TRUE(dialog.Close(true));
    EXPECT_EQ(dialog.SelectedIndex(), -1);
}

} // namespace
