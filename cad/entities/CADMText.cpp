/*
 * Holds a formatted multi-line text, parses its string into lines of runs, measures them and draws
 * them with OpenGL. A change reaches NotifyChange, which parses again and marks the layout stale;
 * DoRender then renews the block size before BuildList uses it to place the lines. The line
 * measures prepare the runs and read glyph metrics, which are in units of the text height and are
 * scaled by each run's own height. Extents are measured separately from the raw string, and they
 * decide whether the text is drawn at all and whether a selection rectangle holds it.
 */
#include "CADMText.h"

#include "CADDocument.h"
#include "CADEntityBatches.h"
#include "CADMatrices.h"
#include "CADUtilities.h"
#include "CADUtilitiesGL.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

TMText_::TMText_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                 double Angle1_, const TPoint3D& P1_, const TPoint3D& AlignmentPoint_,
                 const QString& TextString_, const QString& TextStyleName_, double TextHeight_,
                 double XScale_, double Flag42_, double Flag43_, double Flag44_, double ObliqueAngle_,
                 int Flag71_, int HorAlign_, int Flag73_, std::int16_t ColIndex, std::int32_t LayerID,
                 std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                 const QString& Entityhandle)
    : TText_(LW, LTS, Visi, Extr, Thickness_, Angle1_, P1_, AlignmentPoint_, TextString_, TextStyleName_,
             TextHeight_, XScale_, ObliqueAngle_, Flag71_, HorAlign_, Flag73_, ColIndex, LayerID, LinetypeID,
             ParentEntityList_, EntityKind_, Entityhandle)
    , FFlag_42(Flag42_)
    , FFlag_43(Flag43_)
    , FFlag_44(Flag44_)
    , FLineSpace(std::make_unique<TGLTextLineSpace>())
{
    TCAD_Document* doc = Document();
    FDecodedText = std::make_unique<TGLTextLines>(doc ? &doc->FontManager() : nullptr);
    // Edits made to the decoded lines directly also make the block size stale and are reported as
    // changes of this entity. The capture of this holds because the text owns the lines.
    FDecodedText->OnChange = [this](TObject*) {
        FOptions.Include(mtoTextAttribsDirty);
        NotifyEntityDataChange(this);
    };
    // The alignment point is read as a direction from the origin, not from P1: (0, 1, 0) turns the
    // text by 90 degrees, whatever Angle1_ says.
    if (!SamePoint(GetAlign_pt(), GetP1()))
        SetAngleField(CADUtilities::VectorAngleXY(GetAlign_pt()));
    // The base constructor was given the same string, and SetTextStr returns early on an equal
    // one. Emptying the field first makes the call below see a change and parse.
    SetTextStrField(QString());
    FOptions.Include(mtoTextAttribsDirty);
    SetTextStr(TextString_);
}

TMText_::~TMText_()
{
    // The runs give their entries back before the text's own.
    FDecodedText.reset();
}

void TMText_::Setflag_42(double Value)
{
    if (Value == FFlag_42)
        return;
    // Set before Changed, so whatever reacts to the change reads the new value.
    FFlag_42 = Value;
    Changed();
}

void TMText_::Setflag_43(double Value)
{
    if (Value == FFlag_43)
        return;
    FFlag_43 = Value;
    Changed();
}

void TMText_::Setflag_44(double Value)
{
    if (Value == FFlag_44)
        return;
    // The layout is not marked stale, since the factor does not enter the block size; drawing and
    // extents fetch it through ApplyLineSpace.
    FFlag_44 = Value;
    Changed();
}

void TMText_::SetTextStr(const QString& Value)
{
    if (Value == GetTextStr())
        return;
    SetTextStrField(Value);
    // Parses the new string, so the lines are up to date before the data change is reported.
    NotifyChange(this);
    NotifyEntityDataChange(this);
}

