#pragma once

// Number and cell rules the report's handlers share: fixed(p,d), the highlighting of utilisations and
// the bill-of-materials cells.

#include <QColor>
#include <QDate>
#include <QFont>
#include <QString>

class ReportLabel;

namespace Print_ReportModul {

// All report text is Arial.
QFont ReportFont(int size, bool bold = false);

// Fixed-point with `digits` decimals and at most `precision` significant digits in the locale's
// notation; a value with more than `precision` integer digits is written in scientific notation
// instead.
QString FormatFixed(double value, int precision, int digits);
// A utilisation cell is highlighted when the number before its first " %" is above 100.
bool IsUtilisationHighlighted(const QString& text);
// Red for a highlighted cell, white otherwise.
QColor UtilisationBackground(const QString& text);
// Lets a table cell colour itself by its utilisation whenever it prints: red and opaque above 100 %,
// white and transparent otherwise.
void HighlightUtilisation(ReportLabel& cell);
// The article the alternative-article note refers to is marked with " *".
QString BillDescription(const QString& itemNo, const QString& description);
// The row weight from grams per piece and the count, "%.1f kg".
QString BillRowWeight(double gramsPerPiece, int count);
// "%.1f kg" (or as many digits as asked) with the locale's decimal separator.
QString Kilograms(double kilograms, int digits = 1);

// A date in the short form of the default locale (the report's own while it generates), with the
// year in full: "15.12.2026".
QString ReportDate(const QDate& date);

inline const QString AlternativeArticleNo = QStringLiteral("0472 8 350");

} // namespace Print_ReportModul
