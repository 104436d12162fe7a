/*
 * Turns a dimension's definition points and style into ordinary entities (lines, arrowheads, text)
 * held in a block of the document's block table, then draws, measures and hit-tests the dimension
 * through that block. Setters store values and mark the dimension dirty, and DoRender calls for a
 * new block build before drawing when that mark is set. Rebuild brackets the refilling of the
 * block, and the Add... methods fill it through Adopt, which hands on layer, colour and lighting.
 * The block pointer, its handle and the table generation belong together: code reaches the block
 * through Block(), which checks the pointer after a table change.
 */
#include "CADDimension.h"

#include "CAD3DFace.h"
#include "CADBlocks.h"
#include "CADDocument.h"
#include "CADInsert.h"
#include "CADLWPolyline.h"
#include "CADLeader.h"
#include "CADLimits.h"
#include "CADLine.h"
#include "CADMText.h"
#include "CADMatrices.h"
#include "CADPoint.h"
#include "CADSnapping.h"
#include "CADUtilities.h"
#include "CADUtilitiesGL.h"

#include <QLocale>
#include <QRegularExpression>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace {
// Definition points snap by the insertion bit.
constexpr std::int32_t SnapDimensionPoint = CADSnapping::SnapInsertion;
// Start value for the extents search: the maximum begins at minus this and the minimum at plus
// this, so the first point within the range replaces both.
constexpr double ExtentLimit = 2147483647.0;

// Only the pointer goes into the copy, so the matrix must outlive the returned context. The hit
// tests keep it in a local variable for that reason. Null means no matrix.
TFangContextInfo WithOCS(const TFangContextInfo& FCI, const Matrix* OCS)
{
    TFangContextInfo context = FCI;
    context.OCS = OCS;
    return context;
}

// The general number format with 15 significant digits: fixed-point without trailing zeros from
// 1e-5 up to 15 digits before the separator, else scientific with at least MinExpDigits exponent
// digits.
QString GeneralFormat(double V, int MinExpDigits)
{
    // Infinity and NaN have no exponent part for the code below to parse.
    if (!std::isfinite(V))
        return QString::number(V);
    // Zero lies below the 1e-5 limit and would otherwise come out in scientific form. Negative
    // zero also ends here and loses its sign.
    if (V == 0.0)
        return QStringLiteral("0");
    char buffer[64];
    // The exponent is read from the rounded text, not from a logarithm, so a value that rounds up
    // to the next power of ten is classed by what will be shown: 999.9999999999999 becomes
    // 1.00000000000000e+03 and counts as exponent 3.
    std::snprintf(buffer, sizeof buffer, "%.14e", V);
    QString mantissa = QString::fromLatin1(buffer);
    const int e = static_cast<int>(mantissa.indexOf(QLatin1Char('e')));
    const int exponent = mantissa.mid(e + 1).toInt();
    mantissa.truncate(e);
    const QChar separator = QLocale().decimalPoint().at(0);
    // Looks for '.', so it has to run before the locale's separator is put in. Text without a
    // point is left alone, which keeps the zeros of a whole number such as 100.
    const auto stripZeros = [](QString s) {
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        return s;
    };
    if (std::abs(V) >= 1e-5 && exponent < 15) {
        // Decimals are chosen so that 15 significant digits remain: 1234.5 has exponent 3, gets 11
        // decimals and is then stripped back to "1234.5".
        QString fixed = stripZeros(QString::number(V, 'f', std::max(0, 14 - exponent)));
        return fixed.replace(QLatin1Char('.'), separator);
    }
    // The exponent is padded to between 0 and 4 digits but not cut, and a positive one gets no
    // plus sign: 0.000002 with a minimum of 2 gives "2E-06", 1.5e20 gives "1.5E20".
    QString digits =
        QString::number(std::abs(exponent)).rightJustified(std::clamp(MinExpDigits, 0, 4), QLatin1Char('0'));
    return stripZeros(mantissa).replace(QLatin1Char('.'), separator) + QLatin1Char('E')
           + (exponent < 0 ? QStringLiteral("-") : QString()) + digits;
}

// Prefix and suffix around the "<>" placeholder.
bool SplitPlaceholder(const QString& Text, QString& Before, QString& After)
{
    // Only the first placeholder counts; a second one stays in After as plain text. When there is
    // none, Before and After keep their former values.
    const qsizetype p = Text.indexOf(QStringLiteral("<>"));
    if (p < 0)
        return false;
    Before = Text.left(p);
    After = Text.mid(p + 2);
    return true;
}
} // namespace

TDimension_::TDimension_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
                         std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                         std::uint8_t EntityKind_, const QString& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle)
{
    if (TCAD_Document* doc = Document())
        MakeOwnBlock(*doc->Blockliste);
}

TDimension_::~TDimension_()
{
    // The block may have gone with the table already (a document going frees its block table
    // before its spaces), or the table was read anew and holds another block at its address.
    if (TCAD_Document* doc = Document(); doc && doc->Blockliste && HoldsOwnBlock(*doc->Blockliste))
        doc->Blockliste->Remove(FBlockPtr);
    FBlockPtr = nullptr;
}

// The unique name serves as both name and handle, so a later search by either finds the block. The
// owner entry is what HoldsOwnBlock and ClaimBlock use to tell this dimension's block from others.
void TDimension_::MakeOwnBlock(TCAD_BlockList& Blocks)
{
    const QString name = Blocks.GetUniqueName();
    FBlockPtr = Blocks.NewItem();
    FBlockPtr->SetBlockName(name);
    FBlockPtr->SetHandle(name);
    FBlockPtr->SetOwner(this);
    // Read after the block has been added, so that the addition itself does not make the next
    // Block() call search the table.
    FBlockGeneration = Blocks.Generation();
    FBlockhandle = name;
}

