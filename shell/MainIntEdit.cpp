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

void TMainIntEdit::focusOutEvent(QFocusEvent* Event)
{
    QDoubleSpinBox::focusOutEvent(Event);
    if (OnExit)
        OnExit();
}

void TMainIntEdit::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        interpretText();
        if (OnEnter)
            OnEnter();
        return;
    }
    QDoubleSpinBox::keyPressEvent(Event);
}
