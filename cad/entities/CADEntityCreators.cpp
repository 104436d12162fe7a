// The typed creators of the entity list: each builds its class from the caller's geometry and the
// document's current drawing attributes and appends it.

#include "CADArc.h"
#include "CADAttrib.h"
#include "CADDimensionAligned.h"
#include "CADDimensionLinear.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADInsert.h"
#include "CADLWPolyline.h"
#include "CADLeader.h"
#include "CADLine.h"
#include "CADMText.h"
#include "CADMessages.h"
#include "CADPoint.h"
#include "CADText.h"

// Shows the exception's text as a warning and does not rethrow it, so control goes back to the
// caller in the normal way.
void TCAD_EntityList::ReportCreateFailure(const std::exception& error)
{
    // what() is plain bytes and is read as UTF-8 here; a text in another encoding would show wrong
    // letters.
    CADMessages::Warning(QString::fromUtf8(error.what()));
}

// Not a plain read: it may choose the document's current layer and linetype, and it uses up the
// pending handle. Call it once per new entity, since a second call answers an empty handle.
void TCAD_EntityList::GetCurrentIndexValues(std::int16_t& ColIndex, std::int32_t& LayerID,
                                            std::int32_t& LinetypeID, QString& Entityhandle)
{
    // Held until the method returns, the early return included, because the document's current
    // values are changed further down.
    const TWriteBracket bracket(*this);
    Entityhandle.clear();
    // The results get their defaults before the document is looked at, so a list without one still
    // answers defined values. 256 is the index that ResolveColor reads as "colour of the layer".
    ColIndex = 256;
    LayerID = 0;
    LinetypeID = 0;
    if (!FDocument)
        return;
    ColIndex = FDocument->CurrentColIndex;
    // With no current layer the first of the table becomes the current one and stays so for later
    // entities. An empty table leaves the layer ID at 0.
    if (!FDocument->CurrentLayer && FDocument->Layers->Count() > 0)
        FDocument->CurrentLayer = FDocument->Layers->GetItem(0);
    if (FDocument->CurrentLayer)
        LayerID = FDocument->CurrentLayer->GetID();
    // The linetype follows the same rule as the layer: the first entry becomes current, and an
    // empty table leaves the ID at 0.
    if (!FDocument->GetCurrentLType() && FDocument->LTypes->Count() > 0)
        FDocument->SetCurrentLType(FDocument->LTypes->GetItem(0));
    if (FDocument->GetCurrentLType())
        LinetypeID = FDocument->GetCurrentLType()->ID;
    // One entity takes the handle: a second one with it would break the lookup by handle.
    Entityhandle = FDocument->CurrentEntityhandle;
    // Cleared only after it was copied out. With a pending handle "2F", the first entity gets "2F"
    // and the next one an empty handle, until the document is given another.
    FDocument->CurrentEntityhandle.clear();
}

// Takes no line weight from the caller: a point is created with the fixed weight 1.
TPoint_* TCAD_EntityList::AddPoint(double LineTypeScale_, std::uint8_t Visibility_,
                                   const TPoint3D& Extrusion_, double Thickness_, double Angle_,
                                   const TPoint3D& P1_)
{
    // The caller's visibility byte counts the other way round from the flag the entity takes: 0
    // means visible, so 0 passes true, and 1 or any other value passes false. The other creators
    // with a Visibility_ parameter turn it the same way.
    return CreateEntity<TPoint_>(ekPoint, std::uint8_t{1}, LineTypeScale_, Visibility_ == 0, Extrusion_,
                                 Thickness_, Angle_, P1_);
}

// P1_ and P2_ are the two ends, handed on in the caller's order. AddRay and AddXLine have the same
// parameter list, so only the method chosen decides which of the three is built.
TLine_* TCAD_EntityList::AddLine(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                 const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_,
                                 const TPoint3D& P2_)
{
    return CreateEntity<TLine_>(ekLine, LW, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_, P1_,
                                P2_);
}

// Unlike AddArc it takes a single angle. Angle_ and Radius_ are both plain doubles on either side
// of the point, so mind their places in a call.
TCircle_* TCAD_EntityList::AddCircle(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                     const TPoint3D& Extrusion_, double Thickness_, double Angle_,
                                     const TPoint3D& P1_, double Radius_)
{
    return CreateEntity<TCircle_>(ekCircle, LW, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_,
                                  Angle_, P1_, Radius_);
}

// Both angles come before the centre and the radius. They are passed on as given: nothing here
// puts them in order, brings them into a range or converts their unit.
TArc_* TCAD_EntityList::AddArc(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                               const TPoint3D& Extrusion_, double Thickness_, double Angle_, double EndAngle_,
                               const TPoint3D& P1_, double Radius_)
{
    return CreateEntity<TArc_>(ekArc, LW, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_, Angle_,
                               EndAngle_, P1_, Radius_);
}

