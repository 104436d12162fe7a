#pragma once

// Telescopic rails: rail articles whose length can be set between MinLengthMM and MaxLengthMM. The
// bill of materials covers the remainder of a rail with one; they are kept per base rail
// (GrundSchiene) in a catalogue of their own.

#include "DBCustom.h"

// clang-format off
#define TALBRIX_FIELDS_TTelescopeRail(F) \
    F(Material, 10024, Text) \
    F(Color, 10030, Text) \
    F(TotalLengthMM, 10044, Double) \
    F(MinLengthMM, 10042, Double) \
    F(MaxLengthMM, 10041, Double) \
    F(WidthMM, 10011, Double) \
    F(HeightMM, 10017, Double) \
    F(GewichtG, 10014, Double) \
    F(GewichtGproM, 10015, Double) \
    /* DBID of the base rail the telescopic rail belongs to. */ \
    F(GrundSchiene, 10016, LongInt) \
    F(CrossSectionSurface, 10040, Double)
// clang-format on

class TTelescopeRail : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;

    TALBRIX_RECORD_FIELDS(TTelescopeRail)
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
