/*
 * Covers the dialog for obstacles on the roof in two halves. The presenter is tested without a
 * window: it says for each key or button where the focus goes and whether to close. The form is
 * tested with real Qt events, from the typed digits through the numeric fields to the measures a
 * confirm handler reads from the presenter. Closing the form deletes it through a deferred event,
 * so tests that put it on the heap flush those events themselves, and those that put it on the
 * stack switch the deletion off.
 */
#include "InsertToteBereicheForm.h"

#include "NumericEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using P = TInsertToteBereichePresenter;

void Taste(QWidget* Ziel, Qt::Key Key)
{
    // The event is delivered at once to the given widget, whether or not that one has the focus,
    // so the result can be checked on the next line.
    QKeyEvent druck(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(Ziel, &druck);
}

// Digits and a decimal comma, key by key into the widget with the focus.
void Tippe(const QString& Text)
{
    for (const QChar c : Text) {
        // Qt's digit key codes follow one another, so '7' becomes Key_0 + 7. Any other character
        // is sent with the comma key, so the text may hold digits and commas only.
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Comma;
        QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // The focus widget is asked for each character; there must be one, which needs an active
        // window.
        QApplication::sendEvent(QApplication::focusWidget(), &druck);
    }
}

TEST(InsertToteBereichePresenterTest, KeysMoveTheFocusAsTheFieldsRun)
{
    const P p(nullptr);
    struct Fall
    {
        P::TFeld Feld;
        int Key;
        bool Schliessen;
        P::TFeld Fokus;
    };
    // Enter runs from width to length to OK, and the left arrow goes back one field but not past
    // the first. Key code 0 closes the dialog from either field. The height field has no
    // successor, so Enter there moves nothing.
    for (const Fall& f :
         {Fall{P::fBreite, P::KeyEnter, false, P::fLaenge}, Fall{P::fLaenge, P::KeyEnter, false, P::fOk},
          Fall{P::fLaenge, P::KeyLeft, false, P::fBreite}, Fall{P::fBreite, P::KeyLeft, false, P::fKeins},
          Fall{P::fBreite, 0, true, P::fKeins}, Fall{P::fLaenge, 0, true, P::fKeins},
          Fall{P::fHoehe, P::KeyEnter, false, P::fKeins}}) {
        const P::TReaktion r = p.Taste(f.Feld, f.Key);
        EXPECT_EQ(r.Schliessen, f.Schliessen) << int(f.Feld) << " " << f.Key;
        EXPECT_EQ(r.Fokus, f.Fokus) << int(f.Feld) << " " << f.Key;
    }
}

TEST(InsertToteBereichePresenterTest, ButtonsCloseAfterTheirHandler)
{
    P p(nullptr);
    int bestaetigt = 0;
    int geloescht = 0;
    // Both buttons must close even while no handler is set. These first calls do not count, so
    // each handler ends up with exactly one call, and Cancel adds none.
    EXPECT_TRUE(p.Ok().Schliessen);
    EXPECT_TRUE(p.Delete().Schliessen);
    p.OnConfirmed = [&] { ++bestaetigt; };
    p.OnDeleted = [&] { ++geloescht; };
    EXPECT_TRUE(p.Ok().Schliessen);
    EXPECT_TRUE(p.Delete().Schliessen);
    EXPECT_TRUE(p.Cancel().Schliessen);
    EXPECT_EQ(bestaetigt, 1);
    EXPECT_EQ(geloescht, 1);
}

TEST(InsertToteBereichePresenterTest, CaptionsAndTheLowerWidthRow)
{
    P p(nullptr);
    EXPECT_EQ(p.Caption(tbFenster), QStringLiteral("Dachfenster"));
    EXPECT_EQ(p.Caption(tbSchornstein), QStringLiteral("Schornstein"));
    EXPECT_EQ(p.Caption(tbGaube), QStringLiteral("Gaube"));
    EXPECT_EQ(p.Caption(tbSenkDach), QStringLiteral("Sperrbereich"));
    // The row for the lower width belongs to the dormer type alone, so it is hidden until that
    // type is set.
    EXPECT_FALSE(p.BreiteUntenSichtbar());
    p.SetTyp(tbGaube);
    EXPECT_TRUE(p.BreiteUntenSichtbar());
}

TEST(InsertToteBereicheFormTest, NewDialogShowsOneMetreEverywhereAndHidesTheDistanceRow)
{
    auto* form = new TInsertToteBereicheForm(nullptr, nullptr);
    // The form deletes itself on closing, hence the plain new without a delete; the guarded
    // pointer turns null when that has happened.
    QPointer<TInsertToteBereicheForm> guard(form);
    form->show();
    EXPECT_EQ(form->size(), QSize(304, 202));
    for (TNumericEdit* e :
         {form->edtBreite, form->edtBreiteUnten, form->edtLaenge, form->edtHoehe, form->edtAbstand}) {
        EXPECT_DOUBLE_EQ(e->value(), 1.0);
        EXPECT_EQ(e->text(), QStringLiteral("1.00 m").replace('.', QLocale().decimalPoint()));
        EXPECT_DOUBLE_EQ(e->minimum(), 0.0);
    }
    EXPECT_FALSE(form->pnlAbstand->isVisible());
    EXPECT_FALSE(form->pnlAbstand->isEnabled());
    EXPECT_FALSE(form->panelTyp->isVisible());
    EXPECT_FALSE(form->isModal());
    form->Presenter().SetTyp(tbGaube);
    // Changing the presenter's type does not touch the widgets; Anzeigen carries it over to the
    // radio button and the visible rows.
    form->Anzeigen();
    EXPECT_TRUE(form->rbGaube->isChecked());
    EXPECT_TRUE(form->pnlBreiteUnten->isVisible());
    EXPECT_FALSE(form->pnlAbstand->isVisible());
    form->btnCancel->click();
    // No event loop runs in the test, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(InsertToteBereicheFormTest, OkHandsTheValuesToTheHandlerThenGoes)
{
    auto* form = new TInsertToteBereicheForm(nullptr, nullptr);
    QPointer<TInsertToteBereicheForm> guard(form);
    TToterBereichMasse gelesen;
    // The measures are copied out inside the handler because form and presenter are gone
    // afterwards. It also shows that the edited values are in Masse before the handler runs.
    form->Presenter().OnConfirmed = [&] { gelesen = form->Presenter().Masse; };
    form->show();
    form->edtBreite->setValue(2.5);
    form->edtLaenge->setValue(0.8);
    form->btnOk->click();
    EXPECT_DOUBLE_EQ(gelesen.Breite, 2.5);
    EXPECT_DOUBLE_EQ(gelesen.Laenge, 0.8);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(InsertToteBereicheFormTest, EnterAndLeftArrowMoveTheFocus)
{
    TInsertToteBereicheForm form(nullptr, nullptr);
    // The form is on the stack here, so Qt must not delete it when it closes.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    // Focus changes take effect only in the active window.
    QApplication::setActiveWindow(&form);
    form.edtBreite->setFocus();
    Taste(form.edtBreite, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.edtLaenge);
    Taste(form.edtLaenge, Qt::Key_Left);
    EXPECT_EQ(form.focusWidget(), form.edtBreite);
    form.edtLaenge->setFocus();
    Taste(form.edtLaenge, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.btnOk);
}

// As the planner types a roof window: the width, Enter, the length, Enter, Enter on OK. The field
// Enter leads to takes what is typed in place of its value, and OK takes it to the centimetre.
TEST(InsertToteBereicheFormTest, TypedCentimetresReachTheHandlerAsTyped)
{
    TInsertToteBereicheForm form(nullptr, nullptr);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    TToterBereichMasse gelesen;
    form.Presenter().OnConfirmed = [&] { gelesen = form.Presenter().Masse; };
    form.show();
    QApplication::setActiveWindow(&form);
    // Opened as the roof view opens it: the width focused and selected.
    form.edtBreite->setFocus();
    // With the old value selected, the first digit replaces it instead of being added to it.
    form.edtBreite->selectAll();
    ASSERT_EQ(QApplication::focusWidget(), form.edtBreite);
    Tippe(QStringLiteral("0,78"));
    Taste(form.edtBreite, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form.edtLaenge);
    Tippe(QStringLiteral("1,18"));
    // The unit remains behind the typed digits. The old 1.00 is gone without a selectAll here, so
    // moving on with Enter has selected the field's content.
    EXPECT_EQ(form.edtLaenge->text(), QStringLiteral("1,18 m"));
    Taste(form.edtLaenge, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form.btnOk);
    form.btnOk->click();
    EXPECT_DOUBLE_EQ(gelesen.Breite, 0.78);
    EXPECT_DOUBLE_EQ(gelesen.Laenge, 1.18);
}

} // namespace
