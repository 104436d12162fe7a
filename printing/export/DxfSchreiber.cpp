/*
 * Writes a drawing as ASCII DXF text and saves it to a file. dxflib supplies the standard tables
 * and simple entities; the rest is written group code by group code. TSchreiber puts out the
 * sections in a fixed order, and this matters: the tables note the handles of the text style and
 * the block records, to which later parts refer. Each dimension appears twice, as a block with its
 * visible lines and as a DIMENSION entity naming that block. Solids, circles and texts use
 * coordinates of the roof's own system, lines use world coordinates.
 */
#include "DxfSchreiber.h"

#include <QSaveFile>

#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

EDxfExportError::~EDxfExportError() = default;

namespace DxfSchreiber {
namespace {

using AcadZeichnung::TBemassung;
using AcadZeichnung::TFlaeche;
using AcadZeichnung::TZeichnung;

// dxflib gives the standard block records and the layouts of the drawing fixed handles; the objects
// written here refer to them.
constexpr int HandleModelSpace = 0x1F;
constexpr int HandlePaperSpace = 0x1B;
constexpr int HandlePaperSpace0 = 0x23;
constexpr int HandleLayoutModel = 0x22;
constexpr int HandleLayout1 = 0x1E;
constexpr int HandleLayout2 = 0x26;
// Objekte() writes these as the objects' own handles, so each must stay unique in the file, also
// against the handles dxflib counts up.
constexpr int HandleRootDictionary = 0x0C;
constexpr int HandleGroups = 0x0D;
constexpr int HandlePlotStyles = 0x0E;
constexpr int HandlePlotStyleNormal = 0x0F;
constexpr int HandleMlineStyles = 0x17;
constexpr int HandleMlineStandard = 0x18;
constexpr int HandlePlotSettings = 0x19;
constexpr int HandleLayouts = 0x1A;

// Parts of a dimension block use this colour and so take on the colour of the DIMENSION entity,
// which in turn follows its layer.
constexpr int FarbeByBlock = 0;
constexpr int FarbeByLayer = 256;
constexpr int BreiteByLayer = -1;
constexpr int BreiteStandard = -3;

// Text height and arrow size of the dimension style before scaling; offset and overshoot of the
// extension lines.
constexpr double TextHoehe = 2.5;
// Sizes here are multiplied by the dimension scale of 25: an arrow of 2.5 is 62.5 mm long in the
// model.
constexpr double PfeilGroesse = 2.5;
constexpr double HilfslinienAbstand = 0.625;
constexpr double HilfslinienUeberstand = 1.25;

double Skalar(const TPoint3D& a, const TPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
TPoint3D Kreuz(const TPoint3D& a, const TPoint3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Betrag(const TPoint3D& a)
{
    return std::sqrt(Skalar(a, a));
}
// A zero vector comes back as zero instead of NaN, so dimensions without length can pass through
// the geometry below.
TPoint3D Einheit(const TPoint3D& a)
{
    const double l = Betrag(a);
    return l > 0.0 ? a * (1.0 / l) : TPoint3D{};
}

// The object coordinate system of an extrusion (the arbitrary-axis rule of the format).
class TOcs
{
public:
    explicit TOcs(const TPoint3D& Normale)
        : FN(Einheit(Normale))
    {
        const double grenze = 1.0 / 64.0;
        // The helper axis must not be parallel to the normal, or the cross product vanishes; for a
        // nearly vertical normal Y replaces Z. At a pitch of 30 degrees the normal is (0, -0.5,
        // 0.866), Z is taken, and the axes become (1, 0, 0) along the eaves and (0, 0.866, 0.5) up
        // the slope. Readers apply the same rule to group 210, so the threshold must not be
        // changed.
        const TPoint3D w =
            std::abs(FN.x) < grenze && std::abs(FN.y) < grenze ? TPoint3D{0, 1, 0} : TPoint3D{0, 0, 1};
        FAx = Einheit(Kreuz(w, FN));
        FAy = Einheit(Kreuz(FN, FAx));
    }
    const TPoint3D& N() const { return FN; }
    // Projects onto the three unit axes. The third value is the height along the normal and is the
    // same for all points of one plane parallel to the roof.
    TPoint3D Von(const TPoint3D& p) const { return {Skalar(p, FAx), Skalar(p, FAy), Skalar(p, FN)}; }
    // Angle of a world direction in the plane of the system, degrees.
    double Winkel(const TPoint3D& Richtung) const
    {
        return std::atan2(Skalar(Richtung, FAy), Skalar(Richtung, FAx)) * 180.0 / M_PI;
    }

private:
    TPoint3D FN;
    TPoint3D FAx;
    TPoint3D FAy;
};

// dxflib's writer, collecting the text in memory instead of opening a file.
class TDxfText : public DL_WriterA
{
public:
    // AC1015 is the R2000 version. The overrides below receive the values that dxflib's helpers
    // write, so its standard parts and the hand-written ones end up in the same text in call
    // order.
    TDxfText()
        : DL_WriterA("", DL_Codes::AC1015)
    {}

    void dxfReal(int gc, double value) const override
    {
        Code(gc);
        // 17 significant digits bring a double back unchanged, and QByteArray::number writes a
        // decimal point whatever the locale.
        FText += QByteArray::number(value, 'g', 17).toStdString();
        FText += '\n';
    }
    void dxfInt(int gc, int value) const override
    {
        Code(gc);
        FText += std::to_string(value);
        FText += '\n';
    }
    void dxfHex(int gc, int value) const override
    {
        Code(gc);
        FText += QByteArray::number(value, 16).toUpper().toStdString();
        FText += '\n';
    }
    // Both string overloads are overridden so that literals and std::string values take the same
    // path; value must not be null.
    void dxfString(int gc, const char* value) const override { dxfString(gc, std::string(value)); }
    void dxfString(int gc, const std::string& value) const override
    {
        Code(gc);
        FText += value;
        FText += '\n';
    }

    void Punkt(int gc, const TPoint3D& p) const { coord(gc, p.x, p.y, p.z); }
    void Text(int gc, const QString& value) const { dxfString(gc, value.toStdString()); }
    QByteArray Bytes() const { return QByteArray::fromStdString(FText); }

private:
    void Code(int gc) const
    {
        const std::string code = std::to_string(gc);
        // Right-aligns the group code to three places: 0 is padded with two blanks, 70 with one,
        // 330 with none.
        FText.append(code.size() < 3 ? 3 - code.size() : 0, ' ');
        FText += code;
        FText += '\n';
    }

    // Mutable because dxflib declares its write methods const, while here they append to the text.
    mutable std::string FText;
};

struct TGrenzen
{
    // Starts inside out, with Min above Max, so the first point added sets both ends and Leer()
    // can tell that none was added.
    TPoint3D Min{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                 std::numeric_limits<double>::max()};
    TPoint3D Max{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                 -std::numeric_limits<double>::max()};

    void Add(const TPoint3D& p)
    {
        Min = {std::min(Min.x, p.x), std::min(Min.y, p.y), std::min(Min.z, p.z)};
        Max = {std::max(Max.x, p.x), std::max(Max.y, p.y), std::max(Max.z, p.z)};
    }
    bool Leer() const { return Min.x > Max.x; }
};

TGrenzen Ausdehnung(const TZeichnung& Z)
{
    TGrenzen g;
    for (const TFlaeche& f : Z.Flaechen)
        for (const TPoint3D& p : f.Ecken)
            g.Add(p);
    for (const AcadZeichnung::TLinie& l : Z.Linien) {
        g.Add(l.P1);
        g.Add(l.P2);
    }
    for (const AcadZeichnung::TKreis& k : Z.Kreise) {
        // The radius is added on all three axes, so the box encloses the circle at any roof pitch,
        // if somewhat generously.
        g.Add(k.Mitte - TPoint3D{k.Radius, k.Radius, k.Radius});
        g.Add(k.Mitte + TPoint3D{k.Radius, k.Radius, k.Radius});
    }
    for (const TBemassung& b : Z.Bemassungen) {
        g.Add(b.P);
        g.Add(b.Q);
        g.Add(b.T);
    }
    // Without elements the start values of about ±1.8e308 would reach the header and the view; a
    // box at the origin replaces them.
    if (g.Leer()) {
        g.Min = {};
        g.Max = {};
    }
    return g;
}

// The geometry of an aligned dimension: the dimension line through T parallel to P-Q.
struct TMasslinie
{
    TPoint3D Richtung; // unit vector P -> Q
    TPoint3D Versatz;  // from the measured points to the dimension line
    double Laenge = 0.0;
    TPoint3D Anfang;
    TPoint3D Ende;
};

// Takes the part of Q to T that lies along P-Q away, so only the distance at right angles remains.
// P (0, 0, 0), Q (1000, 0, 0) and T (900, -125, 0): Q to T is (-100, -125, 0), the offset becomes
// (0, -125, 0), and the line runs from (0, -125, 0) to (1000, -125, 0). T may therefore lie
// anywhere along the line.
TMasslinie Masslinie(const TBemassung& B)
{
    TMasslinie m;
    m.Laenge = Betrag(B.Q - B.P);
    m.Richtung = Einheit(B.Q - B.P);
    const TPoint3D zumText = B.T - B.Q;
    m.Versatz = zumText - m.Richtung * Skalar(zumText, m.Richtung);
    m.Anfang = B.P + m.Versatz;
    m.Ende = B.Q + m.Versatz;
    return m;
}

// Rounds to whole millimetres, 2499.6 giving "2500mm". It has to agree with the dimension style,
// which sets no decimals and the suffix mm, or the text would change when a program redraws the
// dimension.
QString MassText(double Laenge)
{
    return QString::number(std::round(Laenge), 'f', 0) + QStringLiteral("mm");
}

class TSchreiber
{
public:
    // Drawing and paper are only referenced and must live until Schreibe() has returned. The
    // extents are computed once, as header, view and layouts all use them.
    TSchreiber(const TZeichnung& Zeichnung, const TPapierformat& Papier)
        : Z(Zeichnung)
        , FPapier(Papier)
        , FOcs(Zeichnung.Richtung.N)
        , FGrenzen(Ausdehnung(Zeichnung))
    {}

    QByteArray Schreibe()
    {
        Header();
        Tabellen();
        Bloecke();
        Elemente();
        Objekte();
        dw.dxfEOF();
        return dw.Bytes();
    }

private:
    void Header()
    {
        // Leaves the HEADER section open, so further variables can follow until sectionEnd().
        dxf.writeHeader(dw);
        dw.dxfString(9, "$INSUNITS");
        dw.dxfInt(70, 4); // millimetres
        dw.dxfString(9, "$MEASUREMENT");
        dw.dxfInt(70, 1);
        dw.dxfString(9, "$EXTMIN");
        dw.Punkt(10, FGrenzen.Min);
        dw.dxfString(9, "$EXTMAX");
        dw.Punkt(10, FGrenzen.Max);
        dw.dxfString(9, "$DIMSTYLE");
        dw.Text(2, BemassungsStil);
        dw.sectionEnd();
    }

    void Tabellen()
    {
        dw.sectionTables();
        AktivesFenster();
        // The number announced for a table should match the entries that follow; a new line type
        // means raising it.
        dw.tableLinetypes(3);
        dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
        dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
        dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
        dw.tableEnd();
        // Beside the drawing's layers the format's own: "0" and the layer of the dimensions'
        // definition points, which readers add when it is missing.
        dw.tableLayers(static_cast<int>(Z.Layer.size()) + 2);
        Layer("0", 7);
        for (const AcadZeichnung::TLayer& layer : Z.Layer)
            Layer(layer.Name.toStdString(), layer.Farbe);
        Layer("Defpoints", 7);
        dw.tableEnd();
        dw.tableStyle(1);
        // getNextHandle() only looks at the counter and does not use the handle up. It must stand
        // directly before writeStyle(), which takes that very handle; anything written in between
        // would shift it.
        FTextStil = static_cast<int>(dw.getNextHandle());
        dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, TextHoehe, "txt", ""));
        dw.tableEnd();
        dxf.writeView(dw);
        dxf.writeUcs(dw);
        dw.tableAppid(1);
        dxf.writeAppid(dw, "ACAD");
        dw.tableEnd();
        // Has to follow the text style table, because each dimension style refers to the handle
        // noted there.
        Bemassungsstile();
        // Opens the table with the three standard records and leaves it open for the records of
        // the dimension blocks.
        dxf.writeBlockRecord(dw);
        for (std::size_t i = 0; i < Z.Bemassungen.size(); ++i) {
            // Read just before the record takes it. Entry i belongs to dimension i and later
            // serves as owner of everything in its block.
            FBlockRecords.push_back(static_cast<int>(dw.getNextHandle()));
            dxf.writeBlockRecord(dw, BlockName(i));
        }
        dw.tableEnd();
        dw.sectionEnd();
    }

    void Layer(const std::string& Name, int Farbe)
    {
        dxf.writeLayer(dw, DL_LayerData(Name, 0),
                       DL_Attributes("", Farbe, BreiteStandard, "CONTINUOUS", 1.0));
    }

    // The view of the drawing opens on its extents, looking onto the plan.
    void AktivesFenster()
    {
        dw.table("VPORT", 1);
        dw.dxfString(0, "VPORT");
        dw.handle();
        dw.subClass("AcDbSymbolTableRecord");
        dw.subClass("AcDbViewportTableRecord");
        dw.dxfString(2, "*Active");
        dw.dxfInt(70, 0);
        dw.coord(10, 0.0, 0.0);
        dw.coord(11, 1.0, 1.0);
        // At least 1 in each direction, so an empty or flat drawing does not lead to a division by
        // zero in the aspect ratio. Extents of 10000 × 5000 give a view height of 5250 and a ratio
        // of 2.
        const double breite = std::max(FGrenzen.Max.x - FGrenzen.Min.x, 1.0);
        const double hoehe = std::max(FGrenzen.Max.y - FGrenzen.Min.y, 1.0);
        // The view looks straight down the z axis, so its centre can be given directly in the x
        // and y of the model.
        dw.coord(12, (FGrenzen.Min.x + FGrenzen.Max.x) / 2, (FGrenzen.Min.y + FGrenzen.Max.y) / 2);
        dw.coord(13, 0.0, 0.0);
        dw.coord(14, 10.0, 10.0);
        dw.coord(15, 10.0, 10.0);
        dw.Punkt(16, {0, 0, 1});
        dw.Punkt(17, {});
        dw.dxfReal(40, hoehe * 1.05);
        dw.dxfReal(41, breite / hoehe);
        dw.dxfReal(42, 50.0);
        dw.dxfReal(43, 0.0);
        dw.dxfReal(44, 0.0);
        dw.dxfReal(50, 0.0);
        dw.dxfReal(51, 0.0);
        dw.dxfInt(71, 0);
        dw.dxfInt(72, 100);
        dw.dxfInt(73, 1);
        dw.dxfInt(74, 3);
        dw.dxfInt(75, 0);
        dw.dxfInt(76, 0);
        dw.dxfInt(77, 0);
        dw.dxfInt(78, 0);
        dw.tableEnd();
    }

    void Bemassungsstile()
    {
        dw.table("DIMSTYLE", 2);
        dw.subClass("AcDbDimStyleTable");
        dw.dxfInt(71, 0);
        Bemassungsstil("Standard", 1.0, "");
        Bemassungsstil(BemassungsStil.toStdString(), AcadZeichnung::Bemassungsskalierung, "<>mm");
        dw.tableEnd();
    }

    void Bemassungsstil(const std::string& Name, double Skalierung, const std::string& Suffix)
    {
        dw.dxfString(0, "DIMSTYLE");
        // Dimension styles carry their handle in group 105 instead of the usual 5.
        dw.handle(105);
        dw.subClass("AcDbSymbolTableRecord");
        dw.subClass("AcDbDimStyleTableRecord");
        dw.dxfString(2, Name);
        dw.dxfInt(70, 0);
        // In this text <> stands for the measured value, so "<>mm" shows 2500 as 2500mm.
        dw.dxfString(3, Suffix);
        // Multiplies the sizes that follow. The blocks apply the same factor to the same
        // constants, so a dimension keeps its look when it is regenerated.
        dw.dxfReal(40, Skalierung);
        dw.dxfReal(41, PfeilGroesse);
        dw.dxfReal(42, HilfslinienAbstand);
        dw.dxfReal(44, HilfslinienUeberstand);
        dw.dxfReal(140, TextHoehe);
        dw.dxfInt(77, 1);
        dw.dxfInt(271, 0);
        dw.dxfHex(340, FTextStil);
    }

    // Block record, block and DIMENSION entity are tied together by this name alone; *D is the
    // usual prefix of unnamed dimension blocks.
    static std::string BlockName(std::size_t Index) { return "*D" + std::to_string(Index); }

    void Bloecke()
    {
        dw.sectionBlocks();
        // The standard records need their block pairs too, even when these are empty.
        dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, "*Model_Space");
        dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, "*Paper_Space");
        dxf.writeBlock(dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, "*Paper_Space0");
        for (std::size_t i = 0; i < Z.Bemassungen.size(); ++i)
            BemassungsBlock(i);
        dw.sectionEnd();
    }

