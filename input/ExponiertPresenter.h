#pragma once

// The decisions of the exposed-site page: the kind of orography with its picture and downwind
// input, the four whole-metre entries (the upwind length stored negative) and the orography factor
// computed after every change.

#include "ExponierteLage.h"
#include "HausParameterList.h"

#include <functional>

class TExponiertPresenter
{
public:
    struct TAnsicht
    {
        TExponierteLageTyp Typ = elKuppe;
        bool LeeVisible = true; // the downwind-length input (hills only)
        QString Bild;           // "ExLageKuppe" or "ExLageKlippe"
        std::int32_t EffektiveHoehe = 0, LaengeLuv = 0, LaengeLee = 0, HorizontalerAbstand = 0;
        double TopographieBeiwert = 1;
    };

    TExponiertPresenter(TExponierteLage Lage, THausParameterList Haus);

    // Shows the record with the picture and downwind input of its kind, and computes the factor.
    void Init();
    void NotifyChange();

    void actKuppenUndKaemme();
    void actKlippenUndSpruenge();
    void SetEffektiveHoehe(std::int32_t Meter);
    // A positive entry is taken as its negative: the upwind length is stored 0 or below.
    void SetLaengeLuv(std::int32_t Meter);
    void SetLaengeLee(std::int32_t Meter);
    void SetHorizontalerAbstand(std::int32_t Meter);
    void actCalcTopographieBeiwert();

    const TAnsicht& State() const { return FState; }

    std::function<void()> OnParameterChanged;
    std::function<void()> OnStateChanged;

private:
    void ShowTyp(TExponierteLageTyp Typ);
    void ChooseTyp(TExponierteLageTyp Typ);
    void Store(std::int32_t Value, std::int32_t (TExponierteLage::*Get)() const,
               void (TExponierteLage::*Set)(std::int32_t) const);

    TExponierteLage FLage;
    THausParameterList FHaus;
    TAnsicht FState;
};
