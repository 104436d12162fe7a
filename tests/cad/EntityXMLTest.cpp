// The XML value codec and the XML form of entities, entity lists, blocks and the block table.
#include "CADArc.h"
#include "CADAttrib.h"
#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADInsert.h"
#include "CADLWPolyline.h"
#include "CADLine.h"
#include "CADMText.h"
#include "CADPoint.h"
#include "CADText.h"
#include "CADUtilitiesXML.h"
#include "SysUtils.h"
#include "TestFiles.h"

#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace CADUtilitiesXML;

namespace {

// A DOM document holds a single top element. Tests that write several values need this common
// parent to append them to.
QDomElement Root(QDomDocument& document)
{
    QDomElement root = document.createElement(QStringLiteral("root"));
    document.appendChild(root);
    return root;
}

QDomElement Parse(const QString& text)
{
    // The text goes through the parser as UTF-8 bytes, so these short snippets take the same way
    // as the content of a file.
    return ParseXML(text.toUtf8()).documentElement();
}

// The elements with their attributes sorted, one per line: the document's own attribute order is
// not stable.
std::string Text(const QDomElement& node, int depth = 0)
{
    QStringList attributes;
    const QDomNamedNodeMap map = node.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
    attributes.sort();
    // The leading spaces show the depth, so a node that moved to another parent changes the text
    // even if nothing else did.
    std::string text = std::string(static_cast<std::size_t>(depth), ' ') + node.tagName().toStdString() + ' '
                       + attributes.join(QLatin1Char(' ')).toStdString() + '\n';
    // Only child elements are followed. Plain text inside an element is not part of the result, so
    // a difference there would go unnoticed by a comparison.
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        text += Text(child, depth + 1);
    return text;
}

// Puts the default locale back when the scope ends, including when an assertion leaves the test
// early. The default is shared by the whole process, so other tests would otherwise run with the
// changed one.
class RestoreLocale
{
public:
    ~RestoreLocale() { QLocale::setDefault(FLocale); }

private:
    // A default-constructed QLocale takes the default of that moment, so the object must be
    // created before the locale is changed.
    QLocale FLocale;
};

} // namespace

TEST(XMLCodec, FloatsUseAPointWhateverTheLocale)
{
    const RestoreLocale restore;
    // German writes 1.5 with a comma, so code that followed the locale would fail in both
    // directions. The point must be written, and "1,5" must be refused and give the default 7.0.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QDomDocument document;
    QDomElement root = Root(document);
    WriteFloatNode(root, QStringLiteral("f"), 1.5);
    EXPECT_EQ(root.firstChildElement().attribute(QStringLiteral("value")), QStringLiteral("1.5"));
    EXPECT_EQ(ReadFloatNode(Parse(QStringLiteral("<float value=\"1,5\"/>")), 7.0), 7.0);
    EXPECT_EQ(ReadFloatNode(Parse(QStringLiteral("<float value=\"1.5\"/>")), 7.0), 1.5);
}

TEST(XMLCodec, FloatsReadBackExactly)
{
    // Values that are hard to write without loss: fractions with no exact binary form, one very
    // close to zero and the largest double. Negative zero equals zero in the comparison, so its
    // sign is not checked.
    const double values[] = {0.1, 1.0 / 3.0, -2.5e-300, 1.7976931348623157e308, 123456789.123456789, -0.0};
    for (const double value : values) {
        QDomDocument document;
        QDomElement root = Root(document);
        WriteFloatNode(root, QStringLiteral("f"), value);
        const QString text = root.firstChildElement().attribute(QStringLiteral("value"));
        // Numbers are written in full without an exponent, even where that takes hundreds of
        // digits. The reader does accept an exponent, as the next test shows with 2.5E3.
        EXPECT_FALSE(text.contains(QLatin1Char('e'))) << text.toStdString();
        EXPECT_EQ(ReadFloatNode(root.firstChildElement(), 9.0), value) << text.toStdString();
    }
}