    // What a reader shows of a dimension: its lines, arrows and text, drawn in world coordinates.
    void BemassungsBlock(std::size_t Index)
    {
        // Relies on Tabellen() having filled the list already.
        const int besitzer = FBlockRecords[Index];
        dw.dxfString(0, "BLOCK");
        dw.handle();
        dw.dxfHex(330, besitzer);
        dw.subClass("AcDbEntity");
        dw.dxfString(8, "0");
        dw.subClass("AcDbBlockBegin");
        dw.dxfString(2, BlockName(Index));
        dw.dxfInt(70, 1);
        // With its base point at the origin the block needs no shift, so world points can be
        // written into it unchanged.
        dw.coord(10, 0.0, 0.0, 0.0);
        dw.dxfString(3, BlockName(Index));
        dw.dxfString(1, "");

        const TBemassung& b = Z.Bemassungen[Index];
        const TMasslinie m = Masslinie(b);
        const double s = AcadZeichnung::Bemassungsskalierung;
        // Points from the measured points towards the dimension line and is zero when T lies on
        // the measured line itself.
        const TPoint3D quer = Einheit(m.Versatz);
        BlockLinie(besitzer, m.Anfang, m.Ende);
        // The extension line leaves a gap of 0.625 × 25 = 15.625 mm at the measured point and runs
        // 1.25 × 25 = 31.25 mm past the dimension line.
        BlockLinie(besitzer, b.P + quer * (HilfslinienAbstand * s),
                   m.Anfang + quer * (HilfslinienUeberstand * s));
        BlockLinie(besitzer, b.Q + quer * (HilfslinienAbstand * s),
                   m.Ende + quer * (HilfslinienUeberstand * s));
        // Without length there is no direction, and the arrowheads would shrink to single points.
        if (m.Laenge > 0.0) {
            const TPoint3D pfeil = m.Richtung * (PfeilGroesse * s);
            const TPoint3D breite = quer * (PfeilGroesse * s / 6);
            // An arrowhead is a triangle, so the last corner is given twice. The tip lies on the
            // end of the line, the base 62.5 mm inwards and about 10.4 mm to either side.
            Solid(
                besitzer, "0", FarbeByBlock, BreiteByLayer,
                {m.Anfang, m.Anfang + pfeil + breite, m.Anfang + pfeil - breite, m.Anfang + pfeil - breite});
            Solid(besitzer, "0", FarbeByBlock, BreiteByLayer,
                  {m.Ende, m.Ende - pfeil + breite, m.Ende - pfeil - breite, m.Ende - pfeil - breite});
        }
        BlockText(besitzer, b.T, m, MassText(m.Laenge));

        dw.dxfString(0, "ENDBLK");
        dw.handle();
        dw.dxfHex(330, besitzer);
        dw.subClass("AcDbEntity");
        dw.dxfString(8, "0");
        dw.subClass("AcDbBlockEnd");
    }

