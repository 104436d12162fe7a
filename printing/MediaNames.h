#pragma once

// The paper sizes a drawing's layout offers: the ISO sizes A4 ... A0, each upright and lying, with
// the canonical name stored in the drawing and the name shown to the planner.

#include <QString>

#include <vector>

struct TPapierformat
{
    QString Kanonisch;
    // The n of ISO An.
    int Nummer = 4;
    // Millimetres as the paper lies.
    double Breite = 0.0;
    double Hoehe = 0.0;

    // The name shown, in the planner's notation of the moment: "ISO A4 (210 x 297 mm)".
    QString Anzeige() const;
};

namespace MediaNames {

// A4 upright, A4 lying, A3 upright, ... A0 lying.
const std::vector<TPapierformat>& Papierformate();
// The size a drawing starts with: A4 upright.
const TPapierformat& Standardformat();
// The display names in list order.
QStringList Anzeigenamen();

} // namespace MediaNames
