/*
 * Holds a table of doubles column after column in one vector and edits, multiplies, solves,
 * inverts and stores it. Edits that change the size list the old positions to keep and pass them
 * to Resize. The solvers factor the matrix in place before substituting, so the coefficients are
 * gone afterwards, and CholeskyExecution needs a matrix already factored by CholeskyPreparation or
 * CholeskySolve. Inversions, determinants, products and loading work on a separate matrix, so an
 * error raised on the way leaves the old values in place.
 */
#include "DoubleMatrix.h"

#include "CADUtilities.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Also raised by the solvers when the right-hand side has a different number of rows than the
// matrix.
const QString NotSquareText = QStringLiteral("Matrix Not Square.");
// Raised by both Cholesky factorizations when the value under the square root is below 1e-8 or not
// a number.
const QString SingularText = QStringLiteral("Die Matrix ist singulär und kann nicht zerlegt werden");
const QString NotInvertibleText = QStringLiteral("Die Matrix ist singulär und kann nicht invertiert werden");

// The step is the 1-based pivot position. Since this does not return, callers can divide by the
// pivot right after the check.
[[noreturn]] void RaiseZeroDiagonal(int step)
{
    throw EMathError(QStringLiteral("Null-Wert in der Matrixdiagonalen %1").arg(step));
}

// 1 ... n as a list of kept positions.
std::vector<int> Range(int n)
{
    std::vector<int> r(static_cast<std::size_t>(std::max(n, 0)));
    std::iota(r.begin(), r.end(), 1);
    return r;
}

// The platform's fixed-point text of a value rounded to `precision` significant digits.
QString FormatFixed(double value, int precision, int digits)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const double rounded = QString::number(value, 'e', precision - 1).toDouble();
    // Zero has no logarithm, so it is counted as one digit.
    const int integerDigits =
        rounded == 0 ? 1 : static_cast<int>(std::floor(std::log10(std::abs(rounded)))) + 1;
    QString text = integerDigits > precision ? QString::number(rounded, 'E', precision - 1)
                                             : QString::number(rounded, 'f', digits);
    // QString::number writes a point whatever the locale, so the separator is exchanged
    // afterwards.
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace

TMatrix::TMatrix(int x, int y)
{
    RecreateMatrix(x, y);
}

// The solvers read right-hand sides through this tolerant access, so a V1 with the right number of
// rows but no column counts as all zeros.
double TMatrix::GetItem(int x, int y) const
{
    if (x < 1 || x > Acol || y < 1 || y > Arow)
        return 0.0;
    return Cell(x, y);
}

void TMatrix::SetItem(int x, int y, double v)
{
    if (x < 1 || x > Acol || y < 1 || y > Arow)
        return;
    Cell(x, y) = v;
}

// Negative sizes become 0, and no old value survives, even when the size stays the same.
void TMatrix::RecreateMatrix(int x, int y)
{
    Acol = std::max(x, 0);
    Arow = std::max(y, 0);
    AItems.assign(static_cast<std::size_t>(Acol) * static_cast<std::size_t>(Arow), 0.0);
}

// ReverseBit keeps its own value here, whereas plain assignment copies it too.
void TMatrix::CopyFromMatrix(const TMatrix& z)
{
    if (this == &z)
        return;
    Acol = z.Acol;
    Arow = z.Arow;
    AItems = z.AItems;
}

void TMatrix::FillMatrixWithValue(double z)
{
    std::fill(AItems.begin(), AItems.end(), z);
}

// Counting runs along the rows although storage runs down the columns. With 3 columns and 2 rows,
// mode 2 gives 1 2 3 over 4 5 6 and mode 3 gives 6 5 4 over 3 2 1.
void TMatrix::FillMatrix(int mode)
{
    const int total = Acol * Arow;
    int counter = 0;
    for (int y = 1; y <= Arow; ++y)
        for (int x = 1; x <= Acol; ++x) {
            ++counter;
            switch (mode) {
            case 0: Cell(x, y) = 0; break;
            case 1: Cell(x, y) = x == y ? 1 : 0; break;
            case 2: Cell(x, y) = counter; break;
            case 3: Cell(x, y) = total - counter + 1; break;
            case 4:
            // The random values run from 0 to total - 1. The bound is at least 1 here, because the
            // loops do not run for an empty matrix.
            case 5: Cell(x, y) = QRandomGenerator::global()->bounded(total); break;
            // An unknown mode leaves at the first element, before anything is written.
            default: return;
            }
        }
}