    // The common start of the entities written by hand. Type and handle come first, then the
    // owner, then layer, colour and weight; the caller continues with the subclass of its type.
    void Kopf(const char* Art, int Besitzer, const std::string& Layer, int Farbe, int Breite)
    {
        dw.entity(Art);
        dw.dxfHex(330, Besitzer);
        dw.subClass("AcDbEntity");
        dw.entityAttributes(DL_Attributes(Layer, Farbe, Breite, "BYLAYER", 1.0));
    }

    void BlockLinie(int Besitzer, const TPoint3D& A, const TPoint3D& B)
    {
        Kopf("LINE", Besitzer, "0", FarbeByBlock, BreiteByLayer);
        dw.subClass("AcDbLine");
        dw.Punkt(10, A);
        dw.Punkt(11, B);
    }

    void BlockText(int Besitzer, const TPoint3D& T, const TMasslinie& M, const QString& Text)
    {
        // Brings the angle into the range above -90 up to 90 degrees: 180 becomes 0, and -90, a
        // dimension running down the slope, becomes 90. The small tolerance keeps rounding noise
        // from flipping a text that stands at exactly 90.
        double winkel = FOcs.Winkel(M.Richtung);
        // Keep the text readable from below the dimension line.
        if (winkel > 90.0 + 1e-9)
            winkel -= 180.0;
        else if (winkel <= -90.0 + 1e-9)
            winkel += 180.0;
        const TPoint3D t = FOcs.Von(T);
        Kopf("TEXT", Besitzer, "0", FarbeByBlock, BreiteByLayer);
        dw.subClass("AcDbText");
        // The same point goes into groups 10 and 11, because a text with alignment codes is placed
        // by the second one.
        dw.Punkt(10, t);
        dw.dxfReal(40, TextHoehe * AcadZeichnung::Bemassungsskalierung);
        dw.Text(1, Text);
        dw.dxfReal(50, winkel);
        dw.dxfInt(72, 1);
        dw.Punkt(11, t);
        Extrusion();
        // The marker is repeated on purpose: in the format the vertical alignment, group 73,
        // belongs to a second AcDbText part.
        dw.subClass("AcDbText");
        dw.dxfInt(73, 2);
    }

