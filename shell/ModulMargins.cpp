/*
 * Turns an entered roof margin into a shift of the module fields. Commit measures the present
 * margin from the box of the selection or of all strings, takes the difference to the entered
 * value and has MoveVector turn it into a 3D vector. It moves field rectangles and module
 * coordinates by that same vector, then regenerates the materials and clears the shading values.
 * Lengths are in millimetres except the entered value, which is in metres.
 */
#include "ModulMargins.h"

#include "LayoutHilfen.h"
#include "LibrarySettings.h"
#include "Modulflaeche.h"

#include <cmath>

namespace {
// The module's size across the rows. A doubled transverse layout lies its modules landscape.
double ModulHoeheQuerZuReihen(const TPlanungsParameterList& Planung)
{
    const TModultyp modul = Planung.GetModultyp();
    if (!modul)
        return 0.0;
    // A vertical module reaches across the rows with its length, every other orientation with its
    // width.
    return Planung.GetModulausrichtung() == marVertikal ? modul.GetLaengeMM() : modul.GetBreiteMM();
}

// Both corners take the same vector, so the rectangle keeps its size; a missing rectangle is
// passed over.
void Verschiebe(const TKoord& Rechteck, const TPoint3D& V)
{
    if (!Rechteck)
        return;
    const TPoint3D p1 = Rechteck.GetP1();
    const TPoint3D p2 = Rechteck.GetP2();
    Rechteck.SetP1({p1.x + V.x, p1.y + V.y, p1.z + V.z});
    Rechteck.SetP2({p2.x + V.x, p2.y + V.y, p2.z + V.z});
}

void VerschiebeModule(const TPlanungsParameterList& Planung, const TPoint3D& V, std::int32_t Feld)
{
    Planung.UpdateModulKoords(V.x, V.y, V.z, V.x, V.y, V.z, Feld);
}
} // namespace

ModulMargins::TModulBox ModulMargins::Box(const TPlanungsParameterList& Planung,
                                          const TModulSelection& Selection)
{
    // A string index of 0 or more means something is selected, and the selection then brings its
    // own bounds.
    if (Selection.ModulStrang >= 0)
        return {Selection.Left, Selection.Right, Selection.Top, Selection.Bottom};
    const TModulStraenge straenge = Planung.GetModulstraenge();
    return {straenge.Left(), straenge.Right(), straenge.Top(), straenge.Bottom()};
}

bool ModulMargins::Margin(TMainDimension Dimension, const THausParameterList& Haus,
                          const TPlanungsParameterList& Planung, const TModulBox& Box, double& M)
{
    const TDachtyp typ = Haus.GetDachtyp();
    // The range test depends on the order of the roof types in their enum: a type added between
    // these two would count as having margins.
    if (typ < dtPultdach || typ > dtWalmdach_Giebelseite)
        return false;
    const Modulflaeche::TRaender r = Modulflaeche::Raender(Haus, Box, ModulHoeheQuerZuReihen(Planung));
    switch (Dimension) {
    case mdModuleLinks: M = r.Links; return true;
    case mdModuleRechts: M = r.Rechts; return true;
    case mdModuleOben: M = r.Oben; return true;
    case mdModuleUnten: M = r.Unten; return true;
    default: return false;
    }
}

TPoint3D ModulMargins::MoveVector(TMainDimension Dimension, double D, const THausParameterList& Haus)
{
    // A positive D widens the margin, so the fields move away from the edge concerned. Top and
    // bottom shifts run along the slope: with Cos 0.8 and Sin 0.6, D = 100 at the top gives {0,
    // -80, -60}, which is again 100 long.
    const Modulflaeche::TGefaelle gefaelle = Modulflaeche::Gefaelle(Haus);
    const double c = gefaelle.Cos;
    const double s = gefaelle.Sin;
    switch (Dimension) {
    case mdModuleLinks: return {D, 0.0, 0.0};
    case mdModuleRechts: return {-D, 0.0, 0.0};
    case mdModuleOben: return {0.0, -D * c, -D * s};
    case mdModuleUnten: return {0.0, D * c, D * s};
    default: return {0.0, 0.0, 0.0};
    }
}

ModulMargins::TResult ModulMargins::Commit(TMainDimension Dimension, double ValueM,
                                           const THausParameterList& Haus,
                                           const TPlanungsParameterList& Planung,
                                           const TModulSelection& Selection)
{
    double m = 0.0;
    if (!Margin(Dimension, Haus, Planung, Box(Planung, Selection), m))
        return mrUnchanged;
    // An entry of 0.5 m against a present margin of 420 mm gives d = 80, a widening by 80 mm.
    const double d = ValueM * 1000 - m;
    if (std::abs(d) <= MainDimensions::Toleranz)
        return mrUnchanged;
    const TPoint3D v = MoveVector(Dimension, d, Haus);

    const TModulFelder felder = Planung.GetModulFelder();
    // Without a valid field index the else branch moves every field, each with its modules.
    if (Selection.ModulFeld >= 0 && Selection.ModulFeld < felder.Count()) {
        Verschiebe(felder.getItem(Selection.ModulFeld).GetPVFeldSize(), v);
        // The modules are addressed by the field number stored with the string's first module,
        // which is why an empty string moves none.
        const TModulKoords strang = Planung.GetModulstraenge().getModulStrang(Selection.ModulStrang);
        if (strang.Count() > 0)
            VerschiebeModule(Planung, v, strang.getModulKoord(0).GetModulfeldnummer());
    } else {
        for (int i = 0; i < felder.Count(); ++i) {
            Verschiebe(felder.getItem(i).GetPVFeldSize(), v);
            VerschiebeModule(Planung, v, i);
        }
    }
    // Stays 0 when the generation throws, so the result is then mrMoved and not mrModuleEntfernt.
    std::int32_t erzeugt = 0;
    try {
        erzeugt = Planung.CreateAllMaterials(Haus);
    } catch (const LayoutHilfen::ELayoutError& e) {
        // The field moved as asked; the layout that cannot follow it says why.
        UniObject::ShowLibraryMessage(e.Message(), mtError, {mbOK}, 0);
    }
    // Done after a failed generation too, because the modules have already moved and the old
    // shading values belong to their former place.
    Planung.SetVerschattungBerechnen(false);
    Planung.ClearVerschattungswerte();
    return erzeugt == 1 ? mrModuleEntfernt : mrMoved;
}
