// The XML form of the entities: the base fields every entity writes, then each class's own fields
// named after the fields, so that a round trip keeps the geometry and the texts.

#include "CADArc.h"
#include "CADAttrib.h"
#include "CADEntityList.h"
#include "CADInsert.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADMText.h"
#include "CADPoint.h"
#include "CADText.h"
#include "CADUtilitiesXML.h"

using namespace CADUtilitiesXML;

namespace {

// The readers of one named value element, each keeping the field's type.
std::int32_t ReadInt(const QDomElement& node)
{
    // Zero is the fallback handed to the shared reader. The result is a full 32-bit number, so
    // callers whose field is smaller cast it themselves, and a cast to a byte keeps only the low
    // eight bits: 300 would arrive as 44.
    return ReadIntNode(node, 0);
}

double ReadFloat(const QDomElement& node)
{
    return ReadFloatNode(node, 0.0);
}

QString ReadStr(const QDomElement& node)
{
    // The shared reader fills an output argument instead of returning the text. Wrapping it here
    // lets the loaders below assign a string in one expression, as they do for numbers.
    QString value;
    ReadStrNode(node, QString(), value);
    return value;
}

TPoint3D ReadPoint(const QDomElement& node)
{
    // The point reader takes no fallback, unlike the number and string readers, so the point
    // handed in is the default-constructed one.
    TPoint3D point;
    ReadPoint3DNode(node, point);
    return point;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Base

bool TCAD_Entity::SaveToXML(QDomElement aParentNode, const QString& aName)
{
    // QDom nodes are handles to shared data. That is why the parent can be passed by value and the
    // new element appended before it is filled: everything written to node afterwards still lands
    // in the document.
    QDomElement node = aParentNode.ownerDocument().createElement(QStringLiteral("entity"));
    aParentNode.appendChild(node);
    SetNameAttribute(node, aName);
    // The kind is kept apart from the named value children, because it decides which class an
    // entity list creates, and that must be known before any field can be read.
    WriteEntityKind(node, FEntityKind);
    WriteIntNode(FColIndex, node, QStringLiteral("FColIndex"));
    WriteIntNode(FLayerID, node, QStringLiteral("FLayerID"));
    WriteIntNode(FLineTypID, node, QStringLiteral("FLineTypID"));
    WriteFloatNode(node, QStringLiteral("FLineTypScale"), FLineTypScale);
    WriteBoolNode(FVisibility, node, QStringLiteral("FVisibility"));
    WriteIntNode(FLineWidth, node, QStringLiteral("FLineWidth"));
    // The text comes from the getter, not from the field, so what is stored is whatever the getter
    // answers. Loading puts it straight into FEntityHandle.
    WriteStrNode(GetEntityhandle(), node, QStringLiteral("FEntityHandle"));
    WriteIntNode(FZVFlag, node, QStringLiteral("FZVFlag"));
    // The stored name is FTag although the member is Tag. The loader compares with the stored
    // name, so both sides must change together.
    WriteIntNode(Tag, node, QStringLiteral("FTag"));
    WriteFloatNode(node, QStringLiteral("FThickness"), FThickness);
    WriteStrNode(FPrivateBrush, node, QStringLiteral("FPrivateBrush"));
    WritePoint3DNode(FExtrusion, node, QStringLiteral("FExtrusion"));
    WritePoint3DNode(FMaxExtent, node, QStringLiteral("FMaxExtent"));
    WritePoint3DNode(FMinExtent, node, QStringLiteral("FMinExtent"));
    // The derived classes add their fields to this same element, next to the base ones. Names must
    // therefore be unique along one inheritance chain. Unrelated classes may share a name, as
    // TText_ and TInsert_ do with FFlag71.
    SaveFieldsToXML(node);
    return true;
}

// Fills an existing entity from its element in three steps: the kind, then each named child in
// turn, then the refresh of what is derived from the fields. It does not reset the entity first,
// so a field with no child in the element keeps the value it had.
bool TCAD_Entity::LoadFromXML(const QDomElement& aEntityNode)
{
    // A null node or a foreign tag is refused before anything is touched, so a false result means
    // the entity is unchanged.
    if (aEntityNode.isNull() || aEntityNode.tagName() != QLatin1String("entity"))
        return false;
    // If no kind can be read, the present one stays. Setting it changes only the stored byte; the
    // class of the object was settled when it was created.
    std::uint8_t kind = 0;
    if (ReadEntityKind(aEntityNode, kind))
        FEntityKind = kind;
    // Fields are matched by name, so their order in the element does not matter. Base names are
    // tested first and only the rest go to LoadFieldFromXML, which means a derived class that
    // reused a name such as FThickness would never see its own value.
    ForEachNamedChild(aEntityNode, [this](const QString& name, const QDomElement& child) {
        if (name == QLatin1String("FColIndex"))
            FColIndex = static_cast<std::int16_t>(ReadInt(child));
        else if (name == QLatin1String("FLayerID"))
            FLayerID = ReadInt(child);
        else if (name == QLatin1String("FLineTypID"))
            FLineTypID = ReadInt(child);
        else if (name == QLatin1String("FLineWidth"))
            FLineWidth = static_cast<std::uint8_t>(ReadInt(child));
        else if (name == QLatin1String("FZVFlag"))
            FZVFlag = ReadInt(child);
        else if (name == QLatin1String("FTag"))
            Tag = ReadInt(child);
        else if (name == QLatin1String("FLineTypScale"))
            FLineTypScale = ReadFloat(child);
        else if (name == QLatin1String("FThickness"))
            FThickness = ReadFloat(child);
        else if (name == QLatin1String("FVisibility"))
            FVisibility = ReadBoolNode(child, false);
        else if (name == QLatin1String("FEntityHandle")) {
            FEntityHandle = ReadStr(child);
            // The flag is cleared only together with a handle taken from the element. Without an
            // FEntityHandle child, both the handle and the flag stay as they were.
            FHandleCounted = false;
        } else if (name == QLatin1String("FPrivateBrush"))
            FPrivateBrush = ReadStr(child);
        else if (name == QLatin1String("FExtrusion"))
            FExtrusion = ReadPoint(child);
        else if (name == QLatin1String("FMaxExtent"))
            FMaxExtent = ReadPoint(child);
        else if (name == QLatin1String("FMinExtent"))
            FMinExtent = ReadPoint(child);
        else
            LoadFieldFromXML(name, child);
    });
    // The members were assigned directly, so the caches have to be marked stale by hand. This
    // covers the extents as well: FMinExtent and FMaxExtent have just been read, yet they are
    // still marked for recalculation.
    MarkOCSDirty();
    MarkExtentsDirty();
    // Runs last because overrides rebuild data from several fields at once, and only here are all
    // of them known to be in place.
    XMLLoaded();
    return true;
}

// The end of the save chain. Each override calls its parent class first, so the fields appear in
// the element from the base class outwards.
void TCAD_Entity::SaveFieldsToXML(QDomElement& /*aEntityNode*/) const {}

// The end of the load chain. A name that no class recognised arrives here and is dropped without
// an error, so an element with extra fields still loads.
void TCAD_Entity::LoadFieldFromXML(const QString& /*aName*/, const QDomElement& /*aNode*/) {}

// Does nothing in the base, but overrides still call up to it so that a step added here would
// reach them.
void TCAD_Entity::XMLLoaded() {}

// ---------------------------------------------------------------------------------------------
// Points and the entities anchored at a point

void TPoint_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TCAD_Entity::SaveFieldsToXML(aEntityNode);
    WritePoint3DNode(Fp1, aEntityNode, QStringLiteral("Fp1"));
    WriteFloatNode(aEntityNode, QStringLiteral("FAngle"), FAngle);
}

// Takes the names this class wrote and passes the others to its parent. The comparison is
// case-sensitive: Fp1 here and FP1 of TLine_ are different names.
void TPoint_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("Fp1"))
        Fp1 = ReadPoint(aNode);
    else if (aName == QLatin1String("FAngle"))
        FAngle = ReadFloat(aNode);
    else
        TCAD_Entity::LoadFieldFromXML(aName, aNode);
}

