/*
 * Drives the wizard and the module table form through their widgets, actions and key events, then
 * reads the effect from the presenter or from other widgets. A wizard works on a presenter the
 * test creates first and passes in, while the table form is reached through its own Presenter().
 * The fixture writes two modules to the database before a form is built.
 */
#include "ModulTableForm.h"
#include "NumericEdit.h"
#include "PlanungTestSupport.h"
#include "WizardForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

class PlanningFormsTest : public ::testing::Test
{
protected:
    PlanningFormsTest()
    {
        SchreibeModulDB({{"Sunwerk", "SW 300", 992, 1640, true}, {"Lumo", "L 60", 1000, 1700}});
    }

    TCatalogueFolders folders;
};

TEST_F(PlanningFormsTest, WizardShowsTheChosenModelAndSavesATypedOne)
{
    // Declared before the form, so it is destroyed after it.
    TWizardPresenter presenter(TModultyp(), false, nullptr);
    TWizardForm wizard(nullptr, presenter);
    EXPECT_EQ(wizard.pageIds().size(), 2);
    EXPECT_EQ(wizard.cbHersteller->count(), 2);
    EXPECT_FALSE(wizard.btnSaveToDB->isEnabled());
    wizard.cbHersteller->setCurrentIndex(1);
    // Qt sends activated for a choice made by the user, not for setCurrentIndex, so the test emits
    // it itself.
    emit wizard.cbHersteller->activated(1);
    ASSERT_EQ(wizard.cbModel->count(), 1);
    emit wizard.cbModel->activated(0);
    EXPECT_EQ(wizard.editModullaenge->value(), 1700.0);
    EXPECT_EQ(presenter.SelectedModul().GetHersteller(), QStringLiteral("Lumo"));

    // 1010 departs from the 1000 in the database, which makes the module worth saving. Saving adds
    // it as a third one beside the original and disables the button again.
    wizard.editModulbreite->setValue(1010);
    EXPECT_EQ(presenter.SelectedModul().GetBreiteMM(), 1010.0);
    EXPECT_TRUE(wizard.btnSaveToDB->isEnabled());
    wizard.btnSaveToDB->click();
    EXPECT_FALSE(wizard.btnSaveToDB->isEnabled());
    EXPECT_EQ(presenter.Module().Count(), 3);
}

TEST_F(PlanningFormsTest, SimpleCalculationWizardHasTheModulePageOnly)
{
    TWizardPresenter presenter(TModultyp(), true, nullptr);
    TWizardForm wizard(nullptr, presenter);
    EXPECT_EQ(wizard.pageIds().size(), 1);
}

TEST_F(PlanningFormsTest, LayingPageFollowsThePresentersStates)
{
    TestSeite seite;
    TWizardPresenter presenter(TModultyp(), false, nullptr);
    presenter.Hausparameter = seite.haus;
    presenter.Planungsparameter = seite.planung;
    TWizardForm wizard(nullptr, presenter);
    // A QWizard has no current page until it is shown, so next() needs this call to get to the
    // laying page.
    wizard.show();
    wizard.next();
    EXPECT_FALSE(wizard.editPVSpalten->isEnabled());
    EXPECT_TRUE(wizard.edtRandFirst->isEnabled());
    EXPECT_TRUE(wizard.lblRandHinweisSpalten->text().startsWith(QStringLiteral("Spalten:\t")));
    // Laying by columns and rows ends the full-size mode: the column edit opens up and the label
    // loses the part after the tab.
    wizard.rbColsRows->setChecked(true);
    EXPECT_FALSE(presenter.Verlegung.FullSize);
    EXPECT_TRUE(wizard.editPVSpalten->isEnabled());
    EXPECT_EQ(wizard.lblRandHinweisSpalten->text(), QStringLiteral("Spalten:"));
    wizard.cbWartungsgang->setChecked(true);
    EXPECT_TRUE(wizard.edtWartungsgangAbstand->isEnabled());
    EXPECT_TRUE(presenter.Verlegung.Wartungsgang);
    EXPECT_FALSE(wizard.cbKurzeSeite->isVisibleTo(&wizard));
}

TEST_F(PlanningFormsTest, WizardTakesTheModuleTablesFirstTickedModule)
{
    TWizardPresenter presenter(TModultyp(), false, nullptr);
    TWizardForm wizard(nullptr, presenter);
    // Takes the place of running the table as a modal dialog, which would block the test. It ticks
    // the second row and reports a normal close.
    wizard.ExecEditor = [](TModulTableForm& Table) {
        Table.Presenter().SetChecked(1, true);
        return static_cast<int>(mrClose);
    };
    wizard.btnEditor->click();
    EXPECT_EQ(presenter.SelectedModul().GetBezeichnung(), QStringLiteral("L 60"));
    EXPECT_EQ(wizard.cbModel->currentText(), QStringLiteral("L 60"));
}

TEST_F(PlanningFormsTest, ModuleTableEditsInPlaceAndMovesOnEnter)
{
    TModulTableForm table(nullptr, nullptr);
    table.show();
    EXPECT_EQ(table.VSTModule->model()->rowCount(), 2);
    EXPECT_FALSE(table.actSaveModule->isEnabled());
    EXPECT_FALSE(table.actDeleteModul->isEnabled());
    table.EditCell(0, 6);
    // Lets pending events run before the cell is asked for its editor.
    QApplication::processEvents();
    QWidget* editor = table.VSTModule->indexWidget(table.VSTModule->model()->index(0, 6));
    ASSERT_NE(editor, nullptr);
    auto* spin = dynamic_cast<TNumericEdit*>(editor);
    ASSERT_NE(spin, nullptr);
    spin->setValue(250);
    auto* line = editor->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // The key goes to the line edit inside the number field, where a user's typing would arrive.
    // It has to store the 250 and move the edit from column 6 to column 7.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(line, &enter);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(table.VSTModule->currentIndex().column(), 7);
    EXPECT_EQ(table.Presenter().Modul(0).GetLeistung(), 250.0);
    EXPECT_TRUE(table.actSaveModule->isEnabled());

    // Ticks the row through the model's check state, as a click on its box would, so the delete
    // action has to follow the model.
    table.VSTModule->model()->setData(table.VSTModule->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(table.actDeleteModul->isEnabled());
    table.actDeleteModul->trigger();
    EXPECT_EQ(table.VSTModule->model()->rowCount(), 1);
}

TEST_F(PlanningFormsTest, ModuleTableCancelEndsWithoutAModule)
{
    TModulTableForm table(nullptr, nullptr);
    // The insertion leaves an unsaved change, and the form must still end with mrCancel.
    table.actInsertModul->trigger();
    table.btnCancel->click();
    EXPECT_EQ(table.result(), static_cast<int>(mrCancel));
}

} // namespace
