#pragma once

// In-memory description of the roof zones that the zone builders produce: outline points, the
// outline, and the zone record with its coefficients, wind line loads and design values. These are
// the calculation's own types; the project model has a different zone outline list of the same
// name, so they live in the namespace of their unit.
//
// Zones own their outlines and outlines own their points by value: copying a zone or a collection
// copies every point, so no copy ever shares or releases another's points.

#include "CADTypes.h"
#include "GlobaleTypen.h"
#include "Sammlung.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace BereichsTypen {

// The kind of a zone is the project model's (its ordinal is what the model stores).
using ::TDachBereichDescription;

class TPunktList;

// One vertex of a zone outline, mm.
class TPunktListItem
{
public:
    TPunktListItem() = default;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    // The outline the point belongs to; nullptr for a point outside any outline.
    TPunktList* Collection() const;
    // Serial id handed out by the outline when the point was added.
    std::int32_t ID() const { return FPlatz.FID; }
    // Position in the outline, -1 outside any outline.
    int Index() const;

private:
    friend class TSammlung<TPunktListItem, TPunktList>;
    TSammlungsPlatz<TPunktListItem, TPunktList> FPlatz;
};

// Ordered outline of a zone in plan; the last vertex connects back to the first.
class TPunktList : public TSammlung<TPunktListItem, TPunktList>
{
public:
    // Add() appends a point at (0, 0, 0); this one appends a point with z = 0.
    TPunktListItem& AddPunkt(double x, double y);
    TPunktListItem& AddPunkt(double x, double y, double z);
};

class TBereichCollection;

// One roof zone: outline, coefficients, wind line loads, the eight design values and its label.
class TBereich
{
public:
    TBereich() = default;

    TPunktList PunktList;
    double minCpe = 0.0;
    double maxCpe = 0.0;
    double WinddruckProM = 0.0;
    double WindsogProM = 0.0;
    double MaxTragsicherheitsWert_Druck_Lot = 0.0;
    double MaxTragsicherheitsWert_Druck_Par = 0.0;
    double MaxTragsicherheitsWert_Sog_Lot = 0.0;
    double MaxTragsicherheitsWert_Sog_Par = 0.0;
    double MaxGebrauchstauglichkeitsWert_Druck_Lot = 0.0;
    double MaxGebrauchstauglichkeitsWert_Druck_Par = 0.0;
    double MaxGebrauchstauglichkeitsWert_Sog_Lot = 0.0;
    double MaxGebrauchstauglichkeitsWert_Sog_Par = 0.0;
    QString Bezeichnung;
    TDachBereichDescription BereichDescription = ddnoneBereich;
    TPoint3D CenterPoint;

    // Signed plan area of the outline (shoelace rule, z ignored): positive when the vertices run
    // counter-clockwise with x to the right and y up, negative when clockwise; mm².
    double GetFlaeche() const;

    // The collection the zone belongs to; nullptr for a copy outside any collection.
    TBereichCollection* Collection() const;
    std::int32_t ID() const { return FPlatz.FID; }

private:
    friend class TSammlung<TBereich, TBereichCollection>;
    TSammlungsPlatz<TBereich, TBereichCollection> FPlatz;
};

// Ordered collection of zones; owns them. Add() appends a zone with every field 0 or empty.
class TBereichCollection : public TSammlung<TBereich, TBereichCollection>
{};

} // namespace BereichsTypen
