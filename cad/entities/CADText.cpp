/*
 * Draws a text from the glyph display lists of a shared font entry and handles its alignment,
 * snapping and hit tests. DoRender acquires the entry before the base class renders, because
 * BuildList draws nothing without one. The entry belongs to the font manager: this object asks for
 * it under its own pointer, gives it back in DestroyListHandle and the destructor, and forgets it
 * when FontEntryReleased is called. Point and touch tests use the extent corners mapped to the
 * screen rather than the glyph shapes.
 */
#include "CADText.h"

#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLimits.h"
#include "CADMatrices.h"
#include "CADSnapping.h"
#include "CADUtilities.h"
#include "CADUtilitiesGL.h"
#include "SystemErrors.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

using CADSnapping::SnapInsertion;

// An alignment point at the origin counts as not given and becomes P1: with P1 at (5, 2, 0) and
// AlignmentPoint_ at (0, 0, 0), FAlign_pt is (5, 2, 0). The three flags are narrowed to 8 bits.
TText_::TText_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
               double Angle1_, const TPoint3D& P1_, const TPoint3D& AlignmentPoint_,
               const QString& TextString_, const QString& TextStyleName_, double TextHeight_, double XScale_,
               double ObliqueAngle_, int Flag71_, int HorAlign_, int Flag73_, std::int16_t ColIndex,
               std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
               std::uint8_t EntityKind_, const QString& Entityhandle)
    : TPoint_(LW, LTS, Visi, Extr, Thickness_, Angle1_, P1_, ColIndex, LayerID, LinetypeID, ParentEntityList_,
              EntityKind_, Entityhandle)
    , FTextStr(TextString_)
    , FTextStyleName(TextStyleName_)
    , FAlign_pt(SamePoint(AlignmentPoint_, NullPoint3D) ? P1_ : AlignmentPoint_)
    , FTextHeight(TextHeight_)
    , FXScale(XScale_)
    , FObliqueAngle(ObliqueAngle_)
    , FFlag71(static_cast<std::uint8_t>(Flag71_))
    , FHor_Align(static_cast<std::uint8_t>(HorAlign_))
    , FFlag73(static_cast<std::uint8_t>(Flag73_))
{}

TText_::~TText_()
{
    // The manager was given this object's pointer along with the request, so the entry has to be
    // returned before the object is gone.
    ReleaseFont();
}

