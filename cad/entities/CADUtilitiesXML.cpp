/*
 * Converts field values to small tagged XML elements and back, and parses whole XML texts. The
 * writers of single values go through AppendValueElement and their readers through ValueOf, so a
 * wrong tag or a missing value ends in the caller's default instead of an error. Vertices and
 * vertex lists are composed of those values, and ForEachNamedChild hands their fields to the
 * reader by name, so the order of fields in the text does not matter. Texts enter through
 * ParseXML, which bounds the nesting before it builds a tree; OpenXMLFileRoot puts the file name
 * in front of its errors.
 */
#include "CADUtilitiesXML.h"

#include "SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace CADUtilitiesXML {

namespace {

const QString NameAttr = QStringLiteral("name");
const QString ValueAttr = QStringLiteral("value");

// The formats nest blocks, lists, entities and their value elements; nothing needs more.
constexpr int MaxNesting = 64;

// QDomElement is a shared handle, so the element returned is the one now in the tree. That is also
// why the public writers can take their parent by value and still change the caller's document.
QDomElement AppendValueElement(QDomElement& parent, const QString& tag, const QString& name,
                               const QString& value)
{
    QDomElement element = parent.ownerDocument().createElement(tag);
    SetNameAttribute(element, name);
    // Set even for an empty value: the attribute's presence is what ValueOf tests, so an empty
    // string reads back as empty and not as the default.
    element.setAttribute(ValueAttr, value);
    parent.appendChild(element);
    return element;
}

// The "value" of an element of the given tag; false for another tag or no value.
bool ValueOf(const QDomElement& node, const QString& tag, QString& value)
{
    // On false the output keeps what it held; callers supply the default themselves.
    if (node.isNull() || node.tagName() != tag || !node.hasAttribute(ValueAttr))
        return false;
    value = node.attribute(ValueAttr);
    return true;
}

bool NearZero(const TPoint3D& p)
{
    // The limit is per axis and inclusive: (1e-11, 0, 0) counts as zero, (1e-9, 0, 0) does not. A
    // NaN coordinate fails the comparison and so is not near zero.
    return std::abs(p.x) <= 1e-10 && std::abs(p.y) <= 1e-10 && std::abs(p.z) <= 1e-10;
}

} // namespace

void SetNameAttribute(QDomElement node, const QString& name)
{
    if (!node.isNull() && !name.isEmpty())
        node.setAttribute(NameAttr, name);
}

bool GetNameAttribute(const QDomElement& node, QString& name)
{
    name.clear();
    if (node.isNull() || !node.hasAttribute(NameAttr))
        return false;
    // An attribute that is present but empty still counts as a name, so the result is true with an
    // empty string.
    name = node.attribute(NameAttr);
    return true;
}

void WriteIntNode(std::int32_t value, QDomElement parent, const QString& name)
{
    AppendValueElement(parent, QStringLiteral("int"), name, QString::number(value));
}

std::int32_t ReadIntNode(const QDomElement& node, std::int32_t Default)
{
    QString text;
    if (!ValueOf(node, QStringLiteral("int"), text))
        return Default;
    bool ok = false;
    // Base 10 and 32 bits: "0x10", "3.5" and "2147483648" all fail the conversion and give the
    // default.
    const std::int32_t value = text.toInt(&ok, 10);
    return ok ? value : Default;
}

