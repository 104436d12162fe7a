// Smoke tests of the hanger-bolt and exposed-site pages on screen.
#include "ExponiertForm.h"
#include "InputPages.h"
#include "InputTestSupport.h"
#include "NumericEdit.h"
#include "PageCatalogue.h"
#include "StockSchraubenForm.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class SitePagesFormTest : public ::testing::Test
{
protected:
    template <class Page> Page* Open() { return p.OpenPage<Page>(sheet); }

    // Declared first and so destroyed last: the sheet the pages are opened on goes before the
    // project they work on.
    GermanProject p;
    ScriptedMessages messages;
    QWidget sheet;
};

TEST_F(SitePagesFormTest, HangerBoltPageShowsTheNoteOnlyForSandwichPanels)
{
    // Set before the page opens, because opening already decides whether the note is shown.
    p.haus.SetDachdeckung(ddTrapez);
    auto* page = Open<TStockSchraubenForm>();
    EXPECT_FALSE(page->pnlHinweise->isVisible());
    EXPECT_EQ(page->editL2->value(), 40);
    // One click has to reach both the project, which gets a thickness of 1.5, and the drawing.
    page->rbStahl->click();
    EXPECT_EQ(p.project.getStockschraubenParameter().GetDickeUK(), 1.5);
    EXPECT_EQ(page->Zeichnung(), QStringLiteral("materialstahl"));
    EXPECT_FALSE(page->imageZeichnung->pixmap().isNull());
    p.haus.SetDachdeckung(ddSandwich);
    // Makes the open page take up the new roof covering. The steel chosen before is kept, so the
    // drawing becomes SandwichStahl and not the timber one.
    page->HausParameterChanged();
    EXPECT_TRUE(page->pnlHinweise->isVisible());
    EXPECT_EQ(page->Zeichnung(), QStringLiteral("SandwichStahl"));
}

TEST_F(SitePagesFormTest, ExposedSitePageComputesAndSwitchesKind)
{
    p.haus.SetGebaeudehoehe(10000);
    auto* page = Open<TExponiertForm>();
    EXPECT_TRUE(page->btnKuppenUndKaemme->isChecked());
    EXPECT_EQ(page->Bild(), QStringLiteral("ExLageKuppe"));
    page->editEffektiveHoehe->setValue(30);
    // A positive entry is turned into its negative on the windward side, 100 becoming -100, while
    // the factor below is computed with a leeward length entered as 100.
    page->edittatsaechlicheLaengeLuv->setValue(100);
    EXPECT_EQ(page->edittatsaechlicheLaengeLuv->value(), -100);
    page->edittatsaechlicheLaengeLee->setValue(100);
    EXPECT_NEAR(p.project.getExponierteLage().GetTopographieBeiwert(), 1.5031, 1e-4);
    page->btnKlippenUndSpruenge->click();
    // The cliff kind has no use for the leeward length, so its panel goes when the kind is
    // switched.
    EXPECT_FALSE(page->pnlLaengeLe->isVisible());
    EXPECT_EQ(page->Bild(), QStringLiteral("ExLageKlippe"));
    EXPECT_EQ(p.project.getExponierteLage().GetLageTyp(), elKlippe);
}

TEST(InputPagesSiteTest, BothPagesAreRegistered)
{
    TPageCatalogue catalogue;
    InputPages::Register(catalogue);
    EXPECT_TRUE(catalogue.Has(piStockschrauben));
    EXPECT_TRUE(catalogue.Has(piExponiert));
}

} // namespace
