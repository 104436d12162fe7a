// The dense matrix: editing, arithmetic, solvers, determinants and its stream form.
#include "DoubleMatrix.h"

#include "TestFiles.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <vector>

namespace {

// Rows as written on paper: rows[r][c] is A(row r + 1, column c + 1) = element (c + 1, r + 1).
TMatrix FromRows(std::initializer_list<std::initializer_list<double>> rows)
{
    const int r = static_cast<int>(rows.size());
    // The first row sets the column count. Without rows there is no first row to read, so the
    // count is 0.
    const int c = r ? static_cast<int>(rows.begin()->size()) : 0;
    // The constructor takes columns before rows, and SetItem and GetItem take the column first as
    // well.
    TMatrix m(c, r);
    int y = 1;
    for (const auto& row : rows) {
        int x = 1;
        for (double v : row)
            m.SetItem(x++, y, v);
        ++y;
    }
    return m;
}

// A matrix one column wide, the form in which the solvers take their right-hand side.
TMatrix Column(std::initializer_list<double> values)
{
    TMatrix m(1, static_cast<int>(values.size()));
    int y = 1;
    for (double v : values)
        m.SetItem(1, y++, v);
    return m;
}

// Reads row by row from left to right, so expected lists can be written in the order in which a
// matrix is read on paper.
std::vector<double> Values(const TMatrix& m)
{
    std::vector<double> v;
    for (int y = 1; y <= m.RowCount(); ++y)
        for (int x = 1; x <= m.ColCount(); ++x)
            v.push_back(m.GetItem(x, y));
    return v;
}

void ExpectValues(const TMatrix& m, const std::vector<double>& expected, double eps = 1e-12)
{
    const std::vector<double> v = Values(m);
    // The element loop would run past the shorter list if the sizes differed. The assertion leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(v.size(), expected.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        EXPECT_NEAR(v[i], expected[i], eps) << "value " << i;
}

// Returns the message of an exception of type E. Another type passes through and fails the test,
// and the text for no exception matches none of the expected messages.
template <class E, class F> QString MessageOf(F f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<nothing raised>");
}

} // namespace

TEST(DoubleMatrix, ItemsOutsideTheBoundsReadZeroAndIgnoreWrites)
{
    TMatrix m(2, 3);
    m.FillMatrixWithValue(7);
    EXPECT_EQ(m.GetItem(0, 1), 0);
    EXPECT_EQ(m.GetItem(m.ColCount() + 1, 1), 0);
    EXPECT_EQ(m.GetItem(1, 4), 0);
    m.SetItem(0, 1, 5);
    m.SetItem(3, 1, 5);
    m.SetItem(1, 0, 5);
    // All three writes lie outside the 2 x 3 bounds, so none may land in a neighbouring element.
    ExpectValues(m, {7, 7, 7, 7, 7, 7});
    EXPECT_FALSE(m.GetReverseBit());
}

TEST(DoubleMatrix, FillModes)
{
    TMatrix m(2, 2);
    // Mode 3 counts down to 1 in reading order, starting at the number of elements, here 4; mode 2
    // counts up from 1.
    m.FillMatrix(3);
    EXPECT_EQ(m.GetItem(1, 1), 4);
    EXPECT_EQ(m.GetItem(2, 1), 3);
    EXPECT_EQ(m.GetItem(1, 2), 2);
    EXPECT_EQ(m.GetItem(2, 2), 1);
    m.FillMatrix(2);
    ExpectValues(m, {1, 2, 3, 4});
    TMatrix wide(3, 2);
    // Mode 1 sets ones on the main diagonal and zeros elsewhere, also when the matrix is not
    // square.
    wide.FillMatrix(1);
    ExpectValues(wide, {1, 0, 0, 0, 1, 0});
    // Only the range of mode 4 is checked, whole numbers from 0 to 5, not the values themselves.
    wide.FillMatrix(4);
    for (double v : Values(wide)) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 5);
        EXPECT_EQ(v, std::floor(v));
    }
    wide.FillMatrixWithValue(9);
    // An unknown mode leaves the content alone.
    wide.FillMatrix(17);
    ExpectValues(wide, {9, 9, 9, 9, 9, 9});
    // The second argument picks the row. With 1 as the first argument row 1 keeps its nines, with
    // 0 row 2 is cleared.
    wide.FillRow(1, 1);
    wide.FillRow(0, 2);
    ExpectValues(wide, {9, 9, 9, 0, 0, 0});
}

