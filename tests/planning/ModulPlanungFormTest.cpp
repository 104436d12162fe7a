/*
 * Drives the planning page, its wizard and the rail dialog through their widgets and actions, then
 * reads the effects back from the project, the rail catalogue or the roof view. The fixture
 * prepares a rail catalogue, a loaded sample project and a parent widget; a test of the page
 * builds its own form and calls Init to connect it to them. Changes on the page land in the
 * project, so checks fetch the planning record again after an action. Where a user would have to
 * answer, a callback plays the wizard and scripted answers serve the message.
 */
#include "ModulPlanungForm.h"
#include "CADDocument.h"
#include "DachAnsicht.h"
#include "NumericEdit.h"
#include "PanelWithBevel.h"
#include "PlanungTestSupport.h"
#include "ProjectData.h"
#include "ReferencePicture.h"
#include "SchienenauswahlForm.h"
#include "UniCADObject.h"
#include "WizardForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class ModulPlanungFormTest : public ::testing::Test
{
protected:
    ModulPlanungFormTest()
    {
        // Written before a test creates a page or dialog, whose rail lists are then expected to
        // hold exactly these two entries.
        SchreibeBaseRails({"Rail A", "Rail B"});
        project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs"));
        tab.resize(1000, 886);
        new QVBoxLayout(&tab);
    }

    // Declared first, so it exists before the constructor body writes the rail catalogue and is
    // destroyed after project and tab.
    TCatalogueFolders folders;
    TProjectData project;
    QWidget tab;
};

TEST_F(ModulPlanungFormTest, ShowsTheSampleProjectsModuleAndRails)
{
    TModulPlanungForm page(nullptr);
    QStringList events;
    // Hooked up before Init, so the single entry expected further down also shows that opening the
    // page clears nothing.
    page.OnPlanungCleared = [&] { events << QStringLiteral("PlanungCleared"); };
    page.Init(&tab, {&project, true, lsdeu, nullptr});
    tab.show();
    EXPECT_GE(page.panelCadSteuerung->width(), 220);
    EXPECT_EQ(page.panelDivider->palette().color(QPalette::Window), QColor(0x00, 0x30, 0x5E));
    // Asks whether the panel would show if the page did, so the result reflects the panel's own
    // hidden state.
    EXPECT_FALSE(page.pnlVerschattung->isVisibleTo(&page));
    EXPECT_EQ(page.lblModulValue[2]->text(), QStringLiteral("1640 mm"));
    EXPECT_EQ(page.cbSchienen->count(), 2);
    EXPECT_TRUE(page.actVerticalModuleAusrichtung->isChecked());
    EXPECT_FALSE(page.actUndo->isEnabled());

    // One trigger has to switch the exclusive pair, clear the planning once and record an undo
    // step whose tooltip names the action. Undoing it brings the vertical setting back.
    page.actHorizontalModulausrichtung->trigger();
    EXPECT_TRUE(page.actHorizontalModulausrichtung->isChecked());
    EXPECT_FALSE(page.actVerticalModuleAusrichtung->isChecked());
    EXPECT_TRUE(page.actUndo->isEnabled());
    EXPECT_EQ(page.actUndo->toolTip(), QStringLiteral("Rückgängig: Module horizontal ausrichten"));
    EXPECT_EQ(events, QStringList{"PlanungCleared"});
    page.actUndo->trigger();
    EXPECT_TRUE(page.actVerticalModuleAusrichtung->isChecked());
}

TEST_F(ModulPlanungFormTest, PageOfTheSampleProjectLooksLikeItsReference)
{
    ExpectLooksLikeReference(QStringLiteral("PlanningPage.png"), [this] {
        // Declared before page so that it is destroyed after it: a parent widget deletes the
        // children it still has, and page lives on the stack.
        QWidget sheet;
        sheet.setFixedSize(1000, 886);
        TModulPlanungForm page(nullptr);
        page.Init(&sheet, {&project, true, lsdeu, nullptr});
        sheet.show();
        // Lets pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        return sheet.grab().toImage();
    });
}