// Any mode but 0 returns before the row is checked, so a bad row number raises only with mode 0.
void TMatrix::FillRow(int mode, int Row_)
{
    if (mode != 0)
        return;
    CheckRow(Row_, "FillRow");
    for (int x = 1; x <= Acol; ++x)
        Cell(x, Row_) = 0;
}

// Entry x - 1 of keepCols names the old column that becomes new column x, and keepRows does the
// same for rows; 0 asks for a line of zeros. Inserting before row 2 of 3 passes the rows 1, 0, 2,
// 3. Each list needs at least as many entries as the new size.
void TMatrix::Resize(int cols, int rows, const std::vector<int>& keepCols, const std::vector<int>& keepRows)
{
    std::vector<double> items(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0.0);
    for (int x = 1; x <= cols; ++x) {
        const int from = keepCols[static_cast<std::size_t>(x - 1)];
        if (from == 0)
            continue;
        for (int y = 1; y <= rows; ++y) {
            const int fromRow = keepRows[static_cast<std::size_t>(y - 1)];
            // The target offset is worked out with the new row count, while Cell still steps by
            // the old Arow. That is why Acol and Arow may change only after the copying is done.
            if (fromRow != 0)
                items[static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(rows)
                      + static_cast<std::size_t>(y - 1)] = Cell(from, fromRow);
        }
    }
    Acol = cols;
    Arow = rows;
    AItems = std::move(items);
}

void TMatrix::AddRow()
{
    std::vector<int> rows = Range(Arow);
    rows.push_back(0);
    Resize(Acol, Arow + 1, Range(Acol), rows);
}

// Row x and those after it move down by one; a position outside the existing rows is ignored, so
// appending needs AddRow.
void TMatrix::InsertRow(int x)
{
    if (x < 1 || x > Arow)
        return;
    std::vector<int> rows = Range(Arow);
    rows.insert(rows.begin() + (x - 1), 0);
    Resize(Acol, Arow + 1, Range(Acol), rows);
}

void TMatrix::DeleteRow(int x)
{
    if (x < 1 || x > Arow)
        return;
    DeleteRows(x, x);
}

// The bounds are inclusive and may come in either order. A range starting past the last row is
// ignored, one starting below 1 raises, and one ending too far is cut: with 5 rows, 4 to 9 removes
// rows 4 and 5.
void TMatrix::DeleteRows(int StartDelIndex, int EndDelIndex)
{
    if (EndDelIndex < StartDelIndex)
        std::swap(StartDelIndex, EndDelIndex);
    if (StartDelIndex > Arow)
        return;
    CheckRow(StartDelIndex, "DeleteRows");
    const int last = std::min(EndDelIndex, Arow);
    std::vector<int> rows = Range(Arow);
    // The end iterator points one past the last erased entry, so the 1-based inclusive bound
    // serves without adjustment.
    rows.erase(rows.begin() + (StartDelIndex - 1), rows.begin() + last);
    Resize(Acol, static_cast<int>(rows.size()), Range(Acol), rows);
}

void TMatrix::AddCOl()
{
    std::vector<int> cols = Range(Acol);
    cols.push_back(0);
    Resize(Acol + 1, Arow, cols, Range(Arow));
}

void TMatrix::InsertCol(int x)
{
    if (x < 1 || x > Acol + 1)
        return;
    std::vector<int> cols = Range(Acol);
    cols.insert(cols.begin() + (x - 1), 0);
    Resize(Acol + 1, Arow, cols, Range(Arow));
}

void TMatrix::DeleteCol(int x)
{
    if (x < 1 || x > Acol)
        return;
    DeleteCols(x, x);
}

// Follows the same range rules as DeleteRows: swapped bounds are accepted, the end is cut at the
// last column and a start below 1 raises. Removing every column leaves the row count as it was.
void TMatrix::DeleteCols(int StartDelIndex, int EndDelIndex)
{
    if (EndDelIndex < StartDelIndex)
        std::swap(StartDelIndex, EndDelIndex);
    if (StartDelIndex > Acol)
        return;
    CheckCol(StartDelIndex, "DeleteCols");
    const int last = std::min(EndDelIndex, Acol);
    std::vector<int> cols = Range(Acol);
    cols.erase(cols.begin() + (StartDelIndex - 1), cols.begin() + last);
    Resize(static_cast<int>(cols.size()), Arow, cols, Range(Arow));
}

