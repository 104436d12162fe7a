#pragma once

// Zone, terrain and exposure enumerations of the five national load standards. Member 0 is always
// "none"; the ordinal is what the load record stores, so the order of the members is fixed.

#include <cstdint>

// Germany: snow and wind load zones.
enum TSLZ_D : std::uint8_t
{
    szNone,
    sz1,
    sz1a,
    sz2,
    sz2a,
    sz3,
};

enum TWLZ_D : std::uint8_t
{
    wzNone,
    wz1,
    wz2,
    wz2a,
    wz3,
    wz3a,
    wz4,
    wz4a,
    wz4b,
};

// Spain.
enum TSLZ_E : std::uint8_t
{
    EszNone,
    Esz1,
    Esz2,
    Esz3,
    Esz4,
    Esz5,
    Esz6,
    Esz7,
};

enum TWLZ_E : std::uint8_t
{
    EwzNone,
    EwzA,
    EwzB,
    EwzC,
};

enum TGelaendeESP : std::uint8_t
{
    EgkNone,
    EgkI,
    EgkII,
    EgkIII,
    EgkIV,
    EgkV,
};

// Italy: snow zones, wind zones, roughness classes and the snow exposure of the site.
enum TSLZ_I : std::uint8_t
{
    IszNone,
    Isz1a,
    Isz1b,
    Isz2,
    Isz3,
};

enum TWLZ_I : std::uint8_t
{
    IwzNone,
    Iwz1,
    Iwz2,
    Iwz3,
    Iwz4,
    Iwz5,
    Iwz6,
    Iwz7,
    Iwz8,
    Iwz9,
};

enum TGelaendeITA : std::uint8_t
{
    IgkNone,
    IgkA,
    IgkB,
    IgkC,
    IgkD,
};

enum TUmgebungSchnee_I : std::uint8_t
{
    IsuNone,
    Isu1,
    Isu2,
    Isu3,
};

// France: snow regions, wind regions (overseas regions included) and terrain categories.
enum TSLZ_F : std::uint8_t
{
    FszNone,
    FszA1,
    FszA2,
    FszB1,
    FszB2,
    FszC1,
    FszC2,
    FszD,
    FszE,
};

enum TWLZ_F : std::uint8_t
{
    FwzNone,
    Fwz1,
    Fwz2,
    Fwz3,
    Fwz4,
    FwzGuadeluope,
    FwzGuyane,
    FwzMartinique,
    FwzReunion,
};

enum TGelaendeFRA : std::uint8_t
{
    FgkNone,
    FgkI,
    FgkII,
    FgkIIIa,
    FgkIIIb,
    FgkIV,
};

// United Kingdom: snow zones and terrain (the wind comes from the map velocity VbMap).
enum TSLZ_UK : std::uint8_t
{
    UKszNone,
    UKsz1,
    UKsz2,
    UKsz3,
    UKsz4,
    UKsz5,
    UKsz6,
};

enum TGelaendeUK : std::uint8_t
{
    UKgkNone,
    UKgkSea,
    UKgkCountry,
    UKgkTown,
};

// How the planner entered one load (snow or wind) on a load page: from its zone or typed. Files
// written before the pages kept it read leUnbekannt.
enum TLastEingabe : std::uint8_t
{
    leUnbekannt,
    leZone,
    leDirekt,
};
