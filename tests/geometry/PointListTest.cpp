// The point list and the polyline vertex list with their stream records.
#include "CADPointLists.h"
#include "PointMatchers.h"

#include "SystemErrors.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace CADUtilities;

namespace {

// Pins down how the point list and the polyline vertex list behave at their edges and which bytes
// they write. Lists are filled in memory, often from one shared square, changed by a few calls and
// compared with hand-computed points, exactly or within a tolerance. The stream tests save into a
// memory stream, then cut or patch the saved bytes and load the result to see what survives. Point
// lists accept short data quietly, while vertices and vertex lists raise EStreamError.
TPoint3DList Square()
{
    return TPoint3DList({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
}

} // namespace

TEST(Point3DList, EmptyListAnswers)
{
    const TPoint3DList list;
    EXPECT_EQ(list.First(), NullPoint3D);
    EXPECT_EQ(list.Last(), NullPoint3D);
    EXPECT_EQ(list.MaxDistance(), 0);
    // With no points the minimum stays at 2147483647 and the maximum at its negative, so the
    // minimum exceeds the maximum; code that builds a box from them has to handle the empty list
    // first.
    EXPECT_EQ(list.MinX(), 2147483647.0);
    EXPECT_EQ(list.MaxY(), -2147483647.0);
    EXPECT_EQ(list.IndexOf(NullPoint3D), -1);
    EXPECT_EQ(list.GetCenter(), NullPoint3D);
    EXPECT_EQ(list.GetID(), 0);
    EXPECT_EQ(list.GetParentID(), 0);
}

TEST(Point3DList, InsertDeleteAndLookup)
{
    TPoint3DList list = Square();
    EXPECT_TRUE(list.Insert(list.Count(), {5, 5, 5}));
    EXPECT_EQ(list.Last(), (TPoint3D{5, 5, 5}));
    // An index equal to Count() appends, one beyond it is refused with false, and a negative index
    // throws; callers have to handle both kinds of failure.
    EXPECT_FALSE(list.Insert(list.Count() + 1, {6, 6, 6}));
    EXPECT_EQ(list.Count(), 5);
    EXPECT_THROW(list.Insert(-1, {}), EArgumentOutOfRangeException);
    EXPECT_TRUE(list.Insert(0, {10, 0, 0}));
    // The later of two equal points; a difference of 1e-11 still matches.
    EXPECT_EQ(list.IndexOf({10, 0, 1e-11}), 2);
    EXPECT_EQ(list.IndexOf({10, 0, 1e-9}), -1);
    list.Delete(0);
    EXPECT_THROW(list.Delete(list.Count()), EArgumentOutOfRangeException);
    TPoint3D p{7, 7, 7};
    list.GetPoint(99, p);
    EXPECT_EQ(p, (TPoint3D{7, 7, 7}));
    list.GetPoint(1, p);
    EXPECT_EQ(p, (TPoint3D{10, 0, 0}));
    // The arguments are a start index and a number of points. With five points, a start of 5 is
    // allowed for zero points, but 4 plus 2 runs past the end and throws.
    EXPECT_EQ(list.ToPointList(1, 2), (TPointList{{10, 0, 0}, {10, 10, 0}}));
    EXPECT_EQ(list.ToPointList(5, 0), TPointList{});
    EXPECT_THROW((void)list.ToPointList(4, 2), EArgumentOutOfRangeException);
    int n = 0;
    for (const TPoint3D& q : list) {
        (void)q;
        ++n;
    }
    EXPECT_EQ(n, list.Count());
    list.SetCapacity(100);
    EXPECT_GE(list.GetCapacity(), 100);
}

TEST(Point3DList, AddAssignAndConversions)
{
    TPoint3DList list;
    list.AddList(Square());
    list.AddList(TPointList{{1, 2, 3}});
    // Appending the list to itself doubles the five points to ten, so the source must not be
    // walked to a moving end while it grows. Handing in its own Items() has to work the same way
    // and gives twenty.
    list.AddList(list);
    EXPECT_EQ(list.Count(), 10);
    list.AddList(list.Items());
    EXPECT_EQ(list.Count(), 20);
    EXPECT_EQ(list[19], (TPoint3D{1, 2, 3}));
    TPoint3DList copy;
    copy.Add({9, 9, 9});
    copy.Assign(list);
    EXPECT_EQ(copy.Items(), list.Items());
    EXPECT_EQ(TPoint3DList({{1, 2, 3}}).ToPointList2D(csIgnoreY), (TPointList2D{{1, 3}}));
    EXPECT_EQ(TPoint3DList({{1, 2, 3}}).ToPointList2D(csIgnoreZ), (TPointList2D{{1, 2}}));
    EXPECT_EQ(TPoint3DList({{1, 2, 3}}).ToPointList2D(), (TPointList2D{{1, 2}}));
    EXPECT_EQ(TPoint3DList({{1, 2, 3}}).ToPointList2D(static_cast<TConversionStategy2D3D>(7)),
              (TPointList2D{NullPoint2D}));
}

TEST(Point3DList, ExtremesCentreAndMoves)
{
    TPoint3DList list({{1, -2, 3}, {4, 5, -6}, {-7, 8, 9}});
    EXPECT_EQ(list.MinX(), -7);
    EXPECT_EQ(list.MinY(), -2);
    EXPECT_EQ(list.MinZ(), -6);
    EXPECT_EQ(list.MaxX(), 4);
    EXPECT_EQ(list.MaxY(), 8);
    EXPECT_EQ(list.MaxZ(), 9);
    // The centre is the mean of the points, not the middle of their box: x is (1 + 4 - 7) / 3 =
    // -2/3, while the box middle would be -1.5.
    ExpectPoint({-2.0 / 3, 11.0 / 3, 2}, list.GetCenter());
    EXPECT_DOUBLE_EQ(list.MaxDistance(), Distance({4, 5, -6}, {-7, 8, 9}));

    TPoint3DList sq = Square();
    // The argument is a distance, not a factor. The centre is (5, 5, 0), and moving a corner
    // outwards by sqrt(2) along the diagonal shifts x and y by 1 each.
    sq.GrowFromCenter(std::sqrt(2.0));
    ExpectPoint({-1, -1, 0}, sq[0]);
    ExpectPoint({11, 11, 0}, sq[2]);
    // A point on the mean stays where it is.
    TPoint3DList withCentre({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    withCentre.GrowFromCenter(1);
    EXPECT_EQ(withCentre.Items(), (TPointList{{-1, 0, 0}, {5, 0, 0}, {11, 0, 0}}));

    sq = Square();
    sq.Move({1, 1, 1});
    sq.Scale(2);
    sq.SetY(4);
    EXPECT_EQ(sq[2], (TPoint3D{22, 4, 2}));
    sq = Square();
    sq.Rotate({0, 0, 0}, AxisZ3D, 90);
    ExpectPoint({0, 10, 0}, sq[1]);
}

TEST(Point3DList, TransformsAndCoordinateSystems)
{
    TPoint3DList list = Square();
    const Matrix m = MultiplyMatrix(TranslationMatrix({1, 2, 3}), TranslationMatrix({1, 0, 0}));
    list.Transform(m);
    ExpectPoint({12, 2, 3}, list[1]);
    list.Untransform(m);
    ExpectPoint({10, 0, 0}, list[1]);
    list.FromOcsToWcs(AxisNegZ3D);
    ExpectPoint({-10, 0, 0}, list[1]);
    list.FromWcsToOcs(AxisNegZ3D);
    ExpectPoint({10, 0, 0}, list[1], 1e-5);
}

TEST(Point3DList, StreamScalesOnSaveAndReplacesTheStream)
{
    TPoint3DList list({{1000, 2000, 3000}, {1, 2, 3}, {-500, 0, 250}});
    TMemoryStream s;
    // The old 500 bytes are longer than the new record of 76, so a left-over tail would show in
    // the size.
    s.Write(QByteArray(500, 'x').constData(), 500);
    list.SaveToStream(s, 0.001);
    EXPECT_EQ(s.Size(), 4 + 24 * 3);
    EXPECT_EQ(s.Bytes().left(4), Hex("03000000"));
    TPoint3DList back;
    back.Add({9, 9, 9});
    // No rewind is needed here, unlike for a single vertex. The load drops the old point and does
    // not undo the save factor, so 1000 comes back as 1.
    back.LoadFromSream(s);
    ASSERT_EQ(back.Count(), 3);
    ExpectPoint({1, 2, 3}, back[0], 1e-12);
    ExpectPoint({0.001, 0.002, 0.003}, back[1], 1e-15);

    // A stream that ends inside the third point keeps the first two.
    TMemoryStream cut(s.Bytes().left(4 + 24 * 2 + 10));
    back.LoadFromSream(cut);
    EXPECT_EQ(back.Count(), 2);
    // A count far beyond the data, or below zero, reads what is there.
    TMemoryStream huge(Hex("FFFFFF7F") + s.Bytes().mid(4, 24));
    back.LoadFromSream(huge);
    EXPECT_EQ(back.Count(), 1);
    // A count of -1 leaves the list empty although the bytes of one point follow it.
    TMemoryStream negative(Hex("FFFFFFFF") + s.Bytes().mid(4, 24));
    back.LoadFromSream(negative);
    EXPECT_EQ(back.Count(), 0);
    TMemoryStream empty;
    back.LoadFromSream(empty);
    EXPECT_EQ(back.Count(), 0);
}

TEST(ZVVertex, DefaultsAndAssign)
{
    TZVVertex v;
    EXPECT_EQ(v.GetP(), NullPoint3D);
    EXPECT_EQ(v.GetExtrusion(), NullPoint3D);
    EXPECT_TRUE(v.GetHandle().isEmpty());
    EXPECT_EQ(v.GetFlag74(), 0);
    TVertexList list;
    EXPECT_EQ(list.NewItem().GetExtrusion(), AxisZ3D);

    v.SetP({1, 2, 3});
    v.SetX(5);
    v.SetHandle(QStringLiteral("1A"));
    v.SetStartwidth(1);
    v.SetEndwidth(2);
    v.SetBulge(0.5);
    v.SetTangente(3);
    v.SetExtrusion(AxisNegZ3D);
    v.SetFlag70(70);
    v.SetFlag71(71);
    v.SetFlag72(72);
    v.SetFlag73(73);
    v.SetFlag74(74);
    TZVVertex w;
    w.assign(v);
    EXPECT_EQ(w.GetP(), (TPoint3D{5, 2, 3}));
    EXPECT_EQ(w.GetHandle(), QStringLiteral("1A"));
    EXPECT_EQ(w.GetBulge(), 0.5);
    EXPECT_EQ(w.GetFlag74(), 74);
}

TEST(ZVVertex, RecordLayout)
{
    TZVVertex v;
    v.SetP({1, 2, 3});
    v.SetHandle(QStringLiteral("Aü"));
    v.SetStartwidth(4);
    v.SetEndwidth(5);
    v.SetBulge(6);
    v.SetTangente(7);
    v.SetExtrusion({8, 9, 10});
    v.SetFlag70(11);
    v.SetFlag71(12);
    v.SetFlag72(13);
    v.SetFlag73(14);
    v.SetFlag74(15);
    // 24 bytes for the point, 4 for the handle length, 2 * 2 for its characters, 32 for the four
    // doubles from start width to tangente, 24 for the extrusion and 4 * 4 for the flags give 104.
    // Each further handle character of this kind adds 2.
    EXPECT_EQ(v.GetSaveSize(), 104);
    TMemoryStream s;
    v.SaveTo_MemoryStream(s);
    ASSERT_EQ(s.Size(), 104);
    EXPECT_EQ(s.Bytes().mid(24, 8), Hex("02000000 4100 FC00"));
    TMemoryStream tail(s.Bytes().mid(32));
    EXPECT_EQ(tail.ReadDouble(), 4);
    EXPECT_EQ(tail.ReadDouble(), 5);
    EXPECT_EQ(tail.ReadDouble(), 6);
    EXPECT_EQ(tail.ReadDouble(), 7);
    // The tail begins at byte 32 of the record, so four doubles and the extrusion, 32 + 24 bytes,
    // come before Flag70; Flag73 follows three integers later at 68.
    tail.SetPosition(56);
    EXPECT_EQ(tail.ReadInt32(), 11);
    tail.SetPosition(68);
    EXPECT_EQ(tail.ReadInt32(), 14);

    // Flag74 is not stored and keeps its value on loading.
    TZVVertex back;
    back.SetFlag74(99);
    // Saving leaves the position at the end, and the vertex load reads on from the current
    // position.
    s.SetPosition(0);
    back.LoadFrom_MemoryStream(s);
    EXPECT_EQ(back.GetP(), v.GetP());
    EXPECT_EQ(back.GetHandle(), v.GetHandle());
    EXPECT_EQ(back.GetExtrusion(), v.GetExtrusion());
    EXPECT_EQ(back.GetTangente(), 7);
    EXPECT_EQ(back.GetFlag73(), 14);
    EXPECT_EQ(back.GetFlag74(), 99);
}

TEST(ZVVertex, ShortOrLyingRecordsRaiseAndLeaveTheVertex)
{
    TZVVertex v;
    v.SetHandle(QStringLiteral("AB"));
    TMemoryStream s;
    v.SaveTo_MemoryStream(s);
    const QByteArray bytes = s.Bytes();
    // The rows end one byte short, end inside the point, and claim handle lengths of 2147483647
    // and -2. The point of the target survives in all four, so a load must read and check the
    // record before it sets the point.
    const QByteArray rows[] = {
        bytes.left(103),
        bytes.left(10),
        bytes.left(24) + Hex("FFFFFF7F") + bytes.mid(28),
        bytes.left(24) + Hex("FEFFFFFF") + bytes.mid(28),
    };
    for (const QByteArray& r : rows) {
        TZVVertex target;
        target.SetP({1, 1, 1});
        TMemoryStream in(r);
        EXPECT_THROW(target.LoadFrom_MemoryStream(in), EStreamError);
        EXPECT_EQ(target.GetP(), (TPoint3D{1, 1, 1}));
    }
}

TEST(VertexList, SaveSizeAndRecord)
{
    TVertexList list;
    EXPECT_EQ(list.GetSaveSize(), 5);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(list.AddPoint({double(i), 0, 0}, 0.25 * i));
        list.Items(i).SetHandle(QStringLiteral("%1F").arg(i));
    }
    EXPECT_EQ(list.GetSaveSize(), 213);
    TMemoryStream s;
    list.SaveTo_MemoryStream(s);
    EXPECT_EQ(s.Size(), 213);
    EXPECT_EQ(s.Bytes().left(5), Hex("5F 02000000"));

    // Handles of different lengths: the size still matches what is written.
    list.Items(1).SetHandle(QStringLiteral("ABCDEF"));
    TMemoryStream s2;
    list.SaveTo_MemoryStream(s2);
    EXPECT_EQ(list.GetSaveSize(), s2.Size());

    // Loading appends behind what is there; the marker byte is not checked.
    TVertexList back;
    back.AddPoint({7, 7, 7}, 0);
    QByteArray bytes = s.Bytes();
    bytes[0] = 0x11;
    TMemoryStream in(bytes);
    back.LoadFrom_MemoryStream(in);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Items(0).GetP(), (TPoint3D{7, 7, 7}));
    EXPECT_EQ(back.Items(2).GetP(), (TPoint3D{1, 0, 0}));
    EXPECT_EQ(back.Items(2).GetBulge(), 0.25);
    EXPECT_EQ(back.Items(2).GetHandle(), QStringLiteral("1F"));
    // Loaded vertices come from the plain constructor: the stored extrusion is kept as stored.
    EXPECT_EQ(back.Items(2).GetExtrusion(), AxisZ3D);
    EXPECT_EQ(back.ToBulgeList(), (TBulgelist{0, 0, 0.25}));
}

TEST(VertexList, ShortRecordKeepsTheVerticesReadBefore)
{
    TVertexList list;
    list.AddPoint({1, 0, 0}, 0);
    list.AddPoint({2, 0, 0}, 0);
    TMemoryStream s;
    list.SaveTo_MemoryStream(s);
    // Without a handle a vertex takes 100 bytes. The first row stops halfway through the second
    // vertex, the next inside the list's own count, and the last promises 2147483647 vertices but
    // holds one. Each raises, yet complete vertices read before that stay in the list.
    const struct
    {
        QByteArray data;
        int kept;
    } rows[] = {
        {s.Bytes().left(5 + 100 + 50), 1},
        {s.Bytes().left(3), 0},
        {Hex("5F FFFFFF7F") + s.Bytes().mid(5, 100), 1},
    };
    for (const auto& r : rows) {
        TVertexList target;
        TMemoryStream in(r.data);
        EXPECT_THROW(target.LoadFrom_MemoryStream(in), EStreamError);
        EXPECT_EQ(target.Count(), r.kept);
    }
    TVertexList none;
    TMemoryStream negative(Hex("5F FEFFFFFF"));
    none.LoadFrom_MemoryStream(negative);
    EXPECT_EQ(none.Count(), 0);
}

TEST(VertexList, EditingAndGeometry)
{
    TVertexList list;
    list.AddPoint({1, 2, 3}, 0);
    // An angle of 0 gives a half turn about Z here, (1, 2, 3) to (-1, -2, 3), whereas 90 below is
    // a plain quarter turn.
    list.Rotate(0);
    ExpectPoint({-1, -2, 3}, list.Items(0).GetP());
    TVertexList turn;
    turn.AddPoint({1, 0, 0}, 0);
    turn.Rotate(90);
    ExpectPoint({0, 1, 0}, turn.Items(0).GetP());

    list.Move({1, 2, 3});
    ExpectPoint({0, 0, 6}, list.Items(0).GetP());
    list.FromOcsToWcs(AxisNegZ3D);
    ExpectPoint({0, 0, -6}, list.Items(0).GetP());
    EXPECT_EQ(list.Items(0).GetExtrusion(), AxisZ3D);
    list.FromWcsToOcs(AxisNegZ3D);
    ExpectPoint({0, 0, 6}, list.Items(0).GetP(), 1e-5);

    auto v = std::make_unique<TZVVertex>();
    v->SetP({5, 5, 5});
    list.Insert(0, std::move(v));
    EXPECT_EQ(list.ToPointList().front(), (TPoint3D{5, 5, 5}));
    // Unlike the point list, which answers false, this list throws for an index past the end.
    EXPECT_THROW(list.Insert(5, std::make_unique<TZVVertex>()), EArgumentOutOfRangeException);
    EXPECT_THROW((void)list.Items(2), EListError);

    TVertexList copy;
    copy.Assign(&list);
    EXPECT_EQ(copy.ToPointList(), list.ToPointList());
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Count(), 0);
    const TVertexList clone = list;
    EXPECT_EQ(clone.ToPointList(), list.ToPointList());
    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(clone.Count(), 2);
}
