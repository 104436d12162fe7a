// The XML form of the polylines, meshes, splines, hatches, faces, planes and spheres: each class's
// own fields after the base ones, named after the fields. Lists of points, knots, pattern
// families and hatch paths are nested elements.

#include "CAD3DFace.h"
#include "CADArrows.h"
#include "CADDimensionLinear.h"
#include "CADHatch.h"
#include "CADLeader.h"
#include "CADMeshes.h"
#include "CADPlane.h"
#include "CADSphere.h"
#include "CADSpline.h"
#include "CADUtilitiesXML.h"
#include "SysUtils.h"

#include <algorithm>

using namespace CADUtilitiesXML;

namespace {

// Creates a child element, attaches it and returns it for further filling. A QDomElement is a
// handle to a shared node, so changes made through the copy of parent or through the returned
// element reach the document itself.
QDomElement AppendNamed(QDomElement parent, const QString& tag, const QString& name)
{
    QDomElement node = parent.ownerDocument().createElement(tag);
    parent.appendChild(node);
    SetNameAttribute(node, name);
    return node;
}

// Text that XMLToFloat cannot read gives 0.0 instead of an error, so one bad attribute does not
// stop the load.
double FloatAttribute(const QDomElement& node, const QString& attribute)
{
    double value = 0.0;
    return XMLToFloat(node.attribute(attribute), value) ? value : 0.0;
}

// Calls Visit for every child element of the tag, in order.
template <class F> void ForEachChild(const QDomElement& node, const QString& tag, F Visit)
{
    for (QDomElement child = node.firstChildElement(tag); !child.isNull();
         child = child.nextSiblingElement(tag))
        Visit(child);
}

// Writes a named list element with one unnamed point element for each point. Their order in the
// document is the order of the list; no index is stored.
void WritePoints(const TPointList& points, QDomElement parent, const QString& name)
{
    QDomElement node = AppendNamed(parent, QStringLiteral("pointlist"), name);
    for (const TPoint3D& p : points)
        WritePoint3DNode(p, node, QString());
}

// Counterpart of WritePoints. It returns a new list, so a caller that assigns it replaces the old
// points, and an element without points gives an empty list.
TPointList ReadPoints(const QDomElement& node)
{
    TPointList points;
    ForEachChild(node, QStringLiteral("point3d"), [&points](const QDomElement& child) {
        TPoint3D p;
        ReadPoint3DNode(child, p);
        points.push_back(p);
    });
    return points;
}

// The tag names the outer element, while the items below it are "value" elements with a "value"
// attribute.
void WriteValues(const std::vector<double>& values, QDomElement parent, const QString& tag,
                 const QString& name)
{
    QDomElement node = AppendNamed(parent, tag, name);
    for (const double v : values) {
        QDomElement item = AppendNamed(node, QStringLiteral("value"), QString());
        item.setAttribute(QStringLiteral("value"), FloatToXML(v));
    }
}

// Looks at the children alone and not at the tag of the node itself. That lets it read the knots
// of a spline as well as the dash lengths of a hatch family.
std::vector<double> ReadValues(const QDomElement& node)
{
    std::vector<double> values;
    ForEachChild(node, QStringLiteral("value"), [&values](const QDomElement& child) {
        values.push_back(FloatAttribute(child, QStringLiteral("value")));
    });
    return values;
}

// Returns the point by value, so that a field can be set in one assignment.
TPoint3D ReadPoint(const QDomElement& node)
{
    TPoint3D p;
    ReadPoint3DNode(node, p);
    return p;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Polylines and meshes

void TPolyline_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    // Base fields come first. The names written here have to equal those compared in
    // LoadFieldFromXML, as a name that differs would go to the base class on loading and leave the
    // field unset.
    TCAD_Entity::SaveFieldsToXML(aEntityNode);
    WriteIntNode(FFlag70, aEntityNode, QStringLiteral("FFlag70"));
    WriteFloatNode(aEntityNode, QStringLiteral("FStartWidth"), FStartWidth);
    WriteFloatNode(aEntityNode, QStringLiteral("FEndWidth"), FEndWidth);
    WritePoint3DNode(FP1, aEntityNode, QStringLiteral("FP1"));
    WriteVertexListNode(FVertexList, aEntityNode, QStringLiteral("VertexList"));
}

// Handles one field at a time, chosen by its name. Names unknown here are handed up to the base
// class, and a field missing from the document keeps the value it had.
void TPolyline_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FFlag70"))
        FFlag70 = ReadIntNode(aNode, 0);
    else if (aName == QLatin1String("FStartWidth"))
        FStartWidth = ReadFloatNode(aNode, 0.0);
    else if (aName == QLatin1String("FEndWidth"))
        FEndWidth = ReadFloatNode(aNode, 0.0);
    else if (aName == QLatin1String("FP1"))
        FP1 = ReadPoint(aNode);
    else if (aName == QLatin1String("VertexList"))
        ReadVertexListNode(FVertexList, aNode);
    else
        TCAD_Entity::LoadFieldFromXML(aName, aNode);
}