TFontManager* TText_::FontManager() const
{
    TCAD_Document* doc = Document();
    return doc ? &doc->FontManager() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Setters

void TText_::SetTextStr(const QString& Value)
{
    if (Value == FTextStr)
        return;
    FTextStr = Value;
    NotifyChange(this);
}

void TText_::SetTextStyleName(const QString& Value)
{
    if (Value == FTextStyleName)
        return;
    FTextStyleName = Value;
    NotifyChange(this);
}

void TText_::SetAlign_pt(const TPoint3D& Value)
{
    if (SamePoint(Value, FAlign_pt))
        return;
    FAlign_pt = Value;
    NotifyChange(this);
}

void TText_::SetTextHeight(double Value)
{
    if (Value == FTextHeight)
        return;
    FTextHeight = Value;
    NotifyChange(this);
}

void TText_::SetXScale(double Value)
{
    if (Value == FXScale)
        return;
    FXScale = Value;
    NotifyChange(this);
}

void TText_::SetObliqueAngle(double Value)
{
    if (Value == FObliqueAngle)
        return;
    FObliqueAngle = Value;
    NotifyChange(this);
}

void TText_::SetFlag71(std::uint8_t Value)
{
    if (Value == FFlag71)
        return;
    FFlag71 = Value;
    NotifyChange(this);
}

void TText_::SetHor_Align(std::uint8_t Value)
{
    if (Value == FHor_Align)
        return;
    FHor_Align = Value;
    NotifyChange(this);
}

void TText_::SetFlag73(std::uint8_t Value)
{
    if (Value == FFlag73)
        return;
    FFlag73 = Value;
    NotifyChange(this);
}

void TText_::Assign(const TPersistent& Source)
{
    TPoint_::Assign(Source);
    // The font entry is not copied, since it was requested for one particular object. The target
    // keeps its own and adds new characters at the next AcquireFont.
    if (const auto* text = dynamic_cast<const TText_*>(&Source)) {
        FTextHeight = text->FTextHeight;
        FTextStr = text->FTextStr;
        FTextStyleName = text->FTextStyleName;
        FAlign_pt = text->FAlign_pt;
        FHor_Align = text->FHor_Align;
        FFlag71 = text->FFlag71;
        FFlag73 = text->FFlag73;
        FXScale = text->FXScale;
        FObliqueAngle = text->FObliqueAngle;
    }
}

void TText_::Move_(const TPoint3D& Relativ_dPoint)
{
    SetP1(GetP1() + Relativ_dPoint);
    SetAlign_pt(FAlign_pt + Relativ_dPoint);
    // Notifies even for a zero offset, where SetAlign_pt returns early.
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// Font and drawing

TGLTextHorzAdjust TText_::Horz() const
{
    // Values other than 1 and 2 fall back to left alignment.
    switch (FHor_Align) {
    case 1: return haCenter;
    case 2: return haRight;
    default: return haLeft;
    }
}

TGLTextVertAdjust TText_::Vert() const
{
    // 0 and unknown values mean the baseline, which needs no vertical shift.
    switch (FFlag73) {
    case 1: return vaBottom;
    case 2: return vaCenter;
    case 3: return vaTop;
    default: return vaBaseLine;
    }
}

void TText_::FontEntryReleased(TFontEntry* /*Entry*/)
{
    FTextFontEntry = nullptr;
}

void TText_::ReleaseFont()
{
    // The member is cleared before Release runs, so a call back into this object finds no entry
    // and cannot release it twice. Without a document there is no manager to tell, and the pointer
    // is just dropped.
    TFontEntry* entry = std::exchange(FTextFontEntry, nullptr);
    if (TFontManager* manager = entry ? FontManager() : nullptr)
        manager->Release(entry, this);
}

void TText_::AcquireFont()
{
    const std::uint8_t kind = GetEntityKind();
    // Other entity kinds and empty texts get no entry here. An entry acquired earlier stays in
    // place when the text becomes empty.
    if (FTextStr.isEmpty() || (kind != ekText && kind != ekAttrib && kind != ekAttdef && kind != ekMText))
        return;
    TFontManager* manager = FontManager();
    if (!manager)
        return;
    if (FTextFontEntry && FTextFontEntry->IsValid()) {
        // Characters the text gained since it acquired its entry.
        manager->UpdateText(*FTextFontEntry, FTextStr);
        return;
    }
    // Reached with no entry or with one that is no longer valid; the latter is returned before a
    // new one is requested.
    ReleaseFont();
    FTextFontEntry =
        manager->GetFontBase(FontName, FTextStr, FontStyles, static_cast<float>(TextExtrusion), 0.0f, this);
}

void TText_::DestroyListHandle()
{
    // After this BuildList has no glyphs to draw until the next DoRender acquires an entry again.
    ReleaseFont();
    TPoint_::DestroyListHandle();
}

void TText_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                      const TParentDrawStates& ParentDrawStates)
{
    AcquireFont();
    TCAD_Entity::DoRender(rci, renderSelf, renderChildren, ParentDrawStates);
}

void TText_::MeasureText(const QString& Text, double& Width, double& Bottom, double& Top) const
{
    Width = Bottom = Top = 0.0;
    if (!FTextFontEntry)
        return;
    for (const QChar c : Text) {
        const TGlyphData* glyph = FTextFontEntry->glyphMetricsDict->Find(c.unicode());
        if (!glyph)
            continue;
        const GLYPHMETRICSFLOAT& m = glyph->GlyphMetricsFloat;
        Width += m.gmfCellIncX;
        Top = std::max(Top, static_cast<double>(m.gmfptGlyphOriginY));
        Bottom = std::min(Bottom, static_cast<double>(m.gmfptGlyphOriginY - m.gmfBlackBoxY));
    }
}

void TText_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/)
{
    if (!FTextFontEntry)
        return;
    glPushMatrix();
    if (const Matrix* ocs = GetOCS_WCS()) {
        const TMatrix4d m = CADUtilitiesGL::MatrixToGLDblMatrix(*ocs);
        glMultMatrixd(&m[0][0]);
    }
    if (!FTextStr.isEmpty()) {
        glPushMatrix();
        // OpenGL applies the last call first: glyphs are shifted for alignment, scaled to the text
        // height, rotated, and finally stretched in x. Reordering these calls changes the picture.
        // A factor of 0 leaves the width alone, as scaling by it would flatten the text.
        if (FXScale != 0.0)
            glScaled(FXScale, 1.0, 1.0);
        if (GetAngle() != 0.0)
            glRotated(GetAngle(), 0.0, 0.0, 1.0);
        const TGLTextHorzAdjust horz = Horz();
        const TGLTextVertAdjust vert = Vert();
        if (horz != haLeft || vert != vaBaseLine || FTextHeight != 0.0) {
            double width = 0.0, bottom = 0.0, top = 0.0;
            MeasureText(FTextStr, width, bottom, top);
            // The highest glyph of this text is brought to FTextHeight: with top 0.5 and height
            // 2.5 the factor is 5. A text of blanks has top 0 and is left unscaled, which avoids a
            // division by zero.
            if (FTextHeight != 0.0 && top != 0.0)
                glScaled(FTextHeight / top, FTextHeight / top, 1.0);
            const double dx = horz == haCenter ? -width / 2.0 : horz == haRight ? -width : 0.0;
            // The shifts are in font units because the height scale is applied after them. With
            // bottom -0.2 and top 0.8, vaTop gives -0.8, vaBottom 0.2 and vaCenter 0.1 - 0.4 =
            // -0.3, so the centred text runs from -0.5 to 0.5.
            double dy = 0.0;
            if (vert == vaTop)
                dy = -top;
            else if (vert == vaCenter)
                dy = std::abs(bottom) / 2.0 - top / 2.0;
            else if (vert == vaBottom)
                dy = std::abs(bottom);
            glTranslated(dx, dy, 0.0);
        }
        glPushAttrib(GL_POLYGON_BIT);
        for (const QChar c : FTextStr) {
            const TGlyphData* glyph = FTextFontEntry->glyphMetricsDict->Find(c.unicode());
            if (!glyph || glyph->Base == 0) {
                // Undoes the attribute push and both matrix pushes before throwing; otherwise the
                // GL stacks would stay unbalanced for whatever is drawn next.
                glPopAttrib();
                glPopMatrix();
                glPopMatrix();
                throw EAssertionFailed(
                    QStringLiteral("Displaylist for \"%1\" in \"%2\" not found").arg(c).arg(FTextStr));
            }
            // Nothing is translated between the calls, so each glyph list has to advance to the
            // next cell itself.
            glCallList(glyph->Base);
        }
        glPopAttrib();
        glPopMatrix();
    }
    glPopMatrix();
}

