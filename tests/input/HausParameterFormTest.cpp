// Smoke tests of the house page on screen: a new and a stored project, redrawing both previews
// after a change, the chain highlighted while the length edit has the focus, and the Enter chain.
#include "HausParameterForm.h"
#include "InputPages.h"
#include "InputTestSupport.h"
#include "NumericEdit.h"
#include "PageCatalogue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Shows the house page in a real window on a new German project and drives it through its widgets.
// Tests store what they need in the project before Open(), because the page takes its first values
// from there. The edits show metres while the house keeps millimetres, so 300 stored appears as
// 0.3. The sheet is the form's parent and is declared after the project, so it goes first when a
// test ends.
class HausParameterFormTest : public ::testing::Test
{
protected:
    void Open()
    {
        TPageContext context;
        context.Project = &p.project;
        context.IsLocal = true;
        context.Texts = &p.texts;
        form = new THausParameterForm(&sheet);
        form->SchraubenRandAbstandBeruecksichtigen = true;
        form->OnParameterChanged = [this] { ++changes; };
        form->Init(&sheet, context);
        sheet.resize(1100, 700);
        sheet.show();
        // Focus changes take effect in the active window, and both showing and activating arrive
        // as events. Without these two lines the visibility, focus and Enter checks would read a
        // window that is not ready yet.
        QApplication::setActiveWindow(&sheet);
        QApplication::processEvents();
    }

    GermanProject p;
    ScriptedMessages messages;
    QWidget sheet;
    THausParameterForm* form = nullptr;
    int changes = 0;
};

TEST_F(HausParameterFormTest, OpensOnANewProject)
{
    Open();
    EXPECT_TRUE(form->DachtypButtons.at(dtSatteldach)->isChecked());
    EXPECT_FALSE(form->DachtypButtons.at(dtWalmdach_Giebelseite)->isEnabled());
    EXPECT_FALSE(form->editUEFirst->isVisible());
    EXPECT_DOUBLE_EQ(form->editHoehe->value(), 5.0);
    EXPECT_GT(form->HausAnsichtSeite()->UpdateCount(), 0);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(HausParameterFormTest, OpensOnAStoredMonoPitchRoofWithPurlins)
{
    p.haus.SetDachtyp(dtPultdach);
    p.haus.SetDachdeckung(ddTrapez);
    p.haus.SetBefestigungsArt(baPfetten);
    p.haus.SetPfettenAbstand(1200);
    p.haus.SetGebaeudelaenge(8000);
    p.haus.SetGebaeudebreite(6000);
    p.haus.SetUeberhangFirst(300);
    Open();
    EXPECT_TRUE(form->DachtypButtons.at(dtPultdach)->isChecked());
    EXPECT_TRUE(form->DeckungButtons.at(ddTrapez)->isChecked());
    EXPECT_TRUE(form->rbPfetten->isChecked());
    EXPECT_TRUE(form->editUEFirst->isVisible());
    EXPECT_DOUBLE_EQ(form->editUEFirst->value(), 0.3);
    // The panel has to be visible just while the house takes the Hochsicken into account; with
    // that flag off the line holds whatever the panel does.
    EXPECT_TRUE(form->pnlSickenAbstand->isVisible() || !p.haus.GetHochsickenBeachten());
}

TEST_F(HausParameterFormTest, AChangeRedrawsBothPreviews)
{
    Open();
    // Opening the page already draws both views, so the counts are taken afterwards and the edit
    // must raise them further.
    const int side = form->HausAnsichtSeite()->UpdateCount();
    const int front = form->HausAnsichtFront()->UpdateCount();
    form->editHoehe->setValue(6.0);
    EXPECT_EQ(p.haus.GetGebaeudehoehe(), 6000);
    EXPECT_GT(form->HausAnsichtSeite()->UpdateCount(), side);
    EXPECT_GT(form->HausAnsichtFront()->UpdateCount(), front);
    EXPECT_GT(changes, 0);
}

// A new pitch changes the building width: the page says so below its dimensions, and the next entry
// takes the notice away.
TEST_F(HausParameterFormTest, AWidthDerivedFromThePitchIsToldOnThePage)
{
    p.haus.SetDachtyp(dtSatteldach);
    p.haus.SetDachdeckung(ddPfanne);
    p.haus.SetGebaeudelaenge(8000);
    p.haus.SetGebaeudebreite(7000);
    p.haus.SetGebaeudehoehe(5000);
    p.haus.SetDachneigung(20);
    p.haus.SetUeberhangOrt(500);
    p.haus.SetUeberhangTraufe(500);
    Open();
    EXPECT_FALSE(form->lblAbgeleitet->isVisible());
    const double breite = p.haus.GetGebaeudebreite();
    form->editDachneigung->setValue(p.haus.GetDachneigung() + 10);
    // The test stops here if the pitch left the width alone, since the page would then have
    // nothing to tell and the checks below would mean nothing.
    ASSERT_NE(p.haus.GetGebaeudebreite(), breite);
    EXPECT_TRUE(form->lblAbgeleitet->isVisible());
    EXPECT_TRUE(form->lblAbgeleitet->text().startsWith(QStringLiteral("Gebäudebreite von ")))
        << form->lblAbgeleitet->text().toStdString();
    form->editHoehe->setValue(form->editHoehe->value() + 1);
    EXPECT_FALSE(form->lblAbgeleitet->isVisible());
}

// The chain numbers belong to the two views, and -1 means that no chain is selected. Moving the
// focus from length to height must clear 60 in the side view as well as select 5 in the front
// view.
TEST_F(HausParameterFormTest, LengthEditHighlightsChainSixty)
{
    Open();
    form->editLaenge->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->HausAnsichtSeite()->SelectedMasskette(), 60);
    EXPECT_EQ(form->HausAnsichtFront()->SelectedMasskette(), -1);
    form->editHoehe->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->HausAnsichtSeite()->SelectedMasskette(), -1);
    EXPECT_EQ(form->HausAnsichtFront()->SelectedMasskette(), 5);
}

