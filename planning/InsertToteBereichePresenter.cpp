/*
 * Turns the dialog's buttons and keys into a TReaktion, which tells the form whether to close and
 * which field takes the focus; no widget is touched here.
 */
#include "InsertToteBereichePresenter.h"

#include "PlanungsTexte.h"

TInsertToteBereichePresenter::TInsertToteBereichePresenter(const TLangList* Texts)
    : FTexts(Texts)
{}

QString TInsertToteBereichePresenter::Caption(TToterBereichsTyp Typ) const
{
    switch (Typ) {
    case tbFenster: return PlanungsTexte::Res(FTexts, 100107, "Dachfenster");
    case tbSchornstein: return PlanungsTexte::Res(FTexts, 100105, "Schornstein");
    case tbGaube: return PlanungsTexte::Res(FTexts, 100541, "Gaube");
    default: return PlanungsTexte::Res(FTexts, 100537, "Sperrbereich");
    }
}

TInsertToteBereichePresenter::TReaktion TInsertToteBereichePresenter::Ok()
{
    // The handler runs before the closing reaction is returned, while the dialog still stands;
    // with no handler set, OK merely closes.
    if (OnConfirmed)
        OnConfirmed();
    return {true, fKeins};
}

TInsertToteBereichePresenter::TReaktion TInsertToteBereichePresenter::Delete()
{
    if (OnDeleted)
        OnDeleted();
    return {true, fKeins};
}

TInsertToteBereichePresenter::TReaktion TInsertToteBereichePresenter::Taste(TFeld Feld, int Key) const
{
    if (Key == 0 && (Feld == fBreite || Feld == fLaenge))
        return {true, fKeins};
    if (Feld == fBreite && Key == KeyEnter)
        return {false, fLaenge};
    if (Feld == fLaenge && Key == KeyEnter)
        return {false, fOk};
    if (Feld == fLaenge && Key == KeyLeft)
        return {false, fBreite};
    // The default reaction neither closes nor moves the focus, so key 0 in a field other than
    // width or length has no effect.
    return {};
}