TEST_F(ModulPlanungFormTest, WizardPagesLookLikeTheirReferences)
{
    // The module catalogue has to be in place before the wizard is built on it.
    SchreibeModulDB({{"Sunwerk", "SW 300", 992, 1640, true}, {"Lumo", "L 60", 1000, 1700}});
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    TWizardPresenter presenter(planung.GetModultyp(), false, nullptr);
    presenter.Hausparameter = project.getHausparameter();
    presenter.Planungsparameter = planung;
    for (const QString& name : {QStringLiteral("WizardModule.png"), QStringLiteral("WizardLaying.png")})
        ExpectLooksLikeReference(name, [&] {
            TWizardForm wizard(nullptr, presenter);
            wizard.show();
            // A new wizard opens on its first page for each picture, so the laying page needs one
            // step forward.
            if (name == QStringLiteral("WizardLaying.png"))
                wizard.next();
            QApplication::processEvents();
            return wizard.grab().toImage();
        });
}

// As a planner would: open the sample, open the wizard, choose a module from the database, lay it
// over the whole roof with margins; the roof view then holds the new modules and rails.
TEST_F(ModulPlanungFormTest, LayingTheWholeRoofFromTheWizardFillsTheRoofView)
{
    SchreibeModulDB({{"Sunwerk", "SW 300", 992, 1640, true}, {"Lumo", "L 60", 1000, 1700}});
    TModulPlanungForm page(nullptr);
    QStringList events;
    page.OnPlanungCleared = [&] { events << QStringLiteral("PlanungCleared"); };
    page.Init(&tab, {&project, true, lsdeu, nullptr});
    tab.show();
    // Takes the place of the modal wizard and must be set before the action is triggered.
    // Returning true reports the wizard as accepted, so the page goes on to lay the modules.
    page.Presenter().ZeigeWizard = [&](TWizardPresenter& Wizard) {
        TWizardForm form(&page, Wizard);
        form.show();
        form.cbHersteller->setCurrentIndex(1);
        // Changing the index in code does not emit activated, which Qt sends only for a user's
        // choice, so the signal is raised by hand for both boxes.
        emit form.cbHersteller->activated(1);
        emit form.cbModel->activated(0);
        form.next();
        form.rbFullSize->setChecked(true);
        // Entered as 0.3 and stored as 300.0 in the planning record, as checked below.
        form.edtRandLinks->setValue(0.3);
        return true;
    };
    // Supplies the OK for the one message expected while the action runs; it has to exist before
    // the trigger.
    ScriptedAnswers answers({mrOk});
    page.actModulAuswahl->trigger();
    EXPECT_EQ(answers.messages.size(), 1);
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    EXPECT_EQ(planung.GetModultyp().GetHersteller(), QStringLiteral("Lumo"));
    EXPECT_EQ(planung.GetVerlegeRandLinks(), 300.0);
    const int module = planung.GetModulstraenge().TotalModulCount();
    // Stops the test here if nothing was laid, since strand 0 is accessed further down.
    ASSERT_GT(module, 0);
    ASSERT_GE(planung.GetSchienen().Count(), 2);
    EXPECT_EQ(page.lblModulValue[0]->text(), QStringLiteral("Lumo"));
    EXPECT_TRUE(events.contains(QStringLiteral("PlanungCleared")));

    TCAD_Document& doc = *page.DachAnsicht()->Document();
    const TUniversalCADObject* panels =
        doc.Floors->SearchObjectByName(QStringLiteral("Panels"), false, false);
    ASSERT_NE(panels, nullptr);
    EXPECT_EQ(panels->GetChildList()->Count(), module);
    const TUniversalCADObject* rails = doc.Floors->SearchObjectByName(QStringLiteral("Rails"), false, false);
    ASSERT_NE(rails, nullptr);
    // Only a lower bound: the view may draw more objects than there are rails, whereas panels
    // match the modules one to one.
    EXPECT_GE(rails->GetChildList()->Count(), planung.GetSchienen().Count());

    // A module selected in the roof view is the field the margin editors move.
    page.DachAnsicht()->SelectedModule() = {0};
    // Module index 0 is resolved to strand 0 and to the field number which that strand carries;
    // the extent must have a positive width.
    const TModulSelection auswahl = page.ModulSelection();
    EXPECT_EQ(auswahl.ModulStrang, 0);
    EXPECT_EQ(auswahl.ModulFeld, planung.GetModulstraenge().getModulStrang(0).GetModulfeldnummer());
    EXPECT_LT(auswahl.Left, auswahl.Right);
}