TEST_F(HausParameterFormTest, EnterFollowsThePagesChainAndTheCrossSectionHeightIgnoresIt)
{
    Open();
    // Gives the widget the focus, sends it a Return key press directly and reports which widget
    // has the focus afterwards. The events are processed before the key so that the focus change
    // has reached the page, and again after it so that a move has settled.
    const auto enter = [](QWidget* From) {
        From->setFocus();
        QApplication::processEvents();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(From, &key);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    EXPECT_EQ(enter(form->editDachneigung), form->editUEOrt);
    EXPECT_EQ(enter(form->editSparrenanzahl), form->editLaenge);
    // A new project has a gable roof, where the ridge overhang is hidden, so the chain goes from
    // the eaves overhang straight to the spacing.
    EXPECT_EQ(enter(form->editUETraufe), form->editSparrenabstand);
    EXPECT_EQ(enter(form->editSparrenBreite), form->editSparrenHoehe);
    // The height is the end of the chain, so Enter leaves the focus where it is.
    EXPECT_EQ(enter(form->editSparrenHoehe), form->editSparrenHoehe);
}

// A rafter or purlin without width or height holds no fastener, and the calculation refuses it: the
// page takes a section from 1 mm.
TEST_F(HausParameterFormTest, TheSectionStartsAtOneMillimetre)
{
    Open();
    for (TNumericEdit* edit : {form->editSparrenBreite, form->editSparrenHoehe}) {
        EXPECT_EQ(edit->minimum(), 1.0) << edit->objectName().toStdString();
        // Zero lies below the minimum, and the edit raises it to 1 instead of keeping the old
        // value.
        edit->setValue(0);
        EXPECT_EQ(edit->value(), 1.0) << edit->objectName().toStdString();
    }
}

TEST(InputPagesHausTest, TheHousePageIsRegistered)
{
    TPageCatalogue catalogue;
    InputPages::Register(catalogue);
    EXPECT_TRUE(catalogue.Has(piHausdaten));
}

} // namespace
