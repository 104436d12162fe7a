#pragma once

// The PV field on a roof face and its module fields: the rectangle inside four laying margins, and
// the cut of a rectangle into blocks between maintenance corridors and expansion joints. Building
// coordinates in mm; a rectangle's P1 is its upper left corner (ridge side, lowest x), P2 the lower
// right one.

#include "HausParameterList.h"
#include "PlanungsParameter.h"

#include <vector>

namespace PVFeld {

struct TRechteck
{
    TPoint3D P1;
    TPoint3D P2;
};

// The house's measures the fields are placed by: length, width, height and the overhangs at the
// verge, ridge and eaves (mm), roof and hip pitch (radians).
struct THausMasse
{
    double L;
    double B;
    double H;
    double UO;
    double UF;
    double UT;
    double Alpha;
    double Beta;
};
THausMasse Masse(const THausParameterList& Haus);

// A value converted to single precision, then truncated towards zero (clamped to 32 bits).
std::int32_t TruncSingle(double Value);
// A value converted to single precision, then rounded to the nearest integer.
std::int32_t RoundSingle(double Value);

// Sets the planning's PVFeldSize from the four margins (metres) by roof type; false, and nothing
// changed, for a roof without a face (dtNone, dtFlachdach).
bool CalcPVFeldSize(const THausParameterList& Haus, const TPlanungsParameterList& Planung, double RandFirst,
                    double RandTraufe, double RandLinks, double RandRechts);

// Cuts every field into blocks of at most SpaltenLimit along x and ZeilenLimit along the slope,
// Luecke apart, the blocks of a field centred in it; the module size comes from the planning. A face
// standing upright (or modules without a size) gives no block.
std::vector<TRechteck> SplitModulFelder(const THausParameterList& Haus, const TPlanungsParameterList& Planung,
                                        const std::vector<TRechteck>& Felder, double SpaltenLimit,
                                        double ZeilenLimit, double Luecke);

// The module fields of a rectangle: split by the corridors, then by the expansion joints, as the
// planning asks for them.
std::vector<TRechteck> ModulFelder(const THausParameterList& Haus, const TPlanungsParameterList& Planung,
                                   const TRechteck& Rechteck);

// Appends the fields to the planning's module fields (the existing ones stay).
void AppendModulFelder(const TPlanungsParameterList& Planung, const std::vector<TRechteck>& Felder);

// Whether P lies in the box spanned by the corners Q1 and Q2, widened by 10 mm on every axis.
bool IsPointInQuader(const TPoint3D& P, const TPoint3D& Q1, const TPoint3D& Q2);

} // namespace PVFeld