// Runs the calculation once the fields are in, because the virtual points depend on several of
// them and LoadFieldFromXML sees them singly.
void TPolyline_::XMLLoaded()
{
    TCAD_Entity::XMLLoaded();
    CalcVirtualPoints();
}

// Adds the mesh's own fields to those of the polyline, which writes the vertices.
void TPolygon_mesh_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TPolyline_::SaveFieldsToXML(aEntityNode);
    WriteIntNode(FFlag71, aEntityNode, QStringLiteral("FFlag71"));
    WriteIntNode(FFlag72, aEntityNode, QStringLiteral("FFlag72"));
    WriteIntNode(FFlag73, aEntityNode, QStringLiteral("FFlag73"));
    WriteIntNode(FFlag74, aEntityNode, QStringLiteral("FFlag74"));
    WriteIntNode(FFlag75, aEntityNode, QStringLiteral("FFlag75"));
}

void TPolygon_mesh_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    // The cast keeps the low eight bits: a stored 300 becomes 44 and -1 becomes 255.
    const auto byte = [&aNode] { return static_cast<std::uint8_t>(ReadIntNode(aNode, 0)); };
    if (aName == QLatin1String("FFlag71"))
        FFlag71 = byte();
    else if (aName == QLatin1String("FFlag72"))
        FFlag72 = byte();
    else if (aName == QLatin1String("FFlag73"))
        FFlag73 = byte();
    else if (aName == QLatin1String("FFlag74"))
        FFlag74 = byte();
    else if (aName == QLatin1String("FFlag75"))
        FFlag75 = byte();
    else
        TPolyline_::LoadFieldFromXML(aName, aNode);
}

// Stores the two counts but not the faces. XMLLoaded checks the counts against the vertex list
// that the polyline part writes.
void TPolyface_mesh_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TPolyline_::SaveFieldsToXML(aEntityNode);
    WriteIntNode(FPointCount, aEntityNode, QStringLiteral("FPointCount"));
    WriteIntNode(FFaceCount, aEntityNode, QStringLiteral("FFaceCount"));
}

// The branch for FFaceList consumes the element on purpose, so it is not passed to the base
// classes as an unknown field.
void TPolyface_mesh_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FPointCount"))
        FPointCount = ReadIntNode(aNode, 0);
    else if (aName == QLatin1String("FFaceCount"))
        FFaceCount = ReadIntNode(aNode, 0);
    else if (aName == QLatin1String("FFaceList"))
        return; // the faces always come from the vertex records
    else
        TPolyline_::LoadFieldFromXML(aName, aNode);
}

void TPolyface_mesh_::XMLLoaded()
{
    // Added in 64 bits, because two large 32-bit counts could overflow before the comparison.
    const std::int64_t needed = std::int64_t(FPointCount) + FFaceCount;
    // Points and faces share the one vertex list, so 8 points and 6 faces need at least 14
    // vertices: 13 throw, and more than 14 are accepted. Negative counts are refused on their own,
    // since a negative one could otherwise hide a large one in the sum.
    if (FPointCount < 0 || FFaceCount < 0 || needed > VertexList().Count())
        throw EConvertError(
            QStringLiteral("The polyface mesh names %1 points and %2 faces but holds %3 vertices")
                .arg(FPointCount)
                .arg(FFaceCount)
                .arg(VertexList().Count()));
    // Called after the check, so that the calculation it starts does not run with counts that
    // exceed the list.
    TPolyline_::XMLLoaded();
}

// ---------------------------------------------------------------------------------------------
// Splines

void TSpline_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TCAD_Entity::SaveFieldsToXML(aEntityNode);
    QDomElement control =
        AppendNamed(aEntityNode, QStringLiteral("point4dlist"), QStringLiteral("FControlPoints"));
    // Control points have four components and therefore an element of their own instead of the
    // list that WritePoints produces.
    for (const TPoint4D& p : FControlPoints) {
        QDomElement item = AppendNamed(control, QStringLiteral("point4d"), QString());
        item.setAttribute(QStringLiteral("x"), FloatToXML(p.x));
        item.setAttribute(QStringLiteral("y"), FloatToXML(p.y));
        item.setAttribute(QStringLiteral("z"), FloatToXML(p.z));
        item.setAttribute(QStringLiteral("w"), FloatToXML(p.w));
    }
    // Fit points and knots are stored besides the control points; the calculated curve points are
    // not, and XMLLoaded marks them for renewal.
    WritePoints(FFitPoints, aEntityNode, QStringLiteral("FFitPoints"));
    WriteValues(FKnotValue, aEntityNode, QStringLiteral("knots"), QStringLiteral("FKnotValue"));
    WritePoint3DNode(FP3, aEntityNode, QStringLiteral("FP3"));
    WritePoint3DNode(FP4, aEntityNode, QStringLiteral("FP4"));
    WriteIntNode(FDegree, aEntityNode, QStringLiteral("FDegree"));
    WriteIntNode(FSplineFlag, aEntityNode, QStringLiteral("FSplineFlag"));
    WriteFloatNode(aEntityNode, QStringLiteral("FKnoteTolerance"), FKnoteTolerance);
    WriteFloatNode(aEntityNode, QStringLiteral("FControlPointsTolerance"), FControlPointsTolerance);
    WriteFloatNode(aEntityNode, QStringLiteral("FFitTolerance"), FFitTolerance);
}