void TText_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TPoint_::SaveFieldsToXML(aEntityNode);
    WriteStrNode(FTextStr, aEntityNode, QStringLiteral("FTextStr"));
    WriteStrNode(FTextStyleName, aEntityNode, QStringLiteral("FTextStyleName"));
    WritePoint3DNode(FAlign_pt, aEntityNode, QStringLiteral("FAlign_pt"));
    WriteFloatNode(aEntityNode, QStringLiteral("FTextHeight"), FTextHeight);
    WriteFloatNode(aEntityNode, QStringLiteral("FXScale"), FXScale);
    WriteFloatNode(aEntityNode, QStringLiteral("FObliqueAngle"), FObliqueAngle);
    WriteIntNode(FFlag71, aEntityNode, QStringLiteral("FFlag71"));
    WriteIntNode(FHor_Align, aEntityNode, QStringLiteral("FHor_Align"));
    WriteIntNode(FFlag73, aEntityNode, QStringLiteral("FFlag73"));
}

// The flags and the alignment are written as integers but held in bytes, hence the casts. Only
// values from 0 to 255 survive the round trip unchanged.
void TText_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FTextStr"))
        FTextStr = ReadStr(aNode);
    else if (aName == QLatin1String("FTextStyleName"))
        FTextStyleName = ReadStr(aNode);
    else if (aName == QLatin1String("FAlign_pt"))
        FAlign_pt = ReadPoint(aNode);
    else if (aName == QLatin1String("FTextHeight"))
        FTextHeight = ReadFloat(aNode);
    else if (aName == QLatin1String("FXScale"))
        FXScale = ReadFloat(aNode);
    else if (aName == QLatin1String("FObliqueAngle"))
        FObliqueAngle = ReadFloat(aNode);
    else if (aName == QLatin1String("FFlag71"))
        FFlag71 = static_cast<std::uint8_t>(ReadInt(aNode));
    else if (aName == QLatin1String("FHor_Align"))
        FHor_Align = static_cast<std::uint8_t>(ReadInt(aNode));
    else if (aName == QLatin1String("FFlag73"))
        FFlag73 = static_cast<std::uint8_t>(ReadInt(aNode));
    else
        TPoint_::LoadFieldFromXML(aName, aNode);
}

