#pragma once

// External pressure coefficients cpe of the roof forms: the building geometry, the zone members,
// and the abstract base whose shared rules (pitch interpolation, loaded-area rule, envelopes,
// overhang strips, area-weighted values, b and e) run on the tables and maps of each roof form.

#include "ObjectBase.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <span>

// Building geometry handed to a coefficient object; lengths in mm, pitches in degrees.
struct TParameter
{
    std::int32_t DachForm = 0;
    double Gebaudehoehe = 0.0;
    double Gebaeudebreite = 0.0;
    double Gebaeudelaenge = 0.0;
    double Dachneigung = 0.0;
    double Giebelneigung = 0.0;
    double UeberhangTraufe = 0.0;
    double UeberhangOrt = 0.0;
    double UeberhangFirst = 0.0;
};

// Wind directions relative to the modelled part of the roof.
enum TWindrichtung : std::uint8_t
{
    wr0,
    wr90,
    wr180,
    wr270,
};

inline constexpr std::array<TWindrichtung, 4> AlleWindrichtungen{wr0, wr90, wr180, wr270};

// Areas Bk of the modelled part with their inner part BkI and overhang strip BkR, then the
// calculation zones Vk (unions of areas).
enum TDachBereich : std::uint8_t
{
    // clang-format off
    B1, B1I, B1R, B2, B2I, B2R, B3, B3I, B3R, B4, B4I, B4R, B5, B5I, B5R, B6, B6I, B6R,
    B7, B7I, B7R, B8, B8I, B8R, B9, B9I, B9R, B10, B10I, B10R, B11, B11I, B11R,
    B12, B12I, B12R, B13, B13I, B13R,
    V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13,
    Vnone,
    // clang-format on
};

inline constexpr int DachBereichAnzahl = Vnone + 1;

// True for B1 .. B13R.
constexpr bool IstFlaeche(TDachBereich b)
{
    return b <= B13R;
}
// Number k of the area that Bk, BkI or BkR belongs to (1 .. 13).
constexpr int FlaechenNummer(TDachBereich b)
{
    return b / 3 + 1;
}
// The whole area Bk that b belongs to.
constexpr TDachBereich GanzeFlaeche(TDachBereich b)
{
    return static_cast<TDachBereich>(b / 3 * 3);
}

// A set of TDachBereich, one bit per ordinal.
class TDachBereichSet
{
public:
    constexpr TDachBereichSet() = default;
    constexpr TDachBereichSet(std::initializer_list<TDachBereich> members)
    {
        for (TDachBereich b : members)
            Include(b);
    }
    constexpr void Include(TDachBereich b) { FBits |= std::uint64_t{1} << b; }
    constexpr bool Contains(TDachBereich b) const
    {
        return b < DachBereichAnzahl && ((FBits >> b) & 1u) != 0;
    }
    constexpr bool operator==(const TDachBereichSet&) const = default;

private:
    std::uint64_t FBits = 0;
};

// Zone letters of the standard's roof tables; Fup and Flow are the verge corner zones of the
// mono-pitch roof at the high edge and at the low eaves.
enum TZonenBuchstabe : std::uint8_t
{
    zbF,
    zbG,
    zbH,
    zbI,
    zbJ,
    zbK,
    zbL,
    zbM,
    zbN,
    zbFup,
    zbFlow,
};

inline constexpr int ZonenBuchstabenAnzahl = zbFlow + 1;

using TSpaltenJeBuchstabe = std::array<std::int8_t, ZonenBuchstabenAnzahl>;

// One coefficient table: two rows per table pitch (suction row, pressure row), two columns per
// zone letter (cpe,10, cpe,1).
struct TBeiwertTabelle
{
    std::span<const double> Werte;
    int Spalten = 0;
    TSpaltenJeBuchstabe SpalteCpe10{}; // -1 where the table has no such letter
};

// A few members of TDachBereich (the parts of a calculation zone).
class TTeile
{
public:
    constexpr TTeile() = default;
    constexpr TTeile(std::initializer_list<TDachBereich> members)
    {
        for (TDachBereich b : members)
            FGlieder[FAnzahl++] = b;
    }
    constexpr const TDachBereich* begin() const { return FGlieder.data(); }
    constexpr const TDachBereich* end() const { return FGlieder.data() + FAnzahl; }
    constexpr bool empty() const { return FAnzahl == 0; }

private:
    std::array<TDachBereich, 4> FGlieder{};
    std::size_t FAnzahl = 0;
};

// How a calculation zone is put together from areas, per use.
struct TZonenGruppe
{
    TDachBereich Zone = Vnone;
    TTeile Beiwert;  // parts whose envelope is the zone's coefficient
    TTeile Rand;     // parts with overhang strips (none: the strip value is 0)
    TTeile Innen;    // plan areas A_I of the area-weighted value
    TTeile Streifen; // plan areas A_R of the area-weighted value
};

// Underside coefficients of an overhang strip; (0, 0) where an area has none.
struct TcRPaar
{
    double cR1 = 0.0;
    double cR2 = 0.0;
};

// The pairs the roof forms' tables are made of.
inline constexpr TcRPaar kKein{0.0, 0.0};
inline constexpr TcRPaar kSogSog{-0.8, -0.8};
inline constexpr TcRPaar kDruckSog{0.5, -0.8};
inline constexpr TcRPaar kDruckDruck{0.5, 0.5};