// All four indices are checked before the swap, because Cell itself does no range check.
void TMatrix::Exchange(int x, int y, int x2, int y2)
{
    CheckCol(x, "Exchange");
    CheckCol(x2, "Exchange");
    CheckRow(y, "Exchange");
    CheckRow(y2, "Exchange");
    std::swap(Cell(x, y), Cell(x2, y2));
}

void TMatrix::ExchangeCols(int x1, int x2)
{
    CheckCol(x1, "ExchangeCols");
    CheckCol(x2, "ExchangeCols");
    for (int y = 1; y <= Arow; ++y)
        std::swap(Cell(x1, y), Cell(x2, y));
}

void TMatrix::ExchangeRows(int y1, int y2)
{
    CheckRow(y1, "ExchangeRows");
    CheckRow(y2, "ExchangeRows");
    for (int x = 1; x <= Acol; ++x)
        std::swap(Cell(x, y1), Cell(x, y2));
}

// Both corners belong to the block, so columns 2 to 4 give 3 columns. A reversed range raises,
// which means an empty block cannot be taken.
TMatrix TMatrix::TakeMatrixPart(int x, int y, int x1, int y1) const
{
    if (x > Acol || x1 > Acol || y > Arow || y1 > Arow || x < 1 || y < 1 || x1 < x || y1 < y)
        throw EAssertionFailed(QStringLiteral("index out of bounds in TMatrix.TakeMatrixPart"));
    TMatrix part(x1 - x + 1, y1 - y + 1);
    for (int c = x; c <= x1; ++c)
        for (int r = y; r <= y1; ++r)
            part.Cell(c - x + 1, r - y + 1) = Cell(c, r);
    return part;
}

// The two unnamed parameters have no effect. A is written in place and keeps its size and its
// cells outside the block.
void TMatrix::TakePartsOfMatrixPart(int x, int y, int x1, int y1, int v, int w, int, int, TMatrix& A) const
{
    // The block's last column lands on v + (x1 - x), so both ends are tested against A before
    // anything is copied. A reversed range can pass this test and then copies nothing.
    const bool inside = x >= 1 && y >= 1 && x1 <= Acol && y1 <= Arow && v >= 1 && w >= 1
                        && v + (x1 - x) <= A.Acol && w + (y1 - y) <= A.Arow;
    if (!inside)
        throw EAssertionFailed(QStringLiteral("index out of bounds in TMatrix.TakePartsOfMatrixPart"));
    for (int c = x; c <= x1; ++c)
        for (int r = y; r <= y1; ++r)
            A.Cell(v + c - x, w + r - y) = Cell(c, r);
}

void TMatrix::PlaceMatrixPart(const TMatrix& A, int x, int y)
{
    CheckCol(x, "PlaceMatrixPart");
    CheckRow(y, "PlaceMatrixPart");
    // Acol - x + 1 is the number of columns from x to the right edge: with 5 columns and x = 4,
    // two columns of A fit.
    const int cols = std::min(A.Acol, Acol - x + 1);
    const int rows = std::min(A.Arow, Arow - y + 1);
    for (int c = 1; c <= cols; ++c)
        for (int r = 1; r <= rows; ++r)
            Cell(x + c - 1, y + r - 1) = A.Cell(c, r);
}

void TMatrix::AddAndPlaceMatrixPart(const TMatrix& A, int x, int y)
{
    CheckCol(x, "AddAndPlaceMatrixPart");
    CheckRow(y, "AddAndPlaceMatrixPart");
    const int cols = std::min(A.Acol, Acol - x + 1);
    const int rows = std::min(A.Arow, Arow - y + 1);
    for (int c = 1; c <= cols; ++c)
        for (int r = 1; r <= rows; ++r)
            Cell(x + c - 1, y + r - 1) += A.Cell(c, r);
}

void TMatrix::AddMatrix(const TMatrix& m)
{
    // Both dimensions must agree, not just the element count: 2 by 3 and 3 by 2 both hold six
    // values but order them differently. With equal shapes, the same vector index is the same
    // cell.
    if (m.Acol != Acol || m.Arow != Arow)
        throw EMathError(QStringLiteral("Appliyng Matrix Not Same Size"));
    for (std::size_t i = 0; i < AItems.size(); ++i)
        AItems[i] += m.AItems[i];
}

void TMatrix::SubMatrix(const TMatrix& m)
{
    if (m.Acol != Acol || m.Arow != Arow)
        throw EMathError(QStringLiteral("Appliyng Matrix Not Same Size"));
    for (std::size_t i = 0; i < AItems.size(); ++i)
        AItems[i] -= m.AItems[i];
}

