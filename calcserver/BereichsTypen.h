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

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace BereichsTypen {

// The kind of a zone is the project model's (its ordinal is what the model stores).
using ::TDachBereichDescription;

// Place of an item in its collection. Copying an item copies its contents, never its place: a copy
// stands alone until a collection takes it, and an assigned item keeps its own place.
template <typename TOwner> struct TSammlungsPlatz
{
    TOwner* FCollection = nullptr;
    std::int32_t FID = 0;

    TSammlungsPlatz() = default;
    TSammlungsPlatz(const TSammlungsPlatz&) {}
    TSammlungsPlatz& operator=(const TSammlungsPlatz&) { return *this; }
};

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
    TPunktList* Collection() const { return FPlatz.FCollection; }
    // Serial id handed out by the outline when the point was added.
    std::int32_t ID() const { return FPlatz.FID; }
    // Position in the outline, -1 outside any outline.
    int Index() const;

private:
    friend class TPunktList;
    TSammlungsPlatz<TPunktList> FPlatz;
};

// Ordered outline of a zone in plan; the last vertex connects back to the first.
class TPunktList
{
public:
    TPunktList() = default;
    TPunktList(const TPunktList& other);
    TPunktList(TPunktList&& other) noexcept;
    TPunktList& operator=(const TPunktList& other);
    TPunktList& operator=(TPunktList&& other) noexcept;
    ~TPunktList() = default;

    // Appends a point at (0, 0, 0).
    TPunktListItem& Add();
    // Appends a point with z = 0.
    TPunktListItem& AddPunkt(double x, double y);
    TPunktListItem& AddPunkt(double x, double y, double z);
    // The point at Index (0-based); EListError outside 0 .. Count - 1.
    TPunktListItem& GetItem(int Index);
    const TPunktListItem& GetItem(int Index) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }

    int IndexOf(const TPunktListItem* item) const;

private:
    void Uebernehmen(const TPunktList& other);
    void NeuZuordnen();

    std::vector<std::unique_ptr<TPunktListItem>> FItems;
    std::int32_t FNextID = 0;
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
    TBereichCollection* Collection() const { return FPlatz.FCollection; }
    std::int32_t ID() const { return FPlatz.FID; }

private:
    friend class TBereichCollection;
    TSammlungsPlatz<TBereichCollection> FPlatz;
};

// Ordered collection of zones; owns them.
class TBereichCollection
{
public:
    TBereichCollection() = default;
    TBereichCollection(const TBereichCollection& other);
    TBereichCollection(TBereichCollection&& other) noexcept;
    TBereichCollection& operator=(const TBereichCollection& other);
    TBereichCollection& operator=(TBereichCollection&& other) noexcept;
    ~TBereichCollection() = default;

    // Appends a new zone with every field 0 or empty and returns it.
    TBereich& Add();
    // The zone at Index (0-based); EListError outside 0 .. Count - 1.
    TBereich& GetItem(int Index);
    const TBereich& GetItem(int Index) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }

private:
    void Uebernehmen(const TBereichCollection& other);
    void NeuZuordnen();

    std::vector<std::unique_ptr<TBereich>> FItems;
    std::int32_t FNextID = 0;
};

} // namespace BereichsTypen