// Walks the table from the start, which is why Block() compares generations first and comes here
// only when they differ or the pointer is null.
bool TDimension_::HoldsOwnBlock(const TCAD_BlockList& Blocks) const
{
    if (!FBlockPtr)
        return false;
    // Compares pointers first: only a block found in the table may be read.
    for (int i = 0; i < Blocks.Count(); ++i)
        if (Blocks.GetItem(i) == FBlockPtr)
            return FBlockPtr->Owner() == this;
    return false;
}

// Takes the first block that matches the handle, ignoring case, and has no owner or already
// belongs to this dimension. A block owned by another entity is passed over, so two dimensions
// cannot end up sharing one. Returns null when nothing fits.
TCAD_Block* TDimension_::ClaimBlock(TCAD_BlockList& Blocks, const QString& Handle)
{
    // The table's XML keeps a block's name, not its handle: a block read from it is found by name.
    const auto named = [&Handle](const TCAD_Block& block) {
        const QString& key = block.GetHandle().isEmpty() ? block.GetBlockName() : block.GetHandle();
        return key.compare(Handle, Qt::CaseInsensitive) == 0;
    };
    for (int i = 0; i < Blocks.Count(); ++i) {
        TCAD_Block* block = Blocks.GetItem(i);
        if (named(*block) && (!block->Owner() || block->Owner() == this)) {
            // Gives a block found by its name a handle as well, so that it can be looked up by
            // handle from now on.
            if (block->GetHandle().isEmpty())
                block->SetHandle(block->GetBlockName());
            block->SetOwner(this);
            return block;
        }
    }
    return nullptr;
}

// Links the dimension to the block named in stored data, whichever is read first, the block table
// or the dimension. Either the stored block is claimed and the one made on creation is dropped, or
// the made block takes the stored name and waits for the table.
void TDimension_::TakeStoredBlockHandle(const QString& Handle)
{
    TCAD_Document* doc = Document();
    // Only names this kind of block bears: a stored handle must not take over another block.
    static const QRegularExpression dimensionBlock(QStringLiteral("^D[1-9][0-9]*$"));
    // "D1" and "D27" pass; "D0", "D05" and a lower-case "d27" do not, although the later
    // comparisons ignore case.
    if (!doc || !doc->Blockliste || !FBlockPtr || !dimensionBlock.match(Handle).hasMatch())
        return;
    TCAD_BlockList& blocks = *doc->Blockliste;
    // Past this test the wanted handle differs from the current one, so the block claimed below
    // cannot be the one that is then removed.
    if (Handle.compare(FBlockhandle, Qt::CaseInsensitive) == 0 || !HoldsOwnBlock(blocks))
        return;
    TCAD_Block* made = FBlockPtr;
    if (TCAD_Block* stored = ClaimBlock(blocks, Handle)) {
        // The table was read first: its block replaces the empty one made on creation.
        blocks.Remove(made);
        FBlockPtr = stored;
        FBlockhandle = stored->GetHandle();
        FBlockGeneration = blocks.Generation();
        return;
    }
    // The table comes later and brings the block under this name; a name in use stays with its
    // block.
    if (blocks.GetBlockByHandle(Handle) || blocks.GetBlockByName(Handle))
        return;
    // The new name is also kept in FBlockhandle. When the table is read later and its generation
    // changes, Block() uses that handle to claim the block that came with it.
    made->SetBlockName(Handle);
    made->SetHandle(Handle);
    FBlockhandle = Handle;
    FBlockGeneration = blocks.Generation();
}

// ---------------------------------------------------------------------------------------------
// Properties

void TDimension_::SetPoint(TPoint3D& Field, const TPoint3D& Value)
{
    // Setting an equal point neither marks the block for rebuilding nor sends a change notice.
    if (SamePoint(Field, Value))
        return;
    Field = Value;
    MarkDirty();
    Changed();
}

void TDimension_::SetLineDefPoint(const TPoint3D& Value)
{
    SetPoint(Flinedefpt, Value);
}

void TDimension_::SetTextMidPoint(const TPoint3D& Value)
{
    SetPoint(Ftextmidpt, Value);
}

void TDimension_::SetP2(const TPoint3D& Value)
{
    SetPoint(Fp2, Value);
}

void TDimension_::SetP3(const TPoint3D& Value)
{
    SetPoint(Fp3, Value);
}

void TDimension_::SetCloneInsertionPoint(const TPoint3D& Value)
{
    // Read by no operation: the block stays as it is.
    if (SamePoint(Fcloneinspt, Value))
        return;
    Fcloneinspt = Value;
    Changed();
}

void TDimension_::SetTextAngle(double Value)
{
    if (Value == FTextAngle)
        return;
    FTextAngle = Value;
    MarkDirty();
    Changed();
}

void TDimension_::SetText(const QString& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    MarkDirty();
    Changed();
}

void TDimension_::SetDimensionType(std::int16_t Value)
{
    if (Value == FDimensionType)
        return;
    FDimensionType = Value;
    MarkDirty();
    Changed();
}

void TDimension_::SetStyleHandle(const QString& Value)
{
    if (Value == FStylehandle)
        return;
    FStylehandle = Value;
    MarkDirty();
}

// Sets all three points with a single dirty mark and without calling Changed(). The text centre
// goes back to the null point, so a text position set earlier is lost.
void TDimension_::InitDefinitionPoints(const TPoint3D& LineDefPoint_, const TPoint3D& P2_,
                                       const TPoint3D& P3_)
{
    Flinedefpt = LineDefPoint_;
    Fp2 = P2_;
    Fp3 = P3_;
    Ftextmidpt = NullPoint3D;
    MarkDirty();
}