void TMatrix::MulMatrixPerDouble(double z)
{
    for (double& v : AItems)
        v *= z;
}

void TMatrix::DivMatrixPerDouble(double z)
{
    // Tested before the loop, so the elements are unchanged when this raises.
    if (z == 0)
        throw EDivByZero(QStringLiteral("Evaluting Can't Complete Because Deviding By Zero"));
    for (double& v : AItems)
        v /= z;
}

// The result has t's column count and s's row count: s with 3 columns and 2 rows times t with 4
// columns and 3 rows gives 4 columns and 2 rows. It is built apart from the operands, so s or t
// may be this matrix.
void TMatrix::MulMatrix(const TMatrix& s, const TMatrix& t)
{
    if (s.Acol != t.Arow)
        throw EMathError(QStringLiteral("Diese Matrizen können nicht multipliziert werden"));
    TMatrix product(t.Acol, s.Arow);
    for (int i = 1; i <= t.Acol; ++i)
        for (int j = 1; j <= s.Arow; ++j) {
            double sum = 0;
            for (int k = 1; k <= s.Acol; ++k)
                sum += s.Cell(k, j) * t.Cell(i, k);
            product.Cell(i, j) = sum;
        }
    *this = std::move(product);
}

// An empty matrix passes as square, which is why code behind this check guards its last pivot with
// n > 0.
void TMatrix::RequireSquare() const
{
    if (Acol != Arow)
        throw EMathError(NotSquareText);
}

// Used where a bad index is an error rather than something to ignore; the operation name only goes
// into the message.
void TMatrix::CheckCol(int x, const char* operation) const
{
    if (x < 1 || x > Acol)
        throw EAssertionFailed(
            QStringLiteral("index out of bounds in TMatrix.%1").arg(QLatin1String(operation)));
}

void TMatrix::CheckRow(int y, const char* operation) const
{
    if (y < 1 || y > Arow)
        throw EAssertionFailed(
            QStringLiteral("index out of bounds in TMatrix.%1").arg(QLatin1String(operation)));
}

// Inverts by exchanging one variable per step within a single n by n copy, without an attached
// identity. The rows 2 1 and 1 1 become 0.5 0.5 and -0.5 0.5 after step 1, then 1 -1 and -1 2
// after step 2, which is the inverse.
void TMatrix::InvertMatrix()
{
    RequireSquare();
    const int n = Acol;
    // The steps work on a copy so that a change to the pivoting method starts from the original
    // coefficients.
    TMatrix m = *this;
    for (int i = 1; i <= n; ++i) {
        if (m.Cell(i, i) == 0) {
            // The exchange method cannot pass a zero pivot even where the matrix is regular; the
            // pivoting method decides, and raises for a singular matrix.
            InvertMatrix_LongWay();
            return;
        }
        const double c = 1.0 / m.Cell(i, i);
        for (int q = 1; q <= n; ++q) {
            if (q == i || m.Cell(i, q) == 0)
                continue;
            // The factor -c already contains the division by the pivot. The pivot row must
            // therefore stay unscaled until all other rows are updated, and is multiplied by c
            // only afterwards.
            m.Cell(i, q) = -c * m.Cell(i, q);
            for (int k = 1; k <= n; ++k)
                if (k != i && m.Cell(k, i) != 0)
                    m.Cell(k, q) = m.Cell(k, q) + m.Cell(i, q) * m.Cell(k, i);
        }
        m.Cell(i, i) = c;
        for (int k = 1; k <= n; ++k)
            if (k != i && m.Cell(k, i) != 0)
                m.Cell(k, i) = m.Cell(k, i) * c;
    }
    // A tiny pivot can make its reciprocal or later products overflow, so a non-finite result is
    // dropped and the inversion repeated with row exchanges.
    for (double v : m.AItems)
        if (!std::isfinite(v)) {
            InvertMatrix_LongWay();
            return;
        }
    *this = std::move(m);
}