// The lists are replaced as a whole, while single values fall back to 0 if their node cannot be
// read.
void TSpline_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FControlPoints")) {
        // Cleared first, because the loop below appends. Loading into a spline that already has
        // control points would otherwise mix the old with the new.
        FControlPoints.clear();
        ForEachChild(aNode, QStringLiteral("point4d"), [this](const QDomElement& child) {
            FControlPoints.push_back(
                {FloatAttribute(child, QStringLiteral("x")), FloatAttribute(child, QStringLiteral("y")),
                 FloatAttribute(child, QStringLiteral("z")), FloatAttribute(child, QStringLiteral("w"))});
        });
    } else if (aName == QLatin1String("FFitPoints")) {
        FFitPoints = ReadPoints(aNode);
    } else if (aName == QLatin1String("FKnotValue")) {
        FKnotValue = ReadValues(aNode);
    } else if (aName == QLatin1String("FP3")) {
        FP3 = ReadPoint(aNode);
    } else if (aName == QLatin1String("FP4")) {
        FP4 = ReadPoint(aNode);
    } else if (aName == QLatin1String("FDegree")) {
        FDegree = ReadIntNode(aNode, 0);
    } else if (aName == QLatin1String("FSplineFlag")) {
        // Stored as a whole number but held in one byte, so higher bits are cut off.
        FSplineFlag = static_cast<std::uint8_t>(ReadIntNode(aNode, 0));
    } else if (aName == QLatin1String("FKnoteTolerance")) {
        FKnoteTolerance = ReadFloatNode(aNode, 0.0);
    } else if (aName == QLatin1String("FControlPointsTolerance")) {
        FControlPointsTolerance = ReadFloatNode(aNode, 0.0);
    } else if (aName == QLatin1String("FFitTolerance")) {
        FFitTolerance = ReadFloatNode(aNode, 0.0);
    } else {
        TCAD_Entity::LoadFieldFromXML(aName, aNode);
    }
}

// Sets a mark instead of calculating at once, unlike the polyline: the points are out of date now
// and have to be renewed before they are used.
void TSpline_::XMLLoaded()
{
    TCAD_Entity::XMLLoaded();
    FPointsDirty = true;
}

// ---------------------------------------------------------------------------------------------
// Hatches