void TMText_::Reparse()
{
    // The lines do not exist until the constructor's body makes them, nor after the destructor has
    // dropped them.
    if (!FDecodedText)
        return;
    // Old lines go first; an empty string therefore leaves a text without lines, which layout,
    // drawing and extents each test for.
    FDecodedText->Clear();
    if (!GetTextStr().isEmpty()) {
        TGLTextACTextParser parser(FDecodedText->Fontmanager());
        parser.Parse(GetTextStr(), GetTextHeight(), FDecodedText.get());
    }
    FOptions.Include(mtoTextAttribsDirty);
}

void TMText_::NotifyChange(TObject* Sender)
{
    // The base class handles the change first. Parsing follows for any change, not just of the
    // string, because the text height is handed to the parser as well.
    TText_::NotifyChange(Sender);
    Reparse();
}

void TMText_::Assign(const TPersistent& Source)
{
    // A source of another kind leaves the three flags as they are; the rest is up to the base
    // class.
    if (const auto* mtext = dynamic_cast<const TMText_*>(&Source)) {
        FFlag_42 = mtext->FFlag_42;
        FFlag_43 = mtext->FFlag_43;
        FFlag_44 = mtext->FFlag_44;
    }
    TText_::Assign(Source);
    // Parses again with the string and height as they stand after the copy.
    NotifyChange(this);
}

void TMText_::Move_(const TPoint3D& Relativ_dPoint)
{
    const TPoint3D& extrusion = GetExtrusion();
    // P1 is kept in the entity's own system while the shift is in world coordinates, so the point
    // goes out and back. With extrusion (0, 0, -1), the DXF axis rule makes a world shift of 5
    // along X lower the stored x by 5.
    const TPoint3D world = CADUtilities::OcsToWcs(extrusion, GetP1());
    SetP1Field(CADUtilities::WcsToOcs(extrusion, world + Relativ_dPoint));
    NotifyChange(this);
}

void TMText_::ForceRebuildExtents()
{
    // CalcExtents only widens the box, so the old one has to be dropped for it to shrink.
    ResetExtents();
    CalcExtents();
    // Needed for a text without lines, where CalcExtents returns before marking the extents.
    SetExtentsValid();
}

// ---------------------------------------------------------------------------------------------
// Line measures and layout

double TMText_::RunAdvance(const TGLTextItem& Run)
{
    // Adds the cell widths in glyph units; characters without a glyph count nothing. Widths 0.5
    // and 0.25 give 0.75, which callers turn into 3.0 at height 4. The run must have been prepared
    // already, as this does not do it.
    double advance = 0.0;
    const TFontEntry* entry = Run.TextFontEntry();
    if (!entry)
        return 0.0;
    for (const QChar c : Run.GetText()) {
        if (const TGlyphData* glyph = entry->glyphMetricsDict->Find(c.unicode()))
            advance += glyph->GlyphMetricsFloat.gmfCellIncX;
    }
    return advance;
}

namespace {
// Runs and their glyphs of one line, prepared.
template <class Visit> void ForEachGlyph(TGLTextItemList& line, const Visit& visit)
{
    for (int r = 0; r < line.Count(); ++r) {
        TGLTextItem& run = *line.GetItem(r);
        // Must come before the font entry is asked for; a run that still has none is left out of
        // the measure. The visitor is called once per run and goes through the characters itself.
        run.Prepare();
        const TFontEntry* entry = run.TextFontEntry();
        if (!entry)
            continue;
        visit(run, entry);
    }
}
} // namespace

double TMText_::GetLineHeight(int Line)
{
    // Measured from the baseline to the highest glyph top: tops of 0.5 and 0.7 at height 10 give
    // 7. A missing line, or one without glyphs, gives 0.
    double height = 0.0;
    if (TGLTextItemList* line = FDecodedText->GetItem(Line)) {
        ForEachGlyph(*line, [&](const TGLTextItem& run, const TFontEntry* entry) {
            double top = 0.0;
            for (const QChar c : run.GetText()) {
                if (const TGlyphData* glyph = entry->glyphMetricsDict->Find(c.unicode()))
                    top = std::max(top, static_cast<double>(glyph->GlyphMetricsFloat.gmfptGlyphOriginY));
            }
            height = std::max(height, top * run.TextDescription().GetTextHeight());
        });
    }
    return height;
}

