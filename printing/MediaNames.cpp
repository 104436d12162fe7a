/*
 * Builds the table of paper sizes and derives the stored and shown names from it. Liste fills the
 * table on the first call of Papierformate, and the other functions read that one table. Entry i
 * of Anzeigenamen therefore belongs to entry i of Papierformate.
 */
#include "MediaNames.h"

#include "UniDateTime.h"

#include <QStringList>

namespace MediaNames {
namespace {

// Format(4, 210, 297) gives "ISO_A4_(210.00_x_297.00_MM)".
TPapierformat Format(int Nummer, double Breite, double Hoehe)
{
    // The canonical name is stored in the drawing: always with a decimal point.
    const QString masse = QStringLiteral("%1_x_%2").arg(Breite, 0, 'f', 2).arg(Hoehe, 0, 'f', 2);
    TPapierformat format;
    format.Kanonisch = QStringLiteral("ISO_A%1_(%2_MM)").arg(Nummer).arg(masse);
    format.Nummer = Nummer;
    format.Breite = Breite;
    format.Hoehe = Hoehe;
    return format;
}

std::vector<TPapierformat> Liste()
{
    // Short and long side of A4 ... A0.
    const double seiten[][2] = {{210, 297}, {297, 420}, {420, 594}, {594, 841}, {841, 1189}};
    std::vector<TPapierformat> liste;
    for (int i = 0; i < 5; ++i) {
        // The sides start with the smallest sheet: i = 0 gives A4, i = 4 gives A0.
        const int nummer = 4 - i;
        // Upright comes first, because Standardformat takes the front entry.
        liste.push_back(Format(nummer, seiten[i][0], seiten[i][1]));
        liste.push_back(Format(nummer, seiten[i][1], seiten[i][0]));
    }
    return liste;
}

} // namespace

const std::vector<TPapierformat>& Papierformate()
{
    // Built once and kept until the program ends, so references to entries stay valid.
    static const std::vector<TPapierformat> liste = Liste();
    return liste;
}

const TPapierformat& Standardformat()
{
    return Papierformate().front();
}

QStringList Anzeigenamen()
{
    QStringList namen;
    for (const TPapierformat& format : Papierformate())
        namen << format.Anzeige();
    return namen;
}

} // namespace MediaNames

QString TPapierformat::Anzeige() const
{
    return QStringLiteral("ISO A%1 (%2 x %3 mm)")
        .arg(QString::number(Nummer), UniObject::FixedToText(Breite, 0), UniObject::FixedToText(Hoehe, 0));
}
