#pragma once

// The building and its roof: roof form and covering, pitches, building size, overhangs and the
// spacings of the substructure. Every geometric answer (building and roof corners, rafter, purlin,
// batten and rib positions, the roof-height tests) is computed anew from the stored values, so it
// always follows the latest edit.

#include "CADPointLists.h"
#include "GlobaleTypen.h"
#include "ModelViews.h"

#include <array>

class THausParameterList : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TDachdeckung GetDachdeckung() const { return static_cast<TDachdeckung>(LowByte(1001)); }
    void SetDachdeckung(TDachdeckung Value) const { SetLongInt(1001, Value); }
    double GetDachdicke() const { return Double(1002); }
    void SetDachdicke(double Value) const { SetDouble(1002, Value); }
    double GetDachneigung() const { return Double(1003); }
    void SetDachneigung(double Value) const;
    double GetGebaeudebreite() const { return Double(1004); }
    void SetGebaeudebreite(double Value) const { SetDouble(1004, Value); }
    double GetGebaeudehoehe() const { return Double(1005); }
    void SetGebaeudehoehe(double Value) const { SetDouble(1005, Value); }
    double GetGebaeudelaenge() const { return Double(1006); }
    void SetGebaeudelaenge(double Value) const { SetDouble(1006, Value); }
    double GetGiebelneigung() const { return Double(1007); }
    void SetGiebelneigung(double Value) const;
    double GetPfettenAbstand() const { return Double(1008); }
    void SetPfettenAbstand(double Value) const { SetDouble(1008, Value); }
    bool GetShowDachFlaeche() const { return Boolean(1009); }
    void SetShowDachFlaeche(bool Value) const { SetBoolean(1009, Value); }
    bool GetShowDachKonstruktion() const { return Boolean(1010); }
    void SetShowDachKonstruktion(bool Value) const { SetBoolean(1010, Value); }
    double GetSparrenAbstand() const { return Double(1011); }
    void SetSparrenAbstand(double Value) const { SetDouble(1011, Value); }
    double GetUeberhangFirst() const { return Double(1012); }
    void SetUeberhangFirst(double Value) const { SetDouble(1012, Value); }
    double GetUeberhangOrt() const { return Double(1013); }
    void SetUeberhangOrt(double Value) const { SetDouble(1013, Value); }
    double GetUeberhangTraufe() const { return Double(1014); }
    void SetUeberhangTraufe(double Value) const;
    TDachtyp GetDachtyp() const { return static_cast<TDachtyp>(LowByte(1015)); }
    void SetDachtyp(TDachtyp Value) const { SetLongInt(1015, Value); }
    double GetLattenAbstand() const { return Double(1016); }
    void SetLattenAbstand(double Value) const { SetDouble(1016, Value); }
    TBefestigungsArt GetBefestigungsArt() const { return static_cast<TBefestigungsArt>(LowByte(1018)); }
    void SetBefestigungsArt(TBefestigungsArt Value) const { SetLongInt(1018, Value); }
    std::int32_t GetSuedabweichung() const { return LongInt(1019); }
    void SetSuedabweichung(std::int32_t Value) const { SetLongInt(1019, Value); }
    std::int32_t GetSparrenbreite() const { return LongInt(1020); }
    void SetSparrenbreite(std::int32_t Value) const { SetLongInt(1020, Value); }
    std::int32_t GetSparrenhoehe() const { return LongInt(1021); }
    void SetSparrenhoehe(std::int32_t Value) const { SetLongInt(1021, Value); }
    double GetLattenBreite() const { return Double(1022); }
    void SetLattenBreite(double Value) const { SetDouble(1022, Value); }
    double GetLattenHoehe() const { return Double(1023); }
    void SetLattenHoehe(double Value) const { SetDouble(1023, Value); }
    double GetSickenAbstand() const { return Double(1024); }
    void SetSickenAbstand(double Value) const { SetDouble(1024, Value); }
    bool GetHochsickenBeachten() const { return Boolean(1025); }
    void SetHochsickenBeachten(bool Value) const { SetBoolean(1025, Value); }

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
