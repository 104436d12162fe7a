#pragma once

// A dense matrix of doubles of any size: editing of rows and columns, element-wise arithmetic,
// products, linear solvers, inversions, determinants, a text-grid dump and a stream and file form.
//
// Indices are 1-based; x is a column (1 ... ColCount), y a row (1 ... RowCount). In the solvers the
// matrix is the coefficient matrix A with A(row r, column c) = element (c, r); right-hand sides and
// solutions are matrices of one column.

#include "MemoryStream.h"
#include "SystemErrors.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Where FillGridWithMatrix writes: a string grid of the user interface, or anything else that takes
// a table of texts. Cells count from 0.
class TStringGridTarget
{
public:
    virtual ~TStringGridTarget() = default;
    virtual void SetColCount(int count) = 0;
    virtual void SetRowCount(int count) = 0;
    virtual void SetCell(int col, int row, const QString& text) = 0;
};

class TMatrix
{
public:
    // Stream record: signature, header word and version word.
    static constexpr std::uint16_t HeaderWord = 0x2552;
    static constexpr std::uint16_t VersionWord = 0x0101;

    TMatrix() = default;
    // x columns, y rows, all elements 0.
    TMatrix(int x, int y);

    int ColCount() const { return Acol; }
    int RowCount() const { return Arow; }
    bool GetReverseBit() const { return ReverseBit; }

    // Element (x, y); 0 outside the matrix.
    double GetItem(int x, int y) const;
    // Ignored outside the matrix.
    void SetItem(int x, int y, double v);

    void RecreateMatrix(int x, int y);
    void CopyFromMatrix(const TMatrix& z);
    void FillMatrixWithValue(double z);
    // 0 zeros, 1 identity, 2 counting up row by row, 3 counting down, 4 and 5 random integers.
    void FillMatrix(int mode);
    void FillRow(int mode, int Row_);

    void AddRow();
    void InsertRow(int x);
    void DeleteRow(int x);
    void DeleteRows(int StartDelIndex, int EndDelIndex);
    void AddCOl();
    // 1 ... ColCount + 1; ColCount + 1 appends (unlike InsertRow).
    void InsertCol(int x);
    void DeleteCol(int x);
    void DeleteCols(int StartDelIndex, int EndDelIndex);
    void Exchange(int x, int y, int x2, int y2);
    void ExchangeCols(int x1, int x2);
    void ExchangeRows(int y1, int y2);

    // The block of columns x ... x1 and rows y ... y1 as a matrix of its own.
    TMatrix TakeMatrixPart(int x, int y, int x1, int y1) const;
    // Copies the block into the existing A so that element (x, y) lands on A's element (v, w).
    void TakePartsOfMatrixPart(int x, int y, int x1, int y1, int v, int w, int unused1, int unused2,
                               TMatrix& A) const;
    // A's element (1, 1) goes to (x, y); what falls beyond this matrix is cut off.
    void PlaceMatrixPart(const TMatrix& A, int x, int y);
    void AddAndPlaceMatrixPart(const TMatrix& A, int x, int y);

    void AddMatrix(const TMatrix& m);
    void SubMatrix(const TMatrix& m);
    void MulMatrixPerDouble(double z);
    void DivMatrixPerDouble(double z);
    // self := s * t.
    void MulMatrix(const TMatrix& s, const TMatrix& t);

    // Inversions raise EMathError for a matrix that is not square or singular; the matrix is then
    // unchanged.
    void InvertMatrix();
    void InvertMatrix_LongWay();
    // Solve A * x = V1 and return x. The matrix is overwritten by its factors. A zero pivot raises
    // EMathError "Null-Wert in der Matrixdiagonalen <step>".
    TMatrix DreieckSolve(const TMatrix& V1);
    TMatrix DreieckSolve_WithPivot(const TMatrix& V1);
    void CholeskyPreparation();
    TMatrix CholeskyExecution(const TMatrix& V1) const;
    // Factorizes and, when V1 is given, solves.
    std::optional<TMatrix> CholeskySolve(const TMatrix* V1);

    long double GetDeterminante() const;
    long double GetDeterminate_2() const;

    void FillGridWithMatrix(TStringGridTarget* Grid, int x, int y) const;

    void SaveToStream(TMemoryStream& AStream) const;
    // Raises Exception for a wrong signature, header or version and EStreamError for a record that
    // ends early or whose size does not fit the bytes; the matrix is then unchanged.
    void LoadFromStream(TMemoryStream& AStream);
    void SaveToFile(const QString& Name) const;
    void LoadFromFile(const QString& Name);

private:
    double& Cell(int x, int y) { return AItems[Index(x, y)]; }
    double Cell(int x, int y) const { return AItems[Index(x, y)]; }
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(Arow)
               + static_cast<std::size_t>(y - 1);
    }
    // Coefficient A(row, col) of the solvers.
    double& A(int row, int col) { return Cell(col, row); }
    double A(int row, int col) const { return Cell(col, row); }
    void RequireSquare() const;
    void CheckCol(int x, const char* operation) const;
    void CheckRow(int y, const char* operation) const;
    void Resize(int cols, int rows, const std::vector<int>& keepCols, const std::vector<int>& keepRows);
    void ForwardAndBack(const std::vector<double>& b, TMatrix& LoesV) const;

    std::int32_t Acol = 0;
    std::int32_t Arow = 0;
    std::vector<double> AItems;
    bool ReverseBit = false;
};
