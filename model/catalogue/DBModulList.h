#pragma once

// A PV module type: maker, designation, size, power and weight. The planning keeps a full copy of
// the chosen type as its child 2000; the layout takes the module's size from it.

#include "Com.h"
#include "ModelViews.h"

// clang-format off
#define TALBRIX_FIELDS_TModultyp(F) \
    F(GUID, 2008, Own, Text) \
    F(Hersteller, 2001, Text) \
    F(Bezeichnung, 2002, Text) \
    F(LaengeMM, 2003, Double) \
    F(BreiteMM, 2004, Double) \
    /* Frame height (thickness). */ \
    F(HoeheMM, 2005, Double) \
    F(Leistung, 2006, Double) \
    F(GewichtG, 2007, Double) \
    F(MaxFlaechenLast, 2009, Double) \
    /* The module may be clamped on its short side. */ \
    F(AnDerKurzenSeiteBelastbar, 2010, Boolean)
// clang-format on

class TModultyp : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TModultyp)

    // The module type's identifier, stored as its braced text. Reading a text that
    // is not a GUID raises EOleSysError (CO_E_CLASSSTRING) naming the module type and the text.
    TGUID GetGUID() const;
    void SetGUID(const TGUID& Value) const;

    void InitValues() const
    {
        SetBreiteMM(500);
        SetLaengeMM(1000);
        SetHoeheMM(35);
        SetGewichtG(10);
        SetLeistung(0);
    }
    // A frameless laminate of 7 mm.
    bool IsLaminat() const { return GetHoeheMM() >= 6.7999 && GetHoeheMM() <= 7.2001; }
    double FlaecheM2() const { return GetBreiteMM() * GetLaengeMM() / 1000 / 1000; }
};

namespace DBModulList {
// A new random identifier.
TGUID NewGUID();
} // namespace DBModulList
