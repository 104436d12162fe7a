#pragma once

// Record heads of older format versions, built field by field for the version-gate tests of the
// property kinds.

#include "PropertyTestSupport.h"

// The long record up to its end byte 8, as an image of that version holds it: status new and
// changed, no prop-source values.
inline ByteBuilder OldLongHead(int Kind, int ID, const QString& Name, int Version)
{
    ByteBuilder b;
    b.u8(7).u8(Kind).i32(ID).u8(0x09).u8(0);
    if (Version >= 3)
        b.f64(36526.0).i16(0);
    if (Version >= 4 && Version <= 10)
        b.u8(0);
    else if (Version >= 11)
        b.i32(0);
    if (Version >= 15)
        b.u8(0);
    if (Version >= 3)
        b.i16(0);
    b.str(Name, Version).i32(0).i32(0);
    if (Version >= 11)
        b.i32(0).i32(0);
    if (Version >= 12 && Version <= 14)
        b.i32(0).u8(0);
    if (Version == 13 || Version == 14)
        b.u8(0);
    if (Version == 14)
        b.i32(0);
    b.u8(8);
    return b;
}

// The short record up to its value.
inline ByteBuilder OldShortHead(int Kind, int ID, int Version)
{
    ByteBuilder b;
    b.u8(11).u8(Kind).i32(ID).u8(0x09).u8(0);
    if (Version >= 3)
        b.f64(36526.0).i16(0);
    if (Version >= 4 && Version <= 10)
        b.u8(0);
    else if (Version >= 11)
        b.i32(0);
    if (Version >= 15)
        b.u8(0);
    if (Version == 3 || Version == 14)
        b.i32(0);
    return b;
}
