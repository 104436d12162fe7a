/*
 * Runs the real Qt dialog and checks its captions, geometry, default button and results. Some
 * tests build a TOmnuDialogForm and read it without showing it. The others call a function that
 * blocks in a modal loop, so PressWhenShown has to be called first: its timer fires inside that
 * loop, inspects the form and ends it. The fixture sets the German texts before each test and
 * removes them afterwards, and forms take the table that is set when they are built.
 */
#include "OmnuDialog.h"
#include "ProcessMessages.h"

#include "LangFixture.h"
#include "TestHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// Waits in the running modal loop for the dialog, lets the test look at it, then presses a button.
void PressWhenShown(TMsgDlgBtn Button, std::function<void(TOmnuDialogForm&)> Inspect = {})
{
    // The timer must outlive this function, which returns before the dialog is opened. It is also
    // the context object of the connection, so the lambda goes when the timer does.
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        TOmnuDialogForm* form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TOmnuDialogForm*>(w); f && f->isVisible())
                form = f;
        if (!form) {
            // Gives up after about 500 ticks of 5 ms, roughly 2.5 seconds, so that a dialog that
            // never appears leaves no timer behind for later tests.
            if (++*tries > 500)
                timer->deleteLater();
            return;
        }
        // Deletion is deferred because this code runs inside the timer's own signal and still uses
        // the lambda's captures below.
        timer->deleteLater();
        if (Inspect)
            Inspect(*form);
        // Without the wanted button the form is closed with 0. The modal call then returns and the
        // test fails on its result instead of hanging.
        if (QPushButton* push = form->ButtonOf(Button))
            push->click();
        else
            form->done(0);
    });
    timer->start(5);
}

QStringList Captions(const TOmnuDialogForm& Form)
{
    QStringList captions;
    for (const auto& entry : Form.Buttons())
        captions << entry.second->text();
    return captions;
}

class OmnuDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadLangTable(german, QStringLiteral("deu.txt"));
        LoadLangTable(english, QStringLiteral("eng.txt"));
        OmnuDialog::SetTextList(&german);
    }
    // Runs before the fixture's members are destroyed, so no pointer to the two tables stays set.
    void TearDown() override { OmnuDialog::SetTextList(nullptr); }

    TLangList german;
    TLangList english;
};
} // namespace

