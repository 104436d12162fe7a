#pragma once

// The small pictures of the input pages, drawn here as neutral placeholders: the three input-mode
// buttons and the validity icons of the loads.

#include <QIcon>
#include <QPixmap>

namespace InputPictures {
enum TModeImage : int
{
    imgManuell,
    imgPLZ,
    imgMapQuery,
};
// A 32 x 32 tool-button picture.
QIcon ModeIcon(TModeImage Image);
// A 16 x 16 tick on green for a valid load, a cross on red for an invalid one.
QPixmap ValidIcon(bool Valid);
} // namespace InputPictures
