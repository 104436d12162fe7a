// The module layout of the generator: module sizes, field sizes and the laying of one field.

#include "HausParameterList.h"
#include "PlanungsParameter.h"

// The gable side of a hipped roof has its own pitch; every other roof type uses the main one. The
// joining of rails takes its slope from here when it places a gap on a vertical rail.
double TPlanungsParameterList::GetDachWinkel(const THausParameterList& HausParameter) const
{
    if (HausParameter.GetDachtyp() == dtWalmdach_Giebelseite)
        return HausParameter.GetGiebelneigung();
    return HausParameter.GetDachneigung();
}

// Extent of one module along x, in millimetres. A module 1000 wide and 1700 long gives 1000 here
// when upright and 1700 when laid flat; GetModulYZLength gives the other side in both cases.
double TPlanungsParameterList::GetModulXLength() const
{
    const TModultyp modul = GetModultyp();
    switch (GetModulausrichtung()) {
    case marVertikal: return modul.GetBreiteMM();
    case marHorizontal: return modul.GetLaengeMM();
    // Any other orientation gives 0, so a caller must test the result before dividing by it.
    default: return 0.0;
    }
}

// Extent of one module along the slope, not its projection: a caller that needs the share in y or
// z has to apply the pitch itself. The cases must stay the mirror image of GetModulXLength, or
// both methods would return the same side.
double TPlanungsParameterList::GetModulYZLength() const
{
    const TModultyp modul = GetModultyp();
    switch (GetModulausrichtung()) {
    case marVertikal: return modul.GetLaengeMM();
    case marHorizontal: return modul.GetBreiteMM();
    default: return 0.0;
    }
}

double TPlanungsParameterList::CalcLaengeModulfeld(std::int32_t& Spalten, double BereichsLaenge) const
{
    Q_UNUSED(Spalten);
    Q_UNUSED(BereichsLaenge);
    return 0.0;
}

double TPlanungsParameterList::CalcBreiteModulfeld(std::int32_t& Zeilen, double BereichsBreite) const
{
    Q_UNUSED(Zeilen);
    Q_UNUSED(BereichsBreite);
    return 0.0;
}

double TPlanungsParameterList::LaengeModulfeldMitLaengenausdehnung(double LaengeOhneAusdehnung) const
{
    return LaengeOhneAusdehnung;
}

double TPlanungsParameterList::LaengeModulfeldOhneLaengenausdehnung(double LaengeMitAusdehnung) const
{
    return LaengeMitAusdehnung;
}

double TPlanungsParameterList::BreiteModulfeldMitLaengenausdehnung(double BreiteOhneAusdehnung) const
{
    return BreiteOhneAusdehnung;
}

double TPlanungsParameterList::BreiteModulfeldOhneLaengenausdehnung(double BreiteMitAusdehnung) const
{
    return BreiteMitAusdehnung;
}

std::int32_t TPlanungsParameterList::CreateModulKoords(const THausParameterList& HausParameter,
                                                       std::int32_t ModulFeldNummer) const
{
    Q_UNUSED(HausParameter);
    Q_UNUSED(ModulFeldNummer);
    return 0;
}

bool TPlanungsParameterList::IsModulAufDachflaeche(const TPoint3D& Position, const TPointList& Dachflaeche,
                                                   double r, double Tiefe, double Breite)
{
    Q_UNUSED(Position);
    Q_UNUSED(Dachflaeche);
    Q_UNUSED(r);
    Q_UNUSED(Tiefe);
    Q_UNUSED(Breite);
    return true;
}