TEST(XMLCodec, ValueElementsGiveTheirDefaultWhenUnreadable)
{
    struct Case
    {
        const char* xml;
        double expected;
    };
    // The default 7.0 is given for a missing value, another element name, text that is no number,
    // "nan" and a number beyond the range of a double. Reading never fails with an exception here.
    const Case floats[] = {{"<float/>", 7.0},
                           {"<int value=\"2\"/>", 7.0},
                           {"<float value=\"x\"/>", 7.0},
                           {"<float value=\"nan\"/>", 7.0},
                           {"<float value=\"1e999\"/>", 7.0},
                           {"<float value=\"2.5E3\"/>", 2500.0}};
    for (const Case& c : floats)
        EXPECT_EQ(ReadFloatNode(Parse(QString::fromLatin1(c.xml)), 7.0), c.expected) << c.xml;
    // Integers follow the same rule: a fraction is not rounded but refused, and 99999999999 is
    // refused because it does not fit into 32 bits. A null element gives the default too.
    EXPECT_EQ(ReadIntNode(Parse(QStringLiteral("<int value=\"12\"/>")), 3), 12);
    EXPECT_EQ(ReadIntNode(Parse(QStringLiteral("<int value=\"1.5\"/>")), 3), 3);
    EXPECT_EQ(ReadIntNode(Parse(QStringLiteral("<int value=\"99999999999\"/>")), 3), 3);
    EXPECT_EQ(ReadIntNode(Parse(QStringLiteral("<float value=\"12\"/>")), 3), 3);
    EXPECT_EQ(ReadIntNode(QDomElement(), 3), 3);
    QString text;
    // A missing value attribute gives the default, whereas an empty one is a real value and gives
    // the empty text.
    ReadStrNode(Parse(QStringLiteral("<str name=\"a\"/>")), QStringLiteral("d"), text);
    EXPECT_EQ(text, QStringLiteral("d"));
    ReadStrNode(Parse(QStringLiteral("<str value=\"\"/>")), QStringLiteral("d"), text);
    EXPECT_EQ(text, QString());
}

TEST(XMLCodec, BoolsReadOnlyTheirTrueWords)
{
    // The words are compared with their exact case, so "True" and "Yes" are true while "true" and
    // "yes" are false. An unknown word means false and not the default.
    const std::pair<const char*, bool> cases[] = {{"true", false}, {"Wahr", true}, {"Ja", true},
                                                  {"Yes", true},   {"True", true}, {"1", true},
                                                  {"0", false},    {"yes", false}};
    for (const auto& [text, expected] : cases) {
        const QString xml = QStringLiteral("<bool value=\"%1\"/>").arg(QString::fromLatin1(text));
        // The default passed in is the opposite of the expected result, so a reader that merely
        // returned its default would fail in every row.
        EXPECT_EQ(ReadBoolNode(Parse(xml), !expected), expected) << text;
    }
    EXPECT_TRUE(ReadBoolNode(Parse(QStringLiteral("<bool/>")), true));
    EXPECT_EQ(XMLBoolToStr(true), QStringLiteral("1"));
    EXPECT_EQ(XMLBoolToStr(false), QStringLiteral("0"));
}

TEST(XMLCodec, PointsWriteOnlyTheirNonZeroCoordinates)
{
    QDomDocument document;
    QDomElement root = Root(document);
    WritePoint3DNode({0, 0, 0}, root, QStringLiteral("a"));
    // Negative zero counts as zero and is left out, so this element has just its name and z.
    WritePoint3DNode({0, -0.0, 2}, root, QStringLiteral("b"));
    const QDomElement a = root.firstChildElement();
    const QDomElement b = a.nextSiblingElement();
    EXPECT_EQ(a.attributes().count(), 1);
    EXPECT_EQ(a.attribute(QStringLiteral("name")), QStringLiteral("a"));
    EXPECT_EQ(b.attributes().count(), 2);
    EXPECT_EQ(b.attribute(QStringLiteral("z")), QStringLiteral("2"));
    // Starts with other numbers to show that coordinates absent from the element are set to zero
    // and do not keep their old value. The writer depends on this, because it leaves zeros out.
    TPoint3D p{9, 9, 9};
    ReadPoint3DNode(a, p);
    EXPECT_EQ(p, (TPoint3D{0, 0, 0}));
    // An unreadable coordinate becomes zero by itself and x is still taken. An element of another
    // name gives the zero point as a whole.
    ReadPoint3DNode(Parse(QStringLiteral("<point3d x=\"1\" y=\"q\"/>")), p);
    EXPECT_EQ(p, (TPoint3D{1, 0, 0}));
    ReadPoint3DNode(Parse(QStringLiteral("<int x=\"1\"/>")), p);
    EXPECT_EQ(p, (TPoint3D{0, 0, 0}));
}

