#pragma once

// Roof-zone builders of the calculation: the load combinations that give every zone its eight
// design values, the roof dimensions the builders read from a coefficient object, and one builder
// per roof form that cuts the roof face into its wind zones.
//
// All loads are line loads per metre of rail (kN/m for area loads in kN/m²); pitches in degrees.

#include "AussendruckbeiwerteAllgemein.h"

namespace BereichsTypen {
class TBereichCollection;
}

namespace BereichsCreate {

// Share of one of the two rails under a module of length L (mm) of the area load q.
double LastProMeter(double q, double L);

// Snow combination factor: 0.7 above 1000 m site altitude, else 0.5.
double PsiSchnee(double Alt);

// Ultimate limit state (partial factors 1.35 dead load, 1.5 snow and wind). Pressure values are
// the largest of five combinations, suction values the single one with the dead load at 1.0.
double TragsicherheitDruckLot(double G, double S, double W, double alpha, double Alt, double Ad);
double TragsicherheitDruckPar(double G, double S, double W, double alpha, double Alt, double Ad);
double TragsicherheitSogLot(double G, double Ws, double alpha);
double TragsicherheitSogPar(double G, double Ws, double alpha);

// Serviceability: the same combinations with every partial factor 1.0.
double GebrauchstauglichkeitDruckLot(double G, double S, double W, double alpha, double Alt, double Ad);
double GebrauchstauglichkeitDruckPar(double G, double S, double W, double alpha, double Alt, double Ad);
double GebrauchstauglichkeitSogLot(double G, double Ws, double alpha);
double GebrauchstauglichkeitSogPar(double G, double Ws, double alpha);

// Nearest whole number, halves to the even neighbour, whatever the floating-point rounding mode.
double Runden(double v);

// Extent of the roof plan along (b1) and across (b2) the eaves and the edge-zone references
// e1, e2, in mm.
struct TDachMasse
{
    double b1 = 0.0;
    double b2 = 0.0;
    double e1 = 0.0;
    double e2 = 0.0;
};

// b1, b2, e1, e2 of the coefficient object; ganzeMillimeter rounds each with Runden (gable roof).
TDachMasse DachMasse(const TAussendruckbeiwerteAllgemein& adbw, bool ganzeMillimeter);

// Widths of the hip-roof layouts, mm.
struct TWalmMasse
{
    double W = 0.0; // horizontal depth of the hip face, not rounded
    double t = 0.0; // depth of the ridge strip
    double c = 0.0; // distance of the ridge end from the hip eaves
    double d = 0.0; // depth of the corner zones along the hip eaves
    double r = 0.0; // half length of the ridge-side zones
    double k = 0.0; // offset along the eaves of the hip line at the edge of the ridge strip
};

TWalmMasse WalmMasse(const TDachMasse& m, double Dachneigung, double Giebelneigung);

// Builders, one per roof form. Each appends the zones of its form to Zones in the order of its
// layout, leaving zones already there alone. Arguments: roof geometry, the collection, site
// altitude in m, peak velocity pressure qp, orography factor cT, module length L in mm, dead load
// gM, snow load s and accidental snow load sA per m², loaded area A in m² for the coefficients.
//
// A building height, width or length that is not positive, a roof plan without extent or a module
// length that is not positive fails with EAssertionFailed before anything is appended. Zone
// dimensions that make zones overlap or turn inside out are built as they come. An exception from
// the coefficient object passes on; the zones appended until then stay.
void CreateBereichePultdach(const TParameter& Params, BereichsTypen::TBereichCollection& Zones,
                            double GelaendehoeheInM, double qp, double cT, double L, double gM, double s,
                            double sA, double A);
void CreateBereicheTrogdach(const TParameter& Params, BereichsTypen::TBereichCollection& Zones,
                            double GelaendehoeheInM, double qp, double cT, double L, double gM, double s,
                            double sA, double A);
void CreateBereicheSatteldach(const TParameter& Params, BereichsTypen::TBereichCollection& Zones,
                              double GelaendehoeheInM, double qp, double cT, double L, double gM, double s,
                              double sA, double A);
// Hip roof, modules on a long-side face.
void CreateBereicheWalmdach(const TParameter& Params, BereichsTypen::TBereichCollection& Zones,
                            double GelaendehoeheInM, double qp, double cT, double L, double gM, double s,
                            double sA, double A);
// Hip roof, modules on the hip face at the gable end; its vertices are lifted onto the hip face
// after all its zones carry their loads.
void CreateBereicheWalmdachGiebel(const TParameter& Params, BereichsTypen::TBereichCollection& Zones,
                                  double GelaendehoeheInM, double qp, double cT, double L, double gM,
                                  double s, double sA, double A);

} // namespace BereichsCreate
