// The limits that keep the layout generator's counts finite: numbers that are not finite, modules
// below the smallest size a page allows and modules or fields far off the roof are refused before
// anything is laid, and every count derived from a division is checked against the roof's extent.

#include "Eingabegrenzen.h"
#include "HausParameterList.h"
#include "LayoutHilfen.h"

#include <QLocale>
#include <QString>

#include <cmath>

namespace {
// Modules and fields may reach this far beyond the roof's corner points (mm): the margins and
// overhangs the pages allow are far smaller.
constexpr double DachRand = 10000.0;
// The smallest pitch of members a page allows (sheet ribs, mm).
constexpr double KleinsterAbstand = 15.0;

bool Endlich(const TPoint3D& P)
{
    // NaN and both infinities fail here, so one bad coordinate is enough to reject the point.
    return std::isfinite(P.x) && std::isfinite(P.y) && std::isfinite(P.z);
}

// An axis-aligned box grown point by point. It starts inverted, so the first point sets both
// corners; a box that took no point contains nothing and has a negative extent.
struct TKasten
{
    TPoint3D Min{1e300, 1e300, 1e300};
    TPoint3D Max{-1e300, -1e300, -1e300};

    void Nimm(const TPoint3D& P)
    {
        Min = {std::min(Min.x, P.x), std::min(Min.y, P.y), std::min(Min.z, P.z)};
        Max = {std::max(Max.x, P.x), std::max(Max.y, P.y), std::max(Max.z, P.z)};
    }
    // The longest edge, not the diagonal: a box of 12000 x 8000 x 3000 mm gives 12000.
    double Ausdehnung() const { return std::max({Max.x - Min.x, Max.y - Min.y, Max.z - Min.z}); }
    bool Enthaelt(const TPoint3D& P, double Rand) const
    {
        return P.x >= Min.x - Rand && P.x <= Max.x + Rand && P.y >= Min.y - Rand && P.y <= Max.y + Rand
               && P.z >= Min.z - Rand && P.z <= Max.z + Rand;
    }
};

TKasten Dachkasten(const THausParameterList& Haus)
{
    TKasten kasten;
    for (const TPoint3D& p : Haus.DachPunkte()) {
        // Has to come before Nimm: std::min and std::max would silently pass over a NaN here, and
        // an infinite corner would stretch the box until the distance checks refused nothing.
        if (!Endlich(p))
            throw LayoutHilfen::ELayoutError(
                QStringLiteral("Die Maße des Hauses ergeben keine endliche Dachfläche."));
        kasten.Nimm(p);
    }
    return kasten;
}

void PruefePunkt(const TKasten& Dach, const TPoint3D& P, const QString& Was)
{
    // Tested first so that such a point gets its own message; a NaN would fail the comparisons in
    // Enthaelt and be reported as lying far off the roof.
    if (!Endlich(P))
        throw LayoutHilfen::ELayoutError(QStringLiteral("%1 hat keine endliche Lage.").arg(Was));
    // The margin grows with the roof: an extent of 6000 mm allows 10000 mm on each side, one of
    // 15000 mm allows 15000 mm.
    if (!Dach.Enthaelt(P, LayoutHilfen::Reichweite(Dach.Ausdehnung())))
        throw LayoutHilfen::ELayoutError(QStringLiteral("%1 liegt weit außerhalb der Dachfläche.").arg(Was));
}
} // namespace

TUniversalList* LayoutHilfen::VorhandeneListe(const TPlanungsParameterList& Planung, std::int32_t TypID)
{
    TUniversalList* kinder = Planung.Object() ? Planung.Object()->ChildList() : nullptr;
    TUniversalObject* kind = kinder ? kinder->SearchObjectByTypID(TypID, true) : nullptr;
    return kind ? kind->ChildList() : nullptr;
}

double LayoutHilfen::Dachausdehnung(const THausParameterList& Haus)
{
    return Dachkasten(Haus).Ausdehnung();
}

double LayoutHilfen::Reichweite(double Dachausdehnung)
{
    return std::max(DachRand, Dachausdehnung);
}

std::int64_t LayoutHilfen::Hoechstzahl(double Dachausdehnung)
{
    // The roof's extent plus the reach allowed beyond it on both sides.
    const double strecke = Dachausdehnung + 2 * Reichweite(Dachausdehnung);
    // For an extent of 12000 mm the stretch is 36000 mm, which gives 2400 + 2 = 2402. The 2 makes
    // up for the fraction cut off by the cast and for n gaps having n + 1 members.
    return static_cast<std::int64_t>(strecke / KleinsterAbstand) + 2;
}