QString XMLBoolToStr(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool XMLStrToBool(const QString& value)
{
    // The comparison is case-sensitive, and other texts are false: "true" in lower case reads as
    // false.
    return value == QLatin1String("True") || value == QLatin1String("Wahr") || value == QLatin1String("Ja")
           || value == QLatin1String("Yes") || value == QLatin1String("1");
}

void WriteBoolNode(bool value, QDomElement parent, const QString& name)
{
    AppendValueElement(parent, QStringLiteral("bool"), name, XMLBoolToStr(value));
}

bool ReadBoolNode(const QDomElement& node, bool Default)
{
    QString text;
    // The default stands in for a missing or foreign node only. A "bool" element with an unknown
    // text gives false, even when the default is true.
    return ValueOf(node, QStringLiteral("bool"), text) ? XMLStrToBool(text) : Default;
}

QString FloatToXML(double value)
{
    return QString::number(value, 'G', QLocale::FloatingPointShortest);
}

bool XMLToFloat(const QString& text, double& value)
{
    // QString's conversion is the C locale's without group separators: "1,5" is no number.
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    // Qt converts the spellings of infinity and NaN successfully, so the finite test is needed to
    // keep them out of the geometry. On failure the output is left as it was.
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

void WriteFloatNode(QDomElement parent, const QString& name, double value)
{
    AppendValueElement(parent, QStringLiteral("float"), name, FloatToXML(value));
}

double ReadFloatNode(const QDomElement& node, double Default)
{
    QString text;
    double value = Default;
    // The tag is checked before the text is parsed; a failure of either gives the default, so a
    // damaged number cannot be told from a missing one.
    if (!ValueOf(node, QStringLiteral("float"), text) || !XMLToFloat(text, value))
        return Default;
    return value;
}

void WriteStrNode(const QString& value, QDomElement parent, const QString& name)
{
    AppendValueElement(parent, QStringLiteral("str"), name, value);
}

void ReadStrNode(const QDomElement& node, const QString& Default, QString& value)
{
    // A failed ValueOf has not touched the output, so the default must be assigned here, or the
    // caller would keep an old string.
    if (!ValueOf(node, QStringLiteral("str"), value))
        value = Default;
}

void WritePoint3DNode(const TPoint3D& point, QDomElement parent, const QString& name)
{
    // The coordinates are attributes of one element instead of a "value". The point (0, 2.5, 0)
    // becomes an element with just y="2.5", and the zero point one with no coordinates at all,
    // which still records that the field was stored.
    QDomElement element = parent.ownerDocument().createElement(QStringLiteral("point3d"));
    SetNameAttribute(element, name);
    // -0.0 compares equal to 0 and is left out like it.
    if (point.x != 0.0)
        element.setAttribute(QStringLiteral("x"), FloatToXML(point.x));
    if (point.y != 0.0)
        element.setAttribute(QStringLiteral("y"), FloatToXML(point.y));
    if (point.z != 0.0)
        element.setAttribute(QStringLiteral("z"), FloatToXML(point.z));
    parent.appendChild(element);
}

void ReadPoint3DNode(const QDomElement& node, TPoint3D& point)
{
    // Reset before the tag test, so a point that held other coordinates does not survive a missing
    // node.
    point = TPoint3D{};
    if (node.isNull() || node.tagName() != QLatin1String("point3d"))
        return;
    const auto coordinate = [&node](const QString& attr) {
        double value = 0.0;
        // An absent attribute comes back as empty text, which is no number, so it takes the same
        // path as an unreadable one. One bad coordinate does not disturb the other two.
        return XMLToFloat(node.attribute(attr), value) ? value : 0.0;
    };
    point.x = coordinate(QStringLiteral("x"));
    point.y = coordinate(QStringLiteral("y"));
    point.z = coordinate(QStringLiteral("z"));
}

bool WriteEntityKind(QDomElement node, std::uint8_t kind)
{
    if (node.isNull() || node.tagName() != QLatin1String("entity"))
        return false;
    node.setAttribute(QStringLiteral("kind"), QString::number(kind));
    return true;
}

bool ReadEntityKind(const QDomElement& node, std::uint8_t& kind)
{
    if (node.isNull() || node.tagName() != QLatin1String("entity")
        || !node.hasAttribute(QStringLiteral("kind")))
        return false;
    bool ok = false;
    const uint value = node.attribute(QStringLiteral("kind")).toUInt(&ok, 10);
    // Checked before the cast, which would otherwise wrap: 300 would turn into kind 44. On false
    // the caller's kind is unchanged.
    if (!ok || value > std::numeric_limits<std::uint8_t>::max())
        return false;
    kind = static_cast<std::uint8_t>(value);
    return true;
}

// Fields at zero are left out, so the result is complete only for a reader that starts from a
// zeroed vertex, as ReadVertexListNode does.
void WriteVertexNode(const TZVVertex& vertex, QDomElement parent, const QString& name)
{
    QDomElement element = parent.ownerDocument().createElement(QStringLiteral("zvvertex"));
    SetNameAttribute(element, name);
    parent.appendChild(element);
    if (!vertex.GetHandle().isEmpty())
        WriteStrNode(vertex.GetHandle(), element, QStringLiteral("FHandle"));
    const std::int32_t flags[] = {vertex.GetFlag70(), vertex.GetFlag71(), vertex.GetFlag72(),
                                  vertex.GetFlag73(), vertex.GetFlag74()};
    for (int i = 0; i < 5; ++i) {
        // The index forms the last digit of the name, so the array must stay in the order 70 to
        // 74: index 2 writes "FFlag72" from GetFlag72.
        if (flags[i] != 0)
            WriteIntNode(flags[i], element, QStringLiteral("FFlag7%1").arg(i));
    }
    const std::pair<const char*, double> floats[] = {{"FStartwidth", vertex.GetStartwidth()},
                                                     {"FEndwidth", vertex.GetEndwidth()},
                                                     {"FBulge", vertex.GetBulge()},
                                                     {"FTangente", vertex.GetTangente()}};
    for (const auto& [field, value] : floats) {
        if (value != 0.0)
            WriteFloatNode(element, QString::fromLatin1(field), value);
    }
    // Unlike the exact test inside WritePoint3DNode, this one has a tolerance: a position within
    // 1e-10 of the origin on each axis is dropped and reads back as exactly zero.
    if (!NearZero(vertex.GetP()))
        WritePoint3DNode(vertex.GetP(), element, QStringLiteral("FP"));
    if (!NearZero(vertex.GetExtrusion()))
        WritePoint3DNode(vertex.GetExtrusion(), element, QStringLiteral("FExtrusion"));
}

// Sets the fields found among the children and leaves the others as they were, so a vertex that is
// reused must be reset by the caller. An unreadable field value becomes 0 or empty and does not
// make the result false.
bool ReadVertexNode(TZVVertex& vertex, const QDomElement& node)
{
    if (node.isNull() || node.tagName() != QLatin1String("zvvertex"))
        return false;
    // These names must match the ones WriteVertexNode produces; a field added there without a
    // branch here would be dropped silently on loading.
    ForEachNamedChild(node, [&vertex](const QString& name, const QDomElement& child) {
        TPoint3D point;
        QString text;
        if (name == QLatin1String("FHandle")) {
            ReadStrNode(child, QString(), text);
            vertex.SetHandle(text);
        } else if (name == QLatin1String("FFlag70")) {
            vertex.SetFlag70(ReadIntNode(child, 0));
        } else if (name == QLatin1String("FFlag71")) {
            vertex.SetFlag71(ReadIntNode(child, 0));
        } else if (name == QLatin1String("FFlag72")) {
            vertex.SetFlag72(ReadIntNode(child, 0));
        } else if (name == QLatin1String("FFlag73")) {
            vertex.SetFlag73(ReadIntNode(child, 0));
        } else if (name == QLatin1String("FFlag74")) {
            vertex.SetFlag74(ReadIntNode(child, 0));
        } else if (name == QLatin1String("FStartwidth")) {
            vertex.SetStartwidth(ReadFloatNode(child, 0.0));
        } else if (name == QLatin1String("FEndwidth")) {
            vertex.SetEndwidth(ReadFloatNode(child, 0.0));
        } else if (name == QLatin1String("FBulge")) {
            vertex.SetBulge(ReadFloatNode(child, 0.0));
        } else if (name == QLatin1String("FTangente")) {
            vertex.SetTangente(ReadFloatNode(child, 0.0));
        } else if (name == QLatin1String("FP")) {
            ReadPoint3DNode(child, point);
            vertex.SetP(point);
        } else if (name == QLatin1String("FExtrusion")) {
            ReadPoint3DNode(child, point);
            vertex.SetExtrusion(point);
        }
    });
    return true;
}

QDomElement WriteCADListNode(const TCAD_List& list, QDomElement parent, const QString& name)
{
    QDomElement element = parent.ownerDocument().createElement(QStringLiteral("cadlist"));
    SetNameAttribute(element, name);
    parent.appendChild(element);
    // Both IDs are written even when 0, so a written list has child elements even if it holds no
    // items.
    WriteIntNode(list.GetID(), element, QStringLiteral("FID"));
    WriteIntNode(list.GetParentID(), element, QStringLiteral("FParentID"));
    return element;
}

bool ReadCADListNode(TCAD_List& list, const QDomElement& node)
{
    if (node.isNull() || node.tagName() != QLatin1String("cadlist"))
        return false;
    // An ID without its element keeps the list's current value; one with an unreadable value
    // becomes 0.
    ForEachNamedChild(node, [&list](const QString& name, const QDomElement& child) {
        if (name == QLatin1String("FID"))
            list.SetID(ReadIntNode(child, 0));
        else if (name == QLatin1String("FParentID"))
            list.SetParentID(ReadIntNode(child, 0));
    });
    return true;
}

void WriteVertexListNode(const TVertexList& list, QDomElement parent, const QString& name)
{
    QDomElement element = WriteCADListNode(list, parent, name);
    // The vertices carry the list's own name and sit beside the two ID elements; the reader tells
    // them apart by tag.
    for (int i = 0; i < list.Count(); ++i)
        WriteVertexNode(list.Items(i), element, name);
}

bool ReadVertexListNode(TVertexList& list, const QDomElement& node)
{
    const bool header = ReadCADListNode(list, node);
    // The list is emptied whatever the node is, so a failed read leaves no old vertices behind.
    list.Clear();
    if (node.isNull() || node.tagName() != QLatin1String("cadlist") || !node.hasChildNodes())
        return header;
    bool result = true;
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Passes over the "int" elements with the IDs, which ReadCADListNode has already taken.
        if (child.tagName() != QLatin1String("zvvertex"))
            continue;
        TZVVertex& vertex = list.NewItem();
        // Read into a vertex with every field zero, as the writer compares against.
        vertex = TZVVertex();
        // The read stands left of the && so that it runs for each vertex, also after an earlier
        // one gave false.
        result = ReadVertexNode(vertex, child) && result;
    }
    return result;
}

// Faces use another layout than the value elements: no names, and the four numbers as text content
// of "nf1" to "nf4". Zeros are written too.
void WriteFaceListNode(const TFaceList& faces, QDomElement parent)
{
    QDomDocument document = parent.ownerDocument();
    QDomElement list = document.createElement(QStringLiteral("facelist"));
    parent.appendChild(list);
    for (const TPolyFace& face : faces) {
        QDomElement element = document.createElement(QStringLiteral("polyface"));
        list.appendChild(element);
        for (int i = 0; i < 4; ++i) {
            QDomElement number = document.createElement(QStringLiteral("nf%1").arg(i + 1));
            number.appendChild(
                document.createTextNode(QString::number(face.nf[static_cast<std::size_t>(i)])));
            element.appendChild(number);
        }
    }
}

TFaceList ReadFaceListNode(const QDomElement& node)
{
    TFaceList faces;
    if (node.isNull() || !node.hasChildNodes() || node.tagName() != QLatin1String("facelist"))
        return faces;
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        faces.push_back(ReadPolyFaceNode(child));
    return faces;
}

TPolyFace ReadPolyFaceNode(const QDomElement& node)
{
    TPolyFace face;
    if (node.isNull() || !node.hasChildNodes() || node.tagName() != QLatin1String("polyface"))
        return face;
    for (int i = 0; i < 4; ++i) {
        const QDomElement number = node.firstChildElement(QStringLiteral("nf%1").arg(i + 1));
        // A missing number keeps the value of a new TPolyFace. The conversion error for a bad one
        // is not caught here or in ReadFaceListNode, so it ends the reading of the whole list.
        if (!number.isNull())
            face.nf[static_cast<std::size_t>(i)] = SysUtils::StrToInt(number.text());
    }
    return face;
}

void ForEachNamedChild(const QDomElement& node,
                       const std::function<void(const QString&, const QDomElement&)>& Visit)
{
    QString name;
    // Walks direct children only. The next sibling is taken from the child after Visit has run, so
    // a visitor must not remove the child from its parent, or the walk would end there.
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (GetNameAttribute(child, name))
            Visit(name, child);
    }
}

