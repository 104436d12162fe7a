#pragma once

// The compiled geometry of an entity list. Neighbouring entities of static geometry that draw with
// the same state form a run; each run's geometry is captured as vertex arrays and uploaded into a
// buffer when one of its entities changes, and a frame draws the run with one state change. A run's
// geometry is parted by place into pieces, each a range of the buffer with the box around it, and a
// frame draws only the pieces its view meets, neighbours as one range: a tile of a large picture
// draws what lies on it, not the whole drawing. Everything else is drawn directly, in the list's
// order, as before. Runs are kept per share group of contexts and render pass.

#include "CADEntity.h"
#include "CADGeometryCapture.h"
#include "GLContextHandles.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TCAD_EntityBatches
{
public:
    // One entity of a pass as the list decided to draw it.
    struct TItem
    {
        TCAD_Entity* Entity = nullptr;
        TRenderStateKey Key;
        bool Batchable = false;
    };

    // The frame a list's pass is drawn in. Picture numbers a picture being drawn tile by tile (0
    // outside one): nothing of the document changes between its tiles, so a list entered in the same
    // style builds the same items in each of them.
    struct TFrameKey
    {
        std::uint64_t Picture = 0;
        TSelectDrawStyle EnterStyle = sdNone;
        bool ParentChoosed = false;
        bool operator==(const TFrameKey&) const = default;
    };

    // Draws the items in order; SetDrawStyle gives the list the style each item was resolved in.
    // Without a current context, or while a display list is being compiled, everything is drawn
    // directly. Within a picture the pass keeps what RenderUnseen needs, with the style the list
    // leaves in (LeaveStyle).
    void Render(const std::vector<TItem>& Items, TRenderContextInfo& rci,
                const TParentDrawStates& ParentDrawStates, TRenderMode aRenderMode,
                const std::function<void(TSelectDrawStyle)>& SetDrawStyle, const TFrameKey& Frame,
                TSelectDrawStyle LeaveStyle);
    // A later tile of the picture whose view misses all the geometry the pass drew in the last one:
    // makes the calls Render would make for the same items (each run's state and list, its current
    // normal and texture coordinate; none of its pieces) without the list building its items. True
    // when it did; false, having done nothing, unless the pass was drawn whole in a frame of this
    // picture in the same style, every item in a run compiled, nothing changed since, in GL's render
    // mode and with no display list being compiled. LeaveStyle: the style the list leaves in.
    bool RenderUnseen(const TFrameKey& Frame, TRenderMode aRenderMode, TRenderContextInfo& rci,
                      const TParentDrawStates& ParentDrawStates,
                      const std::function<void(TSelectDrawStyle)>& SetDrawStyle,
                      TSelectDrawStyle& LeaveStyle);
    // The list's entities may be added, removed or replaced: no pass drawn so far stands for the
    // next tile (RenderUnseen refuses until the list is drawn whole again). Runs stay, found again by
    // their members' stamps.
    void ListChanged();
    // Compiles of runs since the start, for tests that a change rebuilds only what it must.
    int CompileCount() const { return FCompileCount; }
    // Vertices of the pieces drawn since the start, for tests that a view draws what it meets.
    std::size_t ReplayedVertices() const { return FReplayedVertices; }
    // Passes drawn by RenderUnseen since the start, for tests that tiles skip what they miss.
    int UnseenCount() const { return FUnseenCount; }

    // A box as its lowest and highest corner.
    using TBox = std::pair<std::array<float, 3>, std::array<float, 3>>;
    // Whether what lies within the box (in the coordinates of GL's current model-view matrix) may
    // show in the current viewport; true without a viewport, while a display list is compiled and
    // outside the render mode.
    static bool CurrentViewMeets(const TBox& Box);

private:
    // Part of a run's geometry, in the entities' order, lying within Min..Max (the coordinates the
    // run is drawn in).
    struct TPiece
    {
        std::size_t First = 0;
        std::size_t Last = 0;
        std::array<float, 3> Min{};
        std::array<float, 3> Max{};
        // The edge flag a display list of the piece would leave current (see EdgeFlagAfter).
        std::optional<bool> EdgeFlag;
    };
    struct TRun
    {
        TRenderStateKey Key;
        std::vector<std::pair<const TCAD_Entity*, std::uint64_t>> Members;
        // What the entities sent GL themselves while their geometry was captured; drawn first.
        std::unique_ptr<TGLListHandle> List;
        // The geometry, which the pieces part.
        std::unique_ptr<TGeometryCapture::TUploaded> Geometry;
        bool Outlines = false;
        std::vector<TPiece> Pieces;
        // The current normal and texture coordinate the geometry leaves, set also where none of its
        // pieces is drawn.
        std::optional<std::array<double, 3>> TailNormal;
        std::optional<std::array<float, 2>> TailTexCoord;
        // Frames of the pass since the run was last drawn.
        int Unused = 0;
    };
    // The view volume of a frame in the coordinates the runs are drawn in.
    struct TViewVolume
    {
        // Projection times model-view, column by column.
        std::array<double, 16> Matrix{};
        // How far beyond the viewport's sides, in its half widths and heights, a piece still counts:
        // wide lines and points reach a few pixels beyond their vertices.
        double ReachX = 1.0;
        double ReachY = 1.0;
        bool Meets(const TPiece& Piece) const;
        bool Meets(const TBox& Box) const;
    };
    struct TPass
    {
        std::uint64_t Context = 0;
        TRenderMode Mode = rmAll;
        std::uint64_t LastUse = 0;
        // Being drawn: a pass drawn from within itself (a shadow plane casting the drawing it is
        // part of) draws directly.
        bool Busy = false;
        // Found again by their first entity: a picture that hides a group of the drawing and the
        // next that shows it again keep the runs of everything else, and those of the group.
        std::vector<TRun> Runs;
        // The frame of a picture the pass was last drawn whole in (Picture 0: none), for
        // RenderUnseen: whether every item was drawn in a compiled run, the first item of each run
        // drawn (Runs[k]) with its style, the box around all their pieces and the style the list
        // left in.
        TFrameKey Frame;
        bool AllInRuns = false;
        std::vector<std::pair<TCAD_Entity*, TSelectDrawStyle>> Heads;
        std::optional<TBox> Box;
        TSelectDrawStyle LeaveStyle = sdNone;
        // The last structure stamp given out when every run's members were last known to hold the
        // stamps they were compiled with: while no stamp is given out, none of them changed.
        std::uint64_t Stamps = 0;
    };

    // nullptr when the pass is busy.
    TPass* PassFor(std::uint64_t Context, TRenderMode Mode);
    // The run that began with the item's entity in an earlier frame, else a new one.
    static TRun& RunFor(TPass& Pass, std::size_t& Drawn, const TItem& First);
    static bool SameMembers(const TRun& Run, const std::vector<TItem>& Items, std::size_t First,
                            std::size_t Last, std::uint64_t ShareGroup);
    void Compile(TRun& Run, const std::vector<TItem>& Items, std::size_t First, std::size_t Last,
                 TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates);
    // Calls the run's lists (List: its name in the current share group), its pieces those the view
    // meets; answers the vertices drawn.
    static std::size_t Replay(const TRun& Run, TGLuint List, const TViewVolume& View);
    // What Replay does where the view meets none of the run's pieces, without testing them.
    static void ReplayNoPiece(const TRun& Run, TGLuint List);
    // The current normal and texture coordinate the run's geometry leaves.
    static void LeaveTail(const TRun& Run);
    // Whether every run of the pass still holds the stamps its members were compiled with.
    static bool MembersUnchanged(TPass& Pass);
    // The view volume of GL's current matrices and viewport.
    static TViewVolume CurrentViewVolume();

    std::vector<std::unique_ptr<TPass>> FPasses;
    std::uint64_t FUses = 0;
    int FCompileCount = 0;
    std::size_t FReplayedVertices = 0;
    int FUnseenCount = 0;
};