void TText_::XMLLoaded()
{
    TPoint_::XMLLoaded();
    // Raised on every load, whichever text fields were present, because the loader assigns the
    // members directly.
    FSomeChanged = true;
}

void TMText_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TText_::SaveFieldsToXML(aEntityNode);
    WriteFloatNode(aEntityNode, QStringLiteral("FFlag_42"), FFlag_42);
    WriteFloatNode(aEntityNode, QStringLiteral("FFlag_43"), FFlag_43);
    WriteFloatNode(aEntityNode, QStringLiteral("FFlag_44"), FFlag_44);
}

void TMText_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FFlag_42"))
        FFlag_42 = ReadFloat(aNode);
    else if (aName == QLatin1String("FFlag_43"))
        FFlag_43 = ReadFloat(aNode);
    else if (aName == QLatin1String("FFlag_44"))
        FFlag_44 = ReadFloat(aNode);
    else
        TText_::LoadFieldFromXML(aName, aNode);
}

// Reparse works from the loaded text, so it has to wait until the fields are in. TMText_ has no
// field reader for the parsed form; it is rebuilt here.
void TMText_::XMLLoaded()
{
    TText_::XMLLoaded();
    Reparse();
}

void TAttrib_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TText_::SaveFieldsToXML(aEntityNode);
    WriteStrNode(FTagStr, aEntityNode, QStringLiteral("FTagStr"));
    WriteIntNode(FAttribFlag, aEntityNode, QStringLiteral("FAttribFlag"));
    WriteIntNode(FFlag74, aEntityNode, QStringLiteral("FFlag74"));
    WriteFloatNode(aEntityNode, QStringLiteral("FInsertRotation"), FInsertRotation);
}

void TAttrib_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FTagStr"))
        FTagStr = ReadStr(aNode);
    else if (aName == QLatin1String("FAttribFlag"))
        FAttribFlag = static_cast<std::uint8_t>(ReadInt(aNode));
    else if (aName == QLatin1String("FFlag74"))
        FFlag74 = static_cast<std::uint8_t>(ReadInt(aNode));
    else if (aName == QLatin1String("FInsertRotation"))
        FInsertRotation = ReadFloat(aNode);
    else
        TText_::LoadFieldFromXML(aName, aNode);
}

void TAttdef_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TAttrib_::SaveFieldsToXML(aEntityNode);
    WriteStrNode(FPromptStr, aEntityNode, QStringLiteral("FPromptStr"));
}

// Shows how far a name can travel: for an attribute definition, Fp1 is refused here, by TAttrib_
// and by TText_, and is finally taken by TPoint_. Every link must pass on what it does not know,
// or the fields of the classes above it are lost.
void TAttdef_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FPromptStr"))
        FPromptStr = ReadStr(aNode);
    else
        TAttrib_::LoadFieldFromXML(aName, aNode);
}