void ForEachUnnamedChild(const QDomElement& node, const std::function<void(const QDomElement&)>& Visit)
{
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // The test is for the attribute itself, so an element with an empty name belongs to
        // ForEachNamedChild; no child is visited by both walks.
        if (!child.hasAttribute(NameAttr))
            Visit(child);
    }
}

QDomDocument ParseXML(const QByteArray& text)
{
    // A first pass bounds the nesting before the document tree is built.
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The depth grows on start elements only, thanks to the short circuit. The root is depth
        // 1, so 64 nested elements pass and the 65th raises.
        if (token == QXmlStreamReader::StartElement && ++depth > MaxNesting)
            throw EXMLError(QStringLiteral("XML nested deeper than %1 elements at line %2, column %3")
                                .arg(MaxNesting)
                                .arg(reader.lineNumber())
                                .arg(reader.columnNumber()));
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // An error also ends the loop above, so it must be asked for here, before the text is handed
    // on.
    if (reader.hasError())
        throw EXMLError(QStringLiteral("Invalid XML at line %1, column %2: %3")
                            .arg(reader.lineNumber())
                            .arg(reader.columnNumber())
                            .arg(reader.errorString()));
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // The tree builder parses the text again and can refuse it on its own account, so its position
    // and message are reported in the same form.
    if (!document.setContent(text, &message, &line, &column))
        throw EXMLError(
            QStringLiteral("Invalid XML at line %1, column %2: %3").arg(line).arg(column).arg(message));
    return document;
}

bool OpenXMLFileRoot(const QString& FileName, QDomElement& Root)
{
    // Cleared first, so the caller holds no root of an earlier file when this returns false or
    // raises.
    Root = QDomElement();
    if (!QFileInfo::exists(FileName))
        return false;
    QFile file(FileName);
    // A file that exists but cannot be opened is an error, while a missing one is just false.
    if (!file.open(QIODevice::ReadOnly))
        throw EXMLError(QStringLiteral("Cannot read \"%1\": %2").arg(FileName, file.errorString()));
    try {
        Root = ParseXML(file.readAll()).documentElement();
    } catch (const EXMLError& error) {
        // Raised anew because ParseXML knows the line and column but not the file.
        throw EXMLError(QStringLiteral("\"%1\": %2").arg(FileName, error.Message()));
    }
    return true;
}

} // namespace CADUtilitiesXML
