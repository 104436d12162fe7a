// The zone builders of the five roof forms: the shared procedure that fills one zone and the zone
// layout of each form. Coordinates in mm; x runs along the eaves, y across them (the gable-side hip
// form turns the frame by a quarter).

#include "AussendruckbeiwertePultdach.h"
#include "AussendruckbeiwerteSatteldach.h"
#include "AussendruckbeiwerteTrogdach.h"
#include "AussendruckbeiwerteWalmdach.h"
#include "BereichsCreate.h"
#include "BereichsTypen.h"
#include "CalcAssert.h"
#include "ModelMath.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace BereichsTypen;
using CalcAssert::Assert;

namespace BereichsCreate {

namespace {
using ModelMath::GradZuRad;

// One zone of a layout: name "V1" .. "V6", kind, outline and the two vertices whose midpoint is
// the label point (none: -1).
struct TZonenVorlage
{
    const char* Name;
    TDachBereichDescription Art;
    std::vector<TPoint2D> Ecken;
    int LabelI = -1;
    int LabelJ = -1;
};

struct TLasten
{
    double GelaendehoeheInM;
    double qp;
    double cT;
    double L;
    double gM;
    double s;
    double sA;
    double A;
};

// Height of a vertex from its y; empty: the vertex gets x and y only.
using THoehe = std::function<double(double y)>;

// Refused before any division: the widths and loads would be meaningless or not finite.
void PruefeEingaben(const TParameter& p, double L)
{
    Assert(p.Gebaudehoehe > 0.0, "Gebäudehöhe muss größer als 0 sein");
    Assert(p.Gebaeudebreite > 0.0, "Gebäudebreite muss größer als 0 sein");
    Assert(p.Gebaeudelaenge > 0.0, "Gebäudelänge muss größer als 0 sein");
    Assert(L > 0.0, "Modullänge muss größer als 0 sein");
}

void PruefeDachMasse(const TDachMasse& m)
{
    Assert(m.b1 > 0.0 && m.b2 > 0.0, "Dachfläche muss größer als 0 sein");
}

// The zone the coefficients are asked for has the name of the zone: "Vn" is Vn.
TDachBereich BereichZuName(const char* name)
{
    return static_cast<TDachBereich>(V1 + (name[1] - '1'));
}

void SetzeLasten(TBereich& b, const TAussendruckbeiwerteAllgemein& adbw, TDachBereich bereich,
                 double Dachneigung, const TLasten& l)
{
    b.minCpe = adbw.getMinCpeValue(bereich, l.A);
    b.maxCpe = adbw.getMaxCpeValue(bereich, l.A);

    const double p = LastProMeter(l.qp, l.L);
    b.WindsogProM = p * (b.minCpe * l.cT);
    b.WinddruckProM = p * (b.maxCpe * l.cT);

    const double G = LastProMeter(l.gM, l.L);
    const double S = LastProMeter(l.s, l.L);
    const double Ad = LastProMeter(l.sA, l.L);
    const double W = b.WinddruckProM;
    const double Ws = b.WindsogProM;
    // The loads run down the face whichever way its pitch is signed (the inverted faces of gable and
    // trough roofs have negative pitches): the face's inclination resolves them.
    const double a = std::fabs(Dachneigung);
    const double alt = l.GelaendehoeheInM;
    b.MaxTragsicherheitsWert_Druck_Lot = TragsicherheitDruckLot(G, S, W, a, alt, Ad);
    b.MaxTragsicherheitsWert_Druck_Par = TragsicherheitDruckPar(G, S, W, a, alt, Ad);
    b.MaxTragsicherheitsWert_Sog_Lot = TragsicherheitSogLot(G, Ws, a);
    b.MaxTragsicherheitsWert_Sog_Par = TragsicherheitSogPar(G, Ws, a);
    b.MaxGebrauchstauglichkeitsWert_Druck_Lot = GebrauchstauglichkeitDruckLot(G, S, W, a, alt, Ad);
    b.MaxGebrauchstauglichkeitsWert_Druck_Par = GebrauchstauglichkeitDruckPar(G, S, W, a, alt, Ad);
    b.MaxGebrauchstauglichkeitsWert_Sog_Lot = GebrauchstauglichkeitSogLot(G, Ws, a);
    b.MaxGebrauchstauglichkeitsWert_Sog_Par = GebrauchstauglichkeitSogPar(G, Ws, a);
}

// Appends the zones of a layout in order, each with outline, label, name, kind, coefficients and
// loads. The design values resolve the loads at the pitch of the face the modules lie on.
void ErzeugeZonen(const TAussendruckbeiwerteAllgemein& adbw, double Neigung, TBereichCollection& Zones,
                  const std::vector<TZonenVorlage>& vorlagen, const THoehe& hoehe, const TLasten& l)
{
    for (const TZonenVorlage& v : vorlagen) {
        TBereich& b = Zones.Add();
        for (const TPoint2D& e : v.Ecken) {
            if (hoehe)
                b.PunktList.AddPunkt(e.x, e.y, hoehe(e.y));
            else
                b.PunktList.AddPunkt(e.x, e.y);
        }
        if (v.LabelI >= 0) {
            const TPunktListItem& i = b.PunktList.GetItem(v.LabelI);
            const TPunktListItem& j = b.PunktList.GetItem(v.LabelJ);
            b.CenterPoint = {(i.x + j.x) / 2.0, (i.y + j.y) / 2.0, (i.z + j.z) / 2.0};
        }
        b.Bezeichnung = QString::fromLatin1(v.Name);
        b.BereichDescription = v.Art;
        SetzeLasten(b, adbw, BereichZuName(v.Name), Neigung, l);
    }
}

// Mono-pitch and trough roof: the height falls with the distance from the high edge.
THoehe PultHoehe(const TParameter& p)
{
    const double tanA = std::tan(p.Dachneigung * GradZuRad);
    const double oben = p.Gebaeudebreite / 2.0 + p.UeberhangFirst;
    const double h = p.Gebaudehoehe;
    return [=](double y) { return h - std::abs(y - oben) * tanA; };
}

// Gable and long-side hip roof: the ridge line is y = 0.
THoehe FirstHoehe(const TParameter& p)
{
    const double tanA = std::tan(p.Dachneigung * GradZuRad);
    const double h = p.Gebaudehoehe;
    return [=](double y) { return h - std::abs(y) * tanA; };
}
} // namespace

void CreateBereichePultdach(const TParameter& Params, TBereichCollection& Zones, double GelaendehoeheInM,
                            double qp, double cT, double L, double gM, double s, double sA, double A)
{
    PruefeEingaben(Params, L);
    const TADBWPultdach adbw(Params);
    const TDachMasse m = DachMasse(adbw, false);
    PruefeDachMasse(m);

    // Half extents, eaves strip depth and corner length, verge strip width and corner length.
    const double X = m.b1 / 2, Y = m.b2 / 2;
    const double a = m.e1 / 10, q = m.e1 / 4, v = m.e2 / 10, w = m.e2 / 4;
    // clang-format off
    const std::vector<TZonenVorlage> zonen{
        {"V1", ddFeldbereich, {{-X + v, -Y + a}, {-X + v, Y - a}, {X - v, Y - a}, {X - v, -Y + a}}},
        {"V2", ddRandbereichTraufe, {{-X + q, -Y}, {-X + q, -Y + a}, {X - q, -Y + a}, {X - q, -Y}}},
        {"V3", ddEckbereichTraufeRechts,
         {{X - q, -Y}, {X - q, -Y + a}, {X - v, -Y + a}, {X - v, -Y + w}, {X, -Y + w}, {X, -Y}}, 1, 5},
        {"V4", ddRandbereichOrtRechts, {{X - v, -Y + w}, {X - v, Y - w}, {X, Y - w}, {X, -Y + w}}},
        {"V5", ddEckbereichFirstRechts,
         {{X - v, Y - w}, {X - v, Y - a}, {X - q, Y - a}, {X - q, Y}, {X, Y}, {X, Y - w}}, 2, 4},
        {"V6", ddRandbereichFirst, {{-X + q, Y - a}, {-X + q, Y}, {X - q, Y}, {X - q, Y - a}}},
        {"V3", ddEckbereichTraufeLinks,
         {{-X, -Y}, {-X, -Y + w}, {-X + v, -Y + w}, {-X + v, -Y + a}, {-X + q, -Y + a}, {-X + q, -Y}}, 0, 4},
        {"V4", ddRandbereichOrtLinks, {{-X, -Y + w}, {-X, Y - w}, {-X + v, Y - w}, {-X + v, -Y + w}}},
        {"V5", ddEckbereichFirstLinks,
         {{-X, Y - w}, {-X, Y}, {-X + q, Y}, {-X + q, Y - a}, {-X + v, Y - a}, {-X + v, Y - w}}, 1, 3},
    };
    // clang-format on
    ErzeugeZonen(adbw, Params.Dachneigung, Zones, zonen, PultHoehe(Params),
                 {GelaendehoeheInM, qp, cT, L, gM, s, sA, A});
}

void CreateBereicheTrogdach(const TParameter& Params, TBereichCollection& Zones, double GelaendehoeheInM,
                            double qp, double cT, double L, double gM, double s, double sA, double A)
{
    PruefeEingaben(Params, L);
    const TADBWTrogdach adbw(Params);
    const TDachMasse m = DachMasse(adbw, false);
    PruefeDachMasse(m);

    // Only the half from the valley (y = 0) to the eaves (y = b2/2) is built.
    const double X = m.b1 / 2, Y = m.b2 / 2;
    const double a = m.e1 / 10, q = m.e1 / 4, v = m.e2 / 10, w = m.e2 / 4;
    // clang-format off
    const std::vector<TZonenVorlage> zonen{
        {"V1", ddFeldbereich, {{-X + v, 0}, {-X + v, Y - a}, {X - v, Y - a}, {X - v, 0}}},
        {"V4", ddRandbereichOrtRechts, {{X - v, 0}, {X - v, Y - w}, {X, Y - w}, {X, 0}}},
        {"V3", ddEckbereichTraufeRechts,
         {{X - v, Y - w}, {X - v, Y - a}, {X - q, Y - a}, {X - q, Y}, {X, Y}, {X, Y - w}}},
        {"V2", ddRandbereichTraufe, {{-X + q, Y - a}, {-X + q, Y}, {X - q, Y}, {X - q, Y - a}}},
        {"V4", ddRandbereichOrtLinks, {{-X, 0}, {-X, Y - w}, {-X + v, Y - w}, {-X + v, 0}}},
        {"V3", ddEckbereichTraufeLinks,
         {{-X, Y - w}, {-X, Y}, {-X + q, Y}, {-X + q, Y - a}, {-X + v, Y - a}, {-X + v, Y - w}}},
    };
    // clang-format on
    ErzeugeZonen(adbw, Params.Dachneigung, Zones, zonen, PultHoehe(Params),
                 {GelaendehoeheInM, qp, cT, L, gM, s, sA, A});
}

void CreateBereicheSatteldach(const TParameter& Params, TBereichCollection& Zones, double GelaendehoeheInM,
                              double qp, double cT, double L, double gM, double s, double sA, double A)
{
    PruefeEingaben(Params, L);
    const TADBWSatteldach adbw(Params);
    const TDachMasse m = DachMasse(adbw, true);
    PruefeDachMasse(m);

    // From the eaves (y = -b2/2) to 50 mm beyond the ridge line y = 0.
    constexpr double F = 50;
    const double X = m.b1 / 2, Y = m.b2 / 2;
    const double a = m.e1 / 10, q = m.e1 / 4, v = m.e2 / 10, w = m.e2 / 4;
    // clang-format off
    const std::vector<TZonenVorlage> zonen{
        {"V1", ddFeldbereich, {{-X + v, -Y + a}, {X - v, -Y + a}, {X - v, F}, {-X + v, F}}},
        {"V4", ddRandbereichOrtLinks, {{-X, -Y + w}, {-X + v, -Y + w}, {-X + v, F}, {-X, F}}},
        {"V4", ddRandbereichOrtRechts, {{X - v, -Y + w}, {X, -Y + w}, {X, F}, {X - v, F}}},
        {"V3", ddEckbereichTraufeLinks,
         {{-X, -Y}, {-X + q, -Y}, {-X + q, -Y + a}, {-X + v, -Y + a}, {-X + v, -Y + w}, {-X, -Y + w}}, 0, 2},
        {"V2", ddRandbereichTraufe, {{-X + q, -Y}, {X - q, -Y}, {X - q, -Y + a}, {-X + q, -Y + a}}},
        {"V3", ddEckbereichTraufeRechts,
         {{X - q, -Y}, {X, -Y}, {X, -Y + w}, {X - v, -Y + w}, {X - v, -Y + a}, {X - q, -Y + a}}, 1, 5},
    };
    // clang-format on
    ErzeugeZonen(adbw, Params.Dachneigung, Zones, zonen, FirstHoehe(Params),
                 {GelaendehoeheInM, qp, cT, L, gM, s, sA, A});
}

void CreateBereicheWalmdach(const TParameter& Params, TBereichCollection& Zones, double GelaendehoeheInM,
                            double qp, double cT, double L, double gM, double s, double sA, double A)
{
    PruefeEingaben(Params, L);
    const TADBWWalmdach adbw(Params);
    const TDachMasse m = DachMasse(adbw, false);
    PruefeDachMasse(m);
    const TWalmMasse h = WalmMasse(m, Params.Dachneigung, Params.Giebelneigung);

    // The front face from the eaves (y = -b2/2) to the ridge line y = 0, hip ends included.
    const double X = m.b1 / 2, Y = m.b2 / 2;
    const double a = m.e1 / 10, v = m.e2 / 10;
    const double r = h.r, t = h.t, t2 = h.t / 2, d = h.d, k = h.k;
    // clang-format off
    const std::vector<TZonenVorlage> zonen{
        {"V1", ddFeldbereich, {{-r, -Y + a}, {-r, -t2}, {r, -t2}, {r, -Y + a}}},
        {"V2", ddRandbereichTraufe, {{-r, -Y}, {-r, -Y + a}, {r, -Y + a}, {r, -Y}}},
        {"V3", ddEckbereichTraufeRechts,
         {{r, -Y}, {r, -Y + a}, {X - v, -Y + a}, {X - v, -Y + d}, {X, -Y + d}, {X, -Y}}},
        {"V4", ddRandbereichWalmRechts, {{X - v, -Y + d}, {X - v, 0}, {X, 0}, {X, -Y + d}}},
        {"V5", ddFeldbereichRechts,
         {{r, -Y + a}, {r, -t2}, {X - k, -t2}, {X - t, 0}, {X - v, 0}, {X - v, -Y + a}}},
        {"V6", ddRandbereichFirst, {{-X + k, -t2}, {-X + t, 0}, {X - t, 0}, {X - k, -t2}}},
        {"V5", ddFeldbereichLinks,
         {{-X + v, -Y + a}, {-X + v, 0}, {-X + t, 0}, {-X + k, -t2}, {-r, -t2}, {-r, -Y + a}}},
        {"V3", ddEckbereichTraufeLinks,
         {{-X, -Y}, {-X, -Y + d}, {-X + v, -Y + d}, {-X + v, -Y + a}, {-r, -Y + a}, {-r, -Y}}},
        {"V4", ddRandbereichWalmLinks, {{-X, -Y + d}, {-X, 0}, {-X + v, 0}, {-X + v, -Y + d}}},
    };
    // clang-format on
    ErzeugeZonen(adbw, Params.Dachneigung, Zones, zonen, FirstHoehe(Params),
                 {GelaendehoeheInM, qp, cT, L, gM, s, sA, A});
}

void CreateBereicheWalmdachGiebel(const TParameter& Params, TBereichCollection& Zones,
                                  double GelaendehoeheInM, double qp, double cT, double L, double gM,
                                  double s, double sA, double A)
{
    PruefeEingaben(Params, L);
    const TADBWWalmdach adbw(Params);
    const TDachMasse m = DachMasse(adbw, false);
    PruefeDachMasse(m);
    const TWalmMasse h = WalmMasse(m, Params.Dachneigung, Params.Giebelneigung);

    // Frame turned by a quarter: x across the building (ridge line x = 0), y along it from the hip
    // eaves at y = -b1/2.
    const double X = m.b2 / 2, Y = m.b1 / 2;
    const double a = m.e1 / 10, v = m.e2 / 10;
    const double r = h.r, t = h.t, t2 = h.t / 2, d = h.d, k = h.k;
    // clang-format off
    const std::vector<TZonenVorlage> zonen{
        {"V6", ddRandbereichFirst, {{-t2, -Y + k}, {0, -Y + t}, {t2, -Y + k}, {t2, Y - k}, {0, Y - k}, {-t2, Y - k}}},
        {"V5", ddFeldbereichLinks,
         {{-X + a, -Y + v}, {X - a, -Y + v}, {X - a, -r}, {t2, -r}, {t2, -Y + k}, {0, -Y + t}, {-t2, -Y + k},
          {-t2, -r}, {-X + a, -r}}},
        {"V3", ddEckbereichTraufeLinks,
         {{-X, -Y}, {-X + d, -Y}, {-X + d, -Y + v}, {-X + a, -Y + v}, {-X + a, -r}, {-X, -r}}},
        {"V3", ddEckbereichTraufeRechts,
         {{X - d, -Y}, {X, -Y}, {X, -r}, {X - a, -r}, {X - a, -Y + v}, {X - d, -Y + v}}},
        {"V4", ddRandbereichWalmLinks, {{-X + d, -Y}, {X - d, -Y}, {X - d, -Y + v}, {-X + d, -Y + v}}},
    };
    // clang-format on
    const int erste = Zones.Count();
    // The modules lie on the hip face, at its own pitch.
    ErzeugeZonen(adbw, Params.Giebelneigung, Zones, zonen, {}, {GelaendehoeheInM, qp, cT, L, gM, s, sA, A});

    // Lift the vertices onto the hip face: the eaves height at the hip eaves, rising with the gable
    // pitch along y, in whole millimetres. Only the zones of this call are lifted; zones that were
    // in the collection before are left alone.
    const double y0 = -Y;
    const double f = std::tan(Params.Dachneigung * GradZuRad) * Params.Gebaeudebreite / 2.0;
    const double tanG = std::tan(Params.Giebelneigung * GradZuRad);
    for (int i = erste; i < Zones.Count(); ++i) {
        TPunktList& punkte = Zones.GetItem(i).PunktList;
        for (int j = 0; j < punkte.Count(); ++j) {
            TPunktListItem& p = punkte.GetItem(j);
            p.z = std::floor(tanG * (p.y - y0) + (Params.Gebaudehoehe - f) + p.z);
        }
    }
}

} // namespace BereichsCreate