void THatch_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TPoint_::SaveFieldsToXML(aEntityNode);
    WriteStrNode(FName, aEntityNode, QStringLiteral("FName"));
    WriteFloatNode(aEntityNode, QStringLiteral("FFlag41"), FFlag41);
    WriteFloatNode(aEntityNode, QStringLiteral("FFlag47"), FFlag47);
    WriteFloatNode(aEntityNode, QStringLiteral("FFlag52"), FFlag52);
    WriteBoolNode(FSolidFill, aEntityNode, QStringLiteral("FSolidFill"));
    WriteBoolNode(FFlag71, aEntityNode, QStringLiteral("FFlag71"));
    WriteIntNode(FFlag75, aEntityNode, QStringLiteral("FFlag75"));
    WriteIntNode(FFlag76, aEntityNode, QStringLiteral("FFlag76"));
    WriteIntNode(FFlag77, aEntityNode, QStringLiteral("FFlag77"));
    WriteIntNode(FFlag78, aEntityNode, QStringLiteral("FFlag78"));
    // Seed points use the common point list; pattern families, boundary texts and paths follow,
    // each in a list element of its own.
    WritePoints(FSeedPoints, aEntityNode, QStringLiteral("FSeedPoints"));
    QDomElement pattern =
        AppendNamed(aEntityNode, QStringLiteral("pattern"), QStringLiteral("FPatternLineData"));
    // One element for each family of pattern lines, with angle, base point and offset as
    // attributes.
    for (const THatchpatterndata& family : FPatternLineData) {
        QDomElement item = AppendNamed(pattern, QStringLiteral("family"), QString());
        item.setAttribute(QStringLiteral("angle"), FloatToXML(family.PatternLineAngle));
        item.setAttribute(QStringLiteral("bx"), FloatToXML(family.PatternLineBasePoint.x));
        item.setAttribute(QStringLiteral("by"), FloatToXML(family.PatternLineBasePoint.y));
        item.setAttribute(QStringLiteral("ox"), FloatToXML(family.PatternLineOffset.x));
        item.setAttribute(QStringLiteral("oy"), FloatToXML(family.PatternLineOffset.y));
        // The dash lengths are direct children of the family element, which is where ReadValues
        // looks for them. Their number is not written, since it follows from the children.
        for (const double d : family.DashLength) {
            QDomElement dash = AppendNamed(item, QStringLiteral("value"), QString());
            dash.setAttribute(QStringLiteral("value"), FloatToXML(d));
        }
    }
    QDomElement boundaries =
        AppendNamed(aEntityNode, QStringLiteral("strings"), QStringLiteral("FSourceBoundaries"));
    // The texts go into the same kind of "value" element as numbers do, but are stored without
    // conversion.
    for (const QString& text : FSourceBoundaries)
        AppendNamed(boundaries, QStringLiteral("value"), QString())
            .setAttribute(QStringLiteral("value"), text);
    // Each path as a nested entity list, its path type in its ListFlag.
    QDomElement paths = AppendNamed(aEntityNode, QStringLiteral("paths"), QStringLiteral("FPathlistarray"));
    // The paths get no names; loading tells them by their tag and keeps them in document order.
    for (const auto& path : FPathlistarray)
        path->SaveToXML(paths, QString());
}

// Single fields are set directly. The four lists are replaced, three of them being cleared here
// and filled child by child.
void THatch_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    // Keeps the low eight bits, so a stored value outside 0 to 255 wraps around.
    const auto byte = [&aNode] { return static_cast<std::uint8_t>(ReadIntNode(aNode, 0)); };
    if (aName == QLatin1String("FName")) {
        ReadStrNode(aNode, QString(), FName);
    } else if (aName == QLatin1String("FFlag41")) {
        FFlag41 = ReadFloatNode(aNode, 0.0);
    } else if (aName == QLatin1String("FFlag47")) {
        FFlag47 = ReadFloatNode(aNode, 0.0);
    } else if (aName == QLatin1String("FFlag52")) {
        FFlag52 = ReadFloatNode(aNode, 0.0);
    } else if (aName == QLatin1String("FSolidFill")) {
        FSolidFill = ReadBoolNode(aNode, false);
    } else if (aName == QLatin1String("FFlag71")) {
        FFlag71 = ReadBoolNode(aNode, false);
    } else if (aName == QLatin1String("FFlag75")) {
        FFlag75 = byte();
    } else if (aName == QLatin1String("FFlag76")) {
        FFlag76 = byte();
    } else if (aName == QLatin1String("FFlag77")) {
        FFlag77 = byte();
    } else if (aName == QLatin1String("FFlag78")) {
        FFlag78 = byte();
    } else if (aName == QLatin1String("FSeedPoints")) {
        FSeedPoints = ReadPoints(aNode);
    } else if (aName == QLatin1String("FPatternLineData")) {
        // Without this, the families read now would be added behind those the hatch already has.
        FPatternLineData.clear();
        ForEachChild(aNode, QStringLiteral("family"), [this](const QDomElement& item) {
            THatchpatterndata family;
            family.PatternLineAngle = FloatAttribute(item, QStringLiteral("angle"));
            family.PatternLineBasePoint = {FloatAttribute(item, QStringLiteral("bx")),
                                           FloatAttribute(item, QStringLiteral("by"))};
            family.PatternLineOffset = {FloatAttribute(item, QStringLiteral("ox")),
                                        FloatAttribute(item, QStringLiteral("oy"))};
            // Picks up the family's "value" children and leaves the attributes read above alone. A
            // family without children gets no dashes.
            family.DashLength = ReadValues(item);
            // Derived from the list so that count and list agree, and capped at the largest 16-bit
            // value. With 40000 dashes the count is 32767 while the list keeps them all.
            family.NumberOfDashLengthItems =
                static_cast<std::int16_t>(std::min<std::size_t>(family.DashLength.size(), 32767));
            FPatternLineData.push_back(std::move(family));
        });
    } else if (aName == QLatin1String("FSourceBoundaries")) {
        // Emptied before the loop appends, as with the pattern families.
        FSourceBoundaries.clear();
        ForEachChild(aNode, QStringLiteral("value"), [this](const QDomElement& item) {
            FSourceBoundaries.append(item.attribute(QStringLiteral("value")));
        });
    } else if (aName == QLatin1String("FPathlistarray")) {
        // The old paths go first, because NewPath adds to the list. Each path starts with type 0
        // and gets its stored one when the nested list is loaded, as the type is kept in the
        // ListFlag.
        FPathlistarray.clear();
        ForEachChild(aNode, QStringLiteral("entitylist"),
                     [this](const QDomElement& item) { NewPath(0).LoadFromXML(item); });
    } else {
        TPoint_::LoadFieldFromXML(aName, aNode);
    }
}

