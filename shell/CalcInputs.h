#pragma once

// What the calculate action checks: whether the inputs allow a calculation, and where the planner
// is taken when they do not.

#include "MainPages.h"

#include <QString>

class TProjectData;

namespace CalcInputs {
enum TCause : std::uint8_t
{
    ciNone,
    ciSchienen,
    ciSchneeLast,
    ciWindLast,
    ciStockschrauben,
    ciExponiert,
    ciPlanung,
    // Orientations of the layers that no system of the calculation can be searched for.
    ciAusrichtung,
    // A roof pitch outside what the coefficient tables of the roof form cover.
    ciDachneigung,
    // A roof form the calculation has no zone layout for (a damaged or foreign file).
    ciDachform,
    // A rafter or purlin without width or height, which holds no fastener.
    ciQuerschnitt,
    // The module rails are chosen, the rails of the layer below them are not.
    ciKreuzschienen,
};

struct TResult
{
    TCause Cause = ciNone;
    // The page to show and, for hanger-bolt and pitch causes, the control to focus there.
    int Page = -1;
    QString Control;
    // The German message of a pitch outside its range, of an unknown roof form or of a member section
    // of 0; empty for the other causes.
    QString Message;
    // For a snow or wind load that could not be computed: the text id of the choice missing on the
    // load page (zone, region, terrain category, snow exposure, wind speed); 0 when none is.
    int FieldText = 0;
};

// The first cause that keeps the project from being calculated.
TResult Check(const TProjectData& Project);

// The line below "Vervollständigen Sie bitte die Eingaben" that names what is missing and the page
// (its caption) where it is entered: "Es fehlt die Schienenauswahl auf der Seite „PV-Planung“.".
// Empty for the causes that bring a message of their own. With Caption a load names its missing
// choice ("Es fehlt die Auswahl „Schneelastzone“ auf der Seite „Lastdaten“."), and a choice missing in a
// box of its own and a fastener's field missing a value name the control by its label.
QString MissingInput(TCause Cause, const QString& PageCaption, const QString& Caption = {});
} // namespace CalcInputs
