/*
 * Turns a parameter list into plain numbers for the roof builders, with the sine, cosine and
 * tangent of the pitch ready to use and the row counts already set for empty rows.
 */
#pragma once

// The house values the roof structure reads, taken once per build.

#include "CADUtilities.h"
#include "GebaeudeAnsicht.h"

#include <cmath>

struct TGebaeudeAnsicht::TDachWerte
{
    explicit TDachWerte(const THausParameterList& P)
        : H(P.GetGebaeudehoehe())
        , B(P.GetGebaeudebreite())
        , p(P.GetDachneigung())
        , g(P.GetGiebelneigung())
        , w(P.GetSparrenbreite())
        , h(P.GetSparrenhoehe())
        , cosp(std::cos(p * CADUtilities::DegToRad))
        , sinp(std::sin(p * CADUtilities::DegToRad))
        , tanp(std::tan(p * CADUtilities::DegToRad))
        , tang(std::tan(g * CADUtilities::DegToRad))
        , aS(P.GetSparrenAbstand())
        , sS(P.getSparrenBeginn())
        // A spacing that is not positive gives an empty row.
        , nS(aS > 0 ? P.getSparrenAnzahl() : -1)
        , aL(P.GetLattenAbstand())
        , sL(P.getLattenBeginn())
        , nL(aL > 0 ? P.getLattenAnzahl() : 0)
        , bL(P.GetLattenBreite())
        , aP(P.GetPfettenAbstand())
        , nP(aP > 0 ? P.getPfettenAnzahl() : 0)
        , aK(P.GetSickenAbstand())
        , sK(P.getSickenBeginn())
        , nK(aK > 0 ? P.getSickenAnzahl() : -1)
        , Art(P.GetBefestigungsArt())
    {}

    // Members are initialised in this order, so p and g must stay ahead of the trigonometric
    // values computed from them, and a spacing ahead of its count.
    double H, B, p, g, w, h, cosp, sinp, tanp, tang;
    double aS, sS;
    // Index of the last rafter: rows run from 0 through nS, so -1 is empty. nL and nP are counts,
    // empty at 0.
    std::int32_t nS;
    double aL, sL;
    std::int32_t nL;
    double bL, aP;
    std::int32_t nP;
    double aK, sK;
    std::int32_t nK;
    TBefestigungsArt Art;
};
