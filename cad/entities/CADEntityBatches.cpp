#include "CADEntityBatches.h"

#include "CADGeometryCapture.h"

#include <QScopeGuard>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {
// Views, a print picture and the shadow pass: more contexts than this hold no lists of a list at
// once; the one used longest ago gives its lists back.
constexpr std::size_t MaxPasses = 6;
// A run of at least this many vertices is handed on to the GL at once (glFlush): a software
// rasterizer draws it on its own threads while the next runs are prepared, in place of drawing
// the whole frame only at its end; a GPU driver gets its work sooner. Smaller runs wait for the
// next large one.
constexpr std::size_t FlushVertices = 4096;
// A run not drawn in this many frames of its pass gives its list back; until then a group hidden in
// one picture and shown in the next draws without compiling again.
constexpr int KeepUnusedFrames = 8;
// A run's geometry is parted into pieces by the cells of a grid over its box; a piece ends where the
// next entity lies in another cell, once it holds MinPieceVertices (a draw per few vertices
// would cost more than it spares), and at MaxPieceVertices. A cell is as large as holds about
// CellVertices of geometry spread over the box's two longer sides, at most this share of its
// longest side: a tile of a long roof meets pieces as large as a tile of a short one does, not
// pieces that grow with the roof.
constexpr double CellsAlongRun = 16.0;
constexpr double CellVertices = 1024.0;
constexpr std::size_t MinPieceVertices = 512;
constexpr std::size_t MaxPieceVertices = std::size_t(1) << 16;
// Pixels beyond the viewport a piece may reach and still be drawn: the widest lines and points.
constexpr double ReachPixels = 64.0;

using TBox = TCAD_EntityBatches::TBox;

void Include(TBox& Box, const TBox& Other)
{
    for (int k = 0; k < 3; ++k) {
        Box.first[k] = std::min(Box.first[k], Other.first[k]);
        Box.second[k] = std::max(Box.second[k], Other.second[k]);
    }
}

// The places of a run's entities: the vertex each one's geometry ends at, and its box (none for an
// entity without vertices).
struct TPlaces
{
    std::vector<std::size_t> Ends;
    std::vector<std::optional<TBox>> Boxes;
};

// A piece's vertex range and the box around its entities' boxes: the box around its vertices,
// without a second pass over them.
struct TPieceRange
{
    std::size_t First = 0;
    std::size_t Last = 0;
    std::optional<TBox> Box;
};

// The pieces, in order: consecutive entities, parted where the next lies in another cell of the grid
// over the whole run.
std::vector<TPieceRange> PieceRanges(const TPlaces& Places)
{
    std::optional<TBox> all;
    for (const auto& box : Places.Boxes)
        if (box) {
            if (!all)
                all = box;
            else
                Include(*all, *box);
        }
    std::vector<TPieceRange> ranges;
    const std::size_t total = Places.Ends.empty() ? 0 : Places.Ends.back();
    if (!all || total == 0)
        return ranges;
    std::array<double, 3> sides{};
    for (int k = 0; k < 3; ++k)
        sides[std::size_t(k)] = double(all->second[k]) - double(all->first[k]);
    std::sort(sides.begin(), sides.end(), std::greater<>());
    const double coarsest = sides[0] / CellsAlongRun;
    const double area = sides[0] * std::max(sides[1], coarsest);
    const double cellSize =
        std::max(std::min(coarsest, std::sqrt(area * CellVertices / double(total))), 1e-30);
    const auto cellOf = [&](const TBox& box) {
        std::array<long long, 3> cell{};
        for (int k = 0; k < 3; ++k)
            cell[k] = static_cast<long long>(std::floor(
                (0.5 * (double(box.first[k]) + double(box.second[k])) - all->first[k]) / cellSize));
        return cell;
    };
    TPieceRange piece;
    std::optional<std::array<long long, 3>> pieceCell;
    for (std::size_t e = 0; e < Places.Ends.size(); ++e) {
        const std::size_t begin = e == 0 ? 0 : Places.Ends[e - 1];
        if (!Places.Boxes[e])
            continue;
        const TBox& box = *Places.Boxes[e];
        const auto cell = cellOf(box);
        const std::size_t held = begin - piece.First;
        if (pieceCell && held >= MinPieceVertices && (cell != *pieceCell || held >= MaxPieceVertices)) {
            piece.Last = begin;
            ranges.push_back(piece);
            piece = TPieceRange{begin, begin, std::nullopt};
            pieceCell.reset();
        }
        if (!pieceCell)
            pieceCell = cell;
        if (!piece.Box)
            piece.Box = box;
        else
            Include(*piece.Box, box);
    }
    piece.Last = total;
    ranges.push_back(piece);
    return ranges;
}

