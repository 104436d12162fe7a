// Smoke tests of the load pages of Spain, Italy, France and the UK and of their pickers.
#include "LastParameterLandForm.h"
#include "InputTestSupport.h"
#include "LastPickerForm.h"
#include "NumericEdit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class LastParameterLandFormTest : public ::testing::Test
{
protected:
    template <class Page> Page* Open() { return p.OpenPage<Page>(sheet); }

    GermanProject p;
    ScriptedMessages messages;
    QWidget sheet;
};

TEST_F(LastParameterLandFormTest, TheExposedSiteSectionShowsOnTheFrenchPageOnly)
{
    const auto check = [](TLastParameterLandForm* page, bool french) {
        EXPECT_EQ(page->pnlExponiert->isVisible(), french) << qPrintable(page->objectName());
        EXPECT_TRUE(page->rbDEU_WindLastZone->isChecked()) << qPrintable(page->objectName());
        EXPECT_TRUE(page->rbDEU_SchneelastZone->isChecked()) << qPrintable(page->objectName());
    };
    check(Open<TLastParameterFormESP>(), false);
    check(Open<TLastParameterFormITA>(), false);
    check(Open<TLastParameterFormFRA>(), true);
    check(Open<TLastParameterFormUK>(), false);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(LastParameterLandFormTest, TerrainPickerStoresAButtonsValueAndTheWindowButtonKeepsIt)
{
    const TLastParameterESP loads = p.project.getLastparameter<TLastParameterESP>();
    loads.SetGelaendekategorie(EgkII);
    auto* page = Open<TLastParameterFormESP>();
    EXPECT_EQ(page->editGelaende->text(), QStringLiteral("Kategorie II"));
    page->ExecPicker = [](TLastPickerForm& picker) {
        picker.show();
        picker.close(); // the window's close button
        return picker.Value();
    };
    page->ChooseGelaende();
    EXPECT_EQ(loads.GetGelaendekategorie(), EgkII);
    page->ExecPicker = [](TLastPickerForm& picker) {
        picker.show();
        picker.Buttons()[3]->click();
        return picker.Value();
    };
    page->ChooseGelaende();
    EXPECT_EQ(loads.GetGelaendekategorie(), EgkIV);
    EXPECT_EQ(page->editGelaende->text(), QStringLiteral("Kategorie IV"));
}

TEST_F(LastParameterLandFormTest, ItalianDistanceIsShownInKilometres)
{
    auto* page = Open<TLastParameterFormITA>();
    EXPECT_TRUE(page->KartenImage_DEU->text().contains(QStringLiteral("keine Lastzonenkarten")));
    page->editAbstandZurKueste->setValue(12.5);
    EXPECT_EQ(p.project.getLastparameter<TLastParameterITA>().GetAbstandZurKueste(), 12500);
    EXPECT_DOUBLE_EQ(page->editAbstandZurKueste->value(), 12.5);
}

TEST(LastPickerFormTest, ButtonsInValueOrderAndOneHeightForTheItalianAndUKPickers)
{
    TGKatFormFRA fra(0, nullptr);
    EXPECT_EQ(fra.width(), 569);
    ASSERT_EQ(fra.Buttons().size(), 5u);
    fra.Buttons()[1]->click();
    EXPECT_EQ(fra.GKFra(), 2);
    EXPECT_EQ(fra.result(), QDialog::Accepted);
    for (TLastPickerForm* picker :
         std::initializer_list<TLastPickerForm*>{new TGKatFormITA(1, nullptr), new TGKatFormUK(1, nullptr)}) {
        std::unique_ptr<TLastPickerForm> owner(picker);
        const int height = picker->Buttons().front()->height();
        for (QPushButton* b : picker->Buttons())
            EXPECT_EQ(b->maximumHeight(), picker->Buttons().front()->maximumHeight());
        EXPECT_GT(height, 0);
    }
}

} // namespace
