/*
 * Checks the construction page, mostly alone in a bare widget and once inside the real main
 * window. OpenPage builds the page over the fixture's project, so a test first adds its
 * configurations, then opens the page and drives it through button clicks, picks in the drawing or
 * NotifyChange. Results are read back from buttons and labels, from the visibility of named groups
 * in the drawing and from the planning data. The print tests switch the drawing to its print state
 * and look at the same groups.
 */
#include "KonstruktionsansichtForm.h"
#include "CADDocument.h"
#include "CADFang.h"
#include "ConstructionPages.h"
#include "MainIntEdit.h"
#include "ModelTestSupport.h"
#include "NumberLists.h"
#include "PageCatalogue.h"
#include "StueckListenTestSupport.h"
#include "TalbrixSolarMainForm.h"
#include "UniCADObject.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <numbers>

class KonstruktionsansichtFormTest : public StueckListenTest
{
protected:
    // The page in a test window (its tab is hidden in the main window), recording its tab calls.
    TKonstruktionsansichtForm& OpenPage()
    {
        FSheet = std::make_unique<QWidget>();
        FSheet->resize(1000, 584);
        FForm = std::make_unique<TKonstruktionsansichtForm>(nullptr);
        // The handler is in place before Init, because the page reports its tab decision while it
        // is being opened; set later, that first call would be missing from FTabs.
        FForm->OnTabVisible = [this](bool Visible) { FTabs.push_back(Visible); };
        SetStartwerte(FProject.getHausparameter());
        // The planning's child lists tell that roof zones can be shown.
        FProject.getPlanungsparameter().Init();
        TPageContext context;
        context.Project = &FProject;
        FForm->Init(FSheet.get(), context);
        FSheet->show();
        return *FForm;
    }

    std::unique_ptr<QWidget> FSheet;
    // Declared after FSheet and so destroyed before it: the page goes while the widget it was
    // initialised into still exists.
    std::unique_ptr<TKonstruktionsansichtForm> FForm;
    std::vector<bool> FTabs;
};

TEST_F(KonstruktionsansichtFormTest, BuildsItsToolBarAndKeepsTheTabHidden)
{
    const TPlanungsParameterList k = AddKonfiguration(true, {});
    // Set before the page opens: btnShowRails must take its checked state from the configuration,
    // while btnShowPanels, for which nothing was set, stays up.
    k.SetShowRails(true);
    TKonstruktionsansichtForm& form = OpenPage();
    EXPECT_EQ(FTabs, std::vector<bool>{false});
    ASSERT_NE(form.KonstruktionsAnsicht(), nullptr);
    EXPECT_EQ(form.KonstruktionsAnsicht()->Konfiguration().Object(), k.Object());
    EXPECT_EQ(form.toolbarCadSteuerung->orientation(), Qt::Vertical);
    EXPECT_EQ(form.toolbarCadSteuerung->actions().size(), 9);
    EXPECT_TRUE(form.btnShowRails->isChecked());
    EXPECT_FALSE(form.btnShowPanels->isChecked());
    EXPECT_EQ(form.ToolButton1->menu()->actions().size(), 5);
    EXPECT_EQ(form.btnShowBrackets->menu()->actions().size(), 2);
    EXPECT_TRUE(form.btnZoomHaken->isHidden());
    EXPECT_EQ(form.labelKoords->text(), QStringLiteral("X: 0 / Y: 0"));
    // One cross rail at most: the cross-rail buttons stay hidden; two show them.
    EXPECT_FALSE(form.btnShowXRails->isVisible());
    EXPECT_FALSE(form.btnShowXStones->isVisible());
    EXPECT_FALSE(form.actMarkAllXStones->isVisible());
    // Two parallel cross rails, 1000 apart and each 3000 long, pass the limit of one. NotifyChange
    // makes the page take in the changed configuration, and pending events run before visibility
    // is checked.
    k.GetKreuzSchienen().Insert({0, 0, 0}, {0, -3000, 0}, false);
    k.GetKreuzSchienen().Insert({1000, 0, 0}, {1000, -3000, 0}, false);
    form.NotifyChange();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.btnShowXRails->isVisible());
    EXPECT_TRUE(form.actMarkAllXStones->isVisible());
    int aktionen = 0;
    for (const QAction* a : form.findChildren<QAction*>())
        aktionen += a->objectName().startsWith(QStringLiteral("act")) ? 1 : 0;
    EXPECT_EQ(aktionen, 16);
}