bool CompilingList()
{
    GLint list = 0;
    glGetIntegerv(GL_LIST_INDEX, &list);
    return list != 0;
}
} // namespace

TCAD_EntityBatches::TPass* TCAD_EntityBatches::PassFor(std::uint64_t Context, TRenderMode Mode)
{
    ++FUses;
    auto found = std::find_if(FPasses.begin(), FPasses.end(), [&](const std::unique_ptr<TPass>& pass) {
        return pass->Context == Context && pass->Mode == Mode;
    });
    if (found == FPasses.end()) {
        if (FPasses.size() >= MaxPasses) {
            // The one used longest ago among those not being drawn.
            const auto oldest =
                std::min_element(FPasses.begin(), FPasses.end(), [](const auto& a, const auto& b) {
                    return !a->Busy && (b->Busy || a->LastUse < b->LastUse);
                });
            if (!(*oldest)->Busy)
                FPasses.erase(oldest);
        }
        FPasses.push_back(std::make_unique<TPass>());
        found = std::prev(FPasses.end());
        (*found)->Context = Context;
        (*found)->Mode = Mode;
    }
    if ((*found)->Busy)
        return nullptr;
    (*found)->LastUse = FUses;
    return found->get();
}

TCAD_EntityBatches::TRun& TCAD_EntityBatches::RunFor(TPass& Pass, std::size_t& Drawn, const TItem& First)
{
    // The runs drawn in this frame stand before Drawn, in order; the others after it.
    const auto begins = [&First](const TRun& run) {
        return !run.Members.empty() && run.Members.front().first == First.Entity;
    };
    auto earlier = std::find_if(Pass.Runs.begin() + std::ptrdiff_t(Drawn), Pass.Runs.end(), begins);
    if (earlier == Pass.Runs.end()) {
        Pass.Runs.emplace_back();
        earlier = std::prev(Pass.Runs.end());
    }
    if (earlier != Pass.Runs.begin() + std::ptrdiff_t(Drawn))
        std::swap(*earlier, Pass.Runs[Drawn]);
    TRun& placed = Pass.Runs[Drawn++];
    placed.Unused = 0;
    return placed;
}

bool TCAD_EntityBatches::SameMembers(const TRun& Run, const std::vector<TItem>& Items, std::size_t First,
                                     std::size_t Last, std::uint64_t ShareGroup)
{
    if (!Run.List || Run.List->HandleInGroup(ShareGroup) == 0 || !(Run.Key == Items[First].Key)
        || Run.Members.size() != Last - First)
        return false;
    for (std::size_t i = First; i < Last; ++i) {
        const auto& [entity, stamp] = Run.Members[i - First];
        if (entity != Items[i].Entity || stamp != Items[i].Entity->StructureStamp())
            return false;
    }
    return true;
}