// Everything a roof form contributes to the shared rules besides its formulas.
struct TDachformDaten
{
    std::span<const double> Neigungen;                          // table pitches, ascending
    std::array<const TBeiwertTabelle*, 4> Tabellen{};           // table per wind direction
    std::span<const std::array<TZonenBuchstabe, 4>> Buchstaben; // per area k-1, per direction
    std::array<TSpaltenJeBuchstabe, 4> FlaechenIndex{};         // FarrFlaechen element per direction, letter
    std::int8_t FlaechenIndexWr90 = -1; // element for wr90 regardless of the member, -1: by letter
    std::span<const std::array<TcRPaar, 4>> cRPaare; // per area k-1, per direction
    std::span<const TZonenGruppe> Gruppen;
    bool GiebelneigungFuerGiebelwind = false; // wr90/wr270 read Giebelneigung (hip roof)
    bool Pruefungen = true; // membership, cR and infinity checks (all but the mono-pitch roof)
};

// Degrees into radians.
inline double Bogenmass(double grad)
{
    return grad * std::numbers::pi / 180.0;
}

// Abstract base of the roof forms. The virtual operations keep the order of the original
// interface; each calls the others through the virtual table so a roof form's versions are used.
class TAussendruckbeiwerteAllgemein : public TObject
{
public:
    explicit TAussendruckbeiwerteAllgemein(const TParameter& Params);

    virtual void init() = 0;
    virtual std::int32_t getIndexCpe10ForBereich(TWindrichtung windrichtung, TDachBereich bereich) const;
    virtual std::int32_t getFlaechenIndex(TDachBereich bereich, TWindrichtung windrichtung) const;
    virtual std::int32_t getMinIndexForDachneigung(double dachneigungGrad) const;
    virtual double getMinCpe1Value(TDachBereich bereich, TWindrichtung windrichtung) const;
    virtual double getMaxCpe1Value(TDachBereich bereich, TWindrichtung windrichtung) const;
    virtual double getMinCpe10Value(TDachBereich bereich, TWindrichtung windrichtung) const;
    virtual double getMaxCpe10Value(TDachBereich bereich, TWindrichtung windrichtung) const;
    virtual double getMaxCpeValueForWind(TDachBereich bereich, TWindrichtung windrichtung, double A) const;
    virtual double getMinCpeValueForWind(TDachBereich bereich, TWindrichtung windrichtung, double A) const;
    virtual double getMinCpeValue(TDachBereich bereich, double A) const;
    virtual double getMaxCpeValue(TDachBereich bereich, double A) const;
    virtual double getMinCpeValueInterpoliert(TDachBereich bereich);
    virtual double getMaxCpeValueInterpoliert(TDachBereich bereich);
    virtual double getMinCpeValueRandForWind(TDachBereich bereich, TWindrichtung windrichtung);
    virtual double getMaxCpeValueRandForWind(TDachBereich bereich, TWindrichtung windrichtung);
    virtual double getMinCpeValueRand(TDachBereich bereich);
    virtual double getMaxCpeValueRand(TDachBereich bereich);
    virtual void setMinMaxcR(TDachBereich bereich, TWindrichtung windrichtung);
    virtual void initFlaechen() = 0;
    virtual double getLowerBorderDegree(double dachneigung) const;
    virtual double getHigherBorderDegree(double dachneigung) const;
    virtual double getFlaecheGrundriss(TDachBereich bereich) const = 0;
    virtual double getFlaecheReal(TDachBereich bereich) const;
    virtual double getFlaecheDin(std::int32_t index) const = 0;
    virtual double getAbmessungTraufseite(TDachBereich bereich) const = 0;
    virtual double getAbmessungOrtseite(TDachBereich bereich) const = 0;
    virtual double getBreiteDachbereich(TDachBereich bereich) const = 0;
    virtual double getLaengeDachbereich(TDachBereich bereich) const = 0;
    virtual double getB1() const;
    virtual double getB2() const;
    virtual double getE1() const;
    virtual double getE2() const;

    // The overhang underside pair of the last setMinMaxcR.
    double getcR1() const { return FcR1; }
    double getcR2() const { return FcR2; }
    const TParameter& getParameter() const { return FparamList; }

protected:
    // The roof form's tables, maps and groupings.
    virtual const TDachformDaten& Daten() const = 0;

    // The pitch a lookup for the direction reads.
    double NeigungFuer(TWindrichtung windrichtung) const;
    // Grouping of a calculation zone, nullptr for any other member.
    const TZonenGruppe* GruppeVon(TDachBereich bereich) const;
    bool IstZone(TDachBereich bereich) const { return FbereicheEinfach.Contains(bereich); }
    bool IstKomplex(TDachBereich bereich) const { return FbereicheKomplex.Contains(bereich); }
    // Element of a standard-area array, checking the index.
    static double FlaecheDinAus(std::span<const double> flaechen, std::int32_t index);

    double FcR1 = 0.0;
    double FcR2 = 0.0;
    TParameter FparamList;
    TDachBereichSet FbereicheKomplex;
    TDachBereichSet FbereicheEinfach;

private:
    double TabellenWert(TDachBereich bereich, TWindrichtung windrichtung, bool max, bool cpe1) const;
    double Huelle(TDachBereich bereich, double A, bool max) const;
    double RandHuelle(TDachBereich bereich, bool max);
    double Gewichtet(TDachBereich bereich, bool max);
    void PruefeBereich(TDachBereich bereich) const;
};
