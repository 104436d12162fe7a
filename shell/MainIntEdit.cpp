/*
 * A spin box that remembers the exact preset beside the rounded value it shows, accepts either
 * decimal separator, and reports focus loss, Enter and Escape through callbacks.
 */
#include "MainIntEdit.h"

#include <QKeyEvent>

TMainIntEdit::TMainIntEdit(QWidget* Parent)
    : QDoubleSpinBox(Parent)
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setDecimals(2);
    setRange(0.0, 1000.0);
    setKeyboardTracking(false);
    resize(40, 21);
    hide();
}

// The shown value is read back after rounding and range limits: 2.3456 shows as 2.35, and
// CommitValue returns 2.3456 as long as the value stays 2.35. The range must therefore be set
// first.
void TMainIntEdit::SetPreset(double Value)
{
    setValue(Value);
    FPreset = Value;
    FPresetShown = value();
}

double TMainIntEdit::CommitValue() const
{
    return value() == FPresetShown ? FPreset : value();
}

QString TMainIntEdit::WithDecimalSeparator(QString Text) const
{
    const QString separator = locale().decimalPoint();
    return Text.replace(QLatin1Char('.'), separator).replace(QLatin1Char(','), separator);
}

QValidator::State TMainIntEdit::validate(QString& Text, int& Pos) const
{
    QString text = WithDecimalSeparator(Text);
    return QDoubleSpinBox::validate(text, Pos);
}

double TMainIntEdit::valueFromText(const QString& Text) const
{
    return QDoubleSpinBox::valueFromText(WithDecimalSeparator(Text));
}

void TMainIntEdit::focusOutEvent(QFocusEvent* Event)
{
    QDoubleSpinBox::focusOutEvent(Event);
    if (OnExit)
        OnExit();
}

void TMainIntEdit::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        // Keyboard tracking is off, so typed text is turned into the value before OnEnter runs.
        interpretText();
        if (OnEnter)
            OnEnter();
        return;
    }
    if (Event->key() == Qt::Key_Escape) {
        if (OnCancel)
            OnCancel();
        return;
    }
    QDoubleSpinBox::keyPressEvent(Event);
}