// The attributes are saved as a nested list inside the element of the block reference, and only
// when there is at least one. An absent FAttribList child therefore stands for both no list and an
// empty one.
void TInsert_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TPoint_::SaveFieldsToXML(aEntityNode);
    WriteStrNode(FBlockName, aEntityNode, QStringLiteral("FBlockName"));
    WritePoint3DNode(FScale, aEntityNode, QStringLiteral("FScale"));
    WriteFloatNode(aEntityNode, QStringLiteral("FFlag44"), FFlag44);
    WriteFloatNode(aEntityNode, QStringLiteral("FFlag45"), FFlag45);
    WriteIntNode(FFlag66, aEntityNode, QStringLiteral("FFlag66"));
    WriteIntNode(FFlag70, aEntityNode, QStringLiteral("FFlag70"));
    WriteIntNode(FFlag71, aEntityNode, QStringLiteral("FFlag71"));
    if (FAttribList && FAttribList->Count() > 0)
        FAttribList->SaveToXML(aEntityNode, QStringLiteral("FAttribList"));
}

// The attribute list may not exist yet, so it is obtained through PrepareAttribList and then reads
// its own nested element. Without that child the list is not touched.
void TInsert_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FBlockName"))
        FBlockName = ReadStr(aNode);
    else if (aName == QLatin1String("FScale"))
        FScale = ReadPoint(aNode);
    else if (aName == QLatin1String("FFlag44"))
        FFlag44 = ReadFloat(aNode);
    else if (aName == QLatin1String("FFlag45"))
        FFlag45 = ReadFloat(aNode);
    else if (aName == QLatin1String("FFlag66"))
        FFlag66 = static_cast<std::uint8_t>(ReadInt(aNode));
    else if (aName == QLatin1String("FFlag70"))
        FFlag70 = static_cast<std::uint8_t>(ReadInt(aNode));
    else if (aName == QLatin1String("FFlag71"))
        FFlag71 = static_cast<std::uint8_t>(ReadInt(aNode));
    else if (aName == QLatin1String("FAttribList"))
        PrepareAttribList().LoadFromXML(aNode);
    else
        TPoint_::LoadFieldFromXML(aName, aNode);
}

void TInsert_::XMLLoaded()
{
    TPoint_::XMLLoaded();
    // The name may have changed: look the block up again.
    FBlockPtr = nullptr;
    // Cleared together with the pointer, so that no generation number from the previous lookup is
    // left beside an empty pointer.
    FBlockGeneration = 0;
}

// ---------------------------------------------------------------------------------------------
// Straight entities

void TLine_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TCAD_Entity::SaveFieldsToXML(aEntityNode);
    WritePoint3DNode(FP1, aEntityNode, QStringLiteral("FP1"));
    WritePoint3DNode(FP2, aEntityNode, QStringLiteral("FP2"));
}

void TLine_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FP1"))
        FP1 = ReadPoint(aNode);
    else if (aName == QLatin1String("FP2"))
        FP2 = ReadPoint(aNode);
    else
        TCAD_Entity::LoadFieldFromXML(aName, aNode);
}

// Adds one number to the two points of the line. It is stored as Length, without the leading F
// most other names have, and the loader expects exactly that.
void TRay_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TLine_::SaveFieldsToXML(aEntityNode);
    WriteFloatNode(aEntityNode, QStringLiteral("Length"), Length);
}

void TRay_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("Length"))
        Length = ReadFloat(aNode);
    else
        TLine_::LoadFieldFromXML(aName, aNode);
}

// ---------------------------------------------------------------------------------------------
// Circles, arcs, ellipses

void TQuadricPoint_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TPoint_::SaveFieldsToXML(aEntityNode);
    WriteIntNode(FNormals, aEntityNode, QStringLiteral("FNormals"));
    WriteIntNode(FNormalDirection, aEntityNode, QStringLiteral("FNormalDirection"));
}

void TQuadricPoint_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FNormals")) {
        const std::int32_t value = ReadInt(aNode);
        // The number is checked before the cast, so a value outside nsFlat to nsNone is ignored
        // and the present smoothing stays. The test relies on those two being the first and last
        // enumerators.
        if (value >= nsFlat && value <= nsNone)
            FNormals = static_cast<TNormalSmoothing>(value);
    } else if (aName == QLatin1String("FNormalDirection")) {
        // No range check is needed here: any number other than ndInside becomes ndOutside.
        FNormalDirection = ReadInt(aNode) == ndInside ? ndInside : ndOutside;
    } else {
        TPoint_::LoadFieldFromXML(aName, aNode);
    }
}