// The order matters: the point lists are worked out from the loaded paths, and the pattern is then
// calculated from the point lists. With no point list there is nothing to fill, and the pattern
// step is left out.
void THatch_::XMLLoaded()
{
    TPoint_::XMLLoaded();
    CalcPointListArray();
    if (!FPointListarray.empty())
        CalcPatternEntities();
}

// ---------------------------------------------------------------------------------------------
// Faces, planes and spheres

void T3DFace_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TCAD_Entity::SaveFieldsToXML(aEntityNode);
    // The position in this array is the index in FPolyPoints: FP1 is corner 0 and FP4 is corner 3.
    // LoadFieldFromXML uses the same order, and changing one alone would exchange corners.
    const QString names[4] = {QStringLiteral("FP1"), QStringLiteral("FP2"), QStringLiteral("FP3"),
                              QStringLiteral("FP4")};
    for (int k = 0; k < 4; ++k)
        WritePoint3DNode(FPolyPoints[static_cast<std::size_t>(k)], aEntityNode, names[k]);
    WriteIntNode(FFlag70, aEntityNode, QStringLiteral("FFlag70"));
}

void T3DFace_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    // Static, so the four strings are made once and not again for each field of each face.
    static const QString names[4] = {QStringLiteral("FP1"), QStringLiteral("FP2"), QStringLiteral("FP3"),
                                     QStringLiteral("FP4")};
    for (int k = 0; k < 4; ++k)
        if (aName == names[k]) {
            FPolyPoints[static_cast<std::size_t>(k)] = ReadPoint(aNode);
            // Leaves the whole method, so a corner that was read is not offered to the base class
            // as well.
            return;
        }
    if (aName == QLatin1String("FFlag70"))
        FFlag70 = static_cast<std::uint8_t>(ReadIntNode(aNode, 0));
    else
        TCAD_Entity::LoadFieldFromXML(aName, aNode);
}

// Writes size, offset, scope, tiling and style after the fields of the point.
void TPlane_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TPoint_::SaveFieldsToXML(aEntityNode);
    WriteFloatNode(aEntityNode, QStringLiteral("FWidth"), FWidth);
    WriteFloatNode(aEntityNode, QStringLiteral("FHeight"), FHeight);
    WriteFloatNode(aEntityNode, QStringLiteral("FXOffset"), FXOffset);
    WriteFloatNode(aEntityNode, QStringLiteral("FYOffset"), FYOffset);
    WriteFloatNode(aEntityNode, QStringLiteral("FXScope"), FXScope);
    WriteFloatNode(aEntityNode, QStringLiteral("FYScope"), FYScope);
    // The counts are unsigned, but the node takes a signed number. LoadFieldFromXML accepts 1 to
    // 10000, so a count in that range comes back unchanged.
    WriteIntNode(static_cast<std::int32_t>(FXTiles), aEntityNode, QStringLiteral("FXTiles"));
    WriteIntNode(static_cast<std::int32_t>(FYTiles), aEntityNode, QStringLiteral("FYTiles"));
    // The set of styles is stored as one number with a bit for each style.
    WriteIntNode(static_cast<std::int32_t>(FStyle.Bits()), aEntityNode, QStringLiteral("FStyle"));
    // The name in the document has a leading F that the member itself lacks; loading compares with
    // the same spelling.
    WriteBoolNode(NoZWrite, aEntityNode, QStringLiteral("FNoZWrite"));
}