TEST_F(OmnuDialogTest, ConfirmationWithGermanTextsAnswersNo)
{
    bool inspected = false;
    PressWhenShown(mbNo, [&](TOmnuDialogForm& form) {
        inspected = true;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Bestätigung"));
        EXPECT_TRUE(form.HasIcon());
        EXPECT_FALSE(form.MainIcon->pixmap().isNull());
        EXPECT_EQ(Captions(form),
                  (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein"), QStringLiteral("Abbrechen")}));
        // A failing ASSERT leaves only this lambda. PressWhenShown goes on to click the button, so
        // the modal loop still ends.
        ASSERT_NE(form.DefaultButton(), nullptr);
        EXPECT_EQ(form.DefaultButton(), form.ButtonOf(mbYes));
        EXPECT_TRUE(form.ButtonOf(mbYes)->isDefault());
        EXPECT_EQ(form.focusWidget(), form.ButtonOf(mbYes));
        // Ascending from left to right, all in the strip below the message.
        EXPECT_LT(form.ButtonOf(mbYes)->x(), form.ButtonOf(mbNo)->x());
        EXPECT_LT(form.ButtonOf(mbNo)->x(), form.ButtonOf(mbCancel)->x());
        // QRect::right() is left + width - 1, hence the + 1. The last button ends 11 pixels before
        // the right edge of the 488 wide dialog.
        EXPECT_EQ(form.ButtonOf(mbCancel)->geometry().right() + 1, 488 - 11);
        EXPECT_EQ(form.ButtonOf(mbYes)->height(), 25);
        EXPECT_EQ(form.ButtonOf(mbYes)->y(), 11);
    });
    EXPECT_EQ(OmnuDialog::ShowMessageDlg(QStringLiteral("Soll das Projekt gespeichert werden?"),
                                         mtConfirmation, {mbYes, mbNo, mbCancel}),
              7);
    EXPECT_TRUE(inspected);
}

TEST_F(OmnuDialogTest, OneLineWarningHasClientHeight101AndTheBarAdds39)
{
    TOmnuDialogForm plain(QString(), QString(), QStringLiteral("Achtung"), mtWarning, {mbOK}, false);
    // The pixel numbers below hold only at 96 dots per inch, so the test stops here at another
    // resolution.
    ASSERT_EQ(plain.logicalDpiY(), 96);
    EXPECT_EQ(plain.height(), 101);
    EXPECT_EQ(plain.width(), 488);
    EXPECT_EQ(plain.Layout().MemoTopMargin, 19);
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Warnung"));
    // The form is never shown, so isVisible() would be false for every child. isHidden() tells
    // whether the bar itself was hidden.
    EXPECT_TRUE(plain.ProgressBar1->isHidden());

    TOmnuDialogForm wait(QString(), QString(), QStringLiteral("Achtung"), mtWarning, {}, true);
    // 101 + 39. The strip below the message keeps its 47 pixels even without buttons.
    EXPECT_EQ(wait.height(), 140);
    EXPECT_FALSE(wait.ProgressBar1->isHidden());
    EXPECT_TRUE(wait.Buttons().empty());
    EXPECT_EQ(wait.DefaultButton(), nullptr);
    wait.SetProgressPosition(20);
    EXPECT_EQ(wait.ProgressBar1->value(), 20);
    EXPECT_EQ(wait.ProgressBar1->minimum(), 0);
    EXPECT_EQ(wait.ProgressBar1->maximum(), 100);
}

TEST_F(OmnuDialogTest, WrappedMessageCountsItsLines)
{
    const QString longText =
        QStringLiteral("Dieser Text ist so lang, dass er im Meldungsbereich des Dialoges "
                       "nicht in eine Zeile passt und daher umgebrochen werden muss, "
                       "auch wenn der Dialog recht breit ist.");
    TOmnuDialogForm form(QString(), QString(), longText, mtInformation, {mbOK}, false);
    // Solves the height formula for the number of lines, because where the text wraps depends on
    // the font. The next check then proves that the division left no remainder.
    const int lines = (form.height() - 47 - 22) / 16;
    EXPECT_GE(lines, 2);
    EXPECT_EQ(form.height(), lines * 16 + 22 + 47);
    // One line and two lines both give a height of 101, but a single line would have a margin of
    // 19. The 11 shows that the text really wrapped.
    EXPECT_EQ(form.Layout().MemoTopMargin, 11);
}

TEST_F(OmnuDialogTest, CustomTypeKeepsTheDesignCaptionAndHasNoIcon)
{
    TOmnuDialogForm form(QString(), QString(), QStringLiteral("Text"), mtCustom, {mbOK}, false);
    // The custom type has title number 0, so no text replaces the caption the form was designed
    // with.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("OmnuDialogForm"));
    EXPECT_FALSE(form.HasIcon());
    EXPECT_TRUE(form.panelLeft->isHidden());
    EXPECT_EQ(form.MessageMemo->x(), 11);
    EXPECT_EQ(form.height(), 38 + 47);
}

TEST_F(OmnuDialogTest, CaptionAndInstruction)
{
    TOmnuDialogForm form(QStringLiteral("Eigener Titel"), QStringLiteral("Hinweis"),
                         QStringLiteral("Zeile 1\nZeile 2"), mtError, {mbOK, mbCancel}, false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Eigener Titel"));
    EXPECT_FALSE(form.MainInstructionLabel->isHidden());
    EXPECT_EQ(form.MainInstructionLabel->palette().color(QPalette::WindowText), QColor(0, 51, 153));
    EXPECT_EQ(form.MainInstructionLabel->font().pointSize(), 12);
    EXPECT_EQ(form.MessageMemo->font().pointSize(), 9);
    // Not centred under an instruction.
    EXPECT_EQ(form.Layout().MemoTopMargin, 11);
    const int instruction = form.MainInstructionLabel->height();
    EXPECT_GT(instruction, 0);
    // The label's height depends on the font and is read from the form. 15 is 11 + 4 around the
    // instruction, and 2 * 16 + 22 is the message.
    EXPECT_EQ(form.height(), std::max(instruction + 15 + 2 * 16 + 22, 54) + 47);
    EXPECT_EQ(form.DefaultButton(), form.ButtonOf(mbOK));
}

TEST_F(OmnuDialogTest, EnglishTextsAndMissingTexts)
{
    OmnuDialog::SetTextList(&english);
    TOmnuDialogForm form(QString(), QString(), QStringLiteral("x"), mtConfirmation, {mbYes, mbNo, mbYesToAll},
                         false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Confirmation"));
    EXPECT_EQ(Captions(form),
              (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("A&ll Yes")}));

    // A table without them, or none yet (a failure at start): the German captions, never blank ones.
    TLangList empty;
    // The list type is spelled out because a pointer and nullptr give no common type to deduce.
    // nullptr comes last, so the local table is no longer set when it is destroyed.
    for (const TLangList* table : std::initializer_list<const TLangList*>{&empty, nullptr}) {
        OmnuDialog::SetTextList(table);
        TOmnuDialogForm bare(QString(), QString(), QStringLiteral("x"), mtError, {mbOK, mbCancel}, false);
        EXPECT_EQ(bare.windowTitle(), QStringLiteral("Fehler"));
        EXPECT_EQ(Captions(bare), (QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}));
    }
}

TEST_F(OmnuDialogTest, DefaultButtonsOfTheSets)
{
    TOmnuDialogForm retry(QString(), QString(), QStringLiteral("x"), mtError, {mbAbort, mbRetry, mbIgnore},
                          false);
    EXPECT_EQ(retry.DefaultButton(), retry.ButtonOf(mbRetry));
    TOmnuDialogForm cancel(QString(), QString(), QStringLiteral("x"), mtError, {mbCancel}, false);
    EXPECT_EQ(cancel.DefaultButton(), nullptr);
    EXPECT_FALSE(cancel.ButtonOf(mbCancel)->isDefault());
}

TEST_F(OmnuDialogTest, HelpClosesWithMinusOne)
{
    PressWhenShown(mbHelp);
    EXPECT_EQ(OmnuDialog::ShowMessageDlgWithInstruction(QStringLiteral("Frage"), QStringLiteral("Text"),
                                                        mtInformation, {mbOK, mbHelp}),
              -1);
}

TEST_F(OmnuDialogTest, InstalledHookShowsTheDialog)
{
    // Has to stand before the install, so that the hook put back is the earlier one and not the
    // dialog's.
    MessageCollector restore; // puts the previous hook back
    OmnuDialog::InstallMessageHook();
    PressWhenShown(mbYes, [](TOmnuDialogForm& form) {
        EXPECT_EQ(form.MessageMemo->toPlainText(), QStringLiteral("Löschen?"));
    });
    EXPECT_EQ(UniObject::ShowLibraryMessage(QStringLiteral("Löschen?"), mtConfirmation, {mbYes, mbNo}, 0), 6);
}

TEST_F(OmnuDialogTest, ServerMessagesShowTheDialogToo)
{
    MessageCollector restore;
    OmnuDialog::InstallMessageHook();
    const ProcessMessages::THook hook = ProcessMessages::Hook();
    ASSERT_TRUE(hook);
    PressWhenShown(mbOK, [](TOmnuDialogForm& form) {
        EXPECT_EQ(form.MessageMemo->toPlainText(), QStringLiteral("Die Datei >x.cdb< wurde nicht gefunden!"));
    });
    // This hook takes the buttons as a bare bit value, here 4 for OK alone.
    EXPECT_EQ(hook(QStringLiteral("Die Datei >x.cdb< wurde nicht gefunden!"), mtError,
                   TMsgDlgButtons{mbOK}.Bits(), 0),
              mrOk);
    // Emptied by hand so that later tests in this process do not open a dialog through it.
    ProcessMessages::SetHook({});
}

TEST_F(OmnuDialogTest, HookOffTheInterfaceThreadAnswersWithoutWindow)
{
    // Qt widgets may be used only on the interface thread, so on a worker the hook has to answer
    // by itself: No for a question, OK for a plain message.
    const TMessageHook hook = OmnuDialog::MessageHook();
    int answerYesNo = 0;
    int answerOk = 0;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        answerYesNo = hook(QStringLiteral("Frage"), mtConfirmation, {mbYes, mbNo}, 0);
        answerOk = hook(QStringLiteral("Meldung"), mtError, {mbOK}, 0);
    }));
    worker->start();
    // This blocks the interface thread without running its events, so a hook that waited for that
    // thread would never return. The answers are read only after the worker has ended.
    worker->wait();
    EXPECT_EQ(answerYesNo, 7);
    EXPECT_EQ(answerOk, 1);
}
