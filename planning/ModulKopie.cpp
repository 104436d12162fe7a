/*
 * Reads, copies and renews the identifier of a module type and copies its values, field by field,
 * from one object to another.
 */
#include "ModulKopie.h"

#include "UniversalObject.h"

namespace ModulKopie {

QString GuidText(const TModultyp& Modul)
{
    QString text;
    if (Modul)
        Modul->GetShortValue_Text(TModultyp::idGUID, text);
    return text;
}

void Kopiere(const TModultyp& Ziel, const TModultyp& Quelle)
{
    // The identifier goes over as its stored text, without being turned into a GUID here, so even
    // a text that is no valid GUID is passed on as it stands.
    Ziel->SetShortValue_Text(TModultyp::idGUID, GuidText(Quelle));
    Ziel.SetHersteller(Quelle.GetHersteller());
    Ziel.SetBezeichnung(Quelle.GetBezeichnung());
    Ziel.SetBreiteMM(Quelle.GetBreiteMM());
    Ziel.SetLaengeMM(Quelle.GetLaengeMM());
    Ziel.SetHoeheMM(Quelle.GetHoeheMM());
    Ziel.SetLeistung(Quelle.GetLeistung());
    Ziel.SetGewichtG(Quelle.GetGewichtG());
    Ziel.SetMaxFlaechenLast(Quelle.GetMaxFlaechenLast());
    Ziel.SetAnDerKurzenSeiteBelastbar(Quelle.GetAnDerKurzenSeiteBelastbar());
}

void NeueGuid(const TModultyp& Modul)
{
    Modul.SetGUID(DBModulList::NewGUID());
}

} // namespace ModulKopie