void TPlane_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    // The plane's measures are floats while the node is read as a double, so digits beyond float
    // precision are lost.
    const auto single = [&aNode] { return static_cast<float>(ReadFloatNode(aNode, 0.0)); };
    // A tile count beyond what a plane can show is taken as 1.
    const auto tiles = [&aNode] {
        const std::int32_t v = ReadIntNode(aNode, 1);
        // Both 1 and 10000 are kept; 0, -5 and 10001 become 1. Testing the signed value first
        // keeps a negative number from turning into a huge unsigned one.
        return static_cast<std::uint32_t>(v >= 1 && v <= 10000 ? v : 1);
    };
    // The two scopes are limited to 1 from above, so a stored 1.5 becomes 1. They have no lower
    // limit here.
    if (aName == QLatin1String("FWidth"))
        FWidth = single();
    else if (aName == QLatin1String("FHeight"))
        FHeight = single();
    else if (aName == QLatin1String("FXOffset"))
        FXOffset = single();
    else if (aName == QLatin1String("FYOffset"))
        FYOffset = single();
    else if (aName == QLatin1String("FXScope"))
        FXScope = std::min(single(), 1.0f);
    else if (aName == QLatin1String("FYScope"))
        FYScope = std::min(single(), 1.0f);
    else if (aName == QLatin1String("FXTiles"))
        FXTiles = tiles();
    else if (aName == QLatin1String("FYTiles"))
        FYTiles = tiles();
    else if (aName == QLatin1String("FStyle")) {
        // The default 3 has the two lowest bits set.
        const std::int32_t bits = ReadIntNode(aNode, 3);
        FStyle = {};
        // Rebuilds the set from the two styles named here, so other bits in the stored number are
        // dropped and cannot enter FStyle.
        for (const TPlaneStyle style : {psSingleQuad, psTileTexture})
            if (bits & (1 << style))
                FStyle.Include(style);
    } else if (aName == QLatin1String("FNoZWrite"))
        NoZWrite = ReadBoolNode(aNode, false);
    else
        TPoint_::LoadFieldFromXML(aName, aNode);
}

// Adds radius and segment count to the fields of the quadric.
void TSphere_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TQuadricPoint_::SaveFieldsToXML(aEntityNode);
    WriteFloatNode(aEntityNode, QStringLiteral("FRadius"), FRadius);
    WriteIntNode(FSegments, aEntityNode, QStringLiteral("FSegments"));
}

// The segment count is held between 0 and 1000, so 5000 loads as 1000 and -1 as 0; an unreadable
// node gives 32. The radius is taken as it is stored.
void TSphere_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FRadius"))
        FRadius = ReadFloatNode(aNode, 0.0);
    else if (aName == QLatin1String("FSegments"))
        FSegments = std::clamp(ReadIntNode(aNode, 32), 0, 1000);
    else
        TQuadricPoint_::LoadFieldFromXML(aName, aNode);
}

// ---------------------------------------------------------------------------------------------
// Arrows

void TRoundArrow_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    // The six measures and the segment count are written; the nodes are not, as XMLLoaded
    // calculates them again.
    TPoint_::SaveFieldsToXML(aEntityNode);
    WriteFloatNode(aEntityNode, QStringLiteral("FStartAngle"), FStartAngle);
    WriteFloatNode(aEntityNode, QStringLiteral("FLengthSpitze"), FLengthSpitze);
    WriteFloatNode(aEntityNode, QStringLiteral("FEndAngle"), FEndAngle);
    WriteFloatNode(aEntityNode, QStringLiteral("FRadius"), FRadius);
    WriteFloatNode(aEntityNode, QStringLiteral("FRadiusSchaft"), FRadiusSchaft);
    WriteFloatNode(aEntityNode, QStringLiteral("FRadiusSpitze"), FRadiusSpitze);
    WriteIntNode(FSegments, aEntityNode, QStringLiteral("FSegments"));
}

void TRoundArrow_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    // Pairs each name with the address of its member, so one loop serves all six measures. A new
    // double field needs a row here and a line in SaveFieldsToXML.
    const std::pair<const char*, double*> values[] = {
        {"FStartAngle", &FStartAngle}, {"FLengthSpitze", &FLengthSpitze}, {"FEndAngle", &FEndAngle},
        {"FRadius", &FRadius},         {"FRadiusSchaft", &FRadiusSchaft}, {"FRadiusSpitze", &FRadiusSpitze}};
    for (const auto& [name, field] : values)
        if (aName == QLatin1String(name)) {
            *field = ReadFloatNode(aNode, 0.0);
            // Ends the search, and keeps the field from reaching the tests below and the base
            // class.
            return;
        }
    if (aName == QLatin1String("FSegments"))
        FSegments = std::clamp(ReadIntNode(aNode, 0), 0, 3600);
    else
        TPoint_::LoadFieldFromXML(aName, aNode);
}

// The nodes depend on angles, radii and the segment count together, so they are calculated after
// the last field has been read.
void TRoundArrow_::XMLLoaded()
{
    TPoint_::XMLLoaded();
    CalcNodes();
}

// Shaft and tip each have a length and a radius, followed by the three counts that divide up the
// quadrics.
void TArrow_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TQuadricPoint_::SaveFieldsToXML(aEntityNode);
    WriteFloatNode(aEntityNode, QStringLiteral("FLengthSchaft"), FLengthSchaft);
    WriteFloatNode(aEntityNode, QStringLiteral("FLengthSpitze"), FLengthSpitze);
    WriteFloatNode(aEntityNode, QStringLiteral("FRadiusSchaft"), FRadiusSchaft);
    WriteFloatNode(aEntityNode, QStringLiteral("FRadiusSpitze"), FRadiusSpitze);
    WriteIntNode(FSegments, aEntityNode, QStringLiteral("FSegments"));
    WriteIntNode(FStacks, aEntityNode, QStringLiteral("FStacks"));
    WriteIntNode(FLoops, aEntityNode, QStringLiteral("FLoops"));
}

