/*
 * Keeps the exposed-site record and the state shown on the page in step. A changed entry is
 * written to the record, the orography factor is recomputed from it and the building height, the
 * state is read back, and the two callbacks run, first for the display and then for the parameter
 * change.
 */
#include "ExponiertPresenter.h"
#include "Orografie.h"

TExponiertPresenter::TExponiertPresenter(TExponierteLage Lage, THausParameterList Haus)
    : FLage(Lage)
    , FHaus(Haus)
{}

void TExponiertPresenter::Init()
{
    // The page opens with the picture and inputs of the stored kind.
    ShowTyp(FLage.GetLageTyp());
    actCalcTopographieBeiwert();
}

void TExponiertPresenter::ShowTyp(TExponierteLageTyp Typ)
{
    FState.Typ = Typ;
    FState.LeeVisible = Typ == elKuppe;
    FState.Bild = Typ == elKuppe ? QStringLiteral("ExLageKuppe") : QStringLiteral("ExLageKlippe");
}

void TExponiertPresenter::NotifyChange()
{
    FState.EffektiveHoehe = FLage.GetEffektiveHoehe();
    FState.LaengeLuv = FLage.GetLaengeLuv();
    FState.LaengeLee = FLage.GetLaengeLee();
    FState.HorizontalerAbstand = FLage.GetHorizontalerAbstand();
    FState.TopographieBeiwert = FLage.GetTopographieBeiwert();
    if (OnStateChanged)
        OnStateChanged();
}

void TExponiertPresenter::ChooseTyp(TExponierteLageTyp Typ)
{
    // A click on the kind already stored changes nothing and triggers no recalculation.
    if (FLage.GetLageTyp() == Typ)
        return;
    ShowTyp(Typ);
    FLage.SetLageTyp(Typ);
    actCalcTopographieBeiwert();
}

void TExponiertPresenter::actKuppenUndKaemme()
{
    ChooseTyp(elKuppe);
}

void TExponiertPresenter::actKlippenUndSpruenge()
{
    ChooseTyp(elKlippe);
}

void TExponiertPresenter::Store(std::int32_t Value, std::int32_t (TExponierteLage::*Get)() const,
                                void (TExponierteLage::*Set)(std::int32_t) const)
{
    // An unchanged value ends here, so no callback fires for it.
    if (Value == (FLage.*Get)())
        return;
    (FLage.*Set)(Value);
    actCalcTopographieBeiwert();
}

void TExponiertPresenter::SetEffektiveHoehe(std::int32_t Meter)
{
    Store(Meter, &TExponierteLage::GetEffektiveHoehe, &TExponierteLage::SetEffektiveHoehe);
}

void TExponiertPresenter::SetLaengeLuv(std::int32_t Meter)
{
    // An entry of 250 becomes -250. If -250 is stored already, Store returns at once, and the
    // NotifyChange below is what replaces the 250 in the edit.
    Store(Meter > 0 ? -Meter : Meter, &TExponierteLage::GetLaengeLuv, &TExponierteLage::SetLaengeLuv);
    NotifyChange(); // the edit shows the stored negative length
}

void TExponiertPresenter::SetLaengeLee(std::int32_t Meter)
{
    Store(Meter, &TExponierteLage::GetLaengeLee, &TExponierteLage::SetLaengeLee);
}

void TExponiertPresenter::SetHorizontalerAbstand(std::int32_t Meter)
{
    Store(Meter, &TExponierteLage::GetHorizontalerAbstand, &TExponierteLage::SetHorizontalerAbstand);
}

void TExponiertPresenter::actCalcTopographieBeiwert()
{
    // The factor must be in the record before NotifyChange copies it into the state.
    Orografie::RecalcTopographieBeiwert(FLage, FHaus.GetGebaeudehoehe());
    NotifyChange();
    if (OnParameterChanged)
        OnParameterChanged();
}