void TCAD_EntityBatches::Compile(TRun& Run, const std::vector<TItem>& Items, std::size_t First,
                                 std::size_t Last, TRenderContextInfo& rci,
                                 const TParentDrawStates& ParentDrawStates)
{
    Run.Members.clear();
    Run.Pieces.clear();
    if (!Run.List)
        Run.List = std::make_unique<TGLListHandle>();
    if (Run.List->AllocateHandle() == 0)
        return;
    ++FCompileCount;
    const auto failed = [&Run] {
        Run.List->DestroyHandle();
        Run.Pieces.clear();
    };
    // The entities' geometry as a few arrays of triangles and lines: a list keeps them as one block
    // of vertices, which replays far faster than a primitive per face.
    TGeometryCapture capture;
    TPlaces places;
    Run.List->NewList();
    try {
        for (std::size_t i = First; i < Last; ++i) {
            Items[i].Entity->BuildList(rci, ParentDrawStates);
            const std::size_t begin = places.Ends.empty() ? 0 : places.Ends.back();
            places.Ends.push_back(capture.VertexCount());
            TBox box;
            places.Boxes.push_back(capture.Bounds(begin, places.Ends.back(), box.first, box.second)
                                       ? std::optional<TBox>(box)
                                       : std::nullopt);
        }
    } catch (...) {
        Run.List->EndList();
        failed();
        throw;
    }
    Run.List->EndList();
    Run.Outlines = Items[First].Key.PolygonMode != GL_FILL;
    for (const TPieceRange& range : PieceRanges(places)) {
        TPiece& piece = Run.Pieces.emplace_back();
        if (range.Box) {
            piece.Min = range.Box->first;
            piece.Max = range.Box->second;
        }
        piece.First = range.First;
        piece.Last = range.Last;
        piece.EdgeFlag = capture.EdgeFlagAfter(Run.Outlines, range.First, range.Last);
    }
    if (!Run.Geometry)
        Run.Geometry = std::make_unique<TGeometryCapture::TUploaded>();
    std::vector<std::size_t> pieceEnds;
    pieceEnds.reserve(Run.Pieces.size());
    for (const TPiece& piece : Run.Pieces)
        pieceEnds.push_back(piece.Last);
    if (!Run.Geometry->Take(capture, pieceEnds)) {
        failed();
        return;
    }
    Run.TailNormal = capture.TailNormal();
    Run.TailTexCoord = capture.TailTexCoord();
    Run.Key = Items[First].Key;
    for (std::size_t i = First; i < Last; ++i)
        Run.Members.emplace_back(Items[i].Entity, Items[i].Entity->StructureStamp());
}

bool TCAD_EntityBatches::TViewVolume::Meets(const TPiece& Piece) const
{
    return Meets(TBox(Piece.Min, Piece.Max));
}

bool TCAD_EntityBatches::CurrentViewMeets(const TBox& Box)
{
    // What a display list being compiled holds is drawn later, under other matrices; selection and
    // feedback want all there is.
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    return CompilingList() || mode != GL_RENDER || CurrentViewVolume().Meets(Box);
}

bool TCAD_EntityBatches::TViewVolume::Meets(const TBox& Box) const
{
    // Outside when every corner lies beyond one of the volume's planes (in clip coordinates, which
    // holds for any projection): the pixels of what lies within the box cannot be on the screen.
    std::array<int, 6> beyond{};
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {(corner & 1) ? Box.second[0] : Box.first[0],
                             (corner & 2) ? Box.second[1] : Box.first[1],
                             (corner & 4) ? Box.second[2] : Box.first[2]};
        double clip[4];
        for (int r = 0; r < 4; ++r)
            clip[r] = Matrix[r] * p[0] + Matrix[4 + r] * p[1] + Matrix[8 + r] * p[2] + Matrix[12 + r];
        const double w = clip[3];
        beyond[0] += clip[0] < -ReachX * w;
        beyond[1] += clip[0] > ReachX * w;
        beyond[2] += clip[1] < -ReachY * w;
        beyond[3] += clip[1] > ReachY * w;
        beyond[4] += clip[2] < -w;
        beyond[5] += clip[2] > w;
    }
    return std::none_of(beyond.begin(), beyond.end(), [](int corners) { return corners == 8; });
}

TCAD_EntityBatches::TViewVolume TCAD_EntityBatches::CurrentViewVolume()
{
    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4] = {0, 0, 0, 0};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    TViewVolume volume;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += projection[k * 4 + r] * modelView[c * 4 + k];
            volume.Matrix[std::size_t(c * 4 + r)] = sum;
        }
    // Without a viewport nothing is culled.
    volume.ReachX = viewport[2] > 0 ? 1.0 + 2.0 * ReachPixels / viewport[2] : 1e30;
    volume.ReachY = viewport[3] > 0 ? 1.0 + 2.0 * ReachPixels / viewport[3] : 1e30;
    return volume;
}