void TMatrix::InvertMatrix_LongWay()
{
    RequireSquare();
    const int n = Acol;
    // Widened copy [A | I]; self stays untouched until the inverse is complete.
    TMatrix w = *this;
    std::vector<int> cols = Range(n);
    // The n added zeros make Resize append n empty columns; for n = 2 the list is 1, 2, 0, 0.
    cols.resize(static_cast<std::size_t>(2 * n), 0);
    w.Resize(2 * n, n, cols, Range(n));
    for (int i = 1; i <= n; ++i)
        w.A(i, n + i) = 1;
    for (int p = 1; p <= n; ++p) {
        // The largest magnitude in the column becomes the pivot, which keeps the multipliers
        // small. If even that one is 0, the whole rest of the column is 0 and the matrix has no
        // inverse.
        int best = p;
        for (int r = p + 1; r <= n; ++r)
            if (std::abs(w.A(r, p)) > std::abs(w.A(best, p)))
                best = r;
        if (w.A(best, p) == 0)
            throw EMathError(NotInvertibleText);
        // Columns left of p are already eliminated and not read again, so the exchange can start
        // at p.
        if (best != p)
            for (int k = p; k <= 2 * n; ++k)
                std::swap(w.A(p, k), w.A(best, k));
        const double f = 1.0 / w.A(p, p);
        // The pivot counts as 1 from here on but is not stored as such, and the entries below it
        // keep their old values. Later steps read only to the right of the diagonal.
        for (int k = p + 1; k <= 2 * n; ++k)
            w.A(p, k) *= f;
        for (int r = p + 1; r <= n; ++r)
            for (int k = p + 1; k <= 2 * n; ++k)
                w.A(r, k) -= w.A(p, k) * w.A(r, p);
    }
    // Row n is finished after the forward pass, so this works upward from n - 1. Each row
    // subtracts the finished rows below it, and only the right half changes.
    for (int r = n - 1; r >= 1; --r)
        for (int k = n + 1; k <= 2 * n; ++k) {
            double s = 0;
            for (int m = r + 1; m <= n; ++m)
                s += w.A(m, k) * w.A(r, m);
            w.A(r, k) -= s;
        }
    // TakeMatrixPart raises for an empty block, so a 0 by 0 matrix gets its empty inverse
    // directly.
    TMatrix inverse = n > 0 ? w.TakeMatrixPart(n + 1, 1, 2 * n, n) : TMatrix();
    for (double v : inverse.AItems)
        if (!std::isfinite(v))
            throw EMathError(NotInvertibleText);
    *this = std::move(inverse);
}

// Expects both factors in this one matrix: the multipliers below the diagonal, with an implied
// diagonal of 1, and the upper factor on and above it. It divides by the diagonal without a test,
// so the callers check each pivot first.
void TMatrix::ForwardAndBack(const std::vector<double>& b, TMatrix& LoesV) const
{
    const int n = Acol;
    std::vector<double> y(static_cast<std::size_t>(n));
    for (int r = 1; r <= n; ++r) {
        double s = b[static_cast<std::size_t>(r - 1)];
        for (int c = 1; c < r; ++c)
            s -= A(r, c) * y[static_cast<std::size_t>(c - 1)];
        y[static_cast<std::size_t>(r - 1)] = s;
    }
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int r = n; r >= 1; --r) {
        double s = y[static_cast<std::size_t>(r - 1)];
        for (int c = r + 1; c <= n; ++c)
            s -= A(r, c) * x[static_cast<std::size_t>(c - 1)];
        x[static_cast<std::size_t>(r - 1)] = s / A(r, r);
    }
    LoesV.RecreateMatrix(1, n);
    for (int r = 1; r <= n; ++r)
        LoesV.Cell(1, r) = x[static_cast<std::size_t>(r - 1)];
}

// Eliminates without exchanging rows, so a zero pivot raises even where another row order would
// work. For rows 2 1 and 4 5 with right side 3 and 9, the multiplier is 2 and the second pivot 3;
// substitution gives 3 and 3, then the solution 1 and 1.
TMatrix TMatrix::DreieckSolve(const TMatrix& V1)
{
    RequireSquare();
    if (V1.Arow != Arow)
        throw EMathError(NotSquareText);
    const int n = Acol;
    for (int p = 1; p < n; ++p) {
        if (A(p, p) == 0)
            RaiseZeroDiagonal(p);
        for (int r = p + 1; r <= n; ++r) {
            const double m = A(r, p) / A(p, p);
            // The multiplier takes the place of the eliminated entry, where ForwardAndBack looks
            // for it.
            A(r, p) = m;
            for (int c = p + 1; c <= n; ++c)
                A(r, c) -= m * A(p, c);
        }
    }
    // The loop stops at n - 1 because the last row has nothing below it, so the last pivot needs a
    // check of its own.
    if (n > 0 && A(n, n) == 0)
        RaiseZeroDiagonal(n);
    std::vector<double> b(static_cast<std::size_t>(n));
    for (int r = 1; r <= n; ++r)
        b[static_cast<std::size_t>(r - 1)] = V1.GetItem(1, r);
    TMatrix LoesV;
    ForwardAndBack(b, LoesV);
    return LoesV;
}

