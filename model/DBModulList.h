#pragma once

// A PV module type: maker, designation, size, power and weight. The planning keeps a full copy of
// the chosen type as its child 2000; the layout takes the module's size from it.

#include "Com.h"
#include "ModelViews.h"

class TModultyp : public TModelObject
{
public:
    using TModelObject::TModelObject;

    QString GetHersteller() const { return Text(2001); }
    void SetHersteller(const QString& Value) const { SetText(2001, Value); }
    QString GetBezeichnung() const { return Text(2002); }
    void SetBezeichnung(const QString& Value) const { SetText(2002, Value); }
    double GetLaengeMM() const { return Double(2003); }
    void SetLaengeMM(double Value) const { SetDouble(2003, Value); }
    double GetBreiteMM() const { return Double(2004); }
    void SetBreiteMM(double Value) const { SetDouble(2004, Value); }
    // Frame height (thickness).
    double GetHoeheMM() const { return Double(2005); }
    void SetHoeheMM(double Value) const { SetDouble(2005, Value); }
    double GetLeistung() const { return Double(2006); }
    void SetLeistung(double Value) const { SetDouble(2006, Value); }
    double GetGewichtG() const { return Double(2007); }
    void SetGewichtG(double Value) const { SetDouble(2007, Value); }
    double GetMaxFlaechenLast() const { return Double(2009); }
    void SetMaxFlaechenLast(double Value) const { SetDouble(2009, Value); }
    // The module may be clamped on its short side.
    bool GetAnDerKurzenSeiteBelastbar() const { return Boolean(2010); }
    void SetAnDerKurzenSeiteBelastbar(bool Value) const { SetBoolean(2010, Value); }

    // The module type's identifier, stored as its braced text (property 2008). Reading a text that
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
