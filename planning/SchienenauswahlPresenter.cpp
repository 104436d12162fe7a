/*
 * Edits a rail catalogue held in memory on behalf of a dialog. FIndex is the selection shared by
 * all methods: either a valid position in FNamen or -1 for none, and the getters and setters test
 * it before they touch a rail. FNamen is a separate list of names, so each change to the names or
 * the number of rails must be followed by FillRailList. The file is read once in the constructor
 * and written only by Close(true).
 */
#include "SchienenauswahlPresenter.h"

#include "InputMessages.h"
#include "PlanungsTexte.h"

#include <cmath>

namespace {
// The tolerance is relative to the smaller magnitude but never below 1e-12: for two lengths near
// 6000 it is 6e-9, for a comparison with 0 it is 1e-12.
bool Gleich(double A, double B)
{
    const double epsilon = std::max(std::min(std::abs(A), std::abs(B)) * 1e-12, 1e-12);
    return std::abs(A - B) <= epsilon;
}
} // namespace

QString TSchienenauswahlPresenter::StatikLabel(TStatikZeile Zeile)
{
    switch (Zeile) {
    case szIy: return QStringLiteral("Iy");
    case szIx: return QStringLiteral("Ix");
    case szWy: return QStringLiteral("Wy");
    default: return QStringLiteral("Wx");
    }
}

TSchienenauswahlPresenter::TSchienenauswahlPresenter(const TLangList* Texts)
    : FTexts(Texts)
{
    FSchienenListe.LoadFromFile();
    FillRailList(0);
}

TBaseRail TSchienenauswahlPresenter::Rail() const
{
    return FIndex >= 0 ? FSchienenListe.getItem(FIndex) : TBaseRail();
}

void TSchienenauswahlPresenter::FillRailList(int Index)
{
    FNamen.clear();
    for (int i = 0; i < FSchienenListe.Count(); ++i)
        FNamen << FSchienenListe.getItem(i).GetRailName();
    // The range test uses the list just refilled, so FillRailList(0) on an empty catalogue yields
    // -1 instead of pointing at a missing rail.
    FIndex = Index >= 0 && Index < FNamen.size() ? Index : -1;
}

void TSchienenauswahlPresenter::Select(int Index)
{
    FIndex = Index >= 0 && Index < FNamen.size() ? Index : -1;
}

QString TSchienenauswahlPresenter::Typ() const
{
    return FIndex >= 0 ? Rail().GetRailName() : QString();
}

double TSchienenauswahlPresenter::Laenge() const
{
    return FIndex >= 0 ? Rail().GetLength() : 6000.0;
}

double TSchienenauswahlPresenter::Statik(TStatikZeile Zeile) const
{
    if (FIndex < 0)
        return 0.0;
    const TBaseRail rail = Rail();
    switch (Zeile) {
    case szIy: return rail.GetStaticIz();
    case szIx: return rail.GetStaticIy();
    case szWy: return rail.GetStaticWz();
    default: return rail.GetStaticWy();
    }
}

bool TSchienenauswahlPresenter::TypExit(const QString& Text)
{
    if (FIndex < 0 || Text == Rail().GetRailName())
        return false;
    Rail().SetRailName(Text);
    FillRailList(FIndex);
    return true;
}

void TSchienenauswahlPresenter::SetLaenge(double Value)
{
    if (FIndex >= 0 && !Gleich(Value, Rail().GetLength()))
        Rail().SetLength(Value);
}

void TSchienenauswahlPresenter::SetStatik(TStatikZeile Zeile, double Value)
{
    if (FIndex < 0 || Gleich(Value, Statik(Zeile)))
        return;
    // This mapping must mirror the one in Statik, because the comparison above reads the old value
    // through it.
    const TBaseRail rail = Rail();
    switch (Zeile) {
    case szIy: rail.SetStaticIz(Value); break;
    case szIx: rail.SetStaticIy(Value); break;
    case szWy: rail.SetStaticWz(Value); break;
    default: rail.SetStaticWy(Value); break;
    }
}

void TSchienenauswahlPresenter::NewRail()
{
    const TBaseRail rail = FSchienenListe.addItem();
    rail.SetRailName(PlanungsTexte::Res(FTexts, 100040, "Schiene") + QStringLiteral(" (")
                     + PlanungsTexte::Res(FTexts, 100158, "Neu") + QLatin1Char(')'));
    FillRailList(FSchienenListe.Count() - 1);
}

void TSchienenauswahlPresenter::DeleteRail()
{
    if (FIndex < 0)
        return;
    FSchienenListe.Delete(FIndex);
    FillRailList(0);
}

bool TSchienenauswahlPresenter::Close(bool Ok)
{
    if (Ok) {
        // Stays false both when SaveToFile returns false and when it throws; only the exception
        // brings up a message. In either case FSelectedIndex keeps its previous value.
        bool gespeichert = false;
        try {
            gespeichert = FSchienenListe.SaveToFile();
        } catch (const Exception& e) {
            InputMessages::Show(QString(), e.Message(), mtError, {mbOK});
        }
        if (!gespeichert)
            return false;
    }
    // Reached on cancel as well, so the last selection is recorded whichever way the dialog
    // closes.
    FSelectedIndex = FIndex;
    return true;
}