void TCircle_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TQuadricPoint_::SaveFieldsToXML(aEntityNode);
    WriteFloatNode(aEntityNode, QStringLiteral("FRadius"), FRadius);
    WriteFloatNode(aEntityNode, QStringLiteral("FTopRadius"), FTopRadius);
    WriteIntNode(FSegments, aEntityNode, QStringLiteral("FSegments"));
    WriteIntNode(FLoops, aEntityNode, QStringLiteral("FLoops"));
}

// FSegments is narrowed to a byte while FLoops keeps the full integer, so a segment count above
// 255 would wrap.
void TCircle_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FRadius"))
        FRadius = ReadFloat(aNode);
    else if (aName == QLatin1String("FTopRadius"))
        FTopRadius = ReadFloat(aNode);
    else if (aName == QLatin1String("FSegments"))
        FSegments = static_cast<std::uint8_t>(ReadInt(aNode));
    else if (aName == QLatin1String("FLoops"))
        FLoops = ReadInt(aNode);
    else
        TQuadricPoint_::LoadFieldFromXML(aName, aNode);
}

void TCircle_::XMLLoaded()
{
    TQuadricPoint_::XMLLoaded();
    // Both cached outlines belong to the old radius and segments. They are dropped before the
    // recalculation so that nothing from the earlier geometry is reused. For an arc or ellipse
    // that reaches this step, FEndAngle and FP2 are already loaded.
    FVirtualPoints.reset();
    FTopPoints.reset();
    CalcVirtualPoints();
}

// Only the end angle is added here. FAngle is already written by TPoint_ further up the chain.
void TArc_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TCircle_::SaveFieldsToXML(aEntityNode);
    WriteFloatNode(aEntityNode, QStringLiteral("FEndAngle"), FEndAngle);
}

void TArc_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FEndAngle"))
        FEndAngle = ReadFloat(aNode);
    else
        TCircle_::LoadFieldFromXML(aName, aNode);
}

void TEllipse_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TArc_::SaveFieldsToXML(aEntityNode);
    WritePoint3DNode(FP2, aEntityNode, QStringLiteral("FP2"));
}

// FP2 is also a name in TLine_, which is harmless because the two classes are on separate branches
// below TCAD_Entity.
void TEllipse_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FP2"))
        FP2 = ReadPoint(aNode);
    else
        TArc_::LoadFieldFromXML(aName, aNode);
}

// ---------------------------------------------------------------------------------------------
// Lightweight polylines

void TLWPolyline_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TCAD_Entity::SaveFieldsToXML(aEntityNode);
    WriteIntNode(FFlag70, aEntityNode, QStringLiteral("FFlag70"));
    WriteFloatNode(aEntityNode, QStringLiteral("FFlag38"), FFlag38);
    WriteFloatNode(aEntityNode, QStringLiteral("FFlag43"), FFlag43);
    WriteIntNode(FSegments, aEntityNode, QStringLiteral("FSegments"));
    // Saving is const and uses the reading accessor, while loading asks EditVertexList for a list
    // it may change. The whole vertex list is one child, handled by a matching pair of helpers.
    WriteVertexListNode(VertexList(), aEntityNode, QStringLiteral("FVertexList"));
}

void TLWPolyline_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FFlag70"))
        FFlag70 = ReadInt(aNode);
    else if (aName == QLatin1String("FFlag38"))
        FFlag38 = ReadFloat(aNode);
    else if (aName == QLatin1String("FFlag43"))
        FFlag43 = ReadFloat(aNode);
    else if (aName == QLatin1String("FSegments"))
        FSegments = ReadInt(aNode);
    else if (aName == QLatin1String("FVertexList"))
        ReadVertexListNode(EditVertexList(), aNode);
    else
        TCAD_Entity::LoadFieldFromXML(aName, aNode);
}

void TLWPolyline_::XMLLoaded()
{
    TCAD_Entity::XMLLoaded();
    // The outline depends on the vertices, flags and segment count together, so it is computed
    // once here instead of after each field.
    CalcVirtualPoints();
}
