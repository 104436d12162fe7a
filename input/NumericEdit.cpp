#include "NumericEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
const QColor BelowRangeColour(255, 200, 200);
} // namespace

TNumericEdit::TNumericEdit(double Minimum, double Maximum, int Decimals, const QString& Suffix,
                           QWidget* Parent)
    : QDoubleSpinBox(Parent)
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setDecimals(Decimals);
    setRange(Minimum, Maximum);
    setSuffix(Suffix);
    setKeyboardTracking(true);
    setAlignment(Qt::AlignRight);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        UpdateColour();
        if (!FQuiet && OnValueChanged)
            OnValueChanged(value);
    });
}

void TNumericEdit::SetValueQuietly(double Value)
{
    FQuiet = true;
    setValue(Value);
    FQuiet = false;
    UpdateColour();
}

void TNumericEdit::SetLowerCriticalPoint(bool On)
{
    FLowerCritical = On;
    UpdateColour();
}

void TNumericEdit::UpdateColour()
{
    const bool below = FLowerCritical && value() <= minimum();
    if (below == FShownBelowRange)
        return;
    FShownBelowRange = below;
    QPalette p = palette();
    p.setColor(QPalette::Base, below ? BelowRangeColour : QPalette().color(QPalette::Base));
    setPalette(p);
}

void TNumericEdit::keyPressEvent(QKeyEvent* Event)
{
    if (FEnterMovesFocus && (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)) {
        focusNextChild();
        Event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(Event);
}

void TNumericEdit::focusInEvent(QFocusEvent* Event)
{
    SetLowerCriticalPoint(false);
    QDoubleSpinBox::focusInEvent(Event);
}

void TNumericEdit::mousePressEvent(QMouseEvent* Event)
{
    QDoubleSpinBox::mousePressEvent(Event);
    selectAll();
}
