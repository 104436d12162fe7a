#pragma once

// Text measured in millimetres on a fixed high-resolution reference, so a layout is the same whatever
// device later draws it.

#include <QFont>
#include <QString>
#include <QStringList>

namespace ReportText {

double LineHeightMM(const QFont& font);
double WidthMM(const QFont& font, const QString& text);
// Breaks a text into lines no wider than widthMM, at blanks where it can; a word longer than the
// width is broken inside. An empty text is one empty line.
QStringList Wrap(const QFont& font, const QString& text, double widthMM);
// A font whose point size draws at pxPerMM device pixels per millimetre on a device of the given dpi.
QFont ScaledFont(const QFont& font, double pxPerMM, double deviceDpi);

} // namespace ReportText
