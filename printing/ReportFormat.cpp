/*
 * Formats the report's numbers, dates and weights as text and picks cell colours from utilisation
 * texts. Percentages are parsed back with the default QLocale, so the locale that wrote a text
 * must still be the default when its colour is chosen. Piece weights in grams are divided by 1000
 * before Kilograms adds the unit.
 */
#include "ReportFormat.h"

#include "ReportComponents.h"
#include "SysUtils.h"

#include <QLocale>

namespace Print_ReportModul {

QFont ReportFont(int size, bool bold)
{
    QFont font(QStringLiteral("Arial"), size);
    font.setBold(bold);
    return font;
}

QString FormatFixed(double value, int precision, int digits)
{
    return SysUtils::FloatToStrF(value, precision, digits);
}

bool IsUtilisationHighlighted(const QString& text)
{
    const qsizetype percent = text.indexOf(QStringLiteral(" %"));
    if (percent < 0)
        return false;
    bool ok = false;
    // Everything before the " %" must parse as one number: in an English locale "104.2 %" is
    // highlighted, "100 %" is not, and unparsable text is not either.
    const double value = QLocale().toDouble(text.left(percent).trimmed(), &ok);
    return ok && value > 100.0;
}

QColor UtilisationBackground(const QString& text)
{
    return IsUtilisationHighlighted(text) ? QColor(255, 0, 0) : QColor(255, 255, 255);
}

void HighlightUtilisation(ReportLabel& cell)
{
    // The handler keeps a reference to the cell, so the cell must stay at its address as long as
    // the handler can run.
    cell.OnGetText = [&cell](QString& text) {
        cell.Background =
            IsUtilisationHighlighted(text) ? UtilisationBackground(text) : QColor(Qt::transparent);
    };
}

QString BillDescription(const QString& itemNo, const QString& description)
{
    return itemNo == AlternativeArticleNo ? description + QStringLiteral(" *") : description;
}

QString BillRowWeight(double gramsPerPiece, int count)
{
    return Kilograms(gramsPerPiece / 1000.0 * count);
}

QString ReportDate(const QDate& date)
{
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // "dd.MM.yy" becomes "dd.MM.yyyy"; without this test a four-digit year would be doubled to
    // eight letters.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return locale.toString(date, format);
}

QString Kilograms(double kilograms, int digits)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(kilograms, 'f', digits) + QStringLiteral(" kg");
}

} // namespace Print_ReportModul