TText_* TCAD_EntityList::AddText(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& Extr,
                                 double Thickness_, double Rotation_, const TPoint3D& StartPoint_,
                                 const TPoint3D& AlignmentPoint_, const QString& TextString_,
                                 const QString& TextStyle_, double TextHeight_, double XScale_,
                                 double ObliqueAngle_, int Flag71_, int Hor_Align, int Flag73_)
{
    // An empty text creates nothing and leaves the list as it was, so callers must expect a null
    // result. AddAttrib, AddAttdef and AddMText have no such test and pass an empty string on.
    if (TextString_.isEmpty())
        return nullptr;
    return CreateEntity<TText_>(ekText, LW, LTS, Visibility_ == 0, Extr, Thickness_, Rotation_, StartPoint_,
                                AlignmentPoint_, TextString_, TextStyle_, TextHeight_, XScale_, ObliqueAngle_,
                                Flag71_, Hor_Align, Flag73_);
}

// Text, tag and style are three strings in a row, and five integers end the list. The compiler
// cannot notice two of them swapped, so check the order against this signature when changing a
// call.
TAttrib_* TCAD_EntityList::AddAttrib(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                     const TPoint3D& Extr, double Thickness_, double Rotation_,
                                     const TPoint3D& StartPoint_, const TPoint3D& AlignmentPoint_,
                                     const QString& TextString_, const QString& TagStr_,
                                     const QString& TextStyle_, double TextHeight_, double XScale_,
                                     double ObliqueAngle_, int Flag70_, int Flag71_, int Hor_Align,
                                     int Flag73_, int Flag74_)
{
    return CreateEntity<TAttrib_>(ekAttrib, LW, LTS, Visibility_ == 0, Extr, Thickness_, Rotation_,
                                  StartPoint_, AlignmentPoint_, TextString_, TagStr_, TextStyle_, TextHeight_,
                                  XScale_, ObliqueAngle_, Flag70_, Flag71_, Hor_Align, Flag73_, Flag74_);
}

// Takes what AddAttrib takes and one string more: the prompt, which stands between the tag and the
// style.
TAttdef_* TCAD_EntityList::AddAttdef(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                     const TPoint3D& Extr, double Thickness_, double Rotation_,
                                     const TPoint3D& StartPoint_, const TPoint3D& AlignmentPoint_,
                                     const QString& TextString_, const QString& TagStr_,
                                     const QString& Promptstr_, const QString& TextStyle_, double TextHeight_,
                                     double XScale_, double ObliqueAngle_, int Flag70_, int Flag71_,
                                     int Hor_Align, int Flag73_, int Flag74_)
{
    return CreateEntity<TAttdef_>(ekAttdef, LW, LTS, Visibility_ == 0, Extr, Thickness_, Rotation_,
                                  StartPoint_, AlignmentPoint_, TextString_, TagStr_, Promptstr_, TextStyle_,
                                  TextHeight_, XScale_, ObliqueAngle_, Flag70_, Flag71_, Hor_Align, Flag73_,
                                  Flag74_);
}

// The size is not given as radii: P2_ and Ratio_ are handed on as they come, and no check is made
// here for a zero ratio or for points that coincide.
TEllipse_* TCAD_EntityList::AddEllipse(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                       const TPoint3D& Extrusion_, double Thickness_, double Angle_,
                                       double EndAngle_, const TPoint3D& P1_, const TPoint3D& P2_,
                                       double Ratio_)
{
    return CreateEntity<TEllipse_>(ekEllipse, LW, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_,
                                   Angle_, EndAngle_, P1_, P2_, Ratio_);
}

// The block is given by name and is not looked up here, so this method itself does not notice a
// name that the document lacks.
TInsert_* TCAD_EntityList::AddInsert(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                     const TPoint3D& Extr, double Thickness_, double Rotation_,
                                     const QString& Blockname_, const TPoint3D& StartPoint_,
                                     const TPoint3D& Scale_, double Flag44_, double Flag45_,
                                     std::uint8_t Flag66_, std::uint8_t Flag70_, std::uint8_t Flag71_)
{
    // The constructor's order differs from the signature: the rotation moves behind the scale, and
    // the block name goes last. Rotation_, Flag44_ and Flag45_ are neighbouring doubles here, so a
    // slip would compile.
    return CreateEntity<TInsert_>(ekInsert, LW, LTS, Visibility_ == 0, Extr, Thickness_, StartPoint_, Scale_,
                                  Rotation_, Flag44_, Flag45_, Flag66_, Flag70_, Flag71_, Blockname_);
}

