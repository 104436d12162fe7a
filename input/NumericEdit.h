#pragma once

// The validated numeric edit of the input pages: a range, a number of decimals and a suffix; every
// change of the value is committed at once through OnValueChanged, except while the page writes
// the value itself (SetValueQuietly). Enter moves the focus to the next control, a click selects
// the whole text. With the lower critical point on, a value at or below the minimum is shown in
// the below-range colour until the edit is entered.

#include <QDoubleSpinBox>

#include <functional>

class TNumericEdit : public QDoubleSpinBox
{
public:
    TNumericEdit(double Minimum, double Maximum, int Decimals, const QString& Suffix,
                 QWidget* Parent = nullptr);

    // Shows Value without reporting it.
    void SetValueQuietly(double Value);
    void SetLowerCriticalPoint(bool On);
    bool IsShownBelowRange() const { return FShownBelowRange; }
    // Off where the page steers Enter itself: the key then goes on as the spin box treats it.
    void SetEnterMovesFocus(bool On) { FEnterMovesFocus = On; }

    std::function<void(double)> OnValueChanged;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    void UpdateColour();

    bool FQuiet = false;
    bool FEnterMovesFocus = true;
    bool FLowerCritical = false;
    bool FShownBelowRange = false;
};
