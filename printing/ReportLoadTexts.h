#pragma once

// Texts of the loads section that depend only on stored numbers: zone and terrain texts by country,
// the partial-safety and combination factor rows and the load-case formulas.

#include "GlobaleTypen.h"

#include <QString>
#include <QStringList>

#include <array>

class TLangList;
class TLastParameter;

namespace Print_ReportModul {

// Empty for a zone number a country does not have.
QString SchneelastZoneText(TLand land, int zone);
// Great Britain has no wind zones: its basic wind speed is printed instead.
QString WindlastZoneText(TLand land, int zone, double basicWindSpeed = 0.0);
// The German terrain follows the wind-load zone, the others their terrain category.
QString GelaendeText(TLand land, int zoneOrCategory, const TLangList& texts);
// The texts of the project's own zones and terrain, each read through the loads' view of the
// project's country (the countries keep their zones in the same fields, numbered their own way).
QString SchneelastZoneText(TLand land, const TLastParameter& loads);
QString WindlastZoneText(TLand land, const TLastParameter& loads);
QString GelaendeText(TLand land, const TLastParameter& loads, const TLangList& texts);

struct TFactorRow
{
    const char* Memo;
    const char* Image;
    const char* Edit;
    int TextId;
    const char* Formula;
    double Value;
};
// The symbol of the snow load shape coefficient a roof form takes: the valley's (mu 2) for a trough,
// the roof's (mu i) for any other.
QString SchneeFormbeiwertFormel(TDachtyp Dachtyp);
// The seven factor rows in print order; the values print as fixed(4,2).
const std::array<TFactorRow, 7>& FactorRows();
// The formulas of the load cases LFK1 .. LFK6 with the pressure and suction texts.
QStringList LoadCaseFormulas(const TLangList& texts);
// The components of the rows that give the snow load from its zone (zone, ground snow load, shape
// coefficient) and the wind load from its zone (zone, terrain). A load the planner typed comes from
// none of them: they print only where the load is the zone's, and the rows below close up.
inline const QStringList SnowZoneComponents{QStringLiteral("labelSchneelastZone"),
                                            QStringLiteral("editSchneelastZone"),
                                            QStringLiteral("labelSchneelastAufdemBoden"),
                                            QStringLiteral("imageSk"),
                                            QStringLiteral("editSchneelastAufdemBoden"),
                                            QStringLiteral("labelSchneeFormbeiwert"),
                                            QStringLiteral("imageM1"),
                                            QStringLiteral("editSchneeFormbeiwert")};
inline const QStringList WindZoneComponents{
    QStringLiteral("labelWindlastZone"), QStringLiteral("editWindlastZone"),
    QStringLiteral("labelGelaendekategorie"), QStringLiteral("editGelaendekategorie")};
// The exposed-site description labels: height, windward and lee length, distance.
constexpr std::array<int, 4> ExposedSiteLabelIds{100051, 100052, 100053, 100054};

} // namespace Print_ReportModul
