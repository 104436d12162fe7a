#pragma once

// The main window's single in-place numeric editor, shared by the dimension chains of every view:
// a value in metres with two decimals inside the range the view sets. Enter moves the focus away,
// and every loss of the focus commits (there is no cancel).

#include <QDoubleSpinBox>

#include <functional>

class TMainIntEdit : public QDoubleSpinBox
{
public:
    explicit TMainIntEdit(QWidget* Parent);

    // Raised when the editor loses the focus (Enter, a click elsewhere, a change of page).
    std::function<void()> OnExit;
    // Raised on Enter; the window moves the focus to its toolbar.
    std::function<void()> OnEnter;

protected:
    void focusOutEvent(QFocusEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
};
