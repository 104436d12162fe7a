/*
 * Keeps the fastening record consistent and derives from it everything the page shows. A setter or
 * a choice writes the record and then runs NotifyChange, which applies the covering's rules and
 * the minimums, copies the record into FState and fires the callbacks. The record is the source
 * and FState a snapshot of it, so a new field needs both a store and a copy. Init must run once
 * before the page relies on State(), because the constructor only keeps its arguments.
 */
#include "StockSchraubenPresenter.h"
#include "InputMessages.h"

#include <cmath>

namespace {
// Serves as the minimum for both thickness and screw-in depth in steel.
constexpr double StahlMin = 1.5;
constexpr double HolzTiefeMin = 34;
constexpr double BlechSickenMin = 0.6;

// Compares with a relative tolerance, so rounding noise is no change: around 40 the margin is
// 4e-11. Two zeros are equal, but against 0 no other value is, which keeps a first small entry
// from being dropped.
bool Gleich(double A, double B)
{
    return std::fabs(A - B) <= 1e-12 * std::max(std::fabs(A), std::fabs(B));
}
} // namespace

TStockSchraubenPresenter::TStockSchraubenPresenter(TStockSchraubenList Stockschrauben,
                                                   THausParameterList Haus, const TLangList* Texts)
    : FRecord(Stockschrauben)
    , FHaus(Haus)
    , FTexts(Texts)
{}

QStringList TStockSchraubenPresenter::KlassenNamen()
{
    return {QStringLiteral("C14"), QStringLiteral("C16"), QStringLiteral("C18"), QStringLiteral("C20"),
            QStringLiteral("C22"), QStringLiteral("C24"), QStringLiteral("C27"), QStringLiteral("C30"),
            QStringLiteral("C35"), QStringLiteral("C40"), QStringLiteral("C45"), QStringLiteral("C50")};
}

// Fills the gaps of a new record before the first refresh, so NotifyChange already works with a
// class, a distance and a thickness.
void TStockSchraubenPresenter::Init()
{
    if (FRecord.GetHolzKlasse() == hkNone)
        FRecord.SetHolzKlasse(hkC20);
    // Only an empty L2 gets the usual 40 mm; a stored one is the planner's.
    if (FRecord.GetL2() == 0)
        FRecord.SetL2(40);
    // In timber the thickness is the rafter height from the house data, so a stored value is
    // replaced in case the house has changed since.
    if (FRecord.GetMaterialUK() == ukHolz)
        FRecord.SetDickeUK(FHaus.GetSparrenhoehe());
    for (int t = tyStockschraube; t <= tyDirektschiene; ++t)
        FState.Typ[t] = UseTyp(static_cast<TTyp>(t));
    NotifyChange();
}

bool TStockSchraubenPresenter::UseTyp(TTyp Typ) const
{
    switch (Typ) {
    case tyStockschraube: return FRecord.GetUseStockschrauben();
    case tyFassadenbauschraube: return FRecord.GetUseFassadenbauschrauben();
    case tyTrapezSchuh: return FRecord.GetUseTrapezSchuh();
    case tyDirektschiene: return FRecord.GetUseDirektschiene();
    }
    return false;
}

// Writes the flag to the record and to FState together so the two cannot drift apart. It fires no
// callback; that is left to the caller.
void TStockSchraubenPresenter::StoreTyp(TTyp Typ, bool Use)
{
    FState.Typ[Typ] = Use;
    switch (Typ) {
    case tyStockschraube: FRecord.SetUseStockschrauben(Use); break;
    case tyFassadenbauschraube: FRecord.SetUseFassadenbauschrauben(Use); break;
    case tyTrapezSchuh: FRecord.SetUseTrapezSchuh(Use); break;
    case tyDirektschiene: FRecord.SetUseDirektschiene(Use); break;
    }
}