// Buttons and menu entries say what they do in words; the buttons keep their glyphs.
TEST_F(KonstruktionsansichtFormTest, ButtonsAndMenusSayWhatTheyDo)
{
    AddKonfiguration(true, {});
    TKonstruktionsansichtForm& form = OpenPage();
    for (const QAction* a : form.findChildren<QAction*>()) {
        if (!a->objectName().startsWith(QStringLiteral("act")))
            continue;
        EXPECT_FALSE(a->toolTip().contains(QStringLiteral("act"))) << qPrintable(a->objectName());
        EXPECT_GT(a->toolTip().size(), 10) << qPrintable(a->objectName());
        EXPECT_EQ(a->text(), a->toolTip()) << qPrintable(a->objectName());
    }
    EXPECT_EQ(form.btnShowPanels->toolTip(), QStringLiteral("Module anzeigen"));
    EXPECT_EQ(form.btnShowPanels->text(), QStringLiteral("▦"));
    EXPECT_EQ(form.btnShowVerbinder->toolTip(), QStringLiteral("Schienenverbinder anzeigen"));
    EXPECT_EQ(form.btnZoomHalter->toolTip(), QStringLiteral("Zur ersten Modulklemme"));
    EXPECT_EQ(form.btnShowBrackets->menu()->actions().at(0)->text(),
              QStringLiteral("Alle Befestiger markieren"));
}

// After the print preview the page's drawing shows as its buttons say, not as the print wanted it.
TEST_F(KonstruktionsansichtFormTest, AfterPrintingTheViewShowsWhatItsButtonsSay)
{
    const TPlanungsParameterList k = AddKonfiguration(true, {});
    k.SetShowRails(false);
    TKonstruktionsansichtForm& form = OpenPage();
    TKonstruktionsAnsicht& view = *form.KonstruktionsAnsicht();
    const QStringList gruppen = {QStringLiteral("Panels"),       QStringLiteral("ModulMassketten"),
                                 QStringLiteral("Rails"),        QStringLiteral("Gebaeude"),
                                 QStringLiteral("HalterList"),   QStringLiteral("HakenMarkierungen"),
                                 QStringLiteral("Dachbereiche"), QStringLiteral("DachkonstruktionHinten")};
    const auto gezeigt = [&] {
        std::vector<bool> an;
        for (const QString& g : gruppen)
            an.push_back(view.IsGroupShown(g));
        return an;
    };
    const std::vector<bool> vorher = gezeigt();
    // Panels must start hidden; otherwise the print state could not be told from the page's own
    // state.
    ASSERT_FALSE(view.IsGroupShown(QStringLiteral("Panels")));
    form.ShowForPrinting();
    EXPECT_TRUE(view.IsGroupShown(QStringLiteral("Panels")));
    EXPECT_TRUE(view.IsGroupShown(QStringLiteral("Rails")));
    form.PrintingEnded();
    EXPECT_EQ(gezeigt(), vorher);
    // The first click on the module button shows the modules.
    EXPECT_FALSE(form.btnShowPanels->isChecked());
    // click() toggles a checkable button, so from unchecked it must lead to shown modules. A
    // button left checked by the print would be released here and hide them instead.
    form.btnShowPanels->click();
    EXPECT_TRUE(view.IsGroupShown(QStringLiteral("Panels")));
}

TEST_F(KonstruktionsansichtFormTest, ZoneAndModuleButtonsReleaseEachOther)
{
    AddKonfiguration(true, {});
    TKonstruktionsansichtForm& form = OpenPage();
    form.btnShowPanels->click();
    EXPECT_TRUE(form.btnShowPanels->isChecked());
    // Pressing the zone button releases the module button, and the configuration behind the page
    // follows: GetShowModule answers false, so the change is not just one of the buttons.
    form.btnShowBereiche->click();
    EXPECT_TRUE(form.btnShowBereiche->isChecked());
    EXPECT_FALSE(form.btnShowPanels->isChecked());
    EXPECT_FALSE(form.Presenter()->Konfiguration().GetShowModule());
}

TEST_F(KonstruktionsansichtFormTest, APickedRailShowsItsPiecesInTheFooter)
{
    const TPlanungsParameterList k = AddKonfiguration(true, {});
    // The pieces add up to the rail's length: 3000 + 3000 + 1200 = 7200. The quoted,
    // comma-separated list comes back in the footer joined by slashes.
    k.GetSchienen()
        .Insert({0, -1000, 0}, {7200, -1000, 0}, false)
        .SetZerlegung(QStringLiteral("\"3000\",\"3000\",\"1200\""));
    TKonstruktionsansichtForm& form = OpenPage();
    TKonstruktionsAnsicht& view = *form.KonstruktionsAnsicht();
    const TUniversalCADObject* rails =
        view.Document()->Floors->SearchObjectByName(QStringLiteral("Rails"), false, false);
    ASSERT_NE(rails, nullptr);
    // Picked takes the ID of a drawing object, not its index; the second child of the Rails group
    // leads to the rail inserted above.
    view.Picked(rails->GetChildList()->GetItem(1)->GetID());
    EXPECT_EQ(form.labelFooter->text(), QStringLiteral("3000/3000/1200"));
    // For y the label divides by 1000 and turns the sign: -2000 reads as 2.00. The x origin is
    // shifted, since 0 in the drawing reads as 4.50.
    view.SetCurrentPoint(0, -2000);
    EXPECT_EQ(form.labelKoords->text(), QStringLiteral("X: 4.50 / Y: 2.00"));
}

