/*
 * Finds the first missing hanger-bolt input and sets the defaults of a new project. The order of
 * the tests decides which input is reported.
 */
#include "ExponierteLage.h"

#include <cmath>

namespace {
bool Missing(double Value)
{
    return std::fabs(Value) <= 1e-12;
}
} // namespace

TStockSchraubenInvalidElement TStockSchraubenList::InvalidElement() const
{
    // Without facade screws only the substructure material is required, and only if hanger bolts
    // are in use.
    if (!GetUseFassadenbauschrauben())
        return GetUseStockschrauben() && GetMaterialUK() == uknone ? iseUKMaterial : iseNone;
    if (GetMaterialUK() == uknone)
        return iseUKMaterial;
    if (Missing(GetDickeUK()))
        return iseUKDicke;
    if (GetMaterialUK() == ukHolz && GetHolzKlasse() == hkNone)
        return iseUKKlasse;
    if (GetMaterialUK() == ukHolz && Missing(GetEinschraubtiefe()))
        return iseUKEinschraubtiefe;
    if (GetMaterialPT() == ptnone)
        return isePTMaterial;
    if (Missing(GetDickePT()))
        return isePTDicke;
    if (Missing(GetL1()))
        return iseL1;
    if (Missing(GetL2()))
        return iseL2;
    return iseNone;
}

void TStockSchraubenList::SetStartParameter(TLanguageselect /*Lang*/) const
{
    // The remaining fields stay untouched; these four already satisfy InvalidElement, since facade
    // screws are off.
    SetUseStockschrauben(true);
    SetUseFassadenbauschrauben(false);
    SetMaterialUK(ukHolz);
    SetEinschraubtiefe(34);
}