// Typ ^ 1 finds the partner by flipping the lowest bit: 0 and 1 belong together, as do 2 and 3.
// Reordering TTyp or inserting a value would break the pairs.
void TStockSchraubenPresenter::ClickTyp(TTyp Typ, bool Checked)
{
    // Of each pair one type stays in use: unchecking the last one checks it again.
    const TTyp partner = static_cast<TTyp>(Typ ^ 1);
    // Unchecking type 0 while type 1 is off stores true for type 0; with type 1 on it stores
    // false.
    StoreTyp(Typ, Checked || !FState.Typ[partner]);
    if (Typ == tyFassadenbauschraube) {
        const bool fassade = FState.Typ[tyFassadenbauschraube];
        FState.StahlEnabled = fassade;
        // Only facade screws go into steel: without them the substructure is timber.
        if (!fassade && FRecord.GetMaterialUK() != ukHolz) {
            // ChooseHolz ends in a full refresh that fires OnStateChanged itself, so returning
            // here avoids a second notification.
            ChooseHolz();
            return;
        }
    }
    // Only the state callback fires, because NotifyChange would reset the types and undo the
    // click.
    if (OnStateChanged)
        OnStateChanged();
}

void TStockSchraubenPresenter::SetVisibilityComponents()
{
    // The type boxes are hidden here, so only facade screws stay in use.
    FState.TypBoxesVisible = false;
    StoreTyp(tyStockschraube, false);
    StoreTyp(tyTrapezSchuh, false);
    StoreTyp(tyDirektschiene, false);
    StoreTyp(tyFassadenbauschraube, true);
    FState.StahlEnabled = true;
    // Read after the flags above are stored, since the enable rules below depend on the reset
    // types.
    const bool fassade = FRecord.GetUseFassadenbauschrauben();
    const TUnterkonstruktionsmaterial material = FRecord.GetMaterialUK();
    const TDachdeckung deckung = FHaus.GetDachdeckung();
    // Strength class and a separate screw-in depth apply to timber only; in steel the depth
    // follows the thickness.
    FState.KlasseEnabled = material == ukHolz && fassade;
    FState.EinschraubtiefeEnabled = FState.KlasseEnabled;
    // Open for steel only, because timber takes its thickness from the rafter height.
    FState.DickeEnabled = fassade && material == ukStahl;
    FState.ProfilEnabled = fassade && deckung == ddTrapez;
    FState.DickePTEnabled = fassade && (deckung == ddTrapez || deckung == ddSandwich);
    FState.DickePTInputEnabled = deckung != ddWelleternit;
    FState.AbstaendeEnabled = fassade;
    // For sandwich panels the note takes the place of the type panel, so exactly one of the two is
    // visible.
    FState.TypenVisible = deckung != ddSandwich;
    FState.HinweisVisible = deckung == ddSandwich;
}

// Only tells the user; the caller must correct the record itself.
void TStockSchraubenPresenter::WarnMindestwert()
{
    InputMessages::Show(
        QString(),
        QStringLiteral("Der Mindestwert für die Einschraubtiefe wurde unterschritten und daher angepasst."),
        mtWarning, {mbOK});
}