TEST_F(ModulPlanungFormTest, SimpleCalculationHidesTheLayoutGroups)
{
    TModulPlanungForm page(nullptr);
    page.Init(&tab, {&project, true, lsdeu, nullptr});
    // Needed for the checks below, as isVisible is true only if all parents are shown too.
    tab.show();
    page.rbCalculationTypeSimple->click();
    EXPECT_TRUE(project.getPlanungsparameter().GetIsSimpleCalculation());
    EXPECT_FALSE(page.panelAusrichtung->isVisible());
    EXPECT_FALSE(page.actDeleteModule->isVisible());
    page.rbCalculationTypeDefault->click();
    EXPECT_TRUE(page.panelAusrichtung->isVisible());
}

TEST_F(ModulPlanungFormTest, RailTableEditsItsOwnCopy)
{
    TSchienenauswahlForm dialog(nullptr, nullptr);
    EXPECT_EQ(dialog.cbSchienen->count(), 2);
    dialog.btnNew->click();
    EXPECT_EQ(dialog.cbSchienen->currentText(), QStringLiteral("Schiene (Neu)"));
    dialog.editTyp->setText(QStringLiteral("Meine Schiene"));
    // setText does not emit editingFinished, so the signal is sent by hand; only then does the
    // list take over the new name.
    emit dialog.editTyp->editingFinished();
    EXPECT_EQ(dialog.cbSchienen->itemText(2), QStringLiteral("Meine Schiene"));
    dialog.btnOk->click();
    EXPECT_EQ(dialog.result(), static_cast<int>(QDialog::Accepted));
    EXPECT_EQ(dialog.SelectedIndex(), 2);
    // A fresh catalogue read from disk proves that OK saved the new rail, at index 2 behind the
    // fixture's two.
    TBaseRails gespeichert;
    gespeichert.LoadFromFile();
    EXPECT_EQ(gespeichert.getItem(2).GetRailName(), QStringLiteral("Meine Schiene"));
}

} // namespace

namespace {

TEST_F(ModulPlanungFormTest, RoofViewEventsReachThePage)
{
    TModulPlanungForm page(nullptr);
    page.Init(&tab, {&project, true, lsdeu, nullptr});
    TDachAnsicht& view = *page.DachAnsicht();
    // Init must have set these callbacks; the test stops otherwise, because one of them is called
    // directly below.
    ASSERT_TRUE(view.OnSelectionChanged && view.OnEndMarkPanels && view.OnPVFeldSizeChanged
                && view.OnPopupToterBereich && view.OnPanelsMoved);

    // The marking of modules ends with the view's pick.
    page.actMarkModule->trigger();
    EXPECT_TRUE(page.actMarkModule->isChecked());
    // Called by hand in place of a pick in the view; the page has to answer by releasing the
    // marking action.
    view.OnEndMarkPanels();
    EXPECT_FALSE(page.actMarkModule->isChecked());

    // A picked obstacle's popup offers editing and deleting it.
    ASSERT_EQ(page.PopupMenuToterBereich->actions().size(), 2);
    EXPECT_EQ(page.actEditToterBereich->text(), QStringLiteral("toten Bereich editieren"));
    EXPECT_EQ(page.actDeleteToterBereich->text(), QStringLiteral("toten Bereich löschen"));
}

} // namespace