double TMText_::GetLineWidth(int Line)
{
    double width = 0.0;
    if (TGLTextItemList* line = FDecodedText->GetItem(Line)) {
        ForEachGlyph(*line, [&](const TGLTextItem& run, const TFontEntry*) {
            // Each run is scaled by its own height before adding, since one line may mix heights.
            width += RunAdvance(run) * run.TextDescription().GetTextHeight();
        });
    }
    return width;
}

double TMText_::GetLineDescent(int Line)
{
    double descent = 0.0;
    if (TGLTextItemList* line = FDecodedText->GetItem(Line)) {
        ForEachGlyph(*line, [&](const TGLTextItem& run, const TFontEntry* entry) {
            for (const QChar c : run.GetText()) {
                if (const TGlyphData* glyph = entry->glyphMetricsDict->Find(c.unicode())) {
                    const GLYPHMETRICSFLOAT& m = glyph->GlyphMetricsFloat;
                    // Glyph top less glyph box height is the lower edge: 0.5 - 0.7 at height 10
                    // gives -2. The result starts at 0 and so is never positive.
                    descent = std::min(descent, (m.gmfptGlyphOriginY - m.gmfBlackBoxY)
                                                    * run.TextDescription().GetTextHeight());
                }
            }
        });
    }
    return descent;
}

double TMText_::GetLineDepth(int Line)
{
    double depth = 0.0;
    if (const TGLTextItemList* line = FDecodedText->GetItem(Line)) {
        for (int r = 0; r < line->Count(); ++r)
            depth = std::max(depth, static_cast<double>(line->GetItem(r)->GetExtrusion()));
    }
    return depth;
}

void TMText_::LayoutText()
{
    const int n = FDecodedText->Count();
    // Without lines the old box stays and the text remains marked as stale.
    if (n == 0)
        return;
    const double h0 = GetLineHeight(0);
    TGLTextBlackBox& box = FTextAttributes.BlackBox;
    box.Width = 0.0;
    box.Depth = 0.0;
    for (int l = 0; l < n; ++l) {
        box.Width = std::max(box.Width, GetLineWidth(l));
        box.Depth = std::max(box.Depth, GetLineDepth(l));
    }
    // Lines are spaced by 5/3 of the first line's height, whatever the later ones measure. The
    // descent is negative and so adds: height 3, three lines and a descent of -0.6 give 3 + 10 +
    // 0.6 = 13.6.
    box.Height = h0 + (n - 1) * h0 * 5.0 / 3.0 - GetLineDescent(n - 1);
    FOptions.Exclude(mtoTextAttribsDirty);
}

void TMText_::AttachmentAdjust(TGLTextAdjust& Adjust) const
{
    const int attachment = GetFlag71();
    // Any other value keeps the caller's defaults, such as the baseline alignment set in
    // BuildList.
    if (attachment < 1 || attachment > 9)
        return;
    static constexpr TGLTextVertAdjust rows[] = {vaTop, vaCenter, vaBottom};
    static constexpr TGLTextHorzAdjust columns[] = {haLeft, haCenter, haRight};
    // The numbers run row by row from the top left: 5 gives row 1 and column 1, the centre, and 7
    // gives row 2 and column 0, bottom left.
    Adjust.SetVert(rows[(attachment - 1) / 3]);
    Adjust.SetHorz(columns[(attachment - 1) % 3]);
}