    // Tells the reader which normal the roof-system points belong to; without it they would be
    // read as lying in the world's XY plane.
    void Extrusion() { dw.Punkt(210, FOcs.N()); }

    // The format pairs the first two and the last two vertices as opposite edges: A, B, D, C.
    void Solid(int Besitzer, const std::string& Layer, int Farbe, int Breite,
               const std::array<TPoint3D, 4>& Ecken)
    {
        Kopf("SOLID", Besitzer, Layer, Farbe, Breite);
        dw.subClass("AcDbTrace");
        dw.Punkt(10, FOcs.Von(Ecken[0]));
        dw.Punkt(11, FOcs.Von(Ecken[1]));
        dw.Punkt(12, FOcs.Von(Ecken[3]));
        dw.Punkt(13, FOcs.Von(Ecken[2]));
        Extrusion();
    }

    void Elemente()
    {
        dw.sectionEntities();
        // A line weight of -1 from the drawing already is the format's code for the layer's
        // weight, so it passes through as it is.
        for (const TFlaeche& f : Z.Flaechen)
            Solid(HandleModelSpace, f.Layer.toStdString(), FarbeByLayer, f.Linienstaerke, f.Ecken);
        for (const AcadZeichnung::TLinie& l : Z.Linien)
            dxf.writeLine(
                dw, DL_LineData(l.P1.x, l.P1.y, l.P1.z, l.P2.x, l.P2.y, l.P2.z),
                DL_Attributes(l.Layer.toStdString(), FarbeByLayer, l.Linienstaerke, "BYLAYER", 1.0));
        for (const AcadZeichnung::TKreis& k : Z.Kreise) {
            // dxflib's own circle is not used here, as the centre must be in the roof system and
            // the normal has to follow.
            Kopf("CIRCLE", HandleModelSpace, k.Layer.toStdString(), FarbeByLayer, BreiteByLayer);
            dw.subClass("AcDbCircle");
            dw.Punkt(10, FOcs.Von(k.Mitte));
            dw.dxfReal(40, k.Radius);
            Extrusion();
        }
        for (std::size_t i = 0; i < Z.Bemassungen.size(); ++i)
            Bemassung(i);
        dw.sectionEnd();
    }

