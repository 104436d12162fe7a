// Smoke tests of the load pages of Spain, Italy, France and the UK and of their pickers.
#include "LastParameterLandForm.h"
#include "InputTestSupport.h"
#include "LastPickerForm.h"
#include "NumericEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Runs the real widgets of the four load pages and their pickers on a project, to check that
// controls, presenter and record are connected. Open places a page on the shared sheet; tests then
// click, type or send keys and compare the widgets with the stored values. Pickers would normally
// block in a modal loop, so a test replaces ExecPicker with a function that drives the dialog and
// returns its value. The picker test at the end builds the dialogs directly, without a page.
class LastParameterLandFormTest : public ::testing::Test
{
protected:
    template <class Page> Page* Open() { return p.OpenPage<Page>(sheet); }

    GermanProject p;
    ScriptedMessages messages;
    // Declared last and so destroyed first, before the scripted messages and the project that the
    // pages work on.
    QWidget sheet;
};

TEST_F(LastParameterLandFormTest, TheExposedSiteSectionShowsOnTheFrenchPageOnly)
{
    const auto check = [](TLastParameterLandForm* page, bool french) {
        // Qt reports a widget as visible only while all its parents are shown too, so the French
        // case also depends on the page and the sheet being on screen.
        EXPECT_EQ(page->pnlExponiert->isVisible(), french) << qPrintable(page->objectName());
        EXPECT_TRUE(page->rbDEU_WindLastZone->isChecked()) << qPrintable(page->objectName());
        EXPECT_TRUE(page->rbDEU_SchneelastZone->isChecked()) << qPrintable(page->objectName());
        // Loads in kilonewtons per square metre: a lower-case k (the SI prefix).
        EXPECT_EQ(page->editDEU_WindLastCustom->suffix(), QStringLiteral(" kN/m²"));
        EXPECT_EQ(page->editDEU_SchneelastCustom->suffix(), QStringLiteral(" kN/m²"));
    };
    check(Open<TLastParameterFormESP>(), false);
    check(Open<TLastParameterFormITA>(), false);
    check(Open<TLastParameterFormFRA>(), true);
    check(Open<TLastParameterFormUK>(), false);
    // Opening the four pages one after another on the same project must not raise a question or
    // warning.
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(LastParameterLandFormTest, TerrainPickerStoresAButtonsValueAndTheWindowButtonKeepsIt)
{
    const TLastParameterESP loads = p.project.getLastparameter<TLastParameterESP>();
    loads.SetGelaendekategorie(EgkII);
    auto* page = Open<TLastParameterFormESP>();
    EXPECT_EQ(page->editGelaende->text(), QStringLiteral("Kategorie II"));
    // Closing the window picks no button, so Value() is still the category the picker was opened
    // with, and storing it changes nothing.
    page->ExecPicker = [](TLastPickerForm& picker) {
        picker.show();
        picker.close(); // the window's close button
        return picker.Value();
    };
    page->ChooseGelaende();
    EXPECT_EQ(loads.GetGelaendekategorie(), EgkII);
    page->ExecPicker = [](TLastPickerForm& picker) {
        picker.show();
        // Buttons count from zero and follow the order of the values: entry 3 is the fourth one,
        // EgkIV.
        picker.Buttons()[3]->click();
        return picker.Value();
    };
    page->ChooseGelaende();
    EXPECT_EQ(loads.GetGelaendekategorie(), EgkIV);
    EXPECT_EQ(page->editGelaende->text(), QStringLiteral("Kategorie IV"));
}

TEST_F(LastParameterLandFormTest, EnterMovesAndCursorDownOpensTheZoneList)
{
    auto* page = Open<TLastParameterFormUK>();
    sheet.show();
    // QApplication::focusWidget() refers to the active window; without showing and activating the
    // sheet the helper below would get null.
    QApplication::setActiveWindow(&sheet);
    const auto enter = [](QWidget* From) {
        From->setFocus();
        // Pending events are handled before the key, so that the focus has settled, and again
        // after it, so that a move posted to the event queue is done before the focus is read.
        QApplication::processEvents();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(From, &key);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    EXPECT_EQ(enter(page->editAbstandZurKueste), page->cbDEU_SchneelastZone);
    // The velocity edit leads into the terrain picker.
    int pickers = 0;
    // Returns the opening value without showing the dialog. The counter proves that Enter opened
    // the picker exactly once.
    page->ExecPicker = [&pickers](TLastPickerForm& picker) {
        ++pickers;
        return picker.Value();
    };
    // A disabled widget cannot take the focus, so the edit is enabled explicitly before Enter is
    // sent to it.
    page->edtWindgeschwindigkeit->setEnabled(true);
    EXPECT_EQ(enter(page->edtWindgeschwindigkeit), page->editGelaende);
    EXPECT_EQ(pickers, 1);

    // A plain QComboBox moves to the next entry on cursor down. Here the key must open the list
    // and leave the chosen zone as it was.
    const int zone = page->cbDEU_SchneelastZone->currentIndex();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(page->cbDEU_SchneelastZone, &down);
    EXPECT_TRUE(page->cbDEU_SchneelastZone->view()->isVisible());
    EXPECT_EQ(page->cbDEU_SchneelastZone->currentIndex(), zone);
    // Closes the popup, which is a window of its own, before the page goes away.
    page->cbDEU_SchneelastZone->hidePopup();
}

TEST_F(LastParameterLandFormTest, ItalianDistanceIsShownInKilometres)
{
    auto* page = Open<TLastParameterFormITA>();
    EXPECT_TRUE(page->KartenImage_DEU->text().contains(QStringLiteral("keine Lastzonenkarten")));
    page->editAbstandZurKueste->setValue(12.5);
    // The edit works in kilometres and the record in whole metres: 12.5 becomes 12500, and the
    // edit must still show 12.5 afterwards.
    EXPECT_EQ(p.project.getLastparameter<TLastParameterITA>().GetAbstandZurKueste(), 12500);
    EXPECT_DOUBLE_EQ(page->editAbstandZurKueste->value(), 12.5);
}

TEST(LastPickerFormTest, ButtonsInValueOrderAndOneHeightForTheItalianAndUKPickers)
{
    TGKatFormFRA fra(0, nullptr);
    EXPECT_EQ(fra.width(), 569);
    // Has to stop the test on a mismatch, because the next line indexes into the buttons.
    ASSERT_EQ(fra.Buttons().size(), 5u);
    fra.Buttons()[1]->click();
    // The value is the position plus one, so the button at index 1 gives 2. The click also closes
    // the dialog as accepted.
    EXPECT_EQ(fra.GKFra(), 2);
    EXPECT_EQ(fra.result(), QDialog::Accepted);
    for (TLastPickerForm* picker :
         std::initializer_list<TLastPickerForm*>{new TGKatFormITA(1, nullptr), new TGKatFormUK(1, nullptr)}) {
        // Takes over the raw pointer from the list, so each picker is deleted at the end of its
        // own pass.
        std::unique_ptr<TLastPickerForm> owner(picker);
        const int height = picker->Buttons().front()->height();
        for (QPushButton* b : picker->Buttons())
            EXPECT_EQ(b->maximumHeight(), picker->Buttons().front()->maximumHeight());
        EXPECT_GT(height, 0);
    }
}

} // namespace
