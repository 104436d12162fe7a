/*
 * Collects the layout of a configuration as plain geometry: faces, lines, circles and dimensions,
 * each of the first three tagged with a layer name. Erstelle() copies the configuration and hands
 * the copy to TErsteller, which adds layers and elements in a fixed sequence to one TZeichnung and
 * then gives it away. The roof pitch enters through Richtungen(), whose offsets place the
 * dimension texts, and through ModulAusdehnung(), which gives the far corner of a module.
 */
#include "AcadZeichnung.h"

#include "HausParameterList.h"
#include "ModelMath.h"
#include "Modulflaeche.h"
#include "PlanungsParameter.h"

#include <cmath>

namespace AcadZeichnung {
namespace {

// The rectangle of an element with the corners P1 and P2 lying in the roof plane, walked around.
TFlaeche Rechteck(const TPoint3D& P1, const TPoint3D& P2, const QString& Layer)
{
    // The mixed corners take y and z from the same point, because on the tilted plane height
    // changes only with y. P1 (0, 0, 0) and P2 (1000, -800, -600) give (0, -800, -600) and (1000,
    // 0, 0) as the other two.
    return {{P1, {P1.x, P2.y, P2.z}, P2, {P2.x, P1.y, P1.z}}, Layer};
}

// Builds one drawing and is then used up, since Erstelle() moves the result out.
class TErsteller
{
public:
    TErsteller(const THausParameterList& Haus, const TPlanungsParameterList& Konfiguration)
        : FHaus(Haus)
        , FKonfiguration(Konfiguration)
    {
        // Set before any element is added, because D() and R() read it for each dimension.
        FZeichnung.Richtung = Richtungen(Haus.GetModulflaechenNeigung());
    }

    TZeichnung Erstelle()
    {
        Layer(LayerMassketten, 7);
        Layer(LayerDach, 9);
        Dach();
        Layer(LayerModule, 5);
        Module();
        Layer(LayerObereSchienen, 1);
        SchienenLinien(FKonfiguration.GetSchienen(), LayerObereSchienen);
        Layer(LayerUntereSchienen, 2);
        SchienenLinien(FKonfiguration.GetKreuzSchienen(), LayerUntereSchienen);
        // With two layers the fasteners sit on the cross rails, and the fastening points of the
        // upper rails are drawn as cross connectors instead. With one layer the upper rails carry
        // the fasteners and the connector layer stays empty.
        const bool zweilagig = static_cast<bool>(FKonfiguration.GetKreuzSchienenTyp());
        Layer(LayerBefestiger, 3);
        Befestiger(zweilagig ? FKonfiguration.GetKreuzSchienen() : FKonfiguration.GetSchienen(),
                   LayerBefestiger);
        Layer(LayerKreuzverbinder, 4);
        if (zweilagig)
            Befestiger(FKonfiguration.GetSchienen(), LayerKreuzverbinder);
        Layer(LayerSperrbereiche, 6);
        Sperrbereiche();
        return std::move(FZeichnung);
    }

private:
    void Layer(const QString& Name, int Farbe) { FZeichnung.Layer.push_back({Name, Farbe}); }

    void Bemassung(const TPoint3D& P, const TPoint3D& Q, const TPoint3D& T)
    {
        FZeichnung.Bemassungen.push_back({P, Q, T});
    }
    TPoint3D D() const { return FZeichnung.Richtung.D; }
    TPoint3D R() const { return FZeichnung.Richtung.R; }

    // The face the modules lie on (a hip face's triangle repeats its apex) and the rafters on it.
    void Dach()
    {
        // The outline must have at least three points, as r[2] is read directly.
        const std::vector<TPoint3D> r = Modulflaeche::Umriss(FHaus);
        TFlaeche dach{{r[0], r[1], r[2], r.back()}, LayerDach, DachLinienstaerke};
        FZeichnung.Flaechen.push_back(dach);
        // The third point sets both the text position and the distance of the dimension line: here
        // the second corner moved down the slope, for the next edge the second corner moved
        // sideways.
        Bemassung(r[0], r[1], r[1] + D());
        Bemassung(r[1], r[2], r[2] + R());
        if (FHaus.GetBefestigungsArt() != baSparren)
            return;
        for (const Modulflaeche::TLinie& sparren : Modulflaeche::Sparren(FHaus))
            FZeichnung.Linien.push_back({sparren.A, sparren.B, LayerDach, DachLinienstaerke});
    }