void TMText_::ApplyLineSpace()
{
    FLineSpace->SetSpaceStyle(lssAsDefinied);
    // Values other than 1 and 2 keep the spacing type set before. The line-space object is
    // refreshed here before each use, as the setters change only the flags.
    if (GetFlag73() == 1)
        FLineSpace->SetSpaceType(lstMinimum);
    else if (GetFlag73() == 2)
        FLineSpace->SetSpaceType(lstExact);
    FLineSpace->SetSpaceValue(FFlag_44);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TMText_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                       const TParentDrawStates& ParentDrawStates)
{
    // BuildList reads the block size, so it has to be renewed before the base class draws.
    if (FDecodedText->Count() > 0 && FOptions.Contains(mtoTextAttribsDirty))
        LayoutText();
    // Done on every render, since an unchanged layout skips the measures that would prepare the
    // runs.
    FDecodedText->PrepareAll();
    TText_::DoRender(rci, renderSelf, renderChildren, ParentDrawStates);
}

bool TMText_::DrawsGlyphs() const
{
    for (int l = 0; l < FDecodedText->Count(); ++l) {
        const TGLTextItemList& line = *FDecodedText->GetItem(l);
        for (int r = 0; r < line.Count(); ++r)
            if (!line.GetItem(r)->GetText().isEmpty())
                return true;
    }
    return false;
}

bool TMText_::OutsideView()
{
    constexpr double limit = 1e300;
    TPoint3D emax{-limit, -limit, -limit};
    TPoint3D emin{limit, limit, limit};
    // Without extents nothing can be ruled out, so the text counts as in view.
    if (!max_min_extents(emax, emin))
        return false;
    // The extents are measured from the font's metrics; the glyphs may reach a little beyond them.
    // A text counts as in view until the view misses it by the size of its box and its height.
    const double margin =
        std::max({emax.x - emin.x, emax.y - emin.y, emax.z - emin.z, std::abs(GetTextHeight())});
    // A margin that is not finite gives no usable box; the text is drawn then too.
    if (!std::isfinite(margin))
        return false;
    TCAD_EntityBatches::TBox box;
    for (int k = 0; k < 3; ++k) {
        const double lo = k == 0 ? emin.x : k == 1 ? emin.y : emin.z;
        const double hi = k == 0 ? emax.x : k == 1 ? emax.y : emax.z;
        // The margin applies on every side: a box of 40 by 10 with text height 2.5 is widened by
        // 40 all round.
        box.first[std::size_t(k)] = static_cast<float>(lo - margin);
        box.second[std::size_t(k)] = static_cast<float>(hi + margin);
    }
    return !TCAD_EntityBatches::CurrentViewMeets(box);
}

void TMText_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& /*ParentDrawStates*/)
{
    // A text the view does not meet (on another tile of a large picture) draws nothing; it leaves
    // the current normal as its glyphs would, whose outlines are flat and face up.
    if (OutsideView()) {
        if (DrawsGlyphs())
            glNormal3d(0.0, 0.0, 1.0);
        return;
    }
    // Pushed only after the early return, so the matrix stack stays balanced.
    glPushMatrix();
    if (const Matrix* ocs = GetOCS_WCS()) {
        const TMatrix4d m = CADUtilitiesGL::MatrixToGLDblMatrix(*ocs);
        glMultMatrixd(&m[0][0]);
    }
    TGLTextAdjust adjust;
    adjust.SetVert(vaBaseLine);
    AttachmentAdjust(adjust);
    ApplyLineSpace();
    const int n = FDecodedText->Count();
    if (n > 0) {
        const TGLTextBlackBox& box = FTextAttributes.BlackBox;
        const double h0 = GetLineHeight(0);
        // The turn comes before the shifts below, which therefore run along the text's own axes.
        glRotated(GetAngle(), 0.0, 0.0, 1.0);
        double dx = 0.0, dy = 0.0;
        if (adjust.GetHorz() == haCenter)
            dx = -box.Width / 2.0;
        else if (adjust.GetHorz() == haRight)
            dx = -box.Width;
        // Top and baseline alignment leave dy at 0.
        if (adjust.GetVert() == vaBottom)
            dy = std::abs(box.Height);
        else if (adjust.GetVert() == vaCenter)
            dy = box.Height / 2.0;
        // Moves from the attachment point to the first baseline. With a box height of 13.6 and h0
        // of 3, the shift is -3 for top, 3.8 for centre and 10.6 for bottom.
        glTranslated(dx, dy - h0, 0.0);
        for (int l = 0; l < n; ++l) {
            TGLTextItemList& line = *FDecodedText->GetItem(l);
            // Starts as the right-aligned shift: a line of 6 in a box of 10 moves by 4, by 2 when
            // centred and not at all when left-aligned.
            double offset = box.Width - GetLineWidth(l);
            if (adjust.GetHorz() == haCenter)
                offset /= 2.0;
            else if (adjust.GetHorz() == haLeft)
                offset = 0.0;
            // Keeps the advances of the runs within this line, so the next one starts from the
            // block's left edge.
            glPushMatrix();
            if (offset > 0.0)
                glTranslated(offset, 0.0, 0.0);
            for (int r = 0; r < line.Count(); ++r) {
                TGLTextItem& run = *line.GetItem(r);
                const double h = run.TextDescription().GetTextHeight();
                glPushMatrix();
                // Glyphs are in units of the text height. The scale is popped before the advance
                // below, which is already in drawing units.
                glScaled(h, h, 1.0);
                run.BuildList(rci);
                glPopMatrix();
                glTranslated(RunAdvance(run) * h, 0.0, 0.0);
            }
            glPopMatrix();
            // The spacing factor enters here: a first line of 3 steps down by 5 at factor 1 and by
            // 4 at factor 0.8.
            glTranslated(0.0, -h0 * 5.0 / 3.0 * FLineSpace->GetSpaceValue(), 0.0);
        }
    }
    glPopMatrix();
}