std::int32_t LayoutHilfen::GepruefteAnzahl(double Anzahl, std::int64_t Hoechstens)
{
    // Checked while still a double, before the conversion to 32 bits. NaN needs the isfinite test
    // because it compares false with the limit. Zero and negative counts pass, so callers must
    // cope with them.
    if (!std::isfinite(Anzahl) || Anzahl > static_cast<double>(Hoechstens))
        throw ELayoutError(QStringLiteral("Die Belegung ergäbe mehr Teile, als das Dach tragen kann; bitte "
                                          "prüfen Sie die Maße der Module, der Modulfelder und des Daches."));
    return ModelMath::TruncInt(Anzahl);
}

void LayoutHilfen::PruefeLayoutEingaben(const TPlanungsParameterList& Planung, const THausParameterList& Haus)
{
    const TKasten dach = Dachkasten(Haus);
    // The module type is tested first because Anordnung reads it. Without a type or an arrangement
    // the size goes unchecked, but fields and modules are still checked below.
    if (Planung.GetModultyp() && Anordnung(Planung) != anKeine) {
        const double kleinstes = Eingabegrenzen::Modulmass.Min;
        // Written as a negated >= so that NaN is refused too; infinity passes that comparison and
        // is caught by isfinite.
        for (const double mass : {Planung.GetModulXLength(), Planung.GetModulYZLength()})
            if (!(mass >= kleinstes) || !std::isfinite(mass))
                throw ELayoutError(QStringLiteral("Ein Modul von %1 mm lässt sich nicht verlegen: Module "
                                                  "messen mindestens %2 mm.")
                                       .arg(mass)
                                       .arg(kleinstes));
    }
    // A field without coordinates is accepted; otherwise both of its corner points must lie within
    // reach of the roof.
    const auto feld = [&](const TKoord& K) {
        if (!K)
            return;
        PruefePunkt(dach, K.GetP1(), QStringLiteral("Ein Modulfeld"));
        PruefePunkt(dach, K.GetP2(), QStringLiteral("Ein Modulfeld"));
    };
    feld(Planung.GetPVFeldSize());
    const TModulFelder felder = TModulFelder(VorhandeneListe(Planung, PlanungsTyp::ModulFelder));
    for (int i = 0; i < felder.Count(); ++i)
        feld(felder.getItem(i).GetPVFeldSize());
    const TModulStraenge straenge = TModulStraenge(VorhandeneListe(Planung, PlanungsTyp::ModulStraenge));
    for (int s = 0; s < straenge.Count(); ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        // Only P1 of each module is tested, so the rest of a module may extend past the margin.
        for (int m = 0; m < strang.Count(); ++m)
            PruefePunkt(dach, strang.getModulKoord(m).GetP1(), QStringLiteral("Ein Modul"));
    }
}

void LayoutHilfen::PruefeDachmasse(const THausParameterList& Haus)
{
    struct TMass
    {
        // UTF-8 text, converted to a QString only when a message is built.
        const char* Feld;
        double Wert;
        Eingabegrenzen::TBereich Bereich;
    };
    // Checked in this order, and the first value outside its range raises the error, so one
    // message names one measure.
    const TMass masse[] = {
        {"Dachflächenlänge", Haus.GetDachflaechenlaenge(), Eingabegrenzen::Dachflaechenlaenge},
        {"Ortganglänge", Haus.GetOrtganglaenge(), Eingabegrenzen::Ortganglaenge}};
    const QLocale locale;
    // Takes millimetres and writes metres with two decimals in the default locale: 12500 becomes
    // "12.50 m", or "12,50 m" with German settings.
    const auto meter = [&](double MM) { return locale.toString(MM / 1000, 'f', 2) + QStringLiteral(" m"); };
    for (const TMass& m : masse)
        if (!m.Bereich.Enthaelt(m.Wert))
            throw ELayoutError(
                QStringLiteral("%1: Erlaubt sind Werte von %2 bis %3.")
                    .arg(QString::fromUtf8(m.Feld), meter(m.Bereich.Min), meter(m.Bereich.Max)));
}
