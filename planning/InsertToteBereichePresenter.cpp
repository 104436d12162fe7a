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
    // The dormer has no text of its own in the language tables.
    case tbGaube: return QStringLiteral("Gaube");
    default: return QString();
    }
}

TInsertToteBereichePresenter::TReaktion TInsertToteBereichePresenter::Ok()
{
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
    return {};
}