    void Module()
    {
        const TModultyp modul = FKonfiguration.GetModultyp();
        const TModulAusrichtung ausrichtung = FKonfiguration.GetModulausrichtung();
        // marDoppeltQuer lays no modules: no extent, so no solids and no field to dimension.
        if (!modul || ausrichtung == marDoppeltQuer)
            return;
        // E has negative or zero y and z for pitches from 0 to 90 degrees, so P1 is the upper
        // corner of a module and P1 + E the lower one.
        const TPoint3D E = ModulAusdehnung(ausrichtung, modul.GetLaengeMM(), modul.GetBreiteMM(),
                                           FHaus.GetModulflaechenNeigung());
        const TModulStraenge straenge = FKonfiguration.GetModulstraenge();
        for (int s = 0; s < straenge.Count(); ++s) {
            const TModulKoords strang = straenge.getModulStrang(s);
            for (int m = 0; m < strang.Count(); ++m) {
                const TPoint3D P1 = strang.getModulKoord(m).GetP1();
                FZeichnung.Flaechen.push_back(Rechteck(P1, P1 + E, LayerModule));
            }
        }
        if (straenge.TotalVisibleModulCount() == 0)
            return;
        const double right = straenge.Right();
        // Bottom() and Low() are extended by one module down the slope so that the dimension
        // reaches the lower edge of the field.
        const double unten = straenge.Bottom() + E.y;
        const double tief = straenge.Low() + E.z;
        const TPoint3D untenRechts{right, unten, tief};
        Bemassung({straenge.Left(), unten, tief}, untenRechts, untenRechts + D());
        Bemassung({right, straenge.Top(), straenge.High()}, untenRechts, untenRechts + R());
    }

    void SchienenLinien(const TSchienen& Schienen, const QString& Name)
    {
        for (int i = 0; i < Schienen.Count(); ++i) {
            const TKoord enden = Schienen.getSchiene(i).GetSchienenKoords();
            FZeichnung.Linien.push_back({enden.GetP1(), enden.GetP2(), Name});
        }
    }

    void Befestiger(const TSchienen& Schienen, const QString& Name)
    {
        const double radius = FHaus.GetSparrenbreite();
        for (int i = 0; i < Schienen.Count(); ++i) {
            const THakenKoords haken = Schienen.getSchiene(i).GetBefestigerKoords();
            for (int h = 0; h < haken.Count(); ++h)
                FZeichnung.Kreise.push_back({haken.getHakenKoord(h).GetP1(), radius, Name});
        }
    }

    void Sperrbereiche()
    {
        const TToteBereiche bereiche = FKonfiguration.GetToteBereiche();
        for (int i = 0; i < bereiche.Count(); ++i) {
            const TToterBereich bereich = bereiche.getTotenBereich(i);
            const TFlaeche flaeche = Rechteck(bereich.GetP1(), bereich.GetP2(), LayerSperrbereiche);
            FZeichnung.Flaechen.push_back(flaeche);
            // Corner 2 is the obstacle's P2. Corner 1 differs from it only in x and corner 3 only
            // along the slope, so the two dimensions give width and slope length.
            const TPoint3D P2 = flaeche.Ecken[2];
            Bemassung(flaeche.Ecken[1], P2, P2 + D());
            Bemassung(flaeche.Ecken[3], P2, P2 + R());
        }
    }

    const THausParameterList& FHaus;
    // Held by value, while the house is only referenced and must outlive this object.
    const TPlanungsParameterList FKonfiguration;
    TZeichnung FZeichnung;
};

} // namespace

// For a pitch of 30 degrees: N = (0, -0.5, 0.866), D = (0, -108.25, -62.5) and R = (125, 0, 0),
// with 125 = 5 × 25. D and R are at right angles to N, so texts moved by them stay in the roof
// plane.
TRichtungen Richtungen(double Alpha)
{
    const double a = Alpha * ModelMath::GradZuRad;
    const double s = Bemassungsskalierung;
    return {{0.0, -std::sin(a), std::cos(a)},
            {0.0, -5 * s * std::cos(a), -5 * s * std::sin(a)},
            {5 * s, 0.0, 0.0}};
}

// The side that runs down the slope is split into y and z. At 60 degrees a module of 1700 × 1000
// placed upright gives (1000, -850, -1472), placed lengthwise (1700, -500, -866).
TPoint3D ModulAusdehnung(TModulAusrichtung Ausrichtung, double Laenge, double Breite, double Alpha)
{
    const double a = Alpha * ModelMath::GradZuRad;
    switch (Ausrichtung) {
    case marVertikal: return {Breite, -Laenge * std::cos(a), -Laenge * std::sin(a)};
    case marHorizontal: return {Laenge, -Breite * std::cos(a), -Breite * std::sin(a)};
    default: return {};
    }
}

TZeichnung Erstelle(const THausParameterList& Haus, const TPlanungsParameterList& Konfiguration)
{
    if (!Konfiguration)
        return {};
    // The planning's getters create missing child lists; reading a copy keeps the project as it is.
    TUniversalList kopie;
    TUniversalObject* konfiguration = kopie.NewItem(&kopie, 0, QString());
    konfiguration->Assign(*Konfiguration.Object(), true, true, 0);
    return TErsteller(Haus, TPlanungsParameterList(konfiguration)).Erstelle();
}

} // namespace AcadZeichnung