// The order matters: the covering first fixes the sheet values, then the enable flags and minimums
// are worked out, and only then is the record copied to FState. Copying earlier would show values
// that the corrections have since replaced.
void TStockSchraubenPresenter::NotifyChange()
{
    const TDachdeckung deckung = FHaus.GetDachdeckung();
    if (deckung == ddWelleternit) {
        FRecord.SetMaterialPT(ptStahl);
        FRecord.SetDickePT(0.4);
    } else if (deckung == ddSandwich) {
        FRecord.SetMaterialPT(ptStahl);
    }
    SetVisibilityComponents();
    FState.Material = FRecord.GetMaterialUK();
    // Cleared first, so a record with neither steel nor timber keeps no minimum or drawing name
    // from the previous refresh.
    FState.DickeMin = 0;
    FState.EinschraubtiefeMin = 0;
    FState.Zeichnung.clear();
    // Prefix of the drawing name: corrugated sheet on steel gives "WellfaserzementStahl", while a
    // covering without a prefix falls back to "materialstahl".
    const QString bauart = deckung == ddWelleternit
                               ? QStringLiteral("Wellfaserzement")
                               : (deckung == ddSandwich ? QStringLiteral("Sandwich") : QString());
    if (FState.Material == ukStahl) {
        FState.Zeichnung =
            bauart.isEmpty() ? QStringLiteral("materialstahl") : bauart + QStringLiteral("Stahl");
        FState.DickeMin = StahlMin;
        FState.EinschraubtiefeMin = StahlMin;
        if (FRecord.GetDickeUK() < StahlMin) {
            WarnMindestwert();
            // The record never holds less than the edit then shows.
            FRecord.SetDickeUK(StahlMin);
            if (FRecord.GetEinschraubtiefe() < StahlMin)
                FRecord.SetEinschraubtiefe(StahlMin);
        }
    } else if (FState.Material == ukHolz) {
        FState.Zeichnung =
            bauart.isEmpty() ? QStringLiteral("materialholz") : bauart + QStringLiteral("Holz");
        FState.EinschraubtiefeMin = HolzTiefeMin;
        // A stored depth of 20 mm is reported and raised to 34; exactly 34 passes without a
        // message.
        if (static_cast<int>(FRecord.GetEinschraubtiefe()) < HolzTiefeMin) {
            WarnMindestwert();
            FRecord.SetEinschraubtiefe(HolzTiefeMin);
        }
    }
    FState.Profil = FRecord.GetMaterialPT();
    // The list counts from 0 and the stored class from 1, with hkNone as 0. Without a class the
    // index is -1, meaning no selection.
    FState.KlasseIndex = FRecord.GetHolzKlasse() > hkNone ? FRecord.GetHolzKlasse() - 1 : -1;
    FState.Dicke = FRecord.GetDickeUK();
    // The screw cannot go deeper than the part it is driven into, so the thickness is the upper
    // limit of the depth.
    FState.EinschraubtiefeMax = FRecord.GetDickeUK();
    FState.Einschraubtiefe = FRecord.GetEinschraubtiefe();
    FState.DickePT = FRecord.GetDickePT();
    FState.L1 = FRecord.GetL1();
    FState.L2 = FRecord.GetL2();
    FState.MassL = FRecord.GetMassL();
    FState.MassS = FRecord.GetMassS();
    FState.MassH = FRecord.GetMassH();
    FState.MassB = FRecord.GetMassB();
    // Fired last, when FState is complete, so a listener can read State() straight away. Either
    // callback may be unset.
    if (OnStateChanged)
        OnStateChanged();
    if (OnModulePlanungClear)
        OnModulePlanungClear();
}

// Shared path of the plain number fields; the member pointers pick the field. An equal value ends
// here, so an edit that merely reports its old number neither refreshes the page nor clears the
// configurations.
void TStockSchraubenPresenter::StoreIfChanged(double Value, double (TStockSchraubenList::*Get)() const,
                                              void (TStockSchraubenList::*Set)(double) const)
{
    if (Gleich(Value, (FRecord.*Get)()))
        return;
    (FRecord.*Set)(Value);
    NotifyChange();
}

void TStockSchraubenPresenter::SelectKlasse(int Index)
{
    // The limit of 12 must match the number of names in KlassenNamen. Index 3, "C20", is stored as
    // 4; choosing the current class again does nothing.
    if (Index < 0 || Index >= 12 || Index + 1 == FRecord.GetHolzKlasse())
        return;
    FRecord.SetHolzKlasse(static_cast<THolzKlasse>(Index + 1));
    NotifyChange();
}