// Searches two tables, first the measures and then the counts, and hands the name to the base
// class if neither has it.
void TArrow_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    const std::pair<const char*, double*> values[] = {{"FLengthSchaft", &FLengthSchaft},
                                                      {"FLengthSpitze", &FLengthSpitze},
                                                      {"FRadiusSchaft", &FRadiusSchaft},
                                                      {"FRadiusSpitze", &FRadiusSpitze}};
    for (const auto& [name, field] : values)
        if (aName == QLatin1String(name)) {
            *field = ReadFloatNode(aNode, 0.0);
            return;
        }
    // Counts of the quadrics, bounded so that a stored value cannot ask for millions of facets.
    const std::pair<const char*, std::int32_t*> counts[] = {
        {"FSegments", &FSegments}, {"FStacks", &FStacks}, {"FLoops", &FLoops}};
    // Values outside the range move to its nearest end: -5 becomes 0 and 5000 becomes 3600.
    for (const auto& [name, field] : counts)
        if (aName == QLatin1String(name)) {
            *field = std::clamp(ReadIntNode(aNode, 0), 0, 3600);
            return;
        }
    TQuadricPoint_::LoadFieldFromXML(aName, aNode);
}

// ---------------------------------------------------------------------------------------------
// Leaders and dimensions

void TLeader_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    // The spline path is not written, since it can be derived from the points. The dimension style
    // and the annotation are stored as handle texts, not as nested objects.
    TCAD_Entity::SaveFieldsToXML(aEntityNode);
    WritePoints(LeaderPoints, aEntityNode, QStringLiteral("LeaderPoints"));
    WriteIntNode(FPathType, aEntityNode, QStringLiteral("FPathType"));
    WriteIntNode(FArrowheadon, aEntityNode, QStringLiteral("FArrowheadon"));
    WriteIntNode(FHooklineonxdir, aEntityNode, QStringLiteral("FHooklineonxdir"));
    WriteIntNode(Fhashookline, aEntityNode, QStringLiteral("Fhashookline"));
    WriteIntNode(Fannotype, aEntityNode, QStringLiteral("Fannotype"));
    WriteIntNode(FColorForByBlock, aEntityNode, QStringLiteral("FColorForByBlock"));
    WriteFloatNode(aEntityNode, QStringLiteral("FAnnoheight"), FAnnoheight);
    WriteFloatNode(aEntityNode, QStringLiteral("FAnnowidth"), FAnnowidth);
    WritePoint3DNode(FTextOffset, aEntityNode, QStringLiteral("FTextOffset"));
    WritePoint3DNode(FOffsetToBlockInsPt, aEntityNode, QStringLiteral("FOffsetToBlockInsPt"));
    WritePoint3DNode(FXdir, aEntityNode, QStringLiteral("FXdir"));
    WriteStrNode(FDimstyleObjHandle, aEntityNode, QStringLiteral("FDimstyleObjHandle"));
    WriteStrNode(FAnnotationhandle, aEntityNode, QStringLiteral("FAnnotationhandle"));
}

void TLeader_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    // Three readers for the field types below. This one keeps the low eight bits of the number.
    const auto byte = [&aNode] { return static_cast<std::uint8_t>(ReadIntNode(aNode, 0)); };
    // Converts to 16 signed bits, so a stored 40000 would come back as -25536.
    const auto small = [&aNode] { return static_cast<std::int16_t>(ReadIntNode(aNode, 0)); };
    // ReadStrNode delivers through a reference; wrapping it lets the text fields be set by
    // assignment like the others.
    const auto text = [&aNode] {
        QString value;
        ReadStrNode(aNode, QString(), value);
        return value;
    };
    // The point list is replaced, not extended. XMLLoaded later marks the path that belongs to it
    // as outdated.
    if (aName == QLatin1String("LeaderPoints"))
        LeaderPoints = ReadPoints(aNode);
    else if (aName == QLatin1String("FPathType"))
        FPathType = byte();
    else if (aName == QLatin1String("FArrowheadon"))
        FArrowheadon = byte();
    else if (aName == QLatin1String("FHooklineonxdir"))
        FHooklineonxdir = byte();
    else if (aName == QLatin1String("Fhashookline"))
        Fhashookline = byte();
    else if (aName == QLatin1String("Fannotype"))
        Fannotype = small();
    else if (aName == QLatin1String("FColorForByBlock"))
        FColorForByBlock = small();
    else if (aName == QLatin1String("FAnnoheight"))
        FAnnoheight = ReadFloatNode(aNode, 0.0);
    else if (aName == QLatin1String("FAnnowidth"))
        FAnnowidth = ReadFloatNode(aNode, 0.0);
    else if (aName == QLatin1String("FTextOffset"))
        FTextOffset = ReadPoint(aNode);
    else if (aName == QLatin1String("FOffsetToBlockInsPt"))
        FOffsetToBlockInsPt = ReadPoint(aNode);
    else if (aName == QLatin1String("FXdir"))
        FXdir = ReadPoint(aNode);
    else if (aName == QLatin1String("FDimstyleObjHandle"))
        FDimstyleObjHandle = text();
    else if (aName == QLatin1String("FAnnotationhandle"))
        FAnnotationhandle = text();
    else
        TCAD_Entity::LoadFieldFromXML(aName, aNode);
}