TMatrix TMatrix::DreieckSolve_WithPivot(const TMatrix& V1)
{
    RequireSquare();
    if (V1.Arow != Arow)
        throw EMathError(NotSquareText);
    const int n = Acol;
    // The row permutation: perm[r] is the row of V1 that row r of the factors belongs to.
    std::vector<int> perm = Range(n);
    for (int p = 1; p < n; ++p) {
        int best = p;
        for (int r = p + 1; r <= n; ++r)
            if (std::abs(A(r, p)) > std::abs(A(best, p)))
                best = r;
        if (best != p) {
            // Whole rows are exchanged, including the multipliers already stored left of p, so the
            // lower factor keeps matching perm.
            ExchangeRows(p, best);
            std::swap(perm[static_cast<std::size_t>(p - 1)], perm[static_cast<std::size_t>(best - 1)]);
        }
        // After the exchange this is the largest entry left in the column, so 0 here means that no
        // row can supply a pivot.
        if (A(p, p) == 0)
            RaiseZeroDiagonal(p);
        for (int r = p + 1; r <= n; ++r) {
            const double m = A(r, p) / A(p, p);
            A(r, p) = m;
            for (int c = p + 1; c <= n; ++c)
                A(r, c) -= m * A(p, c);
        }
    }
    if (n > 0 && A(n, n) == 0)
        RaiseZeroDiagonal(n);
    std::vector<double> b(static_cast<std::size_t>(n));
    // V1 keeps its order and is read through perm: if rows 1 and 3 of three were exchanged, perm
    // is 3, 2, 1 and the first value comes from row 3 of V1.
    for (int r = 1; r <= n; ++r)
        b[static_cast<std::size_t>(r - 1)] = V1.GetItem(1, perm[static_cast<std::size_t>(r - 1)]);
    TMatrix LoesV;
    ForwardAndBack(b, LoesV);
    return LoesV;
}