// Points_ and Bulges_ are separate lists handed on as they are; their lengths are not compared
// here.
TLWPolyline_* TCAD_EntityList::AddLWPolyLine(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                             const TPoint3D& Extr, double Thickness_,
                                             const TPointList& Points_, const TBulgelist& Bulges_,
                                             std::uint8_t Flag70_, double Flag38_, double Flag43_)
{
    // Flag70_ comes as a byte and is widened to the 16 bits the entity takes, so values 0 to 255
    // arrive unchanged. It also moves behind Flag38_ and Flag43_.
    return CreateEntity<TLWPolyline_>(ekLWPolyline, LW, LTS, Visibility_ == 0, Extr, Thickness_, Points_,
                                      Bulges_, Flag38_, Flag43_, static_cast<std::int16_t>(Flag70_));
}

// Flag42_, Flag43_ and Flag44_ are doubles that stand between the X scale and the oblique angle. A
// call copied from AddText therefore needs these three added in the middle, not at the end.
TMText_* TCAD_EntityList::AddMText(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                   const TPoint3D& Extr, double Thickness_, double Rotation_,
                                   const TPoint3D& StartPoint_, const TPoint3D& AlignmentPoint_,
                                   const QString& TextString_, const QString& TextStyle_, double TextHeight_,
                                   double XScale_, double Flag42_, double Flag43_, double Flag44_,
                                   double ObliqueAngle_, int Flag71_, int Hor_Align, int Flag73_)
{
    return CreateEntity<TMText_>(ekMText, LW, LTS, Visibility_ == 0, Extr, Thickness_, Rotation_, StartPoint_,
                                 AlignmentPoint_, TextString_, TextStyle_, TextHeight_, XScale_, Flag42_,
                                 Flag43_, Flag44_, ObliqueAngle_, Flag71_, Hor_Align, Flag73_);
}

TRay_* TCAD_EntityList::AddRay(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                               const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_,
                               const TPoint3D& P2_)
{
    return CreateEntity<TRay_>(ekRay, LW, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_, P1_, P2_);
}

TXLine_* TCAD_EntityList::AddXLine(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                   const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_,
                                   const TPoint3D& P2_)
{
    return CreateEntity<TXLine_>(ekXLine, LW, LineTypeScale_, Visibility_ == 0, Extrusion_, Thickness_, P1_,
                                 P2_);
}

// Receives no points and no thickness, so the caller has to give the leader its geometry after
// this returns.
TLeader_* TCAD_EntityList::AddLeader(double LineTypeScale_, std::uint8_t Visibility_,
                                     const TPoint3D& Extrusion_)
{
    return CreateEntity<TLeader_>(ekLeader, std::uint8_t{1}, LineTypeScale_, Visibility_ == 0, Extrusion_);
}

// Creates the dimension first and gives it its points afterwards, in contrast to the creators
// above, which pass the geometry to the constructor.
TDimensionAligned_* TCAD_EntityList::AddDimensionAligned(const TPoint3D& LineDefPoint_, const TPoint3D& P1_,
                                                         const TPoint3D& P2_)
{
    // Spans creation and setup, because the entity is already in the list before its definition
    // points are set.
    const TWriteBracket bracket(*this);
    // The fourth argument is the visible flag itself, not the caller's inverted byte, so true
    // means shown. The rest are fixed starting values: weight 1, linetype scale 1.0 and extrusion
    // along Z.
    auto* dimension = CreateEntity<TDimensionAligned_>(ekDimension, std::uint8_t{1}, 1.0, true, AxisZ3D);
    dimension->InitDefinitionPoints(LineDefPoint_, P1_, P2_);
    // Must come after the points are set: a notification sent earlier would announce a dimension
    // that does not have them yet.
    dimension->NotifyChange(nullptr);
    return dimension;
}

// Works as AddDimensionAligned does, with an angle in addition. Both register as ekDimension, so
// the kind alone does not tell the two classes apart.
TDimensionLinear_* TCAD_EntityList::AddDimensionLinear(const TPoint3D& LineDefPoint_, const TPoint3D& P1_,
                                                       const TPoint3D& P2_)
{
    const TWriteBracket bracket(*this);
    auto* dimension = CreateEntity<TDimensionLinear_>(ekDimension, std::uint8_t{1}, 1.0, true, AxisZ3D);
    dimension->InitDefinitionPoints(LineDefPoint_, P1_, P2_);
    // A linear dimension keeps an angle of its own instead of following its points; it starts at
    // 0, and a caller wanting another must set it later.
    dimension->SetAngleLines(0.0);
    dimension->NotifyChange(nullptr);
    return dimension;
}
