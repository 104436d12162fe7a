#pragma once

// The validated numeric edit of the input pages: a range, a number of decimals and a suffix. What
// the planner types stays in the field as typed (a decimal comma or point, either way) and is
// committed once, when the editing finishes: Enter, Tab or the focus leaving. A number outside the
// range is refused with a short message naming the field and its range, and the field shows the
// value in force again. A value the page writes itself (SetValueQuietly) is not reported. Enter
// moves the focus to the next control, a click or a focus that comes by key or from the page
// selects the whole text. With the lower critical
// point on, a value at or below the minimum is shown in the below-range colour until entered.

#include <QDoubleSpinBox>

#include <functional>
#include <optional>

class TNumericEdit : public QDoubleSpinBox
{
public:
    TNumericEdit(double Minimum, double Maximum, int Decimals, const QString& Suffix,
                 QWidget* Parent = nullptr);

    // Shows Value without reporting it.
    void SetValueQuietly(double Value);
    // Commits what is typed, as finishing the editing does; false when it is refused. A page that
    // shows its state again when a field is left calls it first, or the entry would be lost.
    bool Commit();
    void SetLowerCriticalPoint(bool On);
    bool IsShownBelowRange() const { return FShownBelowRange; }
    // Off where the page steers Enter itself: the key then goes on as the spin box treats it.
    void SetEnterMovesFocus(bool On) { FEnterMovesFocus = On; }
    // The name the refusal names; without one, the text of the label whose buddy the edit is.
    void SetFieldName(const QString& Name) { FFieldName = Name; }
    QString FieldName() const;

    // The number an entry stands for: blanks and the suffix ignored, a decimal comma or point, at
    // most Decimals decimals; nothing for an incomplete or foreign text.
    static std::optional<double> ParseEntry(QString Text, const QString& Suffix, int Decimals);

    std::function<void(double)> OnValueChanged;

protected:
    QValidator::State validate(QString& Text, int& Pos) const override;
    double valueFromText(const QString& Text) const override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // The wheel over a field must not change a value the planner did not type.
    void wheelEvent(QWheelEvent* Event) override;

private:
    void UpdateColour();
    // Before the entry is committed: a number outside the range is refused (message, value in
    // force shown again); false then.
    bool CheckEntry();

    bool FQuiet = false;
    bool FEnterMovesFocus = true;
    bool FLowerCritical = false;
    bool FShownBelowRange = false;
    bool FChecking = false;
    QString FFieldName;
};
