#pragma once

// The per-zone tables of the loads section for a configuration: wind values, utilisations and the
// design values of the upper and (in a two-layer system) the lower rail layer.

#include "GlobaleTypen.h"
#include "ReportRecords.h"

#include <functional>

class TLangList;
class TPlanungsParameterList;

struct TZoneTables
{
    TWindRecordArray Wind;
    TDachbereichDataRecordArray Utilisation;
    // Per used zone the fastening checks beside the fastener's own: the wood screws of a roof hook
    // (shear, pull-out, both) and the cross connectors of a two-layer system.
    TDachbereichDataRecordArray Fastening;
    bool WoodScrews = false;
    bool CrossConnectors = false;
    TTragsicherheitsDataRecordArray DesignValues;
    TTragsicherheitsDataRecordArray DesignValuesLage2;
    bool TwoLayers = false;
};

namespace Print_ReportModul {

using TZoneNameFunction = std::function<QString(TDachBereichDescription description)>;

// Percent of a utilisation: value × 100 in fixed(4,1) + " %".
QString Percent(double utilisation);
// The cantilever of a zone against the permitted one; a zone with none permitted prints "0 %" while
// it has none, "999 %" as soon as it has one.
QString CantileverText(double actual, double permitted);
// The rows of the used zones of the configuration, in list order.
TZoneTables ZoneTables(const TPlanungsParameterList& konfiguration, const TZoneNameFunction& zoneName,
                       const TLangList& texts);

} // namespace Print_ReportModul