// ---------------------------------------------------------------------------------------------
// Extents, snapping, hit tests

void TText_::CalcExtents()
{
    // The insertion point alone counts here; the measured size of the text does not enter.
    WidenExtents(GetP1());
    SetExtentsValid();
}

void TText_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    // The snap square catches the insertion point, as for points.
    const int w = FCI.Fangrectwidth / 2;
    if (!TPoint_::IsTouchRect3D(QPoint(P.x() - w, P.y() + w), QPoint(P.x() + w, P.y() - w), FCI))
        return;
    Fangresult.EList.push_back(this);
    const TCAD_Document* doc = Document();
    if (!doc || (doc->Globals->OSMode & SnapInsertion) == 0)
        return;
    const Matrix* ocs = GetOCS_WCS();
    Matrix world = ocs ? *ocs : IdentityMatrix;
    const TCAD_EntityList* list = GetParentEntityList();
    // Inside a block the OCS leads only to block coordinates, so the parent matrix is applied
    // after it.
    if (list && list->ListType() == eltBlock)
        world = CADUtilities::MultiplyMatrix(world, list->parentMatrix());
    const std::optional<Matrix> screen = HitMatrix(FCI);
    // Both points are relative to P1, the local origin of the OCS. When no separate alignment
    // point was given the two coincide, and the same spot is offered twice.
    for (const TPoint3D& local : {NullPoint3D, FAlign_pt - GetP1()}) {
        const QPoint onScreen = FCI.map_fn ? FCI.map_fn(local, screen ? &*screen : nullptr) : QPoint();
        if (Check_closest_vertex(onScreen, P, Fangresult, SnapInsertion,
                                 CADUtilities::TransformPoint(local, world)))
            Fangresult.Entity = this;
    }
}