std::size_t TCAD_EntityBatches::Replay(const TRun& Run, TGLuint List, const TViewVolume& View)
{
    TGLListHandle::CallList(List);
    std::size_t drawn = 0;
    bool bound = false;
    std::optional<bool> edgeFlag;
    // Neighbouring pieces the view meets draw as one range.
    std::optional<std::pair<std::size_t, std::size_t>> range;
    const auto draw = [&] {
        if (!range)
            return;
        if (!bound)
            Run.Geometry->Bind();
        bound = true;
        Run.Geometry->DrawRange(Run.Outlines, range->first, range->second);
        drawn += range->second - range->first;
        range.reset();
    };
    for (const TPiece& piece : Run.Pieces) {
        if (!View.Meets(piece))
            continue;
        if (range && range->second != piece.First)
            draw();
        if (!range)
            range.emplace(piece.First, piece.Last);
        range->second = piece.Last;
        if (piece.EdgeFlag)
            edgeFlag = piece.EdgeFlag;
    }
    draw();
    if (bound)
        TGeometryCapture::TUploaded::Unbind();
    if (edgeFlag)
        glEdgeFlag(*edgeFlag ? GL_TRUE : GL_FALSE);
    LeaveTail(Run);
    return drawn;
}

void TCAD_EntityBatches::ReplayNoPiece(const TRun& Run, TGLuint List)
{
    TGLListHandle::CallList(List);
    LeaveTail(Run);
}

void TCAD_EntityBatches::LeaveTail(const TRun& Run)
{
    if (Run.TailNormal)
        glNormal3d((*Run.TailNormal)[0], (*Run.TailNormal)[1], (*Run.TailNormal)[2]);
    if (Run.TailTexCoord)
        glTexCoord2f((*Run.TailTexCoord)[0], (*Run.TailTexCoord)[1]);
}

void TCAD_EntityBatches::ListChanged()
{
    for (const auto& pass : FPasses)
        pass->Frame = TFrameKey();
}

bool TCAD_EntityBatches::MembersUnchanged(TPass& Pass)
{
    const std::uint64_t stamps = TCAD_Entity::LastStructureStamp();
    if (Pass.Stamps == stamps)
        return true;
    // Some entity changed, here or elsewhere: the members tell. The list's entities were neither
    // added nor removed since the pass was kept (ListChanged), so each member is still alive.
    for (std::size_t k = 0; k < Pass.Heads.size(); ++k)
        for (const auto& [entity, stamp] : Pass.Runs[k].Members)
            if (stamp != entity->StructureStamp())
                return false;
    Pass.Stamps = stamps;
    return true;
}

bool TCAD_EntityBatches::RenderUnseen(const TFrameKey& Frame, TRenderMode aRenderMode,
                                      TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates,
                                      const std::function<void(TSelectDrawStyle)>& SetDrawStyle,
                                      TSelectDrawStyle& LeaveStyle)
{
    if (Frame.Picture == 0)
        return false;
    const std::uint64_t context = CurrentGLShareGroupId();
    if (context == 0 || CompilingList())
        return false;
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_RENDER)
        return false;
    // Found as Render finds it, without taking or using it.
    const auto found = std::find_if(FPasses.begin(), FPasses.end(), [&](const std::unique_ptr<TPass>& pass) {
        return pass->Context == context && pass->Mode == aRenderMode;
    });
    if (found == FPasses.end())
        return false;
    TPass& pass = **found;
    if (pass.Busy || !(pass.Frame == Frame) || !pass.AllInRuns || !MembersUnchanged(pass))
        return false;
    std::vector<TGLuint> lists(pass.Heads.size());
    for (std::size_t k = 0; k < pass.Heads.size(); ++k) {
        const TRun& run = pass.Runs[k];
        lists[k] = run.List ? run.List->HandleInGroup(context) : 0;
        if (lists[k] == 0)
            return false;
    }
    // A box the view misses holds no piece it meets: Replay would draw none of them.
    if (pass.Box && CurrentViewVolume().Meets(*pass.Box))
        return false;
    pass.Busy = true;
    const auto done = qScopeGuard([&pass] { pass.Busy = false; });
    for (std::size_t k = 0; k < pass.Heads.size(); ++k) {
        const auto& [head, style] = pass.Heads[k];
        SetDrawStyle(style);
        glPushMatrix();
        head->RenderWithState(rci, ParentDrawStates, [&] { ReplayNoPiece(pass.Runs[k], lists[k]); });
        glPopMatrix();
    }
    LeaveStyle = pass.LeaveStyle;
    ++FUnseenCount;
    return true;
}

