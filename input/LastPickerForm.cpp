/*
 * Builds a modal picker with one button per choice, stacked in one column; a click sets the value
 * and accepts the dialog.
 */
#include "LastPickerForm.h"

#include <QGridLayout>
#include <QPushButton>

TLastPickerForm::TLastPickerForm(const LastPicker::TPicker& Picker, int Value, QWidget* Parent)
    : QDialog(Parent)
    , FValue(Value)
{
    setModal(true);
    setWindowTitle(Picker.Caption);
    setFixedWidth(569);
    auto* grid = new QGridLayout(this);
    // 0 means no common height, so each button keeps the height of its own caption.
    const int common =
        Picker.CommonHeight ? LastPicker::CommonButtonHeight(Picker.Buttons, PickerButtonHeight) : 0;
    for (int i = 0; i < Picker.Buttons.size(); ++i) {
        auto* button = new QPushButton(LastPicker::Wrap(Picker.Buttons[i], 60), this);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (common > 0)
            button->setFixedHeight(common);
        grid->addWidget(button, i, 0);
        connect(button, &QPushButton::clicked, this, [this, i] {
            // Values count from 1: the third button has i = 2 and stores 3.
            FValue = i + 1;
            accept();
        });
        FButtons.push_back(button);
    }
}
