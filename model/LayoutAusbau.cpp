/*
 * Tells the layout steps whether a rail of a given span bends too far under the loads at a roof
 * point. The point selects a load zone, whose loads enter the deflection proof together with the
 * rail type's section values. ZonenNachweisMoeglich has to hold first, because the rail type is
 * then read without a further check.
 */
#include "LayoutAusbau.h"

#include "DBRails.h"
#include "Materialbestimmung.h"
#include "NachweisDEU.h"

namespace LayoutAusbau {

bool ZonenNachweisMoeglich(const TPlanungsParameterList& Planung, double mindestXRailDist)
{
    const TKonfDachlasten bereiche = Planung.GetBereiche();
    // The distance later serves as the load width of the proof, so the marker -1 rules the proof
    // out.
    return mindestXRailDist != -1 && bereiche && bereiche.Count() > 0
           && static_cast<bool>(Planung.GetSchienenTyp<TBaseRail>());
}

TKonfBereich BereichFuerPunkt(const TPlanungsParameterList& Planung, double x, double y)
{
    return Materialbestimmung::GetBereichForPoint(QPoint(ModelMath::TruncInt(x), ModelMath::TruncInt(y)),
                                                  Planung);
}

bool DurchbiegungUeberschritten(const TPlanungsParameterList& Planung, const TPoint3D& Punkt,
                                double SpannweiteM, double Lastbreite)
{
    const TKonfBereich bereich = BereichFuerPunkt(Planung, Punkt.x, Punkt.y);
    // A point without a zone counts as not exceeded.
    if (!bereich)
        return false;
    const TBaseRail typ = Planung.GetSchienenTyp<TBaseRail>();
    double auslastung = 0.0;
    // The rail profile's constant of the proof.
    constexpr double f = 15.455;
    NachweisDEU::CalcSpannweiteDurchbiegung(bereich, auslastung, Lastbreite, f, typ.GetStaticWz(),
                                            typ.GetStaticWy(), typ.GetStaticIy(), SpannweiteM);
    return auslastung > 1;
}

} // namespace LayoutAusbau
