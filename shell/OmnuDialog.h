#pragma once

// The planner's own message dialog: a white message area with the icon of the dialog type, an
// optional main instruction above the message, an optional progress bar and a strip of buttons.
// Titles and captions come from the language text list, so they follow the loaded language.

#include "LibrarySettings.h"
#include "OmnuDialogRules.h"

#include <QDialog>
#include <QString>

#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class TLangList;

class TOmnuDialogForm : public QDialog
{
public:
    // Builds the dialog without an owner and does not show it. Without a main instruction the
    // label is hidden; with ShowProgressBar the bar is shown (a wait window).
    TOmnuDialogForm(const QString& Caption_, const QString& Maininstruction, const QString& MessageText,
                    TMsgDlgType DlgType, TMsgDlgButtons Buttons, bool ShowProgressBar);
    ~TOmnuDialogForm() override;

    void SetProgressPosition(int Value);

    // The buttons in the order of creation (ascending bit order), with the button each stands for.
    const std::vector<std::pair<TMsgDlgBtn, QPushButton*>>& Buttons() const { return FButtons; }
    QPushButton* ButtonOf(TMsgDlgBtn Button) const;
    // The button that is the form's active control; nullptr when there is none.
    QPushButton* DefaultButton() const { return FDefaultButton; }
    // The layout the form was built with.
    const OmnuDialog::TLayout& Layout() const { return FLayout; }
    bool HasIcon() const { return FHasIcon; }

    // The components, reachable by callers (a wait window changes the bar's range or style).
    QFrame* clientPanel = nullptr;
    QWidget* panelLeft = nullptr;
    QLabel* MainIcon = nullptr;
    QWidget* panelMessage = nullptr;
    QLabel* MainInstructionLabel = nullptr;
    QPlainTextEdit* MessageMemo = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QWidget* bottomPanel = nullptr;

protected:
    // Escape and the window's close button answer Cancel, as the dialog of the class library did.
    void reject() override;

private:
    void BuildComponents();
    void CreateButtons(TMsgDlgButtons Buttons);
    int MeasureMessageLines(const QString& Text, int Width) const;

    std::vector<std::pair<TMsgDlgBtn, QPushButton*>> FButtons;
    QPushButton* FDefaultButton = nullptr;
    OmnuDialog::TLayout FLayout;
    bool FHasIcon = false;
};

namespace OmnuDialog {
// The text list the titles and captions come from (the planner's loaded language). Without one,
// or for a missing text, titles and captions are empty.
void SetTextList(const TLangList* Texts);
const TLangList* TextList();

// Run the dialog modally and answer the modal result of the pressed button (6 Yes, 7 No, 1 OK ...).
int ShowMessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
int ShowMessageDlgWithInstruction(const QString& MainInstruction, const QString& Msg, TMsgDlgType DlgType,
                                  TMsgDlgButtons Buttons);
int ShowMessageDlgWithCaption(const QString& Caption, const QString& MainInstruction, const QString& Msg,
                              TMsgDlgType DlgType, TMsgDlgButtons Buttons);

// The object-list library's message hook that shows this dialog. Off the user-interface thread, or
// without a widget application, it answers as the library does without a hook (logged, the safe
// choice), since a window cannot be opened there.
TMessageHook MessageHook();
// Installs MessageHook() as UniObject::MessageHook (the planner does so at start), and as the
// process's hook that server libraries forward their messages to.
void InstallMessageHook();
} // namespace OmnuDialog