TEST(DoubleMatrix, DeleteRowsSwapsAndClipsItsBounds)
{
    const struct
    {
        int from;
        int to;
        // The values that remain. Bounds 3, 1 are swapped to 1 to 3 and leave 4 and 5; 4, 9 is cut
        // to 4 to 5; 6, 9 lies wholly below the last row and deletes nothing.
        std::vector<double> left;
    } rows[] = {
        {3, 1, {4, 5}},
        {4, 9, {1, 2, 3}},
        {6, 9, {1, 2, 3, 4, 5}},
        {2, 2, {1, 3, 4, 5}},
    };
    for (const auto& r : rows) {
        TMatrix m = Column({1, 2, 3, 4, 5});
        m.DeleteRows(r.from, r.to);
        SCOPED_TRACE(r.from);
        ExpectValues(m, r.left);
        EXPECT_EQ(m.RowCount(), static_cast<int>(r.left.size()));
    }
}

TEST(DoubleMatrix, RowAndColumnEditing)
{
    TMatrix m = FromRows({{1, 2}, {3, 4}});
    // Rows and columns differ just behind the end: InsertRow does nothing there, while InsertCol
    // appends a column of zeros.
    m.InsertRow(m.RowCount() + 1);
    EXPECT_EQ(m.RowCount(), 2);
    m.InsertCol(m.ColCount() + 1);
    ExpectValues(m, {1, 2, 0, 3, 4, 0});
    m.InsertRow(1);
    ExpectValues(m, {0, 0, 0, 1, 2, 0, 3, 4, 0});
    m.DeleteCol(3);
    m.DeleteRow(1);
    ExpectValues(m, {1, 2, 3, 4});
    m.AddRow();
    m.AddCOl();
    ExpectValues(m, {1, 2, 0, 3, 4, 0, 0, 0, 0});
    // The bounds are swapped as in DeleteRows: columns 2 to 3 go and the first column 1, 3, 0
    // stays.
    m.DeleteCols(3, 2);
    ExpectValues(m, {1, 3, 0});
    // Deleting a row or column that does not exist is ignored, unlike exchanging one, which raises
    // at the end of this test.
    m.DeleteRow(7);
    m.DeleteCol(0);
    EXPECT_EQ(m.ColCount(), 1);
    EXPECT_EQ(m.RowCount(), 3);

    TMatrix e = FromRows({{1, 2}, {3, 4}});
    // Two positions, each a column and a row: elements (1, 1) and (2, 2) trade places, the other
    // two stay.
    e.Exchange(1, 1, 2, 2);
    ExpectValues(e, {4, 2, 3, 1});
    e.ExchangeRows(1, 2);
    ExpectValues(e, {3, 1, 4, 2});
    e.ExchangeCols(1, 2);
    ExpectValues(e, {1, 3, 2, 4});
    EXPECT_THROW(e.ExchangeRows(1, 3), EAssertionFailed);
}

TEST(DoubleMatrix, Blocks)
{
    TMatrix m(3, 3);
    m.FillMatrix(2);
    // Both corners are inclusive, so 2, 2 to 3, 3 takes a 2 x 2 block from the matrix 1 to 9.
    const TMatrix part = m.TakeMatrixPart(2, 2, 3, 3);
    ExpectValues(part, {5, 6, 8, 9});
    EXPECT_EQ(MessageOf<EAssertionFailed>([&] { (void)m.TakeMatrixPart(1, 1, 4, 1); }),
              QStringLiteral("index out of bounds in TMatrix.TakeMatrixPart"));

    TMatrix target(3, 3);
    // Takes columns 1 to 2 of row 1, the values 1 and 2, and puts them at column 2, row 3 of the
    // target.
    m.TakePartsOfMatrixPart(1, 1, 2, 1, 2, 3, 0, 0, target);
    ExpectValues(target, {0, 0, 0, 0, 0, 0, 0, 1, 2});
    // Three columns placed from column 2 would need a fourth column in the target, which raises.
    EXPECT_THROW(m.TakePartsOfMatrixPart(1, 1, 3, 1, 2, 3, 0, 0, target), EAssertionFailed);

    TMatrix big(3, 3);
    // Placing clips instead of raising: from column 3 only the first column of the part, 5 and 8,
    // still fits; 6 and 9 are dropped.
    big.PlaceMatrixPart(part, 3, 2);
    ExpectValues(big, {0, 0, 0, 0, 0, 5, 0, 0, 8});
    // Adds to what is already there: 6 + 5 = 11 and 9 + 8 = 17 in the third column.
    big.AddAndPlaceMatrixPart(part, 2, 2);
    ExpectValues(big, {0, 0, 0, 0, 5, 11, 0, 8, 17});
}