    void Bemassung(std::size_t Index)
    {
        const TBemassung& b = Z.Bemassungen[Index];
        const TMasslinie m = Masslinie(b);
        Kopf("DIMENSION", HandleModelSpace, AcadZeichnung::LayerMassketten.toStdString(), FarbeByLayer,
             BreiteByLayer);
        dw.subClass("AcDbDimension");
        dw.dxfString(2, BlockName(Index));
        // Group 10, the point on the dimension line, is in world coordinates, but the text
        // position in group 11 is in the roof system.
        dw.Punkt(10, m.Ende);
        dw.Punkt(11, FOcs.Von(b.T));
        // Aligned, with a block of its own.
        dw.dxfInt(70, 1 | 32);
        dw.dxfInt(71, 5);
        dw.dxfReal(42, m.Laenge);
        dw.dxfString(1, "");
        dw.Text(3, BemassungsStil);
        Extrusion();
        dw.subClass("AcDbAlignedDimension");
        // The measured points in world coordinates; a program that regenerates the dimension
        // measures between these two.
        dw.Punkt(13, b.P);
        dw.Punkt(14, b.Q);
    }

    void Objekte()
    {
        dw.dxfString(0, "SECTION");
        dw.dxfString(2, "OBJECTS");
        // The root dictionary comes first, as readers take the first one of the section as the
        // root. Each handle entered here must be written as an object further down.
        Woerterbuch(HandleRootDictionary, 0,
                    {{"ACAD_GROUP", HandleGroups},
                     {"ACAD_LAYOUT", HandleLayouts},
                     {"ACAD_MLINESTYLE", HandleMlineStyles},
                     {"ACAD_PLOTSETTINGS", HandlePlotSettings},
                     {"ACAD_PLOTSTYLENAME", HandlePlotStyles}});
        Woerterbuch(HandleGroups, HandleRootDictionary, {});
        Woerterbuch(HandleLayouts, HandleRootDictionary,
                    {{"Layout1", HandleLayout1}, {"Layout2", HandleLayout2}, {"Model", HandleLayoutModel}});
        Woerterbuch(HandleMlineStyles, HandleRootDictionary, {{"Standard", HandleMlineStandard}});
        Woerterbuch(HandlePlotSettings, HandleRootDictionary, {});
        Druckstile();
        Linienstil();
        // Layout1 gets the paper the planner chose, Layout2 the standard one, and the model has
        // none. The block record handles must be those dxflib gave the matching standard blocks.
        Layout(HandleLayoutModel, "Model", 0, HandleModelSpace, nullptr);
        Layout(HandleLayout1, "Layout1", 1, HandlePaperSpace, &FPapier);
        Layout(HandleLayout2, "Layout2", 2, HandlePaperSpace0, &MediaNames::Standardformat());
        dw.sectionEnd();
    }

