#pragma once

// The growable point list the whole system passes around, and the polyline vertex list of the CAD
// library with its stream records.

#include "CADMatrices.h"
#include "MemoryStream.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class TCAD_List
{
public:
    std::int32_t GetID() const { return FID; }
    void SetID(std::int32_t Value) { FID = Value; }
    std::int32_t GetParentID() const { return FParentID; }
    void SetParentID(std::int32_t Value) { FParentID = Value; }

private:
    std::int32_t FID = 0;
    std::int32_t FParentID = 0;
};

class TPoint3DList : public TCAD_List
{
public:
    using const_iterator = TPointList::const_iterator;

    TPoint3DList() = default;
    explicit TPoint3DList(TPointList points)
        : FItems(std::move(points))
    {}

    int Count() const { return static_cast<int>(FItems.size()); }
    int GetCapacity() const { return static_cast<int>(FItems.capacity()); }
    void SetCapacity(int Value);

    // Unchecked element access for loops over 0 ... Count - 1.
    const TPoint3D& operator[](int index) const { return FItems[static_cast<std::size_t>(index)]; }
    TPoint3D& operator[](int index) { return FItems[static_cast<std::size_t>(index)]; }
    const_iterator begin() const { return FItems.begin(); }
    const_iterator end() const { return FItems.end(); }
    const TPointList& Items() const { return FItems; }

    void Clear() { FItems.clear(); }
    void Add(const TPoint3D& aItem) { FItems.push_back(aItem); }
    void AddList(const TPoint3DList& aList);
    void AddList(const TPointList& aList);
    void Assign(const TPoint3DList& aSource);
    // False (and no change) beyond Count; a negative index raises EArgumentOutOfRangeException.
    bool Insert(int aIndex, const TPoint3D& aItem);
    // Raises EArgumentOutOfRangeException outside 0 ... Count - 1.
    void Delete(int aIndex);
    // p is left unchanged outside 0 ... Count - 1.
    void GetPoint(int index, TPoint3D& p) const;
    TPoint3D First() const;
    TPoint3D Last() const;
    // The last index whose point equals aValue within 1e-10 per coordinate; -1 when none does.
    int IndexOf(const TPoint3D& aValue) const;

    // Extremes start at +-CADUtilities::ExtremeStart, so an empty list answers those.
    double MinX() const;
    double MinY() const;
    double MinZ() const;
    double MaxX() const;
    double MaxY() const;
    double MaxZ() const;
    double MaxDistance() const;
    // The mean of the points; NullPoint3D for an empty list.
    TPoint3D GetCenter() const;

    void Move(const TPoint3D& aVector);
    void SetY(double aNewYValue);
    void Scale(double aValue);
    // Moves every point aDelta away from the mean; a point on the mean stays where it is.
    void GrowFromCenter(double aDelta);
    void Rotate(const TPoint3D& aRotationCenter, const TPoint3D& aRotationAxis,
                double aRotationAngleInDegrees);
    void Transform(const Matrix& aMartix);
    void Untransform(const Matrix& aMartix);
    void FromOcsToWcs(const TPoint3D& aOcsAxis);
    void FromWcsToOcs(const TPoint3D& aOcsAxis);

    TPointList ToPointList() const { return FItems; }
    // Raises EArgumentOutOfRangeException when the range leaves the list.
    TPointList ToPointList(int aStartIndex, int aCount) const;
    TPointList2D ToPointList2D() const;
    TPointList2D ToPointList2D(TConversionStategy2D3D aConversionStrategy) const;

    // Replaces the stream's content: count, then x, y, z of every point times aFaktor.
    void SaveToStream(TMemoryStream& aStream, double aFaktor) const;
    // Reads from position 0; a stream that ends early keeps the points read so far.
    void LoadFromSream(TMemoryStream& aStream);

private:
    TPointList FItems;
};

// One polyline vertex.
class TZVVertex
{
public:
    // Bytes of a record without the handle text.
    static constexpr int FixedSaveSize = 100;