std::optional<Matrix> TText_::ExtentMatrix(const TFangContextInfo& FCI)
{
    if (GetEntityKind() == ekText)
        return HitMatrix(FCI);
    return FCI.OCS ? std::optional<Matrix>(*FCI.OCS) : std::nullopt;
}

std::vector<QPoint> TText_::ScreenExtentPoints(const TFangContextInfo& FCI)
{
    // Stays empty without a mapping function, which the callers take as no hit.
    std::vector<QPoint> points;
    if (!FCI.map_fn)
        return points;
    // A text made or changed since the last zoom has not measured its corners yet.
    RefreshExtents();
    const std::optional<Matrix> m = ExtentMatrix(FCI);
    for (const TPoint3D& p : ExtentPoints)
        points.push_back(FCI.map_fn(p, m ? &*m : nullptr));
    return points;
}

bool TText_::Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI)
{
    const std::vector<QPoint> corners = ScreenExtentPoints(FCI);
    if (corners.empty())
        return false;
    TPointList polygon;
    for (const QPoint& c : corners)
        polygon.push_back({static_cast<double>(c.x()), static_cast<double>(c.y()), 0.0});
    return CADUtilities::PointInPolygon({static_cast<double>(P.x()), static_cast<double>(P.y()), 0.0},
                                        polygon);
}

bool TText_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    const std::vector<QPoint> corners = ScreenExtentPoints(FCI);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The modulo closes the outline: with 4 corners the last edge runs from 3 back to 0.
        if (CADUtilities::LineTouchesRect(corners[i], corners[(i + 1) % corners.size()], P1, P2))
            return true;
    }
    return false;
}

bool TText_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    constexpr double limit = 2147483647.0;
    // The box starts inverted, with the maximum at the low limit and the minimum at the high one,
    // so that the first real extent replaces both.
    TPoint3D emax{-limit, -limit, -limit}, emin{limit, limit, limit};
    if (!max_min_extents(emax, emin) || !FCI.map_fn)
        return false;
    QPoint lo, hi;
    CADUtilities::NormalizeScreenRect(P1, P2, lo, hi);
    TPointList corners;
    CADUtilities::BoxCornerPoints(emin, emax, corners);
    const std::optional<Matrix> m = FCI.OCS ? std::optional<Matrix>(*FCI.OCS) : std::nullopt;
    // Unlike the touch test this uses the corners of the extent box. The comparison is strict, so
    // a corner exactly on the selection border counts as outside.
    return std::all_of(corners.begin(), corners.end(), [&](const TPoint3D& p) {
        const QPoint s = FCI.map_fn(p, m ? &*m : nullptr);
        return s.x() > lo.x() && s.x() < hi.x() && s.y() > lo.y() && s.y() < hi.y();
    });
}