    struct TEintrag
    {
        const char* Name;
        int Handle;
    };

    // Writes name and handle pairs only; the objects themselves must be written separately with
    // the same handles. An owner of 0 marks the root.
    void Woerterbuch(int Handle, int Besitzer, std::initializer_list<TEintrag> Eintraege)
    {
        dw.dxfString(0, "DICTIONARY");
        dw.dxfHex(5, Handle);
        dw.dxfHex(330, Besitzer);
        dw.subClass("AcDbDictionary");
        dw.dxfInt(281, 1);
        for (const TEintrag& e : Eintraege) {
            dw.dxfString(3, e.Name);
            dw.dxfHex(350, e.Handle);
        }
    }

    void Druckstile()
    {
        dw.dxfString(0, "ACDBDICTIONARYWDFLT");
        dw.dxfHex(5, HandlePlotStyles);
        dw.dxfHex(330, HandleRootDictionary);
        dw.subClass("AcDbDictionary");
        dw.dxfInt(281, 1);
        dw.dxfString(3, "Normal");
        dw.dxfHex(350, HandlePlotStyleNormal);
        dw.subClass("AcDbDictionaryWithDefault");
        // The default entry is the same placeholder, so a plot style name that is not listed
        // resolves to it as well.
        dw.dxfHex(340, HandlePlotStyleNormal);
        dw.dxfString(0, "ACDBPLACEHOLDER");
        dw.dxfHex(5, HandlePlotStyleNormal);
        dw.dxfHex(330, HandlePlotStyles);
    }