TEST(DoubleMatrix, Arithmetic)
{
    TMatrix a(2, 3);
    TMatrix b(2, 4);
    // The messages are compared letter for letter, so a change in their wording fails here.
    EXPECT_EQ(MessageOf<EMathError>([&] { a.AddMatrix(b); }),
              QStringLiteral("Appliyng Matrix Not Same Size"));
    EXPECT_THROW(a.SubMatrix(b), EMathError);

    TMatrix m = FromRows({{1, 2}, {3, 4}});
    m.AddMatrix(FromRows({{1, 1}, {1, 1}}));
    m.SubMatrix(FromRows({{0, 1}, {0, 1}}));
    ExpectValues(m, {2, 2, 4, 4});
    m.MulMatrixPerDouble(3);
    m.DivMatrixPerDouble(2);
    ExpectValues(m, {3, 3, 6, 6});
    // The divisor is tested before an element is changed; the values checked afterwards are the
    // same as before the call.
    EXPECT_EQ(MessageOf<EDivByZero>([&] { m.DivMatrixPerDouble(0); }),
              QStringLiteral("Evaluting Can't Complete Because Deviding By Zero"));
    ExpectValues(m, {3, 3, 6, 6});

    TMatrix p;
    // The result takes its size from the factors: 2 rows and 2 columns from 2 x 3 times 3 x 2,
    // whatever size it had. Its first value is 1 * 1 + 2 * 0 + 3 * 1 = 4.
    p.MulMatrix(FromRows({{1, 2, 3}, {4, 5, 6}}), FromRows({{1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(p.ColCount(), 2);
    EXPECT_EQ(p.RowCount(), 2);
    ExpectValues(p, {4, 5, 10, 11});
    // The left factor has 2 columns but the right one only 1 row, so no product exists.
    EXPECT_EQ(MessageOf<EMathError>([&] {
                  p.MulMatrix(FromRows({{1, 2}}), FromRows({{1, 2}}));
              }),
              QStringLiteral("Diese Matrizen können nicht multipliziert werden"));
    // The product may be formed from self.
    TMatrix q = FromRows({{0, 1}, {1, 0}});
    q.MulMatrix(q, q);
    ExpectValues(q, {1, 0, 0, 1});
}

TEST(DoubleMatrix, Solves)
{
    const struct
    {
        const char* name;
        TMatrix a;
        TMatrix v;
        std::vector<double> x;
    } rows[] = {
        {"swap needed", FromRows({{0, 1}, {1, 1}}), Column({1, 2}), {1, 1}},
        {"3x3", FromRows({{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}}), Column({8, -11, -3}), {2, 3, -1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The table is const, so the solver gets a copy to work on.
        TMatrix a = r.a;
        ExpectValues(a.DreieckSolve_WithPivot(r.v), r.x, 1e-12);
    }
    // Elimination without row swaps works here because the diagonal elements it meets are 2, 0.5
    // and -1, none of them zero.
    TMatrix plain = FromRows({{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}});
    ExpectValues(plain.DreieckSolve(Column({8, -11, -3})), {2, 3, -1}, 1e-12);

    TMatrix chol = FromRows({{4, 2}, {2, 3}});
    const TMatrix v = Column({2, 1});
    // Solves 4x + 2y = 2 and 2x + 3y = 1, that is x = 0.5 and y = 0.
    const auto x = chol.CholeskySolve(&v);
    ASSERT_TRUE(x.has_value());
    ExpectValues(*x, {0.5, 0}, 1e-15);

    TMatrix prep = FromRows({{4, 2}, {2, 3}});
    // Preparation replaces the matrix by its Cholesky factor, and CholeskyExecution solves with
    // that factor, so the order of the two calls matters. One preparation can serve several
    // right-hand sides.
    prep.CholeskyPreparation();
    ExpectValues(prep.CholeskyExecution(v), {0.5, 0}, 1e-15);
    EXPECT_NEAR(prep.GetItem(1, 1), 2, 1e-15);
    EXPECT_NEAR(prep.GetItem(1, 2), 1, 1e-15);
    // The factor is mirrored: the element above the diagonal equals the one below it, not the 2 of
    // the input.
    EXPECT_NEAR(prep.GetItem(2, 1), 1, 1e-15);

    TMatrix factorOnly = FromRows({{4, 2}, {2, 3}});
    // Without a right-hand side the matrix is only factored and no solution comes back. The last
    // diagonal element is sqrt(3 - 1 * 1).
    EXPECT_FALSE(factorOnly.CholeskySolve(nullptr).has_value());
    EXPECT_NEAR(factorOnly.GetItem(2, 2), std::sqrt(2.0), 1e-15);
}

TEST(DoubleMatrix, SolverBreakdownsRaiseInsteadOfDividingByZero)
{
    const QString step1 = QStringLiteral("Null-Wert in der Matrixdiagonalen 1");
    const QString singular = QStringLiteral("Die Matrix ist singulär und kann nicht zerlegt werden");
    const TMatrix v = Column({1, 2});
    {
        // The first column is all zeros, so no row swap can bring a usable pivot to the first
        // step.
        TMatrix a = FromRows({{0, 0}, {0, 1}});
        EXPECT_EQ(MessageOf<EMathError>([&] { (void)a.DreieckSolve_WithPivot(v); }), step1);
    }
    {
        // The last diagonal element is tested too.
        TMatrix a = FromRows({{1, 2}, {2, 4}});
        EXPECT_EQ(MessageOf<EMathError>([&] { (void)a.DreieckSolve_WithPivot(v); }),
                  QStringLiteral("Null-Wert in der Matrixdiagonalen 2"));
    }
    {
        // This matrix is regular, and the pivoting solver handles it in the test above; without
        // swaps the zero at the top left ends the solution at step 1.
        TMatrix a = FromRows({{0, 1}, {1, 1}});
        EXPECT_EQ(MessageOf<EMathError>([&] { (void)a.DreieckSolve(v); }), step1);
    }
    {
        // Symmetric and regular, but not positive definite: the second step would take the root of
        // 1 - 2 * 2 = -3. The message is the one for singular matrices.
        TMatrix a = FromRows({{1, 2}, {2, 1}});
        EXPECT_EQ(MessageOf<EMathError>([&] { (void)a.CholeskySolve(&v); }), singular);
        TMatrix b = FromRows({{1, 2}, {2, 1}});
        EXPECT_EQ(MessageOf<EMathError>([&] { b.CholeskyPreparation(); }), singular);
    }
    {
        TMatrix a(2, 3);
        EXPECT_EQ(MessageOf<EMathError>([&] {
                      (void)a.DreieckSolve(Column({1, 2, 3}));
                  }),
                  QStringLiteral("Matrix Not Square."));
        TMatrix b(2, 2);
        // The matrix is square, but the right-hand side has 3 rows for 2 equations.
        EXPECT_THROW((void)b.DreieckSolve_WithPivot(Column({1, 2, 3})), EMathError);
        // A new matrix holds only zeros, so it is square but has no inverse.
        EXPECT_THROW(b.InvertMatrix(), EMathError);
        EXPECT_THROW(a.InvertMatrix_LongWay(), EMathError);
    }
}

TEST(DoubleMatrix, Inversions)
{
    const TMatrix a = FromRows({{4, 7}, {2, 6}});
    // The determinant is 4 * 6 - 7 * 2 = 10, which gives 6, -7, -2 and 4, each divided by 10.
    const std::vector<double> inverse{0.6, -0.7, -0.2, 0.4};
    TMatrix e = a;
    e.InvertMatrix();
    ExpectValues(e, inverse, 1e-15);
    TMatrix g = a;
    g.InvertMatrix_LongWay();
    ExpectValues(g, inverse, 1e-15);

    // A zero on the diagonal of a regular matrix.
    const TMatrix swap = FromRows({{0, 1, 0}, {1, 0, 0}, {0, 0, 2}});
    TMatrix s = swap;
    s.InvertMatrix();
    ExpectValues(s, {0, 1, 0, 1, 0, 0, 0, 0, 0.5});

    // A singular matrix raises and stays as it was.
    const TMatrix sing = FromRows({{1, 2}, {2, 4}});
    TMatrix s1 = sing;
    // A caller may catch the error and go on using its matrix, so neither inversion may leave
    // half-finished values behind.
    EXPECT_THROW(s1.InvertMatrix(), EMathError);
    ExpectValues(s1, Values(sing));
    TMatrix s2 = sing;
    EXPECT_THROW(s2.InvertMatrix_LongWay(), EMathError);
    ExpectValues(s2, Values(sing));
}

TEST(DoubleMatrix, Determinants)
{
    const struct
    {
        const char* name;
        TMatrix m;
        // Expected from GetDeterminante; det2 belongs to GetDeterminate_2. The two methods must
        // agree. For the 3x3 row the value is 2 * (3 * 2 - 2 * 1) + 1 * (1 * 1 - 3 * 1) = 6.
        double det1;
        double det2;
    } rows[] = {
        {"swap", FromRows({{0, 1}, {1, 0}}), -1, -1},
        {"identity", FromRows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), 1, 1},
        {"3x3", FromRows({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}), 6, 6},
        {"zero", FromRows({{0, 0}, {0, 0}}), 0, 0},
        {"column swap", FromRows({{0, 1, 2}, {0, 3, 4}, {0, 5, 6}}), 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_NEAR(static_cast<double>(r.m.GetDeterminante()), r.det1, 1e-12);
        EXPECT_NEAR(static_cast<double>(r.m.GetDeterminate_2()), r.det2, 1e-12);
    }
    // Elements (1,1), (2,3) and (3,3) are 1: no usable pivot in the second step.
    TMatrix m(3, 3);
    // Column first: on paper the rows are 1 0 0, 0 0 0 and 0 1 1. The empty second row makes the
    // determinant exactly 0, hence the comparison without a tolerance.
    m.SetItem(1, 1, 1);
    m.SetItem(2, 3, 1);
    m.SetItem(3, 3, 1);
    EXPECT_EQ(m.GetDeterminate_2(), 0.0L);
    EXPECT_EQ(m.GetDeterminante(), 0.0L);
    EXPECT_FALSE(rows[0].m.GetReverseBit());
}

TEST(DoubleMatrix, StreamRecord)
{
    TMatrix m(2, 3);
    m.FillMatrix(2);
    TMemoryStream s;
    m.SaveToStream(s);
    // A header of 16 bytes and six values of 8 bytes.
    EXPECT_EQ(s.Size(), 16 + 48);
    EXPECT_EQ(s.Bytes().left(16), Hex("03 4D 4D 45 52 25 01 01 02 00 00 00 03 00 00 00"));
    // Row by row: row 1 holds 1 and 2.
    TMemoryStream values(s.Bytes().mid(16));
    EXPECT_EQ(values.ReadDouble(), 1);
    EXPECT_EQ(values.ReadDouble(), 2);
    EXPECT_EQ(values.ReadDouble(), 3);

    // Saving leaves the position behind the record; loading starts at the current position.
    s.SetPosition(0);
    TMatrix back;
    back.LoadFromStream(s);
    EXPECT_EQ(back.ColCount(), 2);
    EXPECT_EQ(back.RowCount(), 3);
    ExpectValues(back, Values(m));
}

TEST(DoubleMatrix, BadStreamRecordsLeaveTheMatrixUnchanged)
{
    TMatrix m(2, 3);
    m.FillMatrix(2);
    TMemoryStream good;
    m.SaveToStream(good);
    // Each row spoils one good record, by changing a single byte, cutting it short or putting
    // other sizes behind its first eight bytes.
    const QByteArray bytes = good.Bytes();
    const struct
    {
        const char* name;
        QByteArray data;
        const char* message;
    } rows[] = {
        {"signature", QByteArray(bytes).replace(2, 1, "X"), "Wrong signature of matrix"},
        {"header", QByteArray(bytes).replace(4, 1, "\x53"), "Wrong header of matrix"},
        {"version", QByteArray(bytes).replace(6, 1, "\x02"), "Version of file not supported"},
        {"short values", bytes.left(40), "Stream read error"},
        {"short header", bytes.left(9), "Stream read error"},
        {"huge size", bytes.left(8) + Hex("FF FF 00 00 FF FF 00 00"), "Stream read error"},
        {"negative size", bytes.left(8) + Hex("FF FF FF FF 01 00 00 00"), "Stream read error"},
        {"empty but huge", bytes.left(8) + Hex("00 00 00 00 FF FF FF 7F"), "Stream read error"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A matrix of another size and value, so a load that resized or filled its target before
        // the whole record had proved readable would be noticed.
        TMatrix target = FromRows({{9}});
        TMemoryStream s(r.data);
        // Caught by the base type, as the rows need not raise the same class of error.
        EXPECT_EQ(MessageOf<Exception>([&] { target.LoadFromStream(s); }), QString::fromLatin1(r.message));
        ExpectValues(target, {9});
    }
}

TEST(DoubleMatrix, Files)
{
    // The folder and its files are removed when dir goes out of scope, also after a failed
    // assertion.
    QTemporaryDir dir(TestTempRoot() + QStringLiteral("/matrix-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("m.mme"));
    TMatrix m(3, 2);
    m.FillMatrix(3);
    m.SaveToFile(name);
    EXPECT_EQ(QFile(name).size(), 16 + 48);
    TMatrix back;
    back.LoadFromFile(name);
    ExpectValues(back, Values(m));
    EXPECT_THROW(back.LoadFromFile(dir.filePath(QStringLiteral("missing"))), EStreamError);
    // Saving does not create folders that are missing on the way; it raises.
    EXPECT_THROW(m.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/m.mme"))), EStreamError);
}

TEST(DoubleMatrix, GridDump)
{
    // Stands in for a grid control and records the sizes and cell texts it is given, keyed by
    // column and then row.
    struct Grid : TStringGridTarget
    {
        int cols = 0;
        int rows = 0;
        std::map<std::pair<int, int>, QString> cells;
        void SetColCount(int c) override { cols = c; }
        void SetRowCount(int r) override { rows = r; }
        void SetCell(int c, int r, const QString& t) override { cells[{c, r}] = t; }
    } grid;
    TMatrix m = FromRows({{3.14159265, 2}, {-0.5, 123456789}});
    // A null target is accepted and nothing is written.
    m.FillGridWithMatrix(nullptr, 1, 1);
    m.FillGridWithMatrix(&grid, 1, 2);
    // The start cell is column 1, row 2, counted from 0, so the 2 x 2 values end at column 2, row
    // 3 and the grid needs 3 columns and 4 rows.
    EXPECT_EQ(grid.cols, 3);
    EXPECT_EQ(grid.rows, 4);
    // The cells use the decimal point of the current locale, so the expected texts are put
    // together with it instead of a fixed dot.
    const QString point = QLocale().decimalPoint();
    // The value is first rounded to 3.1416 and then filled up to eight decimals.
    EXPECT_EQ(grid.cells[std::pair(1, 2)], QStringLiteral("3") + point + QStringLiteral("14160000"));
    EXPECT_EQ(grid.cells[std::pair(2, 2)], QStringLiteral("2") + point + QStringLiteral("00000000"));
    EXPECT_EQ(grid.cells[std::pair(1, 3)], QStringLiteral("-0") + point + QStringLiteral("50000000"));
    // 123456789 has too many digits for the fixed form and is written with an exponent.
    EXPECT_TRUE(grid.cells[std::pair(2, 3)].contains(QLatin1Char('E')));
}
