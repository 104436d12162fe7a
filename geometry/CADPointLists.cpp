/*
 * Keeps points and polyline vertices in two lists, transforms them in place and exchanges them
 * with memory streams. For the OCS conversions both lists build the matrix once and apply it to
 * each point. TPoint3DList takes over a whole stream: it saves and loads from position 0 and keeps
 * what it could read from a short one. TVertexList works at the current position, so its data can
 * sit among other records, and its read errors go on to the caller. Saving and loading must keep
 * the same field order, because the streams carry no field names.
 */
#include "CADPointLists.h"

#include "SystemErrors.h"

#include <algorithm>
#include <cmath>

namespace {

using CADUtilities::ExtremeStart;

[[noreturn]] void RaiseOutOfRange()
{
    throw EArgumentOutOfRangeException(QStringLiteral("Argument out of range"));
}

[[noreturn]] void RaiseListIndex(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// NaN coordinates fail the comparison and are skipped. An empty list returns the start value
// ExtremeStart, so a caller has to check for points where that matters.
template <class Get> double Smallest(const TPointList& items, Get get)
{
    double v = ExtremeStart;
    for (const TPoint3D& p : items)
        if (get(p) <= v)
            v = get(p);
    return v;
}

template <class Get> double Largest(const TPointList& items, Get get)
{
    double v = -ExtremeStart;
    for (const TPoint3D& p : items)
        if (get(p) >= v)
            v = get(p);
    return v;
}

void WritePoint(TMemoryStream& s, const TPoint3D& p)
{
    s.WriteDouble(p.x);
    s.WriteDouble(p.y);
    s.WriteDouble(p.z);
}

TPoint3D ReadPoint(TMemoryStream& s)
{
    TPoint3D p;
    p.x = s.ReadDouble();
    p.y = s.ReadDouble();
    p.z = s.ReadDouble();
    return p;
}

} // namespace

// ---- TPoint3DList

void TPoint3DList::SetCapacity(int Value)
{
    // A value above the capacity reserves. One between Count and the capacity asks for all spare
    // room to be released, down to Count and not to Value: with 10 points and room for 100, asking
    // for 50 requests 10. A value below Count is ignored.
    if (Value > GetCapacity())
        FItems.reserve(static_cast<std::size_t>(Value));
    else if (Value >= Count())
        FItems.shrink_to_fit();
}

void TPoint3DList::AddList(const TPoint3DList& aList)
{
    AddList(aList.FItems);
}

void TPoint3DList::AddList(const TPointList& aList)
{
    // Inserting a vector's own range into itself is undefined behaviour, so a list added to itself
    // goes through a copy; 3 points become 6.
    if (&aList == &FItems) {
        const TPointList copy = aList;
        FItems.insert(FItems.end(), copy.begin(), copy.end());
        return;
    }
    FItems.insert(FItems.end(), aList.begin(), aList.end());
}

void TPoint3DList::Assign(const TPoint3DList& aSource)
{
    // Without this test, assigning a list to itself would clear it before the copy.
    if (&aSource == this)
        return;
    Clear();
    AddList(aSource);
}

bool TPoint3DList::Insert(int aIndex, const TPoint3D& aItem)
{
    // Past the end answers false, a negative index raises, and aIndex == Count() appends.
    if (aIndex > Count())
        return false;
    if (aIndex < 0)
        RaiseOutOfRange();
    FItems.insert(FItems.begin() + aIndex, aItem);
    return true;
}

void TPoint3DList::Delete(int aIndex)
{
    if (aIndex < 0 || aIndex >= Count())
        RaiseOutOfRange();
    FItems.erase(FItems.begin() + aIndex);
}

void TPoint3DList::GetPoint(int index, TPoint3D& p) const
{
    // An index outside the list leaves p as the caller set it.
    if (index >= 0 && index < Count())
        p = FItems[static_cast<std::size_t>(index)];
}

TPoint3D TPoint3DList::First() const
{
    return FItems.empty() ? NullPoint3D : FItems.front();
}

TPoint3D TPoint3DList::Last() const
{
    return FItems.empty() ? NullPoint3D : FItems.back();
}

int TPoint3DList::IndexOf(const TPoint3D& aValue) const
{
    // Runs from the back, so of several equal points the index of the last one is returned.
    for (int i = Count() - 1; i >= 0; --i)
        if (CADUtilities::PointsEqual(FItems[static_cast<std::size_t>(i)], aValue))
            return i;
    return -1;
}

double TPoint3DList::MinX() const
{
    return Smallest(FItems, [](const TPoint3D& p) { return p.x; });
}

double TPoint3DList::MinY() const
{
    return Smallest(FItems, [](const TPoint3D& p) { return p.y; });
}

double TPoint3DList::MinZ() const
{
    return Smallest(FItems, [](const TPoint3D& p) { return p.z; });
}

double TPoint3DList::MaxX() const
{
    return Largest(FItems, [](const TPoint3D& p) { return p.x; });
}

double TPoint3DList::MaxY() const
{
    return Largest(FItems, [](const TPoint3D& p) { return p.y; });
}

double TPoint3DList::MaxZ() const
{
    return Largest(FItems, [](const TPoint3D& p) { return p.z; });
}

double TPoint3DList::MaxDistance() const
{
    double best = 0;
    // Each pair is measured once, so 1000 points take 499500 distances. Fewer than two points give
    // 0.
    for (std::size_t i = 0; i < FItems.size(); ++i)
        for (std::size_t j = i + 1; j < FItems.size(); ++j)
            best = std::max(best, CADUtilities::Distance(FItems[i], FItems[j]));
    return best;
}

TPoint3D TPoint3DList::GetCenter() const
{
    if (FItems.empty())
        return NullPoint3D;
    // This is the mean of the points, not the middle of their extent: x values 0, 0 and 3 give 1,
    // so a repeated closing point shifts the result.
    TPoint3D sum;
    for (const TPoint3D& p : FItems)
        sum += p;
    const double n = static_cast<double>(FItems.size());
    return {sum.x / n, sum.y / n, sum.z / n};
}

void TPoint3DList::Move(const TPoint3D& aVector)
{
    for (TPoint3D& p : FItems)
        p += aVector;
}

void TPoint3DList::SetY(double aNewYValue)
{
    for (TPoint3D& p : FItems)
        p.y = aNewYValue;
}

void TPoint3DList::Scale(double aValue)
{
    for (TPoint3D& p : FItems)
        p *= aValue;
}

void TPoint3DList::GrowFromCenter(double aDelta)
{
    // The centre is taken before the loop, because each moved point would shift it.
    const TPoint3D c = GetCenter();
    for (TPoint3D& p : FItems)
        p = CADUtilities::MovePointAlong(p, CADUtilities::Normalize(p - c), aDelta);
}

void TPoint3DList::Rotate(const TPoint3D& aRotationCenter, const TPoint3D& aRotationAxis,
                          double aRotationAngleInDegrees)
{
    for (TPoint3D& p : FItems)
        p = CADUtilities::RotatePointAroundAxis(p, aRotationCenter, aRotationAxis, aRotationAngleInDegrees);
}

void TPoint3DList::Transform(const Matrix& aMartix)
{
    for (TPoint3D& p : FItems)
        p = CADUtilities::TransformPoint(p, aMartix);
}

void TPoint3DList::Untransform(const Matrix& aMartix)
{
    // One inversion for the whole list; a singular matrix leaves the points where they are.
    Matrix inverse = aMartix;
    if (!CADUtilities::InvertMatrixInPlace(inverse))
        return;
    Transform(inverse);
}

void TPoint3DList::FromOcsToWcs(const TPoint3D& aOcsAxis)
{
    Transform(CADUtilities::OcsToWcsMatrix(aOcsAxis));
}

void TPoint3DList::FromWcsToOcs(const TPoint3D& aOcsAxis)
{
    // InvertMatrix is also what WcsToOcs uses, so a list and a single point convert alike.
    Transform(CADUtilities::InvertMatrix(CADUtilities::OcsToWcsMatrix(aOcsAxis)));
}

TPointList TPoint3DList::ToPointList(int aStartIndex, int aCount) const
{
    // Subtracting the start from Count avoids the overflow that aStartIndex + aCount could have. A
    // start equal to Count with a count of 0 gives an empty result.
    if (aStartIndex < 0 || aCount < 0 || aStartIndex > Count() || aCount > Count() - aStartIndex)
        RaiseOutOfRange();
    return TPointList(FItems.begin() + aStartIndex, FItems.begin() + aStartIndex + aCount);
}

TPointList2D TPoint3DList::ToPointList2D() const
{
    return ToPointList2D(csIgnoreZ);
}

TPointList2D TPoint3DList::ToPointList2D(TConversionStategy2D3D aConversionStrategy) const
{
    TPointList2D result;
    result.reserve(FItems.size());
    for (const TPoint3D& p : FItems) {
        switch (aConversionStrategy) {
        case csIgnoreY: result.push_back({p.x, p.z}); break;
        case csIgnoreZ: result.push_back({p.x, p.y}); break;
        // Other strategies give one null point per item, so the result keeps the length and
        // indices of the list.
        default: result.push_back(NullPoint2D); break;
        }
    }
    return result;
}

// The factor is not stored, so LoadFromSream returns the scaled points.
void TPoint3DList::SaveToStream(TMemoryStream& aStream, double aFaktor) const
{
    // 4 bytes for the count and 24 per point, so 10 points make 244 bytes. This replaces whatever
    // length the stream had.
    aStream.SetSize(4 + 24 * static_cast<qint64>(FItems.size()));
    aStream.SetPosition(0);
    aStream.WriteInt32(Count());
    for (const TPoint3D& p : FItems)
        WritePoint(aStream, p * aFaktor);
}

void TPoint3DList::LoadFromSream(TMemoryStream& aStream)
{
    aStream.SetPosition(0);
    Clear();
    try {
        const std::int32_t n = aStream.ReadInt32();
        // Room only for the points the bytes can hold; the count itself is not trusted.
        if (n > 0)
            FItems.reserve(static_cast<std::size_t>(std::min<qint64>(n, aStream.Remaining() / 24)));
        // A point is added only after its three values were read, so a cut-off point is dropped
        // whole. A negative count adds nothing.
        for (std::int32_t i = 0; i < n; ++i)
            FItems.push_back(ReadPoint(aStream));
    } catch (const EStreamError&) {
        // A short stream keeps what was read.
    }
}

// ---- TZVVertex

int TZVVertex::GetSaveSize() const
{
    // Without the handle characters a record takes 24 + 4 + 32 + 24 + 16 = 100 bytes, which
    // FixedSaveSize has to match whenever a field is added. Each UTF-16 unit adds 2, so a handle
    // of two units makes 104.
    return FixedSaveSize + 2 * static_cast<int>(Fhandle.size());
}

void TZVVertex::SaveTo_MemoryStream(TMemoryStream& mStream) const
{
    WritePoint(mStream, FP);
    mStream.WriteInt32(static_cast<std::int32_t>(Fhandle.size()));
    for (QChar ch : Fhandle)
        mStream.WriteUInt16(ch.unicode());
    mStream.WriteDouble(FStartwidth);
    mStream.WriteDouble(FEndwidth);
    mStream.WriteDouble(FBulge);
    mStream.WriteDouble(FTangente);
    WritePoint(mStream, FExtrusion);
    for (int i = 0; i < 4; ++i)
        mStream.WriteInt32(FFlags[i]);
}

void TZVVertex::LoadFrom_MemoryStream(TMemoryStream& mStream)
{
    // Reading into a copy and assigning at the end leaves this vertex unchanged when a read throws
    // halfway. Fields that the stream does not carry keep their values.
    TZVVertex v = *this;
    v.FP = ReadPoint(mStream);
    const std::int32_t length = mStream.ReadCount(2);
    QString handle(length, Qt::Uninitialized);
    for (std::int32_t i = 0; i < length; ++i)
        handle[i] = QChar(mStream.ReadUInt16());
    v.Fhandle = handle;
    v.FStartwidth = mStream.ReadDouble();
    v.FEndwidth = mStream.ReadDouble();
    v.FBulge = mStream.ReadDouble();
    v.FTangente = mStream.ReadDouble();
    v.FExtrusion = ReadPoint(mStream);
    for (int i = 0; i < 4; ++i)
        v.FFlags[i] = mStream.ReadInt32();
    *this = std::move(v);
}

// ---- TVertexList

TVertexList::TVertexList(const TVertexList& source)
    : TCAD_List(source)
{
    Assign(&source);
}

TVertexList& TVertexList::operator=(const TVertexList& source)
{
    if (this != &source) {
        TCAD_List::operator=(source);
        Assign(&source);
    }
    return *this;
}

TZVVertex& TVertexList::Items(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndex(index);
    return FItems[static_cast<std::size_t>(index)];
}

const TZVVertex& TVertexList::Items(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndex(index);
    return FItems[static_cast<std::size_t>(index)];
}

void TVertexList::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndex(index);
    FItems.erase(FItems.begin() + index);
}