TEST_F(KonstruktionsansichtFormTest, APickedMarginShowsTheMainWindowsEditorWhichCommitsNothing)
{
    // The window is built from this catalogue, so the pages are registered first, and the
    // catalogue is declared first to outlive the window.
    TPageCatalogue catalogue;
    ConstructionPages::Register(catalogue);
    TTalbrixSolarMainForm main(catalogue);
    main.SetStartParameter();
    main.show();
    QApplication::setActiveWindow(&main);
    const TPlanungsParameterList k = main.ProjectData().getKonfigurationen().addItem();
    k.Init();
    k.SetSelected(true);
    k.SetIsSimpleCalculation(false);
    k.GetModulstraenge().Add().Insert({0, -2500, 0});
    auto* page = dynamic_cast<TKonstruktionsansichtForm*>(main.Page(piKonstruktion));
    ASSERT_NE(page, nullptr);
    page->NotifyChange();
    TKonstruktionsAnsicht& view = *page->KonstruktionsAnsicht();
    const TUniversalCADObject* oben =
        view.Document()->Floors->SearchObjectBySortOrder(TKonstruktionsAnsicht::riOben, false);
    ASSERT_NE(oben, nullptr);
    // A reference to the document's own selection list: what is put in here is what
    // DoKonstruktionConstructionsSelected finds, as if the user had picked the dimension.
    TIntegerList& picked = *view.Document()->Fang->SelectedConstr;
    picked.Clear();
    picked.NewItem(oben->GetID());
    view.DoKonstruktionConstructionsSelected();
    ASSERT_TRUE(main.Mainintedit->isVisible());
    // The top margin along the slope, as the chain reads it.
    const double neigung = main.ProjectData().getHausparameter().GetDachneigung() * std::numbers::pi / 180;
    // The module string's top lies at -2500 in the drawing, and dividing by the cosine turns that
    // projected distance into one along the slope: at 30 degrees, for example, 2.5 / 0.866 =
    // 2.887. The tolerance of 0.005 leaves room for a value rounded to two decimals.
    EXPECT_NEAR(main.Mainintedit->value(), 2.5 / std::cos(neigung), 0.005);
    EXPECT_DOUBLE_EQ(main.Mainintedit->maximum(), 25);

    main.Mainintedit->setValue(1.25);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the editor must already be hidden on the
    // next line. The typed 1.25 is dropped: the module string's top stays at -2500.
    QApplication::sendEvent(main.Mainintedit, &enter);
    EXPECT_FALSE(main.Mainintedit->isVisible());
    EXPECT_DOUBLE_EQ(k.GetModulstraenge().Top(), -2500);
    // A pick of nothing hides the editor again.
    picked.NewItem(oben->GetID());
    view.DoKonstruktionConstructionsSelected();
    ASSERT_TRUE(main.Mainintedit->isVisible());
    picked.Clear();
    view.DoKonstruktionConstructionsSelected();
    EXPECT_FALSE(main.Mainintedit->isVisible());
}

TEST_F(KonstruktionsansichtFormTest, ForPrintingShowsModulesRailsCrossRailsAndHookMarkersOnly)
{
    AddKonfiguration(true, {}).SetShowRails(true);
    TKonstruktionsansichtForm& form = OpenPage();
    TCAD_Document& doc = *form.KonstruktionsAnsicht()->Document();
    form.ShowForPrinting();
    // A group that is not found counts as not visible, so for the shown names the check also
    // proves that the group exists.
    const auto visible = [&doc](const char* Name) {
        const TUniversalCADObject* group =
            doc.Floors->SearchObjectByName(QString::fromLatin1(Name), false, false);
        return group && group->GetVisible();
    };
    for (const char* hidden :
         {"Beschriftungen", "BeschriftungenKreuzschienen", "Dachbereiche", "DachkonstruktionHinten",
          "Gebaeude", "MasskettenHaken", "HalterList", "ModulMassketten", "XStoneList"})
        EXPECT_FALSE(visible(hidden)) << hidden;
    for (const char* shown : {"HakenMarkierungen", "Panels", "Rails", "XRails"})
        EXPECT_TRUE(visible(shown)) << shown;
}