TEST(XMLCodec, VerticesWriteOnlyWhatDiffersFromANewOne)
{
    QDomDocument document;
    QDomElement root = Root(document);
    // A new vertex has nothing that differs from its defaults, so only the element and its name
    // are written, with no children.
    WriteVertexNode(TZVVertex(), root, QStringLiteral("V"));
    const QDomElement empty = root.firstChildElement();
    EXPECT_EQ(empty.tagName(), QStringLiteral("zvvertex"));
    EXPECT_EQ(empty.attribute(QStringLiteral("name")), QStringLiteral("V"));
    EXPECT_FALSE(empty.hasChildNodes());

    TVertexList list;
    list.SetID(4);
    list.SetParentID(5);
    TZVVertex& v = list.NewItem();
    v.SetP({1, 2, 3});
    v.SetBulge(0.5);
    v.SetFlag72(7);
    v.SetHandle(QStringLiteral("1F"));
    WriteVertexListNode(list, root, QStringLiteral("L"));
    TVertexList read;
    // The root already holds the single vertex from above, so the list is its last child.
    ASSERT_TRUE(ReadVertexListNode(read, root.lastChildElement()));
    EXPECT_EQ(read.GetID(), 4);
    EXPECT_EQ(read.GetParentID(), 5);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.Items(0).GetP(), (TPoint3D{1, 2, 3}));
    EXPECT_EQ(read.Items(0).GetBulge(), 0.5);
    EXPECT_EQ(read.Items(0).GetFlag72(), 7);
    EXPECT_EQ(read.Items(0).GetHandle(), QStringLiteral("1F"));
    // The extrusion was never set, so the vertex read back must show the same default as a new
    // one.
    EXPECT_EQ(read.Items(0).GetExtrusion(), list.Items(0).GetExtrusion());
    EXPECT_FALSE(ReadVertexNode(v, Parse(QStringLiteral("<vertex/>"))));
}

TEST(XMLCodec, FacesReadTheirNumbersAndRefuseOtherText)
{
    QDomDocument document;
    QDomElement root = Root(document);
    // The negative index must keep its sign on the way through the file.
    const TFaceList faces = {TPolyFace{{1, 2, 3, 0}}, TPolyFace{{-4, 5, 6, 7}}};
    WriteFaceListNode(faces, root);
    EXPECT_EQ(ReadFaceListNode(root.firstChildElement()), faces);
    // The name of the list element is checked first, so the face inside is not read.
    EXPECT_TRUE(ReadFaceListNode(Parse(QStringLiteral("<other><polyface/></other>"))).empty());
    // Unlike the value elements, a face does not fall back to a default: a wrong corner number
    // would damage the shape unnoticed, so the reader throws.
    EXPECT_THROW(ReadPolyFaceNode(Parse(QStringLiteral("<polyface><nf1>x</nf1></polyface>"))), EConvertError);
}

TEST(XMLCodec, EntityKindActsOnlyOnEntityElements)
{
    std::uint8_t kind = 0;
    EXPECT_TRUE(ReadEntityKind(Parse(QStringLiteral("<entity kind=\"12\"/>")), kind));
    EXPECT_EQ(kind, 12);
    EXPECT_FALSE(ReadEntityKind(Parse(QStringLiteral("<entity/>")), kind));
    // The kind is stored in one byte, so 300 is refused and not cut down to 44. A missing kind or
    // another element name is refused as well.
    EXPECT_FALSE(ReadEntityKind(Parse(QStringLiteral("<entity kind=\"300\"/>")), kind));
    EXPECT_FALSE(ReadEntityKind(Parse(QStringLiteral("<block kind=\"2\"/>")), kind));
}

TEST(XMLCodec, OpeningFiles)
{
    // Qt replaces the X characters with unique ones and removes the directory when the object goes
    // out of scope.
    const QTemporaryDir temp(TestTempRoot() + QStringLiteral("/xml-XXXXXX"));
    QDomElement root;
    // A missing file is an ordinary result, reported by false and a null root. Malformed content
    // is treated differently and throws, as shown further down.
    EXPECT_FALSE(OpenXMLFileRoot(temp.filePath(QStringLiteral("missing.xml")), root));
    EXPECT_TRUE(root.isNull());

    const QString good = temp.filePath(QStringLiteral("good.xml"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><block name=\"B\"/>");
    // Closing writes the buffered bytes to disk; the reader opens the file by its name and would
    // otherwise find it empty.
    file.close();
    ASSERT_TRUE(OpenXMLFileRoot(good, root));
    EXPECT_EQ(root.tagName(), QStringLiteral("block"));

    const QString bad = temp.filePath(QStringLiteral("bad.xml"));
    QFile badFile(bad);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    badFile.write("<block><entity></block>");
    badFile.close();
    try {
        OpenXMLFileRoot(bad, root);
        // Reached only when no exception was thrown. The message must name the line, which is 1
        // here because the whole file is a single line.
        FAIL() << "malformed XML was read";
    } catch (const EXMLError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("line 1"))) << error.what();
    }
}