TZVVertex& TVertexList::NewItem()
{
    TZVVertex& v = FItems.emplace_back();
    v.SetExtrusion(AxisZ3D);
    return v;
}

bool TVertexList::AddPoint(const TPoint3D& P, double Bulge)
{
    // Any exception, such as a failed allocation, becomes a false result here.
    try {
        TZVVertex& v = NewItem();
        v.SetP(P);
        v.SetBulge(Bulge);
        return true;
    } catch (...) {
        return false;
    }
}

void TVertexList::Insert(int Index, std::unique_ptr<TZVVertex> Vertex)
{
    // Index == Count() appends. Vertex must not be null: its contents are moved into the list, and
    // the emptied object is freed on return.
    if (Index < 0 || Index > Count())
        RaiseOutOfRange();
    FItems.insert(FItems.begin() + Index, std::move(*Vertex));
}

void TVertexList::Assign(const TVertexList* source)
{
    if (source == this)
        return;
    Clear();
    // A null source leaves the list empty.
    if (!source)
        return;
    FItems = source->FItems;
}

void TVertexList::Move(const TPoint3D& vector)
{
    for (auto& v : FItems)
        v.SetP(v.GetP() + vector);
}

void TVertexList::Rotate(double angleInDeg)
{
    const double theta = angleInDeg * CADUtilities::DegToRad;
    Matrix m = IdentityMatrix;
    m.val[0] = {-std::cos(theta), std::sin(theta), 0, 0};
    m.val[1] = {-std::sin(theta), -std::cos(theta), 0, 0};
    for (auto& v : FItems)
        v.SetP(CADUtilities::TransformPoint(v.GetP(), m));
}

