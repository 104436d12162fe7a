#pragma once

// The building and its roof: roof form and covering, pitches, building size, overhangs and the
// spacings of the substructure. Every geometric answer (building and roof corners, rafter, purlin,
// batten and rib positions, the roof-height tests) is computed anew from the stored values, so it
// always follows the latest edit.

#include "CADPointLists.h"
#include "GlobaleTypen.h"
#include "ModelViews.h"

#include <array>

// clang-format off
#define TALBRIX_FIELDS_THausParameterList(F) \
    F(Dachdeckung, 1001, Own, LongInt) \
    F(Dachdicke, 1002, Double) \
    F(Dachneigung, 1003, Own, Double) \
    F(Gebaeudebreite, 1004, Double) \
    F(Gebaeudehoehe, 1005, Double) \
    F(Gebaeudelaenge, 1006, Double) \
    F(Giebelneigung, 1007, Own, Double) \
    F(PfettenAbstand, 1008, Double) \
    F(ShowDachFlaeche, 1009, Boolean) \
    F(ShowDachKonstruktion, 1010, Boolean) \
    F(SparrenAbstand, 1011, Double) \
    F(UeberhangFirst, 1012, Double) \
    F(UeberhangOrt, 1013, Double) \
    F(UeberhangTraufe, 1014, Own, Double) \
    F(Dachtyp, 1015, Own, LongInt) \
    F(LattenAbstand, 1016, Double) \
    F(BefestigungsArt, 1018, Own, LongInt) \
    F(Suedabweichung, 1019, LongInt) \
    F(Sparrenbreite, 1020, LongInt) \
    F(Sparrenhoehe, 1021, LongInt) \
    F(LattenBreite, 1022, Double) \
    F(LattenHoehe, 1023, Double) \
    F(SickenAbstand, 1024, Double) \
    F(HochsickenBeachten, 1025, Boolean)
// clang-format on

class THausParameterList : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(THausParameterList)

    TDachdeckung GetDachdeckung() const { return static_cast<TDachdeckung>(LowByte(idDachdeckung)); }
    void SetDachdeckung(TDachdeckung Value) const { SetLongInt(idDachdeckung, Value); }
    double GetDachneigung() const { return Double(idDachneigung); }
    void SetDachneigung(double Value) const;
    double GetGiebelneigung() const { return Double(idGiebelneigung); }
    void SetGiebelneigung(double Value) const;
    // The pitch of the face the modules lie on: the hip face on the gable side of a hipped roof has
    // its own.
    double GetModulflaechenNeigung() const
    {
        return GetDachtyp() == dtWalmdach_Giebelseite ? GetGiebelneigung() : GetDachneigung();
    }
    double GetUeberhangTraufe() const { return Double(idUeberhangTraufe); }
    void SetUeberhangTraufe(double Value) const;
    TDachtyp GetDachtyp() const { return static_cast<TDachtyp>(LowByte(idDachtyp)); }
    void SetDachtyp(TDachtyp Value) const { SetLongInt(idDachtyp, Value); }
    TBefestigungsArt GetBefestigungsArt() const
    {
        return static_cast<TBefestigungsArt>(LowByte(idBefestigungsArt));
    }
    void SetBefestigungsArt(TBefestigungsArt Value) const { SetLongInt(idBefestigungsArt, Value); }

    // Area of one roof face in m² (0 for the hip roofs and for other forms).
    double GetDachflaecheM2() const;
    // Length of the roof face along the eaves; the setter stores the building dimension giving it.
    double GetDachflaechenlaenge() const;
    void SetDachflaechenlaenge(double Value) const;
    // Length of the verge along the slope; the setter stores the building width giving it.
    double GetOrtganglaenge() const;
    void SetOrtganglaenge(double Value) const;

    // Append the ten building points G0 ... G9 resp. roof points D0 ... D9 (points a roof form does
    // not define are the zero point).
    void getGebaeudePunkte(TPoint3DList& PList) const;
    void getDachPunkte(TPoint3DList& PList) const;
    std::array<TPoint3D, 10> GebaeudePunkte() const;
    std::array<TPoint3D, 10> DachPunkte() const;

    // Only x and y of the point are read.
    bool IsPointOnDachflaeche(const TPoint3D& Point, double Toleranz) const;
    double DistPointToFusspfette(const TPoint3D& Point, double Winkel, double Toleranz) const;

    // Rafters lie at X0 + getSparrenBeginn + i * SparrenAbstand for i = 0 ... getSparrenAnzahl; a
    // count below 0 means no rafter (also for a spacing that is not positive). Sheet ribs alike.
    std::int32_t getSparrenAnzahl() const;
    double getSparrenBeginn() const;
    std::int32_t getSickenAnzahl() const;
    double getSickenBeginn() const;
    // Purlins lie at D3.y - i * getPfettenBeginn for i = 0 ... getPfettenAnzahl.
    std::int32_t getPfettenAnzahl() const;
    double getPfettenBeginn() const;
    // Battens of all faces together; those of the face lie at D3.y - getLattenBeginn - i * step.
    std::int32_t getLattenAnzahl() const;
    double getLattenBeginn() const;

    // The nearest position beyond currentX resp. currentY in the asked direction (a position exactly
    // there is neither); 1.7e308 (next) or -1.7e308 (previous) when there is none.
    double getNextSparren(double currentX) const;
    double getPrevSparren(double currentX) const;
    double getNextSicke(double currentX) const;
    double getPrevSicke(double currentX) const;
    // Down the slope (falling y) is "next".
    double getNextPfette(double currentY) const;
    double getPrevPfette(double currentY) const;
    double getNextDachlatte(double currentY) const;
    double getPrevDachlatte(double currentY) const;

    // True when X lies strictly within the width of a rafter; SparrenMitte is then its centre.
    bool IsUeberSparren(double X, double& SparrenMitte) const;

    // Whether the roof still fits with one value replaced by the candidate.
    bool IsDachHochGenugForBreite(double newBreite) const;
    bool IsDachHochGenugForHoehe(double newHoehe) const;
    bool IsDachHochGenugForTraufWinkel(double newWinkel) const;
    bool IsDachHochGenugForGiebelWinkel(double newWinkel) const;
    bool IsDachHochGenugForUeberhangTraufe(double newUeberhang) const;

    // Spread the given number of rafters resp. purlins; a count below 2 changes nothing.
    void setSparrenAbstandByAnzahl(std::int32_t AnzahlSparren) const;
    void setPfettenAbstandByAnzahl(std::int32_t AnzahlPfetten) const;

private:
    // A row of positions Start + i * Step, i = 0 ... Last (none when Last < 0).
    struct TReihe
    {
        double Start = 0.0;
        double Step = 0.0;
        std::int64_t Last = -1;
        double At(std::int64_t i) const { return Start + static_cast<double>(i) * Step; }
    };

    void UpdateUeberhangOrt() const;
    bool DachHochGenug(double Breite, double Hoehe, double Traufwinkel, double Giebelwinkel,
                       double Ueberhang) const;
    double FlaechenBreite() const;
    double LinkerRand() const;
    std::int32_t QuerAnzahl(double Abstand) const;
    double QuerBeginn(double Abstand) const;
    TReihe QuerReihe(double Abstand) const;
    TReihe PfettenReihe() const;
    TReihe LattenReihe() const;
    static double NextRising(const TReihe& Reihe, double Current);
    static double PrevRising(const TReihe& Reihe, double Current);
    static double NextFalling(const TReihe& Reihe, double Current);
    static double PrevFalling(const TReihe& Reihe, double Current);
};
