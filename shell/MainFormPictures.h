#pragma once

// The pictures of the planner's windows, drawn here as plain neutral placeholders: toolbar images
// by their index in the window's image list, the logo, the navigation arrows and the splash.

#include <QIcon>
#include <QPixmap>

namespace MainFormPictures {
// Image list indices of the window's actions.
enum TImage : int
{
    imgOpen,
    imgExit,
    imgSave,
    imgNew,
    imgAbout,
    imgDE,
    imgES,
    imgFR,
    imgGB,
    imgGR,
    imgIT,
    imgCalc,
    imgUpdate,
};

QIcon ToolIcon(int Image);
QPixmap Logo(int Width, int Height);
// The arrow of Next (Forward) or Back in one of the button's states.
enum TArrowState : int
{
    asNormal,
    asMouseOver,
    asDown,
    asNotEnabled,
};
QPixmap Arrow(bool Forward, TArrowState State);
QPixmap Splash();
} // namespace MainFormPictures
