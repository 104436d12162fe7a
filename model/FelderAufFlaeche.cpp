#include "FelderAufFlaeche.h"

#include "Modulflaeche.h"
#include "RecordTypes.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace FelderAufFlaeche {
namespace {

// Where every record of the layout keeps its first and second point (x, y, z from the id on).
constexpr std::int32_t idP1 = 5002;
constexpr std::int32_t idP2 = 5005;

// A field in plan and how far its height is off the face.
struct TFeld
{
    double Left, Right, Bottom, Top;
    double Hub;
};

// How far the field's upper corner must rise to lie on the face: the modules are laid down the slope
// from the larger y and the larger z of its two corners.
double Hub(const THausParameterList& Haus, const TKoord& Rechteck)
{
    const TPoint3D p1 = Rechteck.GetP1();
    const TPoint3D p2 = Rechteck.GetP2();
    const double hub = Modulflaeche::Hoehe(Haus, std::max(p1.y, p2.y)) - std::max(p1.z, p2.z);
    return std::abs(hub) > Toleranz ? hub : 0.0;
}

void Hebe(const TKoord& Rechteck, double Hub)
{
    Rechteck.SetP1(Rechteck.GetP1() + TPoint3D{0, 0, Hub});
    Rechteck.SetP2(Rechteck.GetP2() + TPoint3D{0, 0, Hub});
}

// The rise of the field nearest to the plan point (inside one: that one).
double HubBei(const std::vector<TFeld>& Felder, double X, double Y)
{
    double naechster = std::numeric_limits<double>::infinity();
    double hub = 0.0;
    for (const TFeld& f : Felder) {
        const double dx = std::max({f.Left - X, 0.0, X - f.Right});
        const double dy = std::max({f.Bottom - Y, 0.0, Y - f.Top});
        const double abstand = std::hypot(dx, dy);
        if (abstand < naechster) {
            naechster = abstand;
            hub = f.Hub;
        }
    }
    return hub;
}

// Every record below the list that holds a point rises with the field it lies nearest to; a record
// with two points (a rail's ends) is taken at their middle and rises whole.
void HebeBaum(TUniversalList* Liste, const std::vector<TFeld>& Felder)
{
    if (!Liste)
        return;
    for (TUniversalObject* item : *Liste) {
        double x = 0;
        double y = 0;
        double z = 0;
        if (item->GetShortValue_Double(idP1, x) && item->GetShortValue_Double(idP1 + 1, y)) {
            double x2 = 0;
            double y2 = 0;
            const bool zwei =
                item->GetShortValue_Double(idP2, x2) && item->GetShortValue_Double(idP2 + 1, y2);
            const double hub = zwei ? HubBei(Felder, (x + x2) / 2, (y + y2) / 2) : HubBei(Felder, x, y);
            if (hub != 0.0)
                for (const std::int32_t id : {idP1 + 2, idP2 + 2})
                    if (item->GetShortValue_Double(id, z))
                        item->SetShortValue_Double(id, z + hub);
        }
        HebeBaum(item->ChildList(), Felder);
    }
}

} // namespace

std::vector<int> AufsetzenAufFlaeche(const THausParameterList& Haus, const TPlanungsParameterList& Planung)
{
    std::vector<int> bewegt;
    const TDachtyp typ = Haus.GetDachtyp();
    const TModulFelder felder = Planung.GetModulFelder();
    if (typ < dtPultdach || typ > dtWalmdach_Giebelseite || !felder)
        return bewegt;
    std::vector<TFeld> plan;
    for (int i = 0; i < felder.Count(); ++i) {
        const TKoord rechteck = felder.getItem(i).GetPVFeldSize();
        if (!rechteck) {
            // Nowhere in plan: nothing lies nearest to it.
            constexpr double weit = std::numeric_limits<double>::infinity();
            plan.push_back({weit, -weit, weit, -weit, 0.0});
            continue;
        }
        const TPoint3D p1 = rechteck.GetP1();
        const TPoint3D p2 = rechteck.GetP2();
        const double hub = Hub(Haus, rechteck);
        plan.push_back(
            {std::min(p1.x, p2.x), std::max(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.y, p2.y), hub});
        if (hub != 0.0)
            bewegt.push_back(i);
    }
    if (bewegt.empty())
        return bewegt;

    // What was laid from the fields, in the planning's lists of elements.
    TUniversalList* kinder = Planung->ChildList();
    for (const std::int32_t liste :
         {PlanungsTyp::ModulStraenge, PlanungsTyp::Schienen, PlanungsTyp::KreuzSchienen,
          PlanungsTyp::Rutschsicherungen, PlanungsTyp::AdapterList, PlanungsTyp::Schienenverbinder,
          PlanungsTyp::Beschriftungen})
        if (TUniversalObject* kind = kinder ? kinder->SearchObjectByTypID(liste, true) : nullptr)
            HebeBaum(kind->ChildList(), plan);
    for (const int i : bewegt)
        Hebe(felder.getItem(i).GetPVFeldSize(), plan[static_cast<std::size_t>(i)].Hub);
    // The rectangle of the field laid last is a copy of one of them.
    if (const TKoord zuletzt = Planung.GetPVFeldSize())
        if (const double hub = Hub(Haus, zuletzt); hub != 0.0)
            Hebe(zuletzt, hub);
    return bewegt;
}

QString Hinweis(const std::vector<int>& Felder)
{
    if (Felder.empty())
        return {};
    QStringList nummern;
    for (const int feld : Felder)
        nummern << QString::number(feld + 1);
    if (Felder.size() == 1)
        return QStringLiteral(
                   "Das Modulfeld %1 lag nicht auf seiner Dachfläche (gespeichert von einer früheren "
                   "Version). Es wurde auf die Dachfläche gelegt, mit allem, was darauf verlegt ist; "
                   "seine Lage im Grundriss und seine Ränder bleiben.")
            .arg(nummern.front());
    return QStringLiteral(
               "Die Modulfelder %1 lagen nicht auf ihrer Dachfläche (gespeichert von einer früheren "
               "Version). Sie wurden auf die Dachfläche gelegt, mit allem, was darauf verlegt ist; "
               "ihre Lage im Grundriss und ihre Ränder bleiben.")
        .arg(nummern.join(QStringLiteral(", ")));
}

} // namespace FelderAufFlaeche
