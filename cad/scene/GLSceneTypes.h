/*
 * Gives the scene code its option and change flags, which are combined in small sets, and its
 * polygon and face modes, which are passed singly; each enumeration is stored in one byte.
 */
#pragma once

// The small enumerations and sets the scene objects share.

#include "SmallSet.h"

#include <cstdint>

enum TGLObjectStyle : std::uint8_t
{
    osDirectDraw,
    osIgnoreDepthBuffer,
    osNoVisibilityCulling,
    osBuiltStage,
};
using TGLObjectStyles = TSmallSet<TGLObjectStyle>;

enum TObjectChange : std::uint8_t
{
    ocTransformation,
    ocAbsoluteMatrix,
    ocInvAbsoluteMatrix,
    ocStructure,
};
using TObjectChanges = TSmallSet<TObjectChange>;

enum TPolygonMode : std::uint8_t
{
    pmFill,
    pmLines,
    pmPoints,
};

enum TCullFaceMode : std::uint8_t
{
    cmFront,
    cmBack,
    cmFrontAndBack,
};