TEST(XMLCodec, NestingIsBounded)
{
    // A hundred nested elements, all properly closed, so the depth is the one reason to refuse
    // them. The limit guards code that walks the tree by recursion, such as Text above, against
    // running out of stack.
    QByteArray deep;
    for (int i = 0; i < 100; ++i)
        deep += "<a>";
    for (int i = 0; i < 100; ++i)
        deep += "</a>";
    EXPECT_THROW(ParseXML(deep), EXMLError);
}

namespace {

// Fixture for writing and reading entities. The list under test and the lists read back share one
// document, so layer and line type IDs mean the same on both sides.
class EntityXML : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }

    // The list written, read into a new list and written again must give the same text.
    void ExpectRoundTrip()
    {
        // Extents as a drawn list has them.
        for (const auto& entity : list)
            entity->CalcExtents();
        QDomDocument document;
        QDomElement root = Root(document);
        ASSERT_TRUE(list.SaveToXML(root, QStringLiteral("L")));
        TCAD_EntityList read(&doc, eltStandard);
        ASSERT_TRUE(read.LoadFromXML(root.firstChildElement()));
        // The counts must agree before the loop at the end, which uses the same index in both
        // lists.
        ASSERT_EQ(read.Count(), list.Count());
        QDomDocument again;
        QDomElement againRoot = Root(again);
        read.SaveToXML(againRoot, QStringLiteral("L"));
        // Compared as sorted text, because the order of attributes may differ between two
        // documents of equal content.
        EXPECT_EQ(Text(againRoot), Text(root));
        // Kept for the calling test, which reads the same XML once more to look at single fields.
        // If an assertion above has failed, it is left unset.
        saved = root;
        for (int i = 0; i < read.Count(); ++i)
            EXPECT_EQ(typeid(*read.GetEntity(i)).name(), typeid(*list.GetEntity(i)).name());
    }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
    QDomElement saved;
};

} // namespace