// Covers the two entity kinds that hold a style handle, dimensions and leaders; others give false.
// The handles are compared exactly, including case. A dimension without a handle of its own
// matches only an empty StyleHandle, even though GetDimStyle gives it the document's global style.
bool TDimension_::RefersToDimStyle(const TCAD_Entity& Entity, const QString& StyleHandle)
{
    if (const auto* dimension = dynamic_cast<const TDimension_*>(&Entity))
        return dimension->FStylehandle == StyleHandle;
    const auto* leader = dynamic_cast<const TLeader_*>(&Entity);
    return leader && leader->GetDimstyleObjHandle() == StyleHandle;
}

// Gives the block after making sure that it is still in the table. Callers should ask again after
// anything that may change the table instead of keeping the pointer.
TCAD_Block* TDimension_::Block()
{
    const TCAD_Document* doc = Document();
    if (!doc || !doc->Blockliste)
        return nullptr;
    TCAD_BlockList& blocks = *doc->Blockliste;
    // An equal generation means the table has not changed since the pointer was last checked, so
    // no search is needed.
    if (FBlockPtr && FBlockGeneration == blocks.Generation())
        return FBlockPtr;
    // The table changed: keep the block while it is still in it, else claim the one of its handle.
    if (!HoldsOwnBlock(blocks)) {
        FBlockPtr = ClaimBlock(blocks, FBlockhandle);
        // A claimed block brings its own contents, so only extents and OCS are worked out again.
        // Without a block the dimension becomes dirty, and the next build makes a new one in
        // Rebuild.
        if (FBlockPtr) {
            MarkExtentsDirty();
            MarkOCSDirty();
        } else {
            MarkDirty();
        }
    }
    // Stored even when no block was found. That does not hide the loss: a null pointer fails the
    // quick test above, so the next call searches again.
    FBlockGeneration = blocks.Generation();
    return FBlockPtr;
}

TCAD_EntityList* TDimension_::BlockList()
{
    TCAD_Block* block = Block();
    return block ? &block->EntityList() : nullptr;
}

// An empty handle, or one the style table does not know, falls back to the document's global
// style. Null comes back only when there is no document.
const TCAD_DimStyle* TDimension_::GetDimStyle() const
{
    const TCAD_Document* doc = Document();
    if (!doc)
        return nullptr;
    if (!FStylehandle.isEmpty()) {
        if (const TCAD_DimStyle* style = doc->DimStyles->GetDimStyle_ByHandle(FStylehandle))
            return style;
    }
    return &doc->Globals->GetDimstyle();
}

// ---------------------------------------------------------------------------------------------
// Notifications, copies, moving

void TDimension_::NotifyChange(TObject* Sender)
{
    // The block's entities are told as well, because they are what is drawn for the dimension and
    // they depend on its state.
    TCAD_Entity::NotifyChange(Sender);
    if (TCAD_EntityList* list = BlockList()) {
        for (const auto& entity : *list)
            entity->StructureChanged();
    }
}

// Reaches only entities already in the block; those added by a later build get the setting from
// Adopt.
void TDimension_::EnableLightning(bool Value)
{
    TCAD_Entity::EnableLightning(Value);
    if (TCAD_EntityList* list = BlockList()) {
        for (const auto& entity : *list)
            entity->EnableLightning(Value);
    }
}

// Block pointer, handle and generation are deliberately not copied: each dimension keeps its own
// block and fills it anew from the copied values. A source that is not a dimension passes on only
// the base entity's data.
void TDimension_::Assign(const TPersistent& Source)
{
    if (const auto* source = dynamic_cast<const TDimension_*>(&Source)) {
        Flinedefpt = source->Flinedefpt;
        Ftextmidpt = source->Ftextmidpt;
        FTextAngle = source->FTextAngle;
        FText = source->FText;
        FStylehandle = source->FStylehandle;
        FDimensionType = source->FDimensionType;
        Fcloneinspt = source->Fcloneinspt;
        Fp2 = source->Fp2;
        Fp3 = source->Fp3;
        MarkDirty();
    }
    TCAD_Entity::Assign(Source);
}