    const TPoint3D& GetP() const { return FP; }
    void SetP(const TPoint3D& Value) { FP = Value; }
    double GetX() const { return FP.x; }
    void SetX(double Value) { FP.x = Value; }
    double GetY() const { return FP.y; }
    void SetY(double Value) { FP.y = Value; }
    double GetZ() const { return FP.z; }
    void SetZ(double Value) { FP.z = Value; }
    const QString& GetHandle() const { return Fhandle; }
    void SetHandle(const QString& Value) { Fhandle = Value; }
    double GetStartwidth() const { return FStartwidth; }
    void SetStartwidth(double Value) { FStartwidth = Value; }
    double GetEndwidth() const { return FEndwidth; }
    void SetEndwidth(double Value) { FEndwidth = Value; }
    double GetBulge() const { return FBulge; }
    void SetBulge(double Value) { FBulge = Value; }
    double GetTangente() const { return FTangente; }
    void SetTangente(double Value) { FTangente = Value; }
    const TPoint3D& GetExtrusion() const { return FExtrusion; }
    void SetExtrusion(const TPoint3D& Value) { FExtrusion = Value; }
    std::int32_t GetFlag70() const { return FFlags[0]; }
    void SetFlag70(std::int32_t Value) { FFlags[0] = Value; }
    std::int32_t GetFlag71() const { return FFlags[1]; }
    void SetFlag71(std::int32_t Value) { FFlags[1] = Value; }
    std::int32_t GetFlag72() const { return FFlags[2]; }
    void SetFlag72(std::int32_t Value) { FFlags[2] = Value; }
    std::int32_t GetFlag73() const { return FFlags[3]; }
    void SetFlag73(std::int32_t Value) { FFlags[3] = Value; }
    std::int32_t GetFlag74() const { return FFlags[4]; }
    void SetFlag74(std::int32_t Value) { FFlags[4] = Value; }

    void assign(const TZVVertex& source) { *this = source; }
    int GetSaveSize() const;
    void SaveTo_MemoryStream(TMemoryStream& mStream) const;
    // Raises EStreamError when the record ends early; the vertex is then unchanged.
    void LoadFrom_MemoryStream(TMemoryStream& mStream);

private:
    TPoint3D FP;
    QString Fhandle;
    double FStartwidth = 0.0;
    double FEndwidth = 0.0;
    double FBulge = 0.0;
    double FTangente = 0.0;
    TPoint3D FExtrusion;
    std::int32_t FFlags[5] = {0, 0, 0, 0, 0};
};

class TVertexList : public TCAD_List
{
public:
    // Marker byte of the record.
    static constexpr std::uint8_t RecordMarker = 95;

    TVertexList() = default;
    TVertexList(const TVertexList& source);
    TVertexList& operator=(const TVertexList& source);
    TVertexList(TVertexList&&) noexcept = default;
    TVertexList& operator=(TVertexList&&) noexcept = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EListError outside 0 ... Count - 1.
    TZVVertex& Items(int index);
    const TZVVertex& Items(int index) const;

    void Clear() { FItems.clear(); }
    void Reserve(int count) { FItems.reserve(static_cast<std::size_t>(std::max(count, 0))); }
    // Raises EListError outside 0 ... Count - 1.
    void Delete(int index);
    // A new vertex at the end: everything 0 but the extrusion, which is world Z. Vertices are held
    // by value: a reference to one holds until the next vertex is added or removed.
    TZVVertex& NewItem();
    bool AddPoint(const TPoint3D& P, double Bulge);
    // The list takes the vertex's value; raises EArgumentOutOfRangeException outside 0 ... Count
    // (and the vertex is freed all the same).
    void Insert(int Index, std::unique_ptr<TZVVertex> Vertex);
    void Assign(const TVertexList* source);

    void Move(const TPoint3D& vector);
    // Maps every P to (-x cos a - y sin a, x sin a - y cos a, z): a turn about Z by 180 deg - a.
    void Rotate(double angleInDeg);
    void FromOcsToWcs(const TPoint3D& aOcsAxis);
    void FromWcsToOcs(const TPoint3D& aOcsAxis);
    TPointList ToPointList() const;
    TBulgelist ToBulgeList() const;

    int GetSaveSize() const;
    void SaveTo_MemoryStream(TMemoryStream& mStream) const;
    // Appends the stored vertices. Raises EStreamError when the record ends early; the vertices
    // read before stay in the list.
    void LoadFrom_MemoryStream(TMemoryStream& mStream);

private:
    // By value: a polyline takes a handful of vertices, and a view builds and frees thousands of them.
    std::vector<TZVVertex> FItems;
};