TEST_F(EntityXML, EveryKindKeepsItsBaseAndOwnFields)
{
    // A direction along none of the axes, so all three coordinates are written and have to survive
    // as fractions.
    const TPoint3D extr = CADUtilities::Normalize(TPoint3D{0.1, 0.2, 1.0});
    // The checks at the end address the entities by position: the point is 0, the circle 4, the
    // text 7, the insert 10 and the polyline 11. A new kind is best added after the last one, or
    // these numbers shift.
    TPoint_* point = list.AddPoint(2.0, 0, AxisZ3D, 0.5, 0.25, {1, 2, 3});
    point->SetColIndex(5);
    point->SetLineWidth(3);
    point->SetZVFlag(0x44);
    point->SetPrivateBrush(QStringLiteral("brush.png"));
    point->Tag = 17;
    list.AddLine(2, 1.0, 1, AxisZ3D, 1.0, {0.1, 0.2, 0.3}, {4, 5, 6});
    TRay_* ray = static_cast<TRay_*>(list.NewItem(ekRay));
    ray->SetP1({1, 1, 0});
    ray->SetP2({1, 0, 0});
    ray->Length = 12.5;
    // NewItem returns null for this kind, so the wider factory method is needed.
    list.NewItemOfKind(ekXLine);
    TCircle_* circle = static_cast<TCircle_*>(list.NewItem(ekCircle));
    circle->SetRadius(2.5);
    circle->SetTopRadius(1.5);
    circle->SetSegments(12);
    circle->SetThickness(3.0);
    circle->SetNormalDirection(ndInside);
    circle->SetExtrusion(extr);
    TArc_* arc = static_cast<TArc_*>(list.NewItem(ekArc));
    arc->SetRadius(1.0);
    arc->SetAngle(0.25);
    arc->SetEndAngle(std::numbers::pi);
    TEllipse_* ellipse = static_cast<TEllipse_*>(list.NewItem(ekEllipse));
    ellipse->SetP2({2, 0, 0});
    ellipse->SetRadius(0.5);
    ellipse->SetEndAngle(2 * std::numbers::pi);
    list.AddText(1, 1.0, 0, AxisZ3D, 0.0, 0.3, {1, 1, 0}, {2, 1, 0}, QStringLiteral("Text ä"),
                 QStringLiteral("STANDARD"), 2.5, 0.8, 0.1, 2, 1, 3);
    // The text contains a backslash and P, the code for a new paragraph in this kind of text, and
    // it must be stored as it is.
    TMText_* mtext = static_cast<TMText_*>(list.NewItem(ekMText));
    mtext->SetTextStr(QStringLiteral("Zeile\\PZwei"));
    TAttdef_* attdef = static_cast<TAttdef_*>(list.NewItem(ekAttdef));
    attdef->SetTagStr(QStringLiteral("TAG"));
    attdef->SetPromptstr(QStringLiteral("Wert?"));
    TInsert_* insert = list.AddInsert(1, 1.0, 0, AxisZ3D, 0.0, 0.5, QStringLiteral("B"), {3, 4, 0}, {2, 2, 1},
                                      1.5, 2.5, 1, 3, 2);
    // The attribute lives in the insert's own list, which is created on demand. In the XML this
    // gives an entity list nested inside an entity.
    TAttrib_* attrib = static_cast<TAttrib_*>(insert->PrepareAttribList().NewItem(ekAttrib));
    attrib->SetTagStr(QStringLiteral("NR"));
    attrib->SetTextStr(QStringLiteral("42"));
    // A closed polyline with a bulge of 0.5 at its second vertex, so one of its segments is an
    // arc.
    list.AddLWPolyLine(1, 1.0, 0, AxisZ3D, 0.5, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0.0, 0.5, 0.0}, 1, 0.25,
                       0.0);
    ExpectRoundTrip();

    // Spot checks that the geometry came back, not only the same text.
    TCAD_EntityList read(&doc, eltStandard);
    read.LoadFromXML(saved.firstChildElement());
    const auto* readPoint = dynamic_cast<TPoint_*>(read.GetEntity(0));
    ASSERT_NE(readPoint, nullptr);
    EXPECT_EQ(readPoint->GetP1(), (TPoint3D{1, 2, 3}));
    EXPECT_EQ(readPoint->GetEntityhandle(), point->GetEntityhandle());
    EXPECT_EQ(readPoint->Tag, 17);
    // The line was created with 1 as its third argument and is therefore hidden.
    EXPECT_FALSE(read.GetEntity(1)->GetVisibility());
    EXPECT_EQ(static_cast<TRay_*>(read.GetEntity(2))->Length, 12.5);
    EXPECT_EQ(read.GetEntity(3)->GetEntityKind(), ekXLine);
    const auto* readCircle = static_cast<TCircle_*>(read.GetEntity(4));
    EXPECT_EQ(readCircle->GetRadius(), 2.5);
    EXPECT_EQ(readCircle->GetExtrusion(), circle->GetExtrusion());
    // Extents and display points are compared with those of the circle that was written, so the
    // entity read back is ready for use and not just filled with fields.
    EXPECT_EQ(readCircle->MaxExtent(), circle->MaxExtent());
    EXPECT_EQ(readCircle->VirtualPoints().size(), circle->VirtualPoints().size());
    EXPECT_EQ(static_cast<TText_*>(read.GetEntity(7))->GetTextStr(), QStringLiteral("Text ä"));
    const auto* readInsert = static_cast<TInsert_*>(read.GetEntity(10));
    EXPECT_EQ(readInsert->GetBlockName(), QStringLiteral("B"));
    // Checked before it is dereferenced: the list of attributes is optional and null in an insert
    // that has none.
    ASSERT_NE(readInsert->AttribList(), nullptr);
    EXPECT_EQ(static_cast<TAttrib_*>(readInsert->AttribList()->GetEntity(0))->GetTextStr(),
              QStringLiteral("42"));
    const auto* readPolyline = static_cast<TLWPolyline_*>(read.GetEntity(11));
    EXPECT_EQ(readPolyline->VertexList().Count(), 3);
    EXPECT_EQ(readPolyline->VirtualPoints().size(),
              static_cast<const TLWPolyline_*>(list.GetEntity(11))->VirtualPoints().size());
}