// Sets a mark and leaves the calculation for later, once the points are complete.
void TLeader_::XMLLoaded()
{
    TCAD_Entity::XMLLoaded();
    // The spline path is derived from the points.
    FSplineOptions.Include(soPointsDirty);
}

// Writes the defining points, the text and the handles of style and block. What is calculated from
// them is marked outdated in XMLLoaded.
void TDimension_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TCAD_Entity::SaveFieldsToXML(aEntityNode);
    WritePoint3DNode(Flinedefpt, aEntityNode, QStringLiteral("Flinedefpt"));
    WritePoint3DNode(Ftextmidpt, aEntityNode, QStringLiteral("Ftextmidpt"));
    WritePoint3DNode(Fp2, aEntityNode, QStringLiteral("Fp2"));
    WritePoint3DNode(Fp3, aEntityNode, QStringLiteral("Fp3"));
    WritePoint3DNode(Fcloneinspt, aEntityNode, QStringLiteral("Fcloneinspt"));
    WriteFloatNode(aEntityNode, QStringLiteral("FTextAngle"), FTextAngle);
    WriteStrNode(FText, aEntityNode, QStringLiteral("FText"));
    WriteStrNode(FStylehandle, aEntityNode, QStringLiteral("FStylehandle"));
    WriteIntNode(FDimensionType, aEntityNode, QStringLiteral("FDimensionType"));
    WriteStrNode(FBlockhandle, aEntityNode, QStringLiteral("FBlockhandle"));
}

// Most fields are set directly; the block handle is the exception and goes through a method of its
// own.
void TDimension_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("Flinedefpt"))
        Flinedefpt = ReadPoint(aNode);
    else if (aName == QLatin1String("Ftextmidpt"))
        Ftextmidpt = ReadPoint(aNode);
    else if (aName == QLatin1String("Fp2"))
        Fp2 = ReadPoint(aNode);
    else if (aName == QLatin1String("Fp3"))
        Fp3 = ReadPoint(aNode);
    else if (aName == QLatin1String("Fcloneinspt"))
        Fcloneinspt = ReadPoint(aNode);
    else if (aName == QLatin1String("FTextAngle"))
        FTextAngle = ReadFloatNode(aNode, 0.0);
    else if (aName == QLatin1String("FText"))
        ReadStrNode(aNode, QString(), FText);
    else if (aName == QLatin1String("FStylehandle"))
        ReadStrNode(aNode, QString(), FStylehandle);
    else if (aName == QLatin1String("FDimensionType"))
        FDimensionType = static_cast<std::int16_t>(ReadIntNode(aNode, 0));
    else if (aName == QLatin1String("FBlockhandle")) {
        // Read into a local first, because TakeStoredBlockHandle decides what becomes of a handle
        // that comes from a document. Writing to FBlockhandle here would bypass it.
        QString handle;
        ReadStrNode(aNode, QString(), handle);
        TakeStoredBlockHandle(handle);
    } else
        TCAD_Entity::LoadFieldFromXML(aName, aNode);
}

// The stored points, text and style may differ from those the dimension was last built with, so it
// is marked for rebuilding after the base class has finished.
void TDimension_::XMLLoaded()
{
    TCAD_Entity::XMLLoaded();
    MarkDirty();
}

// The line angle is the one field that this class adds to the common dimension fields.
void TDimensionLinear_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TDimension_::SaveFieldsToXML(aEntityNode);
    WriteFloatNode(aEntityNode, QStringLiteral("FAngleLines"), FAngleLines);
}

// Tests its single field and passes the rest to TDimension_, which in turn passes what it does not
// know to TCAD_Entity.
void TDimensionLinear_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    if (aName == QLatin1String("FAngleLines"))
        FAngleLines = ReadFloatNode(aNode, 0.0);
    else
        TDimension_::LoadFieldFromXML(aName, aNode);
}
