#pragma once

// The dimension variables of a dimension style, in field order: name, short-property ID under which
// the variable is stored, and the value of a new style. I is a 16-bit integer, D a double, S a
// text; U a 16-bit integer that new styles leave at 0.

// clang-format off
#define CAD_DIMSTYLE_VARIABLES(I, D, S, U) \
    I(DIMADEC, 1, 0)              \
    I(DIMALT, 2, 0)               \
    I(DIMALTD, 3, 4)              \
    D(DIMALTF, 4, 0.0394)         \
    D(DIMALTRND, 5, 0.0)          \
    I(DIMALTTD, 6, 4)             \
    I(DIMALTTZ, 7, 0)             \
    I(DIMALTU, 8, 8)              \
    I(DIMALTZ, 9, 0)              \
    S(DIMAPOST, 10, "")           \
    D(DIMASZ, 11, 2.5)            \
    I(DIMATFIT, 12, 3)            \
    I(DIMAUNIT, 13, 0)            \
    I(DIMAZIN, 14, 0)             \
    S(DIMBLK, 15, "00")           \
    S(DIMBLK1, 16, "00")          \
    S(DIMBLK2, 17, "00")          \
    D(DIMCEN, 21, 2.5)            \
    I(DIMCLRD, 22, 0)             \
    I(DIMCLRE, 23, 0)             \
    I(DIMCLRT, 24, 0)             \
    I(DIMDEC, 25, 2)              \
    D(DIMDLE, 26, 0.0)            \
    D(DIMDLI, 27, 3.75)           \
    I(DIMDSEP, 28, 0)             \
    D(DIMEXE, 29, 1.25)           \
    D(DIMEXO, 30, 0.625)          \
    U(DIMFIT, 31)                 \
    I(DIMFRAC, 32, 0)             \
    D(DIMGAP, 33, 0.625)          \
    I(DIMJUST, 34, 0)             \
    S(DIMLDRBLK, 35, "00")        \
    D(DIMLFAC, 37, 1.0)           \
    I(DIMLIM, 38, 0)              \
    U(DIMLUNIT, 39)               \
    I(DIMLWD, 40, -2)             \
    I(DIMLWE, 41, -2)             \
    S(DIMPOST, 42, "")            \
    D(DIMRND, 43, 0.0)            \
    I(DIMSAH, 44, 0)              \
    D(DIMSCALE, 45, 1.0)          \
    I(DIMSD1, 46, 0)              \
    I(DIMSD2, 47, 0)              \
    I(DIMSE1, 48, 0)              \
    I(DIMSE2, 49, 0)              \
    I(DIMSOXD, 50, 0)             \
    I(DIMTAD, 51, 1)              \
    I(DIMTDEC, 52, 2)             \
    D(DIMTFAC, 53, 1.0)           \
    I(DIMTIH, 54, 0)              \
    I(DIMTIX, 55, 0)              \
    D(DIMTM, 56, 0.0)             \
    I(DIMTMOVE, 57, 0)            \
    I(DIMTOFL, 58, 1)             \
    I(DIMTOH, 59, 0)              \
    I(DIMTOL, 60, 0)              \
    I(DIMTOLJ, 61, 1)             \
    D(DIMTP, 62, 0.0)             \
    D(DIMTSZ, 63, 0.0)            \
    D(DIMTVP, 64, 0.0)            \
    S(DIMTXSTY, 65, "STANDARD")   \
    D(DIMTXT, 66, 2.5)            \
    I(DIMTZIN, 67, 0)             \
    U(DIMUNIT, 68)                \
    I(DIMUPT, 69, 0)              \
    I(DIMZIN, 70, 8)
// clang-format on

// Short-property IDs of the identity fields.
namespace CADDimStyleIDs {
constexpr int Name = 71;
constexpr int Handle = 72;
constexpr int ID = 73;
constexpr int Flag = 74;
} // namespace CADDimStyleIDs
