#pragma once

// Telescopic rails: rail articles whose length can be set between MinLengthMM and MaxLengthMM. The
// bill of materials covers the remainder of a rail with one; they are kept per base rail
// (GrundSchiene) in a catalogue of their own.

#include "DBCustom.h"

class TTelescopeRail : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    QString GetMaterial() const { return Text(10024); }
    void SetMaterial(const QString& Value) const { SetText(10024, Value); }
    QString GetColor() const { return Text(10030); }
    void SetColor(const QString& Value) const { SetText(10030, Value); }
    double GetTotalLengthMM() const { return Double(10044); }
    void SetTotalLengthMM(double Value) const { SetDouble(10044, Value); }
    double GetMinLengthMM() const { return Double(10042); }
    void SetMinLengthMM(double Value) const { SetDouble(10042, Value); }
    double GetMaxLengthMM() const { return Double(10041); }
    void SetMaxLengthMM(double Value) const { SetDouble(10041, Value); }
    double GetWidthMM() const { return Double(10011); }
    void SetWidthMM(double Value) const { SetDouble(10011, Value); }
    double GetHeightMM() const { return Double(10017); }
    void SetHeightMM(double Value) const { SetDouble(10017, Value); }
    double GetGewichtG() const { return Double(10014); }
    void SetGewichtG(double Value) const { SetDouble(10014, Value); }
    double GetGewichtGproM() const { return Double(10015); }
    void SetGewichtGproM(double Value) const { SetDouble(10015, Value); }
    // DBID of the base rail the telescopic rail belongs to.
    std::int32_t GetGrundSchiene() const { return LongInt(10016); }
    void SetGrundSchiene(std::int32_t Value) const { SetLongInt(10016, Value); }
    double GetCrossSectionSurface() const { return Double(10040); }
    void SetCrossSectionSurface(double Value) const { SetDouble(10040, Value); }
};

class TTelescopeRails : public TCustomArtikelList
{
public:
    TTelescopeRail getItem(int Index) const { return TTelescopeRail(GetItem(Index)); }
    // A new item of type 20017 "TelescopeRail" with the next free ID; no values set.
    TTelescopeRail addItem();
    // "ctelescope.cdb" of the shared data folder.
    bool LoadFromFile();
};