TEST_F(EntityXML, ABasePointEntityWritesItsFourteenBaseChildrenFirst)
{
    list.AddPoint(1.0, 0, AxisZ3D, 0.0, 0.0, {0, 0, 0});
    QDomDocument document;
    QDomElement root = Root(document);
    list.SaveToXML(root, QString());
    const QDomElement entity = root.firstChildElement().firstChildElement(QStringLiteral("entity"));
    // An empty name writes no attribute at all, in contrast to one with an empty value.
    EXPECT_FALSE(entity.hasAttribute(QStringLiteral("name")));
    EXPECT_EQ(entity.attribute(QStringLiteral("kind")), QStringLiteral("1"));
    // The first fourteen names belong to the base and the last two to the point itself. The order
    // is part of the file form, so a field added to the base before these changes what the test
    // expects.
    const char* expected[] = {"FColIndex",   "FLayerID",   "FLineTypID",    "FLineTypScale",
                              "FVisibility", "FLineWidth", "FEntityHandle", "FZVFlag",
                              "FTag",        "FThickness", "FPrivateBrush", "FExtrusion",
                              "FMaxExtent",  "FMinExtent", "Fp1",           "FAngle"};
    QDomElement child = entity.firstChildElement();
    for (const char* name : expected) {
        ASSERT_FALSE(child.isNull()) << name;
        EXPECT_EQ(child.attribute(QStringLiteral("name")), QString::fromLatin1(name));
        child = child.nextSiblingElement();
    }
    // Finds the first child with this tag, which is the extrusion because it comes before the
    // extents and the points.
    const QDomElement extrusion = entity.firstChildElement(QStringLiteral("point3d"));
    EXPECT_EQ(extrusion.attribute(QStringLiteral("name")), QStringLiteral("FExtrusion"));
    // The name and z are all there is: the extrusion is (0, 0, 1), and zero coordinates are left
    // out.
    EXPECT_EQ(extrusion.attributes().count(), 2);
    EXPECT_EQ(extrusion.attribute(QStringLiteral("z")), QStringLiteral("1"));
}

TEST_F(EntityXML, AnEmptyListWritesFiveValuesAndReadsBackEmpty)
{
    QDomDocument document;
    QDomElement root = Root(document);
    EXPECT_TRUE(list.SaveToXML(root, QString()));
    const QDomElement node = root.firstChildElement();
    EXPECT_EQ(node.tagName(), QStringLiteral("entitylist"));
    EXPECT_FALSE(node.hasAttribute(QStringLiteral("name")));
    // The list's own five integers are written even when there are no entities.
    EXPECT_EQ(node.childNodes().count(), 5);
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        EXPECT_EQ(child.tagName(), QStringLiteral("int"));
    // Added after saving, so the empty result shows that loading replaces the content and does not
    // append to it.
    list.AddLine(1, 1.0, 0, AxisZ3D, 0.0, {}, {1, 0, 0});
    EXPECT_TRUE(list.LoadFromXML(node));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.AccessFlag(), 0);
}

TEST_F(EntityXML, UnknownKindsAreSkippedAndOtherElementsRefused)
{
    // Of the five children after the two integers, the two entities of kind 2 are taken. Kind 10,
    // the entity without a kind and the element with another name are passed over without making
    // the load fail.
    const QDomElement node = Parse(QStringLiteral("<entitylist>"
                                                  "<int name=\"accessflag\" value=\"5\"/>"
                                                  "<int name=\"FListFlag\" value=\"9\"/>"
                                                  "<entity kind=\"2\"/><entity kind=\"10\"/><entity/>"
                                                  "<other kind=\"2\"/><entity kind=\"2\"/></entitylist>"));
    EXPECT_TRUE(list.LoadFromXML(node));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetEntity(0)->GetEntityKind(), ekLine);
    EXPECT_EQ(list.GetEntity(1)->GetEntityKind(), ekLine);
    EXPECT_EQ(list.ListFlag, 9);
    // The file says 5, but the access flag is not taken from it and stays 0 after loading, while
    // the list flag 9 is.
    EXPECT_EQ(list.AccessFlag(), 0);
    // An element of another name returns false and still leaves the list empty: the two lines read
    // before are gone.
    EXPECT_FALSE(list.LoadFromXML(Parse(QStringLiteral("<block/>"))));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.LoadFromXML(QDomElement()));
}

