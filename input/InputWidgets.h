#pragma once

// Small pieces the input pages share: panel colours, the divider beside the input column,
// pictures from the compressed resources fitted into a label, and zone lists opened by cursor-down.

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QString>

class QComboBox;
class QEvent;
class QWidget;

// A white label that shows a picture fitted into itself, keeping its aspect ratio, at every size.
class TPictureLabel : public QLabel
{
public:
    explicit TPictureLabel(QWidget* Parent = nullptr);
    // A null picture clears the label.
    void SetPicture(const QImage& Picture);
    const QImage& Picture() const { return FPicture; }

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Fit();

    QImage FPicture;
};

// A scroll area for a column of controls: as wide as the column needs, with its vertical scroll bar
// when the window is too low for the column, and following the column when its texts change.
class TColumnScrollArea : public QScrollArea
{
public:
    explicit TColumnScrollArea(QWidget* Parent = nullptr);
    void SetColumn(QWidget* Column);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

namespace InputWidgets {
// Fills the widget's background with the colour.
void Colour(QWidget* Widget, const QColor& Colour);
// The 3-pixel divider between the input column and the pictures, and its colour.
inline const QColor DividerColour(0x00, 0x30, 0x5E);
QWidget* Divider(QWidget* Parent);
// The grey input column of the load pages, 401 pixels wide.
QWidget* LoadColumn(QWidget* Parent);
// The picture of a compressed resource; null when it is missing or damaged.
QImage LoadPicture(const QString& Name);
// Opens the list when Event is the plain cursor-down key; true when it did.
bool OpenListOnCursorDown(QComboBox* List, const QEvent* Event);
// A load shown read-only beside the edits, in the planner's notation: "0,520 kN/m²".
QString LastText(double Wert);
// A note in red, wrapped, for the load pages.
QLabel* Hinweis(QWidget* Parent, const char* Name);
} // namespace InputWidgets
