#pragma once

// The XML value codec of the CAD library. Every stored field is one small element carrying the
// field's name and its value as attributes ("int", "bool", "float", "str", "point3d"), so readers
// look fields up by name and skip what they do not know. Numbers always use '.' whatever the
// user's locale. A null QDomElement stands for a missing node.

#include "CADPointLists.h"
#include "CADTypes.h"
#include "Exception.h"

#include <QDomElement>
#include <QString>

#include <cstdint>
#include <functional>

// An XML text that cannot be read: not well-formed, nested too deep, or a missing root.
class EXMLError : public Exception
{
public:
    using Exception::Exception;
};

namespace CADUtilitiesXML {

// Sets "name"; nothing for a null node or an empty name.
void SetNameAttribute(QDomElement node, const QString& name);
// The name becomes empty first; false for a null node or one without "name".
bool GetNameAttribute(const QDomElement& node, QString& name);

void WriteIntNode(std::int32_t value, QDomElement parent, const QString& name);
// The default unless the node is an "int" whose "value" is a decimal integer.
std::int32_t ReadIntNode(const QDomElement& node, std::int32_t Default);

QString XMLBoolToStr(bool value);
// True for exactly "True", "Wahr", "Ja", "Yes" or "1".
bool XMLStrToBool(const QString& value);
void WriteBoolNode(bool value, QDomElement parent, const QString& name);
bool ReadBoolNode(const QDomElement& node, bool Default);

// The shortest text that reads back to the same double, '.' as separator, 'E' for the exponent.
QString FloatToXML(double value);
// False for a text that is no finite number written with '.'.
bool XMLToFloat(const QString& text, double& value);
void WriteFloatNode(QDomElement parent, const QString& name, double value);
double ReadFloatNode(const QDomElement& node, double Default);

void WriteStrNode(const QString& value, QDomElement parent, const QString& name);
void ReadStrNode(const QDomElement& node, const QString& Default, QString& value);

// Each coordinate attribute only when it is not exactly 0.
void WritePoint3DNode(const TPoint3D& point, QDomElement parent, const QString& name);
// Missing or unreadable coordinates are 0; the zero point for another element.
void ReadPoint3DNode(const QDomElement& node, TPoint3D& point);

// Both act only on an "entity" element; reading is false without a "kind" that is a byte.
bool WriteEntityKind(QDomElement node, std::uint8_t kind);
bool ReadEntityKind(const QDomElement& node, std::uint8_t& kind);

// The fields that differ from a new vertex's.
void WriteVertexNode(const TZVVertex& vertex, QDomElement parent, const QString& name);
bool ReadVertexNode(TZVVertex& vertex, const QDomElement& node);
QDomElement WriteCADListNode(const TCAD_List& list, QDomElement parent, const QString& name);
bool ReadCADListNode(TCAD_List& list, const QDomElement& node);
void WriteVertexListNode(const TVertexList& list, QDomElement parent, const QString& name);
bool ReadVertexListNode(TVertexList& list, const QDomElement& node);
void WriteFaceListNode(const TFaceList& faces, QDomElement parent);
TFaceList ReadFaceListNode(const QDomElement& node);
// Raises EConvertError for a vertex number that is no integer.
TPolyFace ReadPolyFaceNode(const QDomElement& node);

// Calls Visit with the name and element of every child element that has a "name" attribute.
void ForEachNamedChild(const QDomElement& node,
                       const std::function<void(const QString&, const QDomElement&)>& Visit);
// The children without a "name": the entities of a list, the blocks of a block list.
void ForEachUnnamedChild(const QDomElement& node, const std::function<void(const QDomElement&)>& Visit);

// Parses a whole document; raises EXMLError with the line and column of the fault, also for
// elements nested deeper than the formats ever need.
QDomDocument ParseXML(const QByteArray& text);
// False (and a null root) when the file does not exist; raises EXMLError for a file that is no
// XML. The returned root keeps its document alive.
bool OpenXMLFileRoot(const QString& FileName, QDomElement& Root);

} // namespace CADUtilitiesXML