void TStockSchraubenPresenter::SetDicke(double MM)
{
    if (Gleich(MM, FRecord.GetDickeUK()))
        return;
    // For steel the screw-in depth is the steel thickness.
    FRecord.SetDickeUK(MM);
    // Both values are stored before the single refresh. In steel an entry of 1.2 sets both to 1.2,
    // then NotifyChange warns once and raises both to 1.5.
    FRecord.SetEinschraubtiefe(MM);
    NotifyChange();
}

void TStockSchraubenPresenter::SetEinschraubtiefe(double MM)
{
    StoreIfChanged(MM, &TStockSchraubenList::GetEinschraubtiefe, &TStockSchraubenList::SetEinschraubtiefe);
}

void TStockSchraubenPresenter::SetDickePT(double MM)
{
    // On the ribs, 0.5 becomes 0.6 before it is compared and stored, so the short value never
    // reaches the record.
    if (FHaus.GetBefestigungsArt() == baSicken && MM < BlechSickenMin) {
        InputMessages::Show(
            QStringLiteral("Profiltafel zu dünn"),
            QStringLiteral("Bei Befestigung auf den Sicken beträgt die Mindestdicke der Profiltafel "
                           "0,6 mm. Der Wert wurde angepasst."),
            mtWarning, {mbOK});
        MM = BlechSickenMin;
    }
    StoreIfChanged(MM, &TStockSchraubenList::GetDickePT, &TStockSchraubenList::SetDickePT);
}

void TStockSchraubenPresenter::SetL1(double MM)
{
    StoreIfChanged(MM, &TStockSchraubenList::GetL1, &TStockSchraubenList::SetL1);
}

// A stored 0 becomes 40 at the next Init, which reads 0 as not yet entered.
void TStockSchraubenPresenter::SetL2(double MM)
{
    StoreIfChanged(MM, &TStockSchraubenList::GetL2, &TStockSchraubenList::SetL2);
}

void TStockSchraubenPresenter::SetMassL(double MM)
{
    StoreIfChanged(MM, &TStockSchraubenList::GetMassL, &TStockSchraubenList::SetMassL);
}

void TStockSchraubenPresenter::SetMassS(double MM)
{
    StoreIfChanged(MM, &TStockSchraubenList::GetMassS, &TStockSchraubenList::SetMassS);
}

void TStockSchraubenPresenter::SetMassH(double MM)
{
    StoreIfChanged(MM, &TStockSchraubenList::GetMassH, &TStockSchraubenList::SetMassH);
}

void TStockSchraubenPresenter::SetMassB(double MM)
{
    StoreIfChanged(MM, &TStockSchraubenList::GetMassB, &TStockSchraubenList::SetMassB);
}

void TStockSchraubenPresenter::ChooseHolz()
{
    // Choosing the current material again must not reset a depth the user has typed.
    if (FRecord.GetMaterialUK() == ukHolz)
        return;
    FRecord.SetMaterialUK(ukHolz);
    FRecord.SetDickeUK(FHaus.GetSparrenhoehe());
    // Starting at the minimum lets the refresh pass without a warning the user did not cause.
    FRecord.SetEinschraubtiefe(HolzTiefeMin);
    NotifyChange();
}

void TStockSchraubenPresenter::ChooseStahl()
{
    if (FRecord.GetMaterialUK() == ukStahl)
        return;
    FRecord.SetMaterialUK(ukStahl);
    // Thickness and depth both start at 1.5 mm, replacing the timber values, so the refresh finds
    // nothing to correct.
    FRecord.SetDickeUK(StahlMin);
    FRecord.SetEinschraubtiefe(StahlMin);
    StoreTyp(tyStockschraube, false);
    NotifyChange();
}

// With corrugated sheet or sandwich panels the refresh puts the material back to steel, so another
// choice lasts only for other coverings.
void TStockSchraubenPresenter::ChooseProfil(TProfiltafelmaterial Material)
{
    if (Material == FRecord.GetMaterialPT())
        return;
    FRecord.SetMaterialPT(Material);
    NotifyChange();
}
