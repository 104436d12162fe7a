#pragma once

// Resistances of a hanger bolt fastened through a profiled sheet or sandwich panel into a steel or
// timber substructure: parallel to the roof (sheet and yield moment), perpendicular (pull-out), and
// the interaction of both forces. Forces kN, lengths mm, yield moment kN·mm, density kg/m³.
//
// Inputs that leave a formula undefined (a divisor of zero, a thread size without its constants)
// give resistance 0 and interaction 9.99, never an infinite or undefined number.

#include "DBFastening.h"
#include "ExponierteLage.h"
#include "GlobaleTypen.h"

namespace CalcStockschraubenWerte {

// The value reported for a bolt that cannot be proved.
inline constexpr double NichtNachweisbar = 9.99;

double StockschraubeParallelKN(const TStockSchraubenList& Parameter, const THangerBolt& Bolt,
                               TDachdeckung Deckung);
double StockschraubeParallelCharKN(const TStockSchraubenList& Parameter, const THangerBolt& Bolt,
                                   TDachdeckung Deckung);
double StockschraubeVertikalKN(const TStockSchraubenList& Parameter, const THangerBolt& Bolt);
double StockschraubeVertikalCharKN(const TStockSchraubenList& Parameter, const THangerBolt& Bolt);
// 1 is the limit; 9.99 for a bolt without yield moment or with inputs the formula cannot take.
double StockschraubeInteraktion(const TStockSchraubenList& Parameter, const THangerBolt& Bolt, double F_par,
                                double F_perp);

double Rohdichte(THolzKlasse Klasse);
double AuszugswertStahl(double DickeUK);
double AuszugswertHolz(bool Null, THolzKlasse Klasse, double l, double k);
double AuszugswertHolzFormel(bool Null, double l, double Rho, double k);
double BlechwertSandwich(TProfiltafelmaterial MaterialPT, double DickePT);
double BlechwertProfiltafel(TUnterkonstruktionsmaterial MaterialUK, TProfiltafelmaterial MaterialPT,
                            double DickeUK, double DickePT);
double Interpoliere(double x, double x0, double x1, double y0, double y1);

} // namespace CalcStockschraubenWerte