void TDimension_::Move_(const TPoint3D& Relativ_dPoint)
{
    const TPoint3D extrusion = GetExtrusion();
    // The offset is in world coordinates while these points are stored in the object's system.
    // With the extrusion along +Z both systems agree and the offset is simply added, which avoids
    // rounding from a conversion there and back. Otherwise the point goes to world, is moved and
    // comes back: for extrusion (0,0,-1) a world move of +5 in x lowers the stored x by 5.
    const auto move = [&](TPoint3D& p) {
        if (SamePoint(extrusion, AxisZ3D)) {
            p += Relativ_dPoint;
        } else {
            const TPoint3D world = CADUtilities::OcsToWcs(extrusion, p);
            p = CADUtilitiesGL::WcsToOcs(extrusion, world + Relativ_dPoint);
        }
    };
    move(Flinedefpt);
    move(Fp2);
    move(Fp3);
    move(Fcloneinspt);
    // The text centre is kept in world coordinates.
    Ftextmidpt += Relativ_dPoint;
    // The block's entities are not shifted; they are built again from the moved points.
    MarkDirty();
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// Measurement text and arrowhead room

QString TDimension_::FormatMeasurement(const TCAD_DimStyle& Style, double Value) const
{
    // One unit of the last decimal kept: DIMDEC 2 gives 0.01.
    const double f = std::pow(10.0, -static_cast<double>(Style.GetDIMDEC()));
    // Rounds halves away from zero for both signs: 12.346 with step 0.01 gives 1234.6, plus 0.5 is
    // 1235.1, cut to 1235, times 0.01 is 12.35.
    const double V = (Value >= 0.0 ? std::trunc(Value / f + 0.5) : std::trunc(Value / f - 0.5)) * f;
    // Formatting to 15 digits hides the tiny error the multiplication can leave. Trailing zeros go
    // too, so 12 with two decimals reads "12". DIMDEC acts here only as the minimum count of
    // exponent digits.
    const QString number = GeneralFormat(V, Style.GetDIMDEC());
    QString text = number;
    QString before, after;
    const QString& post = Style.GetDIMPOST();
    if (!post.isEmpty()) {
        // With the placeholder a space is put on each side of the number, even if one part is
        // empty: "R<>" and 12.35 give "R 12.35 ". Without it the whole string is a suffix, so "mm"
        // gives "12.35mm".
        if (SplitPlaceholder(post, before, after))
            text = before + QLatin1Char(' ') + number + QLatin1Char(' ') + after;
        else
            text = number + post;
    }
    const QString& altPost = Style.GetDIMAPOST();
    if (Style.GetDIMALT() != 0 && !altPost.isEmpty()) {
        // Starts from the unrounded measurement, so the rounding of the main number is not
        // multiplied by the conversion factor.
        const QString alternate = GeneralFormat(Value * Style.GetDIMALTF(), Style.GetDIMADEC());
        if (SplitPlaceholder(altPost, before, after))
            text += before + alternate + after;
        else
            text += alternate + altPost;
    }
    // The user's text comes last: a placeholder in it takes the complete measurement with prefix,
    // suffix and alternate units, while text without one replaces the measurement altogether.
    if (!FText.isEmpty())
        text = SplitPlaceholder(FText, before, after) ? before + text + after : FText;
    return text;
}

double TDimension_::GetTextHeight(TMText_& Text)
{
    return Text.GetLineHeight(0);
}

double TDimension_::GetTextWidth(TMText_& Text)
{
    return 1.25 * Text.GetLineWidth(0);
}

// Handle "00" stands for the built-in filled arrowhead, which needs room. A handle that leads to
// no block is treated the same way.
bool TDimension_::ArrowNeedsSpace(const QString& BlockHandle) const
{
    const TCAD_Document* doc = Document();
    const TCAD_Block* block =
        doc && BlockHandle != QLatin1String("00") ? doc->Blockliste->GetBlockByHandle(BlockHandle) : nullptr;
    if (!block)
        return true;
    const QString name = block->GetBlockName().toUpper();
    for (const char* roomless : {"_NONE", "_ARCHTICK", "_OBLIQUE", "_INTEGRAL", "_DOTSMALL", "_SMALL"}) {
        if (name == QLatin1String(roomless))
            return false;
    }
    return true;
}

// Works out the length the two arrowheads take up on the dimension line, and for each end whether
// its head needs none. With a scaled size of 2.5, a "_NONE" block at the first end and the filled
// head at the second, Space is 2.5 and only the first flag is set.
TDimArrowSpace TDimension_::GetArrowSpace(const TCAD_DimStyle& Style) const
{
    const double s = Style.GetDIMASZ() * Style.GetDIMSCALE();
    TDimArrowSpace A;
    A.Space = 2.0 * s;
    // Ticks replace arrowheads: both flags are set, yet Space keeps twice the arrow size.
    if (Style.GetDIMTSZ() != 0.0) {
        A.NoArrowSpace1 = true;
        A.NoArrowSpace2 = true;
        return A;
    }
    A.Space = 0.0;
    if (Style.GetDIMSAH() == 1) {
        A.NoArrowSpace1 = !ArrowNeedsSpace(Style.GetDIMBLK1());
        A.NoArrowSpace2 = !ArrowNeedsSpace(Style.GetDIMBLK2());
        A.Space = (A.NoArrowSpace1 ? 0.0 : s) + (A.NoArrowSpace2 ? 0.0 : s);
    } else {
        const bool room = ArrowNeedsSpace(Style.GetDIMBLK());
        A.NoArrowSpace1 = A.NoArrowSpace2 = !room;
        A.Space = room ? 2.0 * s : 0.0;
    }
    return A;
}

// Decides whether arrows and text go outside the extension lines; true means outside. M is the
// measured length, W the text width, S the arrow space and G the gap on both sides of the text.
// TextBreaksLine is only ever set to true here, so the caller must initialise it.
TDimFit TDimension_::FitTable(const TCAD_DimStyle& Style, bool& TextBreaksLine, double W, double S,
                              bool Linear) const
{
    const double M = ActualMeasurement();
    const double G = 2.0 * std::abs(Style.GetDIMGAP()) * Style.GetDIMSCALE();
    const double mx = std::max(W, S);
    const double mn = std::min(W, S);
    const int tad = Style.GetDIMTAD();
    const bool above = Linear ? tad == 1 || tad == 2 : tad == 1;
    const auto fit = [](bool arrows, bool text) { return TDimFit{arrows, text}; };
    const auto both = [&](bool when) { return fit(when, when); };
    // The text is forced to stay inside, so only the arrows can move out.
    if (Style.GetDIMTIX() == 1) {
        if (above)
            return fit(M < (Linear ? S : W) + G, false);
        TextBreaksLine = true;
        return fit(M < W + S + G, false);
    }
    // Text above the line shares the length with the arrows, so each needs only its own room. With
    // W 10, S 5, G 1, mode 3 and M 8, the arrows fit (8 is not below 6) but the text does not (8
    // is below 11), so only the text goes outside.
    if (above) {
        switch (Style.GetDIMATFIT()) {
        case 0: return both(M < mx + G);
        case 1: return M < mn + G ? both(true) : fit(M < mx + G, false);
        case 2:
            if (Linear)
                return M < S + G ? both(true) : fit(false, M < W + G);
            return M < mn + G ? both(true) : fit(false, M < mx + G);
        case 3:
            // With equal widths there is no larger part to move out, so both stay or go together.
            if (W == S)
                return both(M < W + G);
            if (Linear)
                return fit(M < S + G, M < W + G);
            if (M < mn + G)
                return both(true);
            return M < mx + G ? fit(W<S, W> S) : fit(false, false);
        default: return fit(false, false);
        }
    }
    TextBreaksLine = true;
    // Text in the line and arrows lie end to end, so their lengths add up. With W 10, S 5 and G 1
    // everything fits from M 17. In mode 3, M 12 still holds the text and sends the arrows out, M
    // 8 holds only the arrows, and M 5 sends both out.
    const double all = W + S + 2.0 * G;
    switch (Style.GetDIMATFIT()) {
    case 0: return both(M < all);
    case 1: return M < W + G ? both(true) : fit(M < all, false);
    case 2: return M < S + G ? both(true) : fit(false, M < all);
    case 3:
        if (W == S)
            return both(M < all);
        if (M >= all)
            return fit(false, false);
        if (W < S)
            return M >= S + G ? fit(false, true) : M >= W + G ? fit(true, false) : both(true);
        return M >= W + G ? fit(true, false) : M >= S + G ? fit(false, true) : both(true);
    // An unknown mode leaves both inside.
    default: return fit(false, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Geometry shared by both kinds

TPoint3D TDimension_::GetExtLineDirection() const
{
    // If the two points coincide the extension line has no length and so no direction to
    // normalise. The dimension line's direction turned by 90 degrees takes its place: (1,0,0)
    // gives (0,1,0).
    if (SamePoint(Flinedefpt, Fp3)) {
        const TPoint3D u = GetDimLineDirection();
        return {-u.y, u.x, u.z};
    }
    return CADUtilities::Normalize(Flinedefpt - Fp3);
}

TDimTextOffsets TDimension_::GetTextOffsets(const TCAD_DimStyle& Style, bool& TextBreaksLine,
                                            double TextWidth, const TDimArrowSpace& ArrowSpace,
                                            const TDimFit& Fit) const
{
    // Index 0 is the shift along the dimension line, index 1 the shift across it; readers of the
    // array rely on this order.
    TDimTextOffsets offsets{};
    offsets[0] = GetTextOffsetAlong(Style, TextBreaksLine, TextWidth, ArrowSpace, Fit);
    offsets[1] = GetTextOffsetAcross(Style, TextBreaksLine, ArrowSpace, Fit);
    return offsets;
}

// Builds the frame around the origin; MoveTextFrame shifts it afterwards. Text height 2.5, width
// 10 and gap 0.625 at scale 1 give corners at 5.625 and 1.875 on either side, before turning. The
// gap is taken without its sign, because a negative DIMGAP only asks for the frame to be drawn.
void TDimension_::BuildTextFrame(const TCAD_DimStyle& Style, double TextWidth)
{
    FTextFramePoints.Clear();
    const double g = std::abs(Style.GetDIMGAP() * Style.GetDIMSCALE());
    const double h = Style.GetDIMTXT() * Style.GetDIMSCALE() / 2.0;
    const double w = TextWidth / 2.0 + g;
    const double angle = CADUtilities::VectorAngleXY(GetTextDirection(Style));
    // The corners go round the rectangle in order, so the polyline drawn through them does not
    // cross itself.
    for (const TPoint3D& corner :
         {TPoint3D{-w, h + g, 0}, TPoint3D{-w, -h - g, 0}, TPoint3D{w, -h - g, 0}, TPoint3D{w, h + g, 0}})
        FTextFramePoints.Add(CADUtilities::RotatePointXY(NullPoint3D, corner, angle));
}

// Room the turned frame takes along the dimension line, found from the spread of its projected
// corners. A frame of 11.25 by 3.75 counts as 11.25 when parallel to the line and 3.75 when
// perpendicular. Without a frame the result is 0.
double TDimension_::GetTextFrameLength() const
{
    const TPoint3D u = GetDimLineDirection();
    TPoint3DList projected;
    for (const TPoint3D& p : FTextFramePoints)
        projected.Add(CADUtilities::ProjectPointOnLine(p, NullPoint3D, u));
    return projected.Count() > 0 ? projected.MaxDistance() : 0.0;
}

void TDimension_::MoveTextFrame(const TPoint3D& Offset)
{
    FTextFramePoints.Move(Offset);
}

TDimLineInput TDimension_::LineInput(const TDimTextOffsets& TextOffsets, double TextWidth,
                                     bool TextBreaksLine, const TDimArrowSpace& ArrowSpace,
                                     const TDimFit& Fit) const
{
    TDimLineInput in;
    in.u = GetDimLineDirection();
    in.n = GetExtLineDirection();
    in.M = ActualMeasurement();
    in.P2 = Fp2;
    in.P3 = Fp3;
    in.LineDefPoint = Flinedefpt;
    in.E1 = FirstLineEnd();
    in.TextMidPoint = Ftextmidpt;
    // Copes with a frame that has not been built: missing corners keep the values TDimLineInput
    // starts with.
    for (int i = 0; i < 4 && i < FTextFramePoints.Count(); ++i)
        in.Frame[static_cast<std::size_t>(i)] = FTextFramePoints[i];
    in.TextOffsets = TextOffsets;
    in.TextWidth = TextWidth;
    in.TextBreaksLine = TextBreaksLine;
    in.ArrowSpace = ArrowSpace;
    in.Fit = Fit;
    return in;
}

// ---------------------------------------------------------------------------------------------
// The block's contents

void TDimension_::Rebuild(const std::function<void()>& Body)
{
    // Clears the dirty mark on every way out, including the early return and an exception. It is
    // declared first and so destroyed last, which also clears a mark that Block() sets while the
    // build is running.
    struct TDirtyGoes
    {
        TDimension_& D;
        ~TDirtyGoes() { D.DimOptions.Exclude(doDimensionDirty); }
    } dirtyGoes{*this};
    TCAD_EntityList* list = BlockList();
    if (TCAD_Document* doc = Document(); !list && doc && doc->Blockliste) {
        // The block went with its table and none of its handle came back: a new one.
        MakeOwnBlock(*doc->Blockliste);
        list = BlockList();
    }
    if (!list)
        return;
    // Pairs BeginWrite with EndWrite even if Body throws, so the list is not left in its writing
    // state.
    struct TBracket
    {
        TCAD_EntityList& L;
        explicit TBracket(TCAD_EntityList& l)
            : L(l)
        {
            L.BeginWrite();
        }
        ~TBracket() { L.EndWrite(); }
        // A copy would call EndWrite a second time for a single BeginWrite.
        TBracket(const TBracket&) = delete;
        TBracket& operator=(const TBracket&) = delete;
    } bracket(*list);
    Body();
}

void TDimension_::ClearBlock()
{
    if (TCAD_EntityList* list = BlockList())
        list->Clear();
    // The frame belongs to the same build as the block's contents; old corners would otherwise
    // flow into the next line layout and into the extents of an empty block.
    FTextFramePoints.Clear();
}

// Accepts null, so the result of an Add... call can be passed straight in. Lighting follows the
// dimension's current option, which matches what EnableLightning does for entities already
// present.
void TDimension_::Adopt(TCAD_Entity* Entity, std::int16_t ColIndex) const
{
    if (!Entity)
        return;
    Entity->SetColIndex(ColIndex);
    Entity->SetLayerID(GetLayerID());
    Entity->EnableLightning(!GetEntitiyOptions().Contains(eoNoLightning));
}

// The height is DIMTXT times DIMSCALE, the same product BuildTextFrame halves for its frame, so
// the two must be changed together. Returns null if there is no block.
TMText_* TDimension_::AddDimensionText(const QString& TextString, const TPoint3D& Direction,
                                       const TCAD_DimStyle& Style)
{
    TCAD_EntityList* list = BlockList();
    if (!list)
        return nullptr;
    TMText_* text = list->AddMText(1, 1.0, 0, AxisZ3D, 0.0, 0.0, Ftextmidpt, Direction, TextString, QString(),
                                   Style.GetDIMTXT() * Style.GetDIMSCALE(), 0.0, 0.0, 0.0, 1.0, 0.0, 5, 0, 1);
    // The direction gives the angle even when it happens to equal the start point.
    text->SetAngle(CADUtilities::VectorAngleXY(Direction));
    Adopt(text, Style.GetDIMCLRT());
    text->NotifyChange(text);
    return text;
}

void TDimension_::AddDefinitionPoints(const TCAD_DimStyle& Style)
{
    TCAD_EntityList* list = BlockList();
    if (!list)
        return;
    for (const TPoint3D& p : {Fp2, Fp3})
        Adopt(list->AddPoint(1.0, 0, AxisZ3D, 0.0, 0.0, p), Style.GetDIMCLRE());
}

void TDimension_::AddExtensionLines(const TCAD_DimStyle& Style)
{
    TCAD_EntityList* list = BlockList();
    if (!list)
        return;
    const TPoint3D n = GetExtLineDirection();
    // O keeps the line's start clear of the measured point and X carries its end past the
    // dimension line. From (0,0) to a line at y 10, with DIMEXO 0.625, DIMEXE 1.25 and scale 1, it
    // runs from y 0.625 to 11.25.
    const TPoint3D O = Style.GetDIMEXO() * Style.GetDIMSCALE() * n;
    const TPoint3D X = Style.GetDIMEXE() * Style.GetDIMSCALE() * n;
    if (Style.GetDIMSE1() != 1)
        Adopt(list->AddLine(1, 1.0, 0, AxisZ3D, 0.0, Fp3 + O, Flinedefpt + X), Style.GetDIMCLRE());
    if (Style.GetDIMSE2() != 1)
        Adopt(list->AddLine(1, 1.0, 0, AxisZ3D, 0.0, Fp2 + O, FirstLineEnd() + X), Style.GetDIMCLRE());
}

std::array<TPoint3D, 4> TDimension_::FilledArrowheadCorners(const TPoint3D& E, const TPoint3D& u,
                                                            const TPoint3D& n, double s, bool AtFirstEnd,
                                                            bool ArrowsOutside)
{
    // Half the width of the base, so the head is three times as long as it is wide: size 3 gives a
    // base of 1.
    const TPoint3D H = (s / 6.0) * n;
    // The base lies inside the line for arrows inside, outside it for arrows outside.
    const TPoint3D B = AtFirstEnd != ArrowsOutside ? E + s * u : E - s * u;
    // The tip is given twice, which reduces the four-cornered solid to a triangle. With the tip at
    // (0,0), u along x, n along y and size 3, the first end's inside arrow has its base corners at
    // (3,0.5) and (3,-0.5).
    return {E, E, B + H, B - H};
}

void TDimension_::AddArrowhead(const TCAD_DimStyle& Style, const QString& BlockHandle, const TPoint3D& E,
                               bool AtFirstEnd, bool ArrowsOutside)
{
    TCAD_EntityList* list = BlockList();
    const TCAD_Document* doc = Document();
    if (!list || !doc)
        return;
    const double s = Style.GetDIMASZ() * Style.GetDIMSCALE();
    const TPoint3D u = GetDimLineDirection();
    // The built-in head has no block to insert, so it is drawn directly as a solid.
    if (BlockHandle == QLatin1String("00")) {
        AddFilledArrowhead(FilledArrowheadCorners(E, u, GetExtLineDirection(), s, AtFirstEnd, ArrowsOutside),
                           Style.GetDIMCLRD());
        return;
    }
    // VectorAngleXY gives degrees, while the insert's angle is built in radians.
    double angle = CADUtilities::VectorAngleXY(u) * CADUtilities::DegToRad;
    // The arrow block points along +x: turn it towards its extension line.
    if (AtFirstEnd != ArrowsOutside)
        angle += CADUtilities::Pi;
    const QString name = doc->Blockliste->GetBlockNameByHandle(BlockHandle);
    // The arrow size acts as the insert's scale, so a block drawn one unit long comes out at
    // DIMASZ times DIMSCALE.
    Adopt(list->AddInsert(1, 1.0, 0, AxisZ3D, 0.0, angle, name, E, {s, s, ArrowInsertZScale(s)}, 0.0, 0.0, 0,
                          1, 1),
          Style.GetDIMCLRD());
}

void TDimension_::AddFilledArrowhead(const std::array<TPoint3D, 4>& Corners, std::int16_t ColIndex)
{
    TCAD_EntityList* list = BlockList();
    if (!list)
        return;
    Adopt(list->AddSolid(1, 1.0, 0, Corners[0], Corners[1], Corners[2], Corners[3], AxisZ3D, 0.0), ColIndex);
}

void TDimension_::AddArrowheads(const TCAD_DimStyle& Style, bool ArrowsOutside)
{
    TCAD_EntityList* list = BlockList();
    if (!list)
        return;
    const TPoint3D D1 = FirstLineEnd();
    const TPoint3D& D2 = Flinedefpt;
    // A tick size other than zero takes precedence over arrow blocks and ignores ArrowsOutside.
    // Each tick is a slanted stroke centred on the line's end: DIMTSZ 2 at scale 1, with u along x
    // and n along y, runs from (-1,-1) to (1,1) relative to that end.
    if (Style.GetDIMTSZ() != 0.0) {
        const double t = Style.GetDIMTSZ() * Style.GetDIMSCALE() / 2.0;
        const TPoint3D K = t * GetExtLineDirection() + t * GetDimLineDirection();
        if (Style.GetDIMSD1() != 1)
            Adopt(list->AddLine(1, 1.0, 0, AxisZ3D, 0.0, D1 + K, D1 - K), Style.GetDIMCLRD());
        if (Style.GetDIMSD2() != 1)
            Adopt(list->AddLine(1, 1.0, 0, AxisZ3D, 0.0, D2 + K, D2 - K), Style.GetDIMCLRD());
        return;
    }
    // Only with DIMSAH at 1 do the ends have their own blocks; otherwise DIMBLK serves both.
    const bool separate = Style.GetDIMSAH() == 1;
    if (Style.GetDIMSD1() != 1)
        AddArrowhead(Style, separate ? Style.GetDIMBLK1() : Style.GetDIMBLK(), D1, true, ArrowsOutside);
    if (Style.GetDIMSD2() != 1)
        AddArrowhead(Style, separate ? Style.GetDIMBLK2() : Style.GetDIMBLK(), D2, false, ArrowsOutside);
}

void TDimension_::BuildDimensionLines(const TCAD_DimStyle& Style, const TDimTextOffsets& TextOffsets,
                                      double TextWidth, bool TextBreaksLine, const TDimArrowSpace& ArrowSpace,
                                      const TDimFit& Fit)
{
    TCAD_EntityList* list = BlockList();
    if (!list)
        return;
    // DimensionLinePieces works out where the pieces start and end from these values; here they
    // only become line entities, coloured by whether a piece belongs to an extension line.
    const TDimLineInput in = LineInput(TextOffsets, TextWidth, TextBreaksLine, ArrowSpace, Fit);
    for (const TDimLinePiece& piece : DimensionLinePieces(Style, in))
        Adopt(list->AddLine(1, 1.0, 0, AxisZ3D, 0.0, piece.A, piece.B),
              piece.ExtensionLine ? Style.GetDIMCLRE() : Style.GetDIMCLRD());
}

void TDimension_::AddTextFrame(const TCAD_DimStyle& Style)
{
    TCAD_EntityList* list = BlockList();
    // The sign of DIMGAP is the switch for the frame: only a negative gap draws it, while its size
    // is used as the distance in either case.
    if (!list || Style.GetDIMGAP() >= 0.0)
        return;
    Adopt(list->AddLWPolyLine(1, 1.0, 0, AxisZ3D, 0.0, FTextFramePoints.Items(), TBulgelist(), 1, 0.0, 0.0),
          Style.GetDIMCLRE());
}

// BuildTextFrame must have run before this: the dimension lines, through LineInput, and the frame
// polyline both read FTextFramePoints.
void TDimension_::AddBlockContents(const TCAD_DimStyle& Style, const TDimTextOffsets& TextOffsets,
                                   double TextWidth, bool TextBreaksLine, const TDimArrowSpace& ArrowSpace,
                                   const TDimFit& Fit)
{
    AddDefinitionPoints(Style);
    AddExtensionLines(Style);
    AddArrowheads(Style, Fit.ArrowsOutside);
    BuildDimensionLines(Style, TextOffsets, TextWidth, TextBreaksLine, ArrowSpace, Fit);
    AddTextFrame(Style);
}

// ---------------------------------------------------------------------------------------------
// Drawing and extents

std::int16_t TDimension_::BlockColour() const
{
    // Resolves the colour to a concrete index for the block's list: 256 takes the layer's colour,
    // and 0 or an unknown layer falls back to 7.
    const std::int16_t colour = GetColIndex();
    if (colour == 256) {
        const TCAD_Document* doc = Document();
        const TCAD_Layer* layer = doc ? doc->Layers->GetLayer_ByID(GetLayerID()) : nullptr;
        return layer ? layer->GetColIndex() : 7;
    }
    return colour == 0 ? 7 : colour;
}

void TDimension_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                           const TParentDrawStates& ParentDrawStates)
{
    // Must come before the block is fetched and drawn, since the build can replace both its
    // contents and the block itself.
    if (IsDirty())
        BuildDimensionBlock();
    TCAD_Entity::DoRender(rci, renderSelf, renderChildren, ParentDrawStates);
    glPushMatrix();
    // The block's contents are in the object's coordinates, so this matrix takes them to world.
    // The push and pop around it keep it from affecting entities drawn later.
    if (const Matrix* ocs = GetOCS_WCS()) {
        const TMatrix4d m = CADUtilitiesGL::MatrixToGLDblMatrix(*ocs);
        glMultMatrixd(&m[0][0]);
    }
    if (TCAD_Block* block = Block()) {
        TCAD_EntityList& list = block->EntityList();
        list.BeginWrite();
        // Set at each drawing instead of at build time, so a changed layer colour or draw style
        // shows without rebuilding the block.
        list.SetBlockColInx(BlockColour());
        if (const TCAD_EntityList* own = GetParentEntityList())
            list.SetDrawStyle(own->DrawStyle());
        list.EndWrite();
        // The block is drawn as chosen if either the dimension or something that contains it is
        // chosen.
        const TParentDrawStates states{ParentDrawStates.ParentChoosed || GetChoosed()};
        block->Render(rci, states);
    }
    glPopMatrix();
}

void TDimension_::CalcExtents()
{
    const Matrix* ocs = GetOCS_WCS();
    const Matrix m = ocs ? *ocs : IdentityMatrix;
    TPoint3D bmax{-ExtentLimit, -ExtentLimit, -ExtentLimit};
    TPoint3D bmin{ExtentLimit, ExtentLimit, ExtentLimit};
    TCAD_EntityList* list = BlockList();
    if (list && list->Count() > 0) {
        // If the list cannot give its extents yet, they stay marked as dirty so that they are
        // worked out again later, and no half-filled box is recorded.
        if (!list->max_min_extents(bmax, bmin)) {
            MarkExtentsDirty();
            return;
        }
    } else {
        // Before the first drawing the definition points stand for the dimension.
        const auto widen = [&](const TPoint3D& p) {
            bmax = {std::max(bmax.x, p.x), std::max(bmax.y, p.y), std::max(bmax.z, p.z)};
            bmin = {std::min(bmin.x, p.x), std::min(bmin.y, p.y), std::min(bmin.z, p.z)};
        };
        for (const TPoint3D& p : {Fp2, Fp3, Flinedefpt, Ftextmidpt})
            widen(p);
        for (const TPoint3D& p : FTextFramePoints)
            widen(p);
    }
    TPointList corners;
    // The corners of the local box are transformed, not the single entities, so under a rotated
    // system the resulting box can be larger than the contents.
    CADUtilities::TransformedCubeCornerPoints(bmin, bmax, m, corners);
    for (const TPoint3D& p : corners)
        WidenExtents(p);
    SetExtentsValid();
}

// ---------------------------------------------------------------------------------------------
// Hit tests and snapping

bool TDimension_::IsInsideRect3D(const QPoint& /*P1*/, const QPoint& /*P2*/, const TFangContextInfo& /*FCI*/)
{
    return false;
}

bool TDimension_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    TCAD_EntityList* list = BlockList();
    if (!list)
        return false;
    // The context holds a pointer to K, so K has to stay in scope until the loop is done. The
    // contents are tested as last built; nothing is rebuilt here.
    const std::optional<Matrix> K = HitMatrix(FCI);
    const TFangContextInfo context = WithOCS(FCI, K ? &*K : nullptr);
    for (const auto& entity : *list) {
        if (entity->IsTouchRect3D(P1, P2, context))
            return true;
    }
    return false;
}

bool TDimension_::Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI)
{
    TCAD_EntityList* list = BlockList();
    if (!list)
        return false;
    const std::optional<Matrix> K = HitMatrix(FCI);
    const TFangContextInfo context = WithOCS(FCI, K ? &*K : nullptr);
    // The first entity hit decides, so clicking any part of the dimension, text or line, picks the
    // whole.
    for (const auto& entity : *list) {
        if (entity->Is_Point_Inside_Object3D(P, context))
            return true;
    }
    return false;
}

void TDimension_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    if (!CADSnapping::TouchesPickSquare(*this, P, FCI))
        return;
    // The dimension is listed as hit before the snap settings are looked at, so it can still be
    // picked when insertion snapping is off or no mapping function is given.
    Fangresult.EList.push_back(this);
    if ((CADSnapping::SnapMode(*this) & SnapDimensionPoint) == 0 || !FCI.map_fn)
        return;
    // Each of the four points is offered in turn under the same snap kind, so they compete on
    // equal terms.
    const CADSnapping::TSnapOffer offer(*this, P, FCI, Fangresult);
    for (const TPoint3D& p : {Flinedefpt, Ftextmidpt, Fp2, Fp3})
        offer(p, SnapDimensionPoint);
}