void TVertexList::FromOcsToWcs(const TPoint3D& aOcsAxis)
{
    const Matrix m = CADUtilities::OcsToWcsMatrix(aOcsAxis);
    for (auto& v : FItems)
        v.SetP(CADUtilities::TransformPoint(v.GetP(), m));
}

void TVertexList::FromWcsToOcs(const TPoint3D& aOcsAxis)
{
    const Matrix m = CADUtilities::InvertMatrix(CADUtilities::OcsToWcsMatrix(aOcsAxis));
    for (auto& v : FItems)
        v.SetP(CADUtilities::TransformPoint(v.GetP(), m));
}

TPointList TVertexList::ToPointList() const
{
    TPointList result;
    result.reserve(FItems.size());
    for (const auto& v : FItems)
        result.push_back(v.GetP());
    return result;
}

TBulgelist TVertexList::ToBulgeList() const
{
    TBulgelist result;
    result.reserve(FItems.size());
    for (const auto& v : FItems)
        result.push_back(v.GetBulge());
    return result;
}

int TVertexList::GetSaveSize() const
{
    // Every vertex counts with its own handle length, so the size matches what is written.
    int size = 5;
    for (const auto& v : FItems)
        size += v.GetSaveSize();
    return size;
}

void TVertexList::SaveTo_MemoryStream(TMemoryStream& mStream) const
{
    // The marker byte and the 32-bit count are the 5 bytes that GetSaveSize starts from.
    mStream.WriteByte(RecordMarker);
    mStream.WriteInt32(Count());
    for (const auto& v : FItems)
        v.SaveTo_MemoryStream(mStream);
}

// Appends to the vertices already present, so call Clear first to replace them. When a record
// fails, those read before it stay in the list and the exception reaches the caller.
void TVertexList::LoadFrom_MemoryStream(TMemoryStream& mStream)
{
    // Steps over the marker that SaveTo_MemoryStream writes ahead of the count.
    mStream.ReadByte();
    const std::int32_t n = mStream.ReadInt32();
    // One vertex at a time: a count larger than the data fails at the first short record instead of
    // allocating for it.
    for (std::int32_t i = 0; i < n; ++i) {
        TZVVertex v;
        v.LoadFrom_MemoryStream(mStream);
        FItems.push_back(std::move(v));
    }
}