// ---------------------------------------------------------------------------------------------
// Extents and hit tests

void TMText_::CalcExtents()
{
    if (FDecodedText->Count() == 0)
        return;
    TGLTextAdjust adjust;
    AttachmentAdjust(adjust);
    ApplyLineSpace();
    constexpr float limit = 2147483647.0f;
    // The corners start inverted so that the first measured point replaces both.
    TAffineVector maxCorner{-limit, -limit, -limit};
    TAffineVector minCorner{limit, limit, limit};
    // The measuring takes the angle in radians and with its sign reversed: 90 degrees goes in as
    // -pi/2.
    MeasureMTextExtents(maxCorner, minCorner, &adjust, FDecodedText->Fontmanager(), GetTextStr(),
                        FLineSpace->GetSpaceValue(), FLineSpace->GetSpaceType(), FLineSpace->GetSpaceStyle(),
                        1.0, -GetAngle() * std::numbers::pi / 180.0, GetTextHeight());
    const TPoint3D& p1 = GetP1();
    const TPoint3D max{maxCorner[0] + p1.x, maxCorner[1] + p1.y, maxCorner[2] + p1.z};
    const TPoint3D min{minCorner[0] + p1.x, minCorner[1] + p1.y, minCorner[2] + p1.z};
    ExtentPoints.clear();
    // The points go round the rectangle from the upper left, all at the greatest z, and are turned
    // into world coordinates one by one.
    for (const TPoint3D& corner :
         {TPoint3D{min.x, max.y, max.z}, TPoint3D{min.x, min.y, max.z}, TPoint3D{max.x, min.y, max.z}, max}) {
        const TPoint3D world = CADUtilities::OcsToWcs(GetExtrusion(), corner);
        ExtentPoints.push_back(world);
        WidenExtents(world);
    }
    SetExtentsValid();
}

bool TMText_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    const std::vector<QPoint> corners = ScreenExtentPoints(FCI);
    // Needed because all_of is true for an empty range, which would select a text without corners.
    if (corners.empty())
        return false;
    QPoint lo, hi;
    CADUtilities::NormalizeScreenRect(P1, P2, lo, hi);
    // The comparisons are strict: in a rectangle from 10 to 50, a corner at 50 already keeps the
    // text out.
    return std::all_of(corners.begin(), corners.end(), [&](const QPoint& s) {
        return s.x() > lo.x() && s.x() < hi.x() && s.y() > lo.y() && s.y() < hi.y();
    });
}
