#pragma once

// The main window's single in-place numeric editor, shared by the dimension chains of every view:
// a value in metres with two decimals inside the range the view sets. Enter moves the focus away,
// and every loss of the focus commits; Escape closes it without committing. A value left as shown
// commits the exact value the view gave, not its rounding to two decimals, so that a dimension
// opened by mistake changes nothing. A decimal comma and a decimal point both read as the decimal
// separator, whichever notation the planner's language writes: "2.5" is never taken for 25 beside
// German texts.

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
    // Raised on Escape; the window closes the editor without committing.
    std::function<void()> OnCancel;

    // Shows Value (rounded to the two decimals) as the value to edit.
    void SetPreset(double Value);
    // The value to commit: the preset itself while the shown value was left as it was.
    double CommitValue() const;

    QValidator::State validate(QString& Text, int& Pos) const override;

protected:
    double valueFromText(const QString& Text) const override;
    void focusOutEvent(QFocusEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    // Text with either separator written as the locale's decimal separator; lengths of a few metres
    // have no group separator to lose.
    QString WithDecimalSeparator(QString Text) const;

    double FPreset = 0.0;
    double FPresetShown = 0.0;
};
