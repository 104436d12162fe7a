#pragma once

// Small pieces the input pages share: panel colours, the divider beside the input column, and
// pictures from the compressed resources fitted into a label.

#include <QColor>
#include <QImage>
#include <QString>

class QLabel;
class QWidget;

namespace InputWidgets {
// Fills the widget's background with the colour.
void Colour(QWidget* Widget, const QColor& Colour);
// The 3-pixel divider between the input column and the pictures.
QWidget* Divider(QWidget* Parent);
// The grey input column of the load pages, 401 pixels wide.
QWidget* LoadColumn(QWidget* Parent);
// A white label that shows a fitted picture.
QLabel* PictureLabel(QWidget* Parent);
// The picture of a compressed resource; null when it is missing or damaged.
QImage LoadPicture(const QString& Name);
// Shows the picture scaled into the label keeping its aspect ratio; a null picture clears it.
void ShowFitted(QLabel* Label, const QImage& Picture);
} // namespace InputWidgets
