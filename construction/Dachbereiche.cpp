// The load zones of the shown configuration as coloured faces over or under the roof plane; in
// simple-calculation mode also their hook densities and chains along the zone borders.

#include "CADDocument.h"
#include "CADMatrices.h"
#include "CADUtilities.h"
#include "DachbereichClip.h"
#include "KonstruktionsAnsicht.h"
#include "Modulflaeche.h"
#include "SysUtils.h"
#include "UniCADObject.h"

#include <cmath>
#include <set>
#include <vector>

namespace {

std::int16_t ZonenFarbe(const QString& Bezeichnung, bool Satteldach)
{
    if (Bezeichnung == QStringLiteral("V2"))
        return 50;
    if (Bezeichnung == QStringLiteral("V3"))
        return 40;
    if (Bezeichnung == QStringLiteral("V4"))
        return 30;
    if (Bezeichnung == QStringLiteral("V5"))
        return Satteldach ? 40 : 62;
    if (Bezeichnung == QStringLiteral("V6"))
        return Satteldach ? 50 : 42;
    if (Bezeichnung == QStringLiteral("V10"))
        return Satteldach ? 40 : 60;
    return 60;
}

// Where the borders of the zones are measured: x positions along ridge (XR) and eaves (XE), slope
// positions along the left (SL) and right (SR) verge. Every value once, ascending.
struct TKettenPositionen
{
    std::set<int> XR, XE, SLy, SLz, SRy, SRz;
};

// Integer extents of an outline, each coordinate first in single precision, then truncated.
struct TAusdehnung
{
    int MinX = 0, MaxX = 0, MinY = 0, MaxY = 0, MinZ = 0, MaxZ = 0;

    explicit TAusdehnung(const TPointList& N)
    {
        bool erster = true;
        for (const TPoint3D& p : N) {
            const int x = static_cast<int>(static_cast<float>(p.x));
            const int y = static_cast<int>(static_cast<float>(p.y));
            const int z = static_cast<int>(static_cast<float>(p.z));
            MinX = erster ? x : std::min(MinX, x);
            MaxX = erster ? x : std::max(MaxX, x);
            MinY = erster ? y : std::min(MinY, y);
            MaxY = erster ? y : std::max(MaxY, y);
            MinZ = erster ? z : std::min(MinZ, z);
            MaxZ = erster ? z : std::max(MaxZ, z);
            erster = false;
        }
    }
};

enum TSchritt : std::uint8_t
{
    sXR = 1,      // x-extent to XR
    sXE = 2,      // x-extent to XE
    sSL = 4,      // s-extent to SL
    sSR = 8,      // s-extent to SR
    sSLMin = 16,  // s-min to SL
    sSRMax = 32,  // s-max to SR
    sXRMax = 64,  // max x only to XR
    sXRMin = 128, // min x only to XR
};

// What a zone adds to the chain positions, by roof type and label; W tells that it sets the
// direction of the ridge and eaves chains (from the outline's points W and W + 1).
int Schritte(TDachtyp Typ, const QString& b, int& W)
{
    W = -1;
    const auto ist = [&b](std::initializer_list<const char*> Namen) {
        for (const char* name : Namen)
            if (b == QLatin1String(name))
                return true;
        return false;
    };
    switch (Typ) {
    case dtPultdach:
        if (ist({"V1"}))
            return sXR | sSR;
        if (ist({"V2", "V6"}))
            return sSR;
        if (ist({"V3"}))
            return sXE | sSL;
        if (ist({"V4"}))
            return sXR | sSL;
        if (ist({"V5"}))
            return sSL;
        return 0;
    case dtSatteldach:
        if (ist({"V1"}))
            return sXR | sSRMax;
        if (ist({"V2"}))
            return sSR;
        if (ist({"V3", "V11"}))
            return sXE | sSLMin;
        if (ist({"V4", "V13"}))
            return sXR | sSL;
        return 0;
    case dtWalmdach_Laengsseite:
        if (ist({"V1"})) {
            W = 0;
            return sXE | sSL;
        }
        if (ist({"V2"}))
            return sSL;
        if (ist({"V3", "V11"}))
            return sXE;
        if (ist({"V5"}))
            return sXRMax;
        if (ist({"V6"}))
            return sXR | sSL;
        if (ist({"V10"}))
            return sXRMin;
        return 0;
    case dtWalmdach_Giebelseite:
        if (ist({"V3"}))
            return sXE | sSR;
        if (ist({"V4"})) {
            W = 1;
            return sXE;
        }
        if (ist({"V5"}))
            return sXR | sSRMax;
        if (ist({"V6"}))
            return sXR | sSL;
        return 0;
    default: return 0;
    }
}

void Sammle(TKettenPositionen& K, int Schritte, const TAusdehnung& a)
{
    if (Schritte & sXR)
        K.XR.insert({a.MinX, a.MaxX});
    if (Schritte & sXRMax)
        K.XR.insert(a.MaxX);
    if (Schritte & sXRMin)
        K.XR.insert(a.MinX);
    if (Schritte & sXE)
        K.XE.insert({a.MinX, a.MaxX});
    if (Schritte & (sSL | sSLMin)) {
        K.SLy.insert(a.MinY);
        K.SLz.insert(a.MinZ);
    }
    if (Schritte & sSL) {
        K.SLy.insert(a.MaxY);
        K.SLz.insert(a.MaxZ);
    }
    if (Schritte & sSR) {
        K.SRy.insert(a.MinY);
        K.SRz.insert(a.MinZ);
    }
    if (Schritte & (sSR | sSRMax)) {
        K.SRy.insert(a.MaxY);
        K.SRz.insert(a.MaxZ);
    }
}

std::vector<int> Werte(const std::set<int>& s)
{
    return {s.begin(), s.end()};
}

} // namespace