// Replaces the matrix by its Cholesky factor, reading only the diagonal and the lower triangle, so
// symmetry is assumed and not checked. Rows 4 2 and 2 5 give the diagonal 2 and 2 with 1 beside
// it. An error part of the way leaves the matrix partly factored.
void TMatrix::CholeskyPreparation()
{
    RequireSquare();
    const int n = Acol;
    // Which factor entries are non-zero, so sparse systems skip the empty products.
    std::vector<char> mask(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
    const auto M = [&](int r, int c) -> char& {
        return mask[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(n)
                    + static_cast<std::size_t>(c - 1)];
    };
    for (int i = 1; i <= n; ++i) {
        double d = A(i, i);
        for (int k = 1; k < i; ++k)
            if (M(i, k))
                d -= A(i, k) * A(i, k);
        // The test is negated so that a value that is not a number fails as well.
        if (!(d >= 1e-8))
            throw EMathError(SingularText);
        A(i, i) = std::sqrt(d);
        const double f = 1.0 / A(i, i);
        for (int j = i + 1; j <= n; ++j) {
            double s = A(j, i);
            for (int k = 1; k < i; ++k)
                if (M(i, k) && M(j, k))
                    s -= A(j, k) * A(i, k);
            const double l = s * f;
            A(j, i) = l;
            // The factor is mirrored into the upper triangle, overwriting the original
            // coefficients there.
            A(i, j) = l;
            // Entries within the tolerance are still stored in the matrix; they are only left out
            // of the later sums.
            M(j, i) = std::abs(l) > CADUtilities::ZeroTolerance;
        }
    }
}

// Solves with a finished factor and changes nothing, so one factorization can serve several
// right-hand sides. With the factor 2, 1, 2 and right side 6 and 7, the forward pass gives 3 and 2
// and the backward pass 1 and 1.
TMatrix TMatrix::CholeskyExecution(const TMatrix& V1) const
{
    RequireSquare();
    if (V1.Arow != Arow)
        throw EMathError(NotSquareText);
    const int n = Acol;
    for (int i = 1; i <= n; ++i)
        if (A(i, i) == 0)
            RaiseZeroDiagonal(i);
    std::vector<double> y(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        double s = V1.GetItem(1, i);
        for (int j = 1; j < i; ++j)
            s -= A(i, j) * y[static_cast<std::size_t>(j - 1)];
        y[static_cast<std::size_t>(i - 1)] = s / A(i, i);
    }
    TMatrix LoesV(1, n);
    for (int j = n; j >= 1; --j) {
        double s = y[static_cast<std::size_t>(j - 1)];
        // The backward pass needs the transposed factor and gets it by swapping the indices, so
        // only the lower triangle is read.
        for (int k = j + 1; k <= n; ++k)
            s -= A(k, j) * LoesV.Cell(1, k);
        LoesV.Cell(1, j) = s / A(j, j);
    }
    return LoesV;
}

// Factors as CholeskyPreparation does but without the mask, so every product is computed. A null
// V1 stops after the factorization and returns no value; the matrix can then go to
// CholeskyExecution.
std::optional<TMatrix> TMatrix::CholeskySolve(const TMatrix* V1)
{
    RequireSquare();
    if (V1 && V1->Arow != Arow)
        throw EMathError(NotSquareText);
    const int n = Acol;
    for (int i = 1; i <= n; ++i) {
        double s = 0;
        for (int k = 1; k < i; ++k)
            s += A(i, k) * A(i, k);
        // The radicand must stay clearly positive (also catches a matrix with non-finite values).
        if (!(A(i, i) - s >= 1e-8))
            throw EMathError(SingularText);
        A(i, i) = std::sqrt(A(i, i) - s);
        for (int j = i + 1; j <= n; ++j) {
            double t = A(j, i);
            for (int k = 1; k < i; ++k)
                t -= A(j, k) * A(i, k);
            const double l = t / A(i, i);
            A(j, i) = l;
            A(i, j) = l;
        }
    }
    if (!V1)
        return std::nullopt;
    return CholeskyExecution(*V1);
}

// Brings a copy to upper triangular form and multiplies its diagonal. Each exchange flips the
// sign: rows 0 2 and 3 4 are swapped, the diagonal becomes 3 and 2, and the result is -6. The sign
// is tracked in the copy's ReverseBit, so this object's own flag does not change.
long double TMatrix::GetDeterminante() const
{
    TMatrix c = *this;
    if (c.Acol >= c.Arow) {
        c.ReverseBit = false;
        for (int i = 1; i < c.Arow; ++i) {
            if (c.A(i, i) == 0) {
                int j = i + 1;
                while (j <= c.Arow && c.A(j, i) == 0)
                    ++j;
                if (j <= c.Arow)
                    c.ExchangeRows(i, j);
                else
                    c.ExchangeCols(i, i + 1);
                c.ReverseBit = !c.ReverseBit;
                // A column that is zero from the diagonal down, also after the exchange, makes the
                // square matrix singular; eliminating with a zero pivot would only divide by zero.
                if (c.A(i, i) == 0)
                    return 0.0L;
            }
            for (int j = i + 1; j <= c.Arow; ++j) {
                const double m = -c.A(j, i) / c.A(i, i);
                for (int k = i; k <= c.Acol; ++k)
                    c.A(j, k) = c.A(i, k) * m + c.A(j, k);
            }
        }
    }
    long double result = 1.0L;
    for (int k = 1; k <= Acol; ++k)
        result *= c.GetItem(k, k);
    return c.ReverseBit ? -result : result;
}

// Eliminates between columns instead of rows, which leaves the determinant of a square matrix the
// same. The pivot is chosen by its share in the rest of its column: 1 beside 100 has a ratio of
// about 0.01 and loses to 1 beside 1 with 0.5.
long double TMatrix::GetDeterminate_2() const
{
    TMatrix c = *this;
    const int n = c.Acol;
    const auto B = [&c](int i, int k) -> double& { return c.Cell(i, k); };
    const auto ratio = [&](int j, int i) {
        double sum = 0;
        for (int k = i; k <= c.Arow; ++k)
            sum += std::abs(B(j, k));
        // A line that is zero from here on has no usable pivot (and no 0/0 ratio).
        return sum == 0 ? 0.0 : std::abs(B(j, i)) / sum;
    };
    if (n > c.Arow)
        return 0.0L;
    long double r = 1.0L;
    for (int i = 1; i < n; ++i) {
        int best = i;
        double bestRatio = ratio(i, i);
        for (int j = i + 1; j <= n; ++j) {
            const double q = ratio(j, i);
            // The small margin keeps the earlier column when two ratios differ only by rounding,
            // which avoids a needless exchange.
            if (q >= bestRatio + 1e-15) {
                best = j;
                bestRatio = q;
            }
        }
        if (bestRatio < 1e-15)
            return 0.0L;
        if (best != i) {
            for (int k = 1; k <= c.Arow; ++k)
                std::swap(B(i, k), B(best, k));
            r = -r;
        }
        const double pivot = B(i, i);
        // This limit is absolute, unlike the ratio above, so a pivot this small gives 0 even if it
        // dominates its column.
        if (std::abs(pivot) < 1e-15)
            return 0.0L;
        for (int j = i + 1; j <= n; ++j) {
            B(j, i) = B(j, i) / pivot;
            for (int k = i + 1; k <= c.Arow; ++k)
                B(j, k) = B(j, k) - B(j, i) * B(i, k);
        }
        r *= pivot;
    }
    // The loop multiplies in the first n - 1 pivots, so the last one is added here. An empty
    // matrix gives 1.
    return n > 0 ? r * c.GetItem(n, n) : r;
}

// Element (1, 1) goes to cell (x, y), so x columns and y rows stay free in front, for instance for
// headings. Their cells are not written.
void TMatrix::FillGridWithMatrix(TStringGridTarget* Grid, int x, int y) const
{
    if (!Grid)
        return;
    Grid->SetColCount(Acol + x);
    Grid->SetRowCount(Arow + y);
    for (int c = 1; c <= Acol; ++c)
        for (int r = 1; r <= Arow; ++r)
            Grid->SetCell(x + c - 1, y + r - 1, FormatFixed(Cell(c, r), 5, 8));
}

// The values go out row by row although they are stored by column, and LoadFromStream reads them
// in that same order.
void TMatrix::SaveToStream(TMemoryStream& AStream) const
{
    AStream.WriteByte(3);
    AStream.Write("MME", 3);
    AStream.WriteUInt16(HeaderWord);
    AStream.WriteUInt16(VersionWord);
    AStream.WriteInt32(Acol);
    AStream.WriteInt32(Arow);
    for (int y = 1; y <= Arow; ++y)
        for (int x = 1; x <= Acol; ++x)
            AStream.WriteDouble(Cell(x, y));
}

void TMatrix::LoadFromStream(TMemoryStream& AStream)
{
    char signature[4];
    AStream.ReadBuffer(signature, 4);
    const std::uint16_t header = AStream.ReadUInt16();
    const std::uint16_t version = AStream.ReadUInt16();
    const std::int32_t cols = AStream.ReadInt32();
    const std::int32_t rows = AStream.ReadInt32();
    if (signature[0] != 3 || signature[1] != 'M' || signature[2] != 'M' || signature[3] != 'E')
        throw Exception(QStringLiteral("Wrong signature of matrix"));
    if (header != HeaderWord)
        throw Exception(QStringLiteral("Wrong header of matrix"));
    if (version != VersionWord)
        throw Exception(QStringLiteral("Version of file not supported"));
    // The size must fit the bytes that follow; a matrix without values may not claim a size that
    // later row or column operations would have to allocate in full.
    const qint64 values = static_cast<qint64>(cols) * rows;
    // The signs are tested separately because two negative sizes have a positive product. Bytes
    // left over after the values are accepted and stay unread.
    if (cols < 0 || rows < 0 || values > AStream.Remaining() / 8
        || (values == 0 && std::max(cols, rows) > 65536))
        throw EStreamError(QStringLiteral("Stream read error"));
    TMatrix loaded(cols, rows);
    for (int y = 1; y <= rows; ++y)
        for (int x = 1; x <= cols; ++x)
            loaded.Cell(x, y) = AStream.ReadDouble();
    *this = std::move(loaded);
}

// QSaveFile writes to a temporary file and replaces the target only on commit, which is reached
// only after a complete write. A failure before that leaves an existing file as it was.
void TMatrix::SaveToFile(const QString& Name) const
{
    TMemoryStream stream;
    SaveToStream(stream);
    QSaveFile file(Name);
    if (!file.open(QIODevice::WriteOnly) || file.write(stream.Bytes()) != stream.Size() || !file.commit())
        throw EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(Name, file.errorString()));
}

// Reads the whole file into memory first, so LoadFromStream can compare the claimed size with the
// bytes really present.
void TMatrix::LoadFromFile(const QString& Name)
{
    QFile file(Name);
    if (!file.open(QIODevice::ReadOnly))
        throw EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(Name, file.errorString()));
    TMemoryStream stream(file.readAll());
    LoadFromStream(stream);
}