TEST_F(EntityXML, BlocksReadTheirBasePointAndEntities)
{
    TCAD_Block* block = doc.Blockliste->NewItemFromXML(
        Parse(QStringLiteral("<block><str name=\"FBlockName\" value=\"Rail\"/>"
                             "<point3d name=\"FBasePoint\" x=\"5\"/><int name=\"FBlockFlag\" value=\"2\"/>"
                             "<str name=\"FHandle\" value=\"2A\"/>"
                             "<entitylist name=\"FEntityList\"><entity kind=\"2\"/></entitylist></block>")));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetBlockName(), QStringLiteral("Rail"));
    EXPECT_EQ(block->GetHandle(), QStringLiteral("2A"));
    EXPECT_EQ(block->GetBlockFlag(), 2);
    // The translation is the negated base point, so x = 5 gives -5 in the fourth row. It moves the
    // base point to the origin, and the coordinates missing from the element count as zero.
    EXPECT_EQ(block->TranslationMatrix().val[3][0], -5.0);
    EXPECT_EQ(block->TranslationMatrix().val[3][1], 0.0);
    EXPECT_EQ(block->TranslationMatrix().val[3][2], 0.0);
    EXPECT_EQ(block->TranslationMatrix().val[3][3], 1.0);
    EXPECT_EQ(block->EntityList().Count(), 1);
    // The list inside a block must be of block type, since ByBlock colours and line types are
    // resolved by it.
    EXPECT_EQ(block->EntityList().ListType(), eltBlock);

    // A refused element must not leave a new, empty block behind in the table.
    const int count = doc.Blockliste->Count();
    EXPECT_EQ(doc.Blockliste->NewItemFromXML(Parse(QStringLiteral("<entity/>"))), nullptr);
    EXPECT_EQ(doc.Blockliste->Count(), count);
}

TEST_F(EntityXML, TheBlockTableRoundTrips)
{
    TCAD_Block* block = doc.Blockliste->NewItem();
    block->SetBlockName(QStringLiteral("A"));
    block->EntityList().AddLine(1, 1.0, 0, AxisZ3D, 0.0, {0, 0, 0}, {1, 2, 3});
    doc.Blockliste->NewItem()->SetBlockName(QStringLiteral("B"));
    doc.Blockliste->SortOrder = 7;
    QDomDocument document;
    QDomElement root = Root(document);
    ASSERT_TRUE(doc.Blockliste->SaveToXML(root, QStringLiteral("Blocks")));

    // Loading into a second document shows that the XML alone is enough and that nothing refers
    // back to the first one.
    TCAD_Document other;
    other.New(true);
    ASSERT_TRUE(other.Blockliste->LoadFromXML(root.firstChildElement()));
    ASSERT_EQ(other.Blockliste->Count(), doc.Blockliste->Count());
    EXPECT_EQ(other.Blockliste->SortOrder, 7);
    // Found by name and not by position, which also checks that the names were read.
    TCAD_Block* read = other.Blockliste->GetBlockByName(QStringLiteral("A"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->EntityList().Count(), 1);
    EXPECT_EQ(static_cast<TLine_*>(read->EntityList().GetEntity(0))->GetP2(), (TPoint3D{1, 2, 3}));
    // As with entity lists, an element of another name fails and leaves the table empty.
    EXPECT_FALSE(other.Blockliste->LoadFromXML(Parse(QStringLiteral("<block/>"))));
    EXPECT_EQ(other.Blockliste->Count(), 0);
}

TEST_F(EntityXML, BlocksFromFiles)
{
    const QTemporaryDir temp(TestTempRoot() + QStringLiteral("/xml-XXXXXX"));
    // A missing file gives null without an exception, in line with OpenXMLFileRoot returning false
    // for it.
    EXPECT_EQ(doc.Blockliste->NewItemFromXMLFile(temp.filePath(QStringLiteral("none.xml"))), nullptr);
    const QString path = temp.filePath(QStringLiteral("block.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A block with nothing but its name is enough: base point, flag and entity list may all be
    // absent.
    file.write("<block><str name=\"FBlockName\" value=\"F\"/></block>");
    file.close();
    TCAD_Block* block = doc.Blockliste->NewItemFromXMLFile(path);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetBlockName(), QStringLiteral("F"));
}