void TCAD_EntityBatches::Render(const std::vector<TItem>& Items, TRenderContextInfo& rci,
                                const TParentDrawStates& ParentDrawStates, TRenderMode aRenderMode,
                                const std::function<void(TSelectDrawStyle)>& SetDrawStyle,
                                const TFrameKey& Frame, TSelectDrawStyle LeaveStyle)
{
    // Taken before anything is drawn: a stamp given out while the pass draws makes RenderUnseen look
    // at the members again.
    const std::uint64_t stamps = TCAD_Entity::LastStructureStamp();
    const std::uint64_t context = CurrentGLShareGroupId();
    TPass* pass = context == 0 || CompilingList() ? nullptr : PassFor(context, aRenderMode);
    const bool direct = !pass;
    if (pass) {
        pass->Busy = true;
        // Kept again below once the whole pass is drawn.
        pass->Frame = TFrameKey();
    }
    const auto done = qScopeGuard([pass] {
        if (pass)
            pass->Busy = false;
    });
    // What RenderUnseen needs, kept only within a picture.
    const bool keep = pass && Frame.Picture != 0;
    bool allInRuns = true;
    std::vector<std::pair<TCAD_Entity*, TSelectDrawStyle>> heads;
    std::optional<TBox> box;
    std::size_t run = 0;
    // Taken at the first run: the entities drawn between runs give the matrices back as they found
    // them.
    std::optional<TViewVolume> view;
    for (std::size_t i = 0; i < Items.size();) {
        const TItem& item = Items[i];
        SetDrawStyle(item.Key.DrawStyle);
        if (direct || !item.Batchable) {
            allInRuns = false;
            item.Entity->Render(rci, ParentDrawStates);
            ++i;
            continue;
        }
        std::size_t last = i + 1;
        while (last < Items.size() && Items[last].Batchable && Items[last].Key == item.Key)
            ++last;
        TRun& current = RunFor(*pass, run, item);
        if (!SameMembers(current, Items, i, last, context))
            Compile(current, Items, i, last, rci, ParentDrawStates);
        const TGLuint list = current.List->HandleInGroup(context);
        if (keep) {
            heads.emplace_back(item.Entity, item.Key.DrawStyle);
            allInRuns = allInRuns && list != 0;
            for (const TPiece& piece : current.Pieces) {
                const TBox pieceBox(piece.Min, piece.Max);
                if (!box)
                    box = pieceBox;
                else
                    Include(*box, pieceBox);
            }
        }
        // As the entity's own Render: the matrix comes back, whatever the geometry did to it.
        glPushMatrix();
        if (list != 0) {
            if (!view)
                view = CurrentViewVolume();
            std::size_t drawn = 0;
            item.Entity->RenderWithState(rci, ParentDrawStates,
                                         [&] { drawn = Replay(current, list, *view); });
            FReplayedVertices += drawn;
            if (drawn >= FlushVertices)
                glFlush();
        } else {
            for (std::size_t k = i; k < last; ++k)
                Items[k].Entity->Render(rci, ParentDrawStates);
        }
        glPopMatrix();
        i = last;
    }
    if (!pass)
        return;
    // Runs not drawn this time are kept for a while; those longer unused give their lists back.
    const auto stale = std::remove_if(pass->Runs.begin() + std::ptrdiff_t(run), pass->Runs.end(),
                                      [](TRun& unused) { return ++unused.Unused > KeepUnusedFrames; });
    pass->Runs.erase(stale, pass->Runs.end());
    if (!keep)
        return;
    pass->Frame = Frame;
    pass->AllInRuns = allInRuns;
    pass->Heads = std::move(heads);
    pass->Box = box;
    pass->LeaveStyle = LeaveStyle;
    pass->Stamps = stamps;
}