    void Linienstil()
    {
        dw.dxfString(0, "MLINESTYLE");
        dw.dxfHex(5, HandleMlineStandard);
        dw.dxfHex(330, HandleMlineStyles);
        dw.subClass("AcDbMlineStyle");
        dw.dxfString(2, "Standard");
        dw.dxfInt(70, 0);
        dw.dxfString(3, "");
        dw.dxfInt(62, FarbeByLayer);
        dw.dxfReal(51, 90.0);
        dw.dxfReal(52, 90.0);
        // The number of line elements; it must match the offsets in group 49 that follow, here 0.5
        // and -0.5.
        dw.dxfInt(71, 2);
        dw.dxfReal(49, 0.5);
        dw.dxfInt(62, FarbeByLayer);
        dw.dxfString(6, "BYLAYER");
        dw.dxfReal(49, -0.5);
        dw.dxfInt(62, FarbeByLayer);
        dw.dxfString(6, "BYLAYER");
    }

    // A layout and its plot settings; a paper-space layout prints on the given paper, 1:1 in mm.
    void Layout(int Handle, const char* Name, int Reihenfolge, int BlockRecord, const TPapierformat* Papier)
    {
        dw.dxfString(0, "LAYOUT");
        dw.dxfHex(5, Handle);
        dw.dxfString(102, "{ACAD_REACTORS");
        dw.dxfHex(330, HandleLayouts);
        dw.dxfString(102, "}");
        dw.dxfHex(330, HandleLayouts);
        dw.subClass("AcDbPlotSettings");
        dw.dxfString(1, "");
        dw.dxfString(2, "none_device");
        dw.Text(4, Papier ? Papier->Kanonisch : QString());
        dw.dxfString(6, "");
        for (int gc = 40; gc <= 43; ++gc)
            dw.dxfReal(gc, 0.0);
        // The paper as it is fed, short side across.
        const double kurz = Papier ? std::min(Papier->Breite, Papier->Hoehe) : 0.0;
        // Paper of 420 × 297 gives kurz = 297 and lang = 420. The landscape format is restored
        // further down by turning the plot.
        const double lang = Papier ? std::max(Papier->Breite, Papier->Hoehe) : 0.0;
        dw.dxfReal(44, kurz);
        dw.dxfReal(45, lang);
        for (int gc = 46; gc <= 49; ++gc)
            dw.dxfReal(gc, 0.0);
        dw.dxfReal(140, 0.0);
        dw.dxfReal(141, 0.0);
        dw.dxfReal(142, 1.0);
        dw.dxfReal(143, 1.0);
        dw.dxfInt(70, Papier ? 688 : 1712);
        dw.dxfInt(72, 1); // millimetres
        // One stands for a quarter turn, needed when the paper is wider than high, since its size
        // was given above with the short side across.
        dw.dxfInt(73, Papier && Papier->Breite > Papier->Hoehe ? 1 : 0);
        dw.dxfInt(74, Papier ? 5 : 0);
        dw.dxfString(7, "");
        dw.dxfInt(75, Papier ? 16 : 0);
        dw.dxfReal(147, 1.0);
        dw.dxfReal(148, 0.0);
        dw.dxfReal(149, 0.0);
        dw.subClass("AcDbLayout");
        dw.dxfString(1, Name);
        dw.dxfInt(70, 1);
        dw.dxfInt(71, Reihenfolge);
        dw.coord(10, 0.0, 0.0);
        // The limits keep the paper's real orientation, unlike the size in groups 44 and 45. The
        // model layout has no paper and gets 420 × 297.
        dw.coord(11, Papier ? Papier->Breite : 420.0, Papier ? Papier->Hoehe : 297.0);
        dw.Punkt(12, {});
        dw.Punkt(14, FGrenzen.Min);
        dw.Punkt(15, FGrenzen.Max);
        dw.dxfReal(146, 0.0);
        dw.Punkt(13, {});
        dw.Punkt(16, {1, 0, 0});
        dw.Punkt(17, {0, 1, 0});
        dw.dxfInt(76, 0);
        // This second owner group, after AcDbLayout, names the block whose content the layout
        // shows; the one above names the dictionary it is listed in.
        dw.dxfHex(330, BlockRecord);
    }

    const TZeichnung& Z;
    const TPapierformat& FPapier;
    const TOcs FOcs;
    const TGrenzen FGrenzen;
    DL_Dxf dxf;
    TDxfText dw;
    int FTextStil = 0;
    std::vector<int> FBlockRecords;
};

} // namespace

QByteArray Dxf(const TZeichnung& Zeichnung, const TPapierformat& Papier)
{
    return TSchreiber(Zeichnung, Papier).Schreibe();
}

void Speichere(const QString& FileName, const QByteArray& Dxf)
{
    // QSaveFile writes to a temporary file and puts it in place only on commit(). If a step fails
    // the object is destroyed without a commit, and a file already there keeps its content.
    QSaveFile file(FileName);
    // The steps run from left to right and stop at the first failure; comparing the sizes also
    // catches a write that was only partly done.
    if (!file.open(QIODevice::WriteOnly) || file.write(Dxf) != Dxf.size() || !file.commit())
        throw EDxfExportError(QStringLiteral("%1: %2").arg(FileName, file.errorString()));
}

} // namespace DxfSchreiber
