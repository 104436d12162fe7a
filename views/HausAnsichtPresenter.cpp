/*
 * Decisions turn on a construction's sort order: a switch maps it to the hint text, and a table
 * maps it to an editable value with its bounds. Klick lets Waehle pick one construction and then
 * looks its sort order up in the same table that Editor reads, so an id it marks for editing is
 * one Editor can set up. Nothing is kept between calls.
 */
#include "HausAnsichtPresenter.h"

#include "LangList.h"
#include "SysUtils.h"

namespace HausAnsichtPresenter {

int Waehle(const std::vector<TKonstruktion>& UnterZeiger)
{
    // The lowest index wins among several chains: for a roof face followed by two chains the
    // result is 1.
    for (std::size_t i = 0; i < UnterZeiger.size(); ++i)
        if (UnterZeiger[i].InMassketten)
            return int(i);
    return UnterZeiger.empty() ? -1 : 0;
}

namespace {
QString Meter(double Millimetres)
{
    return SysUtils::FloatToStrF(Millimetres / 1000.0, 10, 2) + QStringLiteral(" m");
}

QString Grad(double Degrees)
{
    return SysUtils::FloatToStrF(Degrees, 10, 0) + QStringLiteral(" °");
}
} // namespace

QString Hinweis(const TKonstruktion& Konstruktion, const THausParameterList& Haus, const TLangList& Texte)
{
    if (!Konstruktion.InMassketten)
        return Konstruktion.Name;
    const auto text = [&Texte](std::int32_t Id) { return Texte.getRes(Id); };
    // An overhang caption joins the shared text 100023 with the text naming which overhang it is.
    const auto ueberhang = [&text](std::int32_t Wo) { return text(100023) + u' ' + text(Wo); };
    const QString sep = QStringLiteral(": ");
    // These ids must agree with those in Bearbeitbar. Lengths pass through Meter, while 39 and 40
    // are angles and go undivided through Grad.
    switch (Konstruktion.SortOrder) {
    case 3: return text(100400) + sep + Meter(Haus.GetGebaeudebreite());
    case 4: return text(100399) + sep + Meter(Haus.GetGebaeudelaenge());
    case 5: return text(100027) + sep + Meter(Haus.GetGebaeudehoehe());
    case 10: return ueberhang(100029) + sep + Meter(Haus.GetUeberhangOrt());
    case 11: return ueberhang(100031) + sep + Meter(Haus.GetUeberhangFirst());
    case 12: return ueberhang(100030) + sep + Meter(Haus.GetUeberhangTraufe());
    case 30: return text(100365) + sep + Meter(Haus.GetOrtganglaenge());
    case 39: return text(100022) + sep + Grad(Haus.GetDachneigung());
    case 40: return text(100063) + sep + Grad(Haus.GetGiebelneigung());
    case 60: return text(100427) + sep + Meter(Haus.GetDachflaechenlaenge());
    default: return QString();
    }
}

namespace {
struct TGrenzen
{
    int SortOrder;
    // Getter that is called on the parameter list at lookup time; it yields millimetres, unlike
    // the bounds beside it.
    double (THausParameterList::*Wert)() const;
    double Minimum, Maximum;
};
// The chains edited in place, with the value they show and the bounds in metres.
constexpr TGrenzen Bearbeitbar[] = {
    {3, &THausParameterList::GetGebaeudebreite, 2, 100},
    {4, &THausParameterList::GetGebaeudelaenge, 2, 500},
    {5, &THausParameterList::GetGebaeudehoehe, 2, 25},
    {10, &THausParameterList::GetUeberhangOrt, 0, 1},
    {11, &THausParameterList::GetUeberhangFirst, 0, 1},
    {12, &THausParameterList::GetUeberhangTraufe, 0, 1},
    {30, &THausParameterList::GetOrtganglaenge, 0, 100},
    {60, &THausParameterList::GetDachflaechenlaenge, 2, 500},
};

// The result points into the constant table, so it stays valid; null means the id is not editable.
const TGrenzen* GrenzenVon(int SortOrder)
{
    for (const TGrenzen& g : Bearbeitbar)
        if (g.SortOrder == SortOrder)
            return &g;
    return nullptr;
}
} // namespace

std::optional<TEditor> Editor(int SortOrder, const THausParameterList& Haus)
{
    const TGrenzen* g = GrenzenVon(SortOrder);
    if (!g)
        return std::nullopt;
    // A width of 12500 mm under id 3 gives 12.5 with bounds 2 and 100; the value is not clamped to
    // them.
    return TEditor{(Haus.*(g->Wert))() / 1000.0, g->Minimum, g->Maximum, 2};
}

TKlick Klick(const std::vector<TKonstruktion>& Ausgewaehlt, bool PanOderRotation)
{
    TKlick klick;
    if (PanOderRotation || Ausgewaehlt.empty())
        return klick;
    // The list is not empty here, so the index cannot be -1 and the cast holds.
    const int index = Waehle(Ausgewaehlt);
    const TKonstruktion& gewaehlt = Ausgewaehlt[std::size_t(index)];
    klick.Auswahl.push_back(gewaehlt.ID);
    if (gewaehlt.InMassketten && gewaehlt.LinienID)
        klick.Auswahl.push_back(*gewaehlt.LinienID);
    if (GrenzenVon(gewaehlt.SortOrder))
        klick.Bearbeiten = gewaehlt.SortOrder;
    return klick;
}

} // namespace HausAnsichtPresenter