void TKonstruktionsAnsicht::DrawDachbereiche()
{
    PrepareGroup(QStringLiteral("Dachbereiche"), false);
    if (!FKonfiguration)
        return;
    const bool einfach = FKonfiguration.GetIsSimpleCalculation();
    const double h = 2.5 * GetBasisGroesse();
    const double alpha = DachWinkel() * CADUtilities::DegToRad;
    const TPoint3D n{0, -std::sin(alpha), std::cos(alpha)};
    const double e = einfach ? 250.0 : FParams.GetBefestigungsArt() == baSicken ? -20.0 : -100.0;
    const std::array<TPoint3D, 10> R = FParams.DachPunkte();
    const TDachtyp typ = FParams.GetDachtyp();
    const bool walm = typ == dtWalmdach_Laengsseite || typ == dtWalmdach_Giebelseite;

    TKettenPositionen K;
    TPoint3D d;
    TPoint3D w;
    TPoint3D labelPos;
    const TKonfDachlasten zonen = FKonfiguration.GetBereiche();
    for (int z = 0; zonen && z < zonen.Count(); ++z) {
        const TKonfBereich zone = zonen.getBereich(z);
        const LastenList::TPunktList umriss = zone.getPunktListe();
        TPointList N;
        for (int i = 0; umriss && i < umriss.Count(); ++i)
            N.push_back(umriss.getPunkt(i));
        const TPointList eigen = N;
        NewConstruction(QStringLiteral("Dachbereich"), 9);
        const QString bezeichnung = zone.GetBezeichnung();
        const std::int16_t farbe = ZonenFarbe(bezeichnung, typ == dtSatteldach);
        if (typ == dtWalmdach_Laengsseite) {
            N = DachbereichClip::Trapez(N, R[0], R[1], R[2], R[3]);
            d = CADUtilities::Normalize(
                CADUtilities::CrossProduct(TPoint3D{R[2].x, R[1].y, R[1].z} - R[2], R[0] - R[1]));
        } else if (typ == dtWalmdach_Giebelseite) {
            N = DachbereichClip::Dreieck(N, R[0], R[3], R[4]);
            d = CADUtilities::Normalize(
                CADUtilities::CrossProduct(TPoint3D{R[3].x, R[0].y, R[0].z} - R[3], R[4] - R[0]));
        } else {
            d = CADUtilities::Normalize(R[2] - R[1]);
        }
        // The zones lie on the face the modules lie on, beneath them: a configuration's corners may
        // have been given another height (those of a hip face, of a file from an earlier planner).
        if (typ >= dtPultdach && typ <= dtWalmdach_Giebelseite)
            for (TPoint3D& p : N)
                p.z = Modulflaeche::Hoehe(FParams, p.y);
        int wAb = -1;
        Sammle(K, Schritte(typ, bezeichnung, wAb), TAusdehnung(N));
        if (wAb >= 0 && static_cast<int>(N.size()) > wAb + 1)
            w = CADUtilities::Normalize(N[wAb + 1] - N[wAb]);

        TPointList flaeche = N;
        AddFace(flaeche, farbe, true, 1, QString(), 0.0, e);
        if (!einfach)
            continue;
        double drehung = 0;
        if (N.size() != 6 && eigen.size() == 4) {
            labelPos = (eigen[0] + eigen[2]) * 0.5;
            const TPoint3D r = CADUtilities::Normalize(eigen[2] - eigen[0]);
            drehung = r.x >= r.y ? 0.0 : 90.0;
        } else {
            // Six corners after the clip, and any outline of neither four nor six corners: the
            // zone's own label point.
            labelPos = zone.GetCenterPoint();
        }
        if (typ >= dtPultdach && typ <= dtWalmdach_Giebelseite)
            labelPos.z = Modulflaeche::Hoehe(FParams, labelPos.y);
        TPoint3D p = CADUtilities::WcsToOcs(n, labelPos);
        p.z += e + 50;
        AddMText(7, p, SysUtils::FloatToStrF(zone.GetHakenAuslastung(), 4, 2) + QStringLiteral("Stk / m²"), h,
                 drehung, 5, n);
    }
    if (!einfach)
        return;

    TUniversalCADObject* kette = NewConstruction(QStringLiteral("DachbereichMasskette"), 70);
    const TPoint3D hub = n * e;
    const auto masskette = [&](const TPoint3D& A, const TPoint3D& B, int Anhang, const TPoint3D& Richtung,
                               const TPoint3D& Versatz) {
        const TPoint3D a = A + hub;
        const TPoint3D b = B + hub;
        AddMasskette(a, b, CADUtilities::Distance(a, b) / 1000.0, Versatz, Richtung, n, Anhang, h, h,
                     QStringLiteral(" m"), 500);
        FDocument->SetCurrentConstruction(kette);
    };
    const TPoint3D xRichtung{-1, 0, 0};
    const std::vector<int> xr = Werte(K.XR);
    for (std::size_t k = 0; k + 1 < xr.size(); ++k)
        masskette({double(xr[k]), R[3].y, R[3].z}, {double(xr[k + 1]), R[3].y, R[3].z}, 8, xRichtung,
                  walm ? w : d);
    const std::vector<int> xe = Werte(K.XE);
    for (std::size_t k = 0; k + 1 < xe.size(); ++k)
        masskette({double(xe[k]), R[0].y, R[0].z}, {double(xe[k + 1]), R[0].y, R[0].z}, 2, xRichtung,
                  walm ? w * -1.0 : d * -1.0);
    const bool giebel = typ == dtWalmdach_Giebelseite;
    const double xl = giebel ? R[4].x : R[0].x;
    const std::vector<int> sly = Werte(K.SLy);
    const std::vector<int> slz = Werte(K.SLz);
    for (std::size_t k = 0; k + 1 < std::min(sly.size(), slz.size()); ++k)
        masskette({xl, double(sly[k]), double(slz[k])},
                  {xl, double(sly[k + 1]), double(slz[k + 1]) - (giebel ? 100.0 : 0.0)}, 6, d * -1.0,
                  TPoint3D{-1, 0, 0});
    const std::vector<int> sry = Werte(K.SRy);
    const std::vector<int> srz = Werte(K.SRz);
    for (std::size_t k = 0; k + 1 < std::min(sry.size(), srz.size()); ++k)
        masskette({R[1].x, double(sry[k]), double(srz[k])}, {R[1].x, double(sry[k + 1]), double(srz[k + 1])},
                  4, d * -1.0, TPoint3D{1, 0, 0});
}
