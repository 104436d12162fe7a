#pragma once

// The compiled geometry of an entity list. Neighbouring entities of static geometry that draw with
// the same state form a run; each run's geometry is captured as vertex arrays and compiled into one
// display list when one of its entities changes, and a frame draws the run with one state change
// and one call. Everything else is drawn directly, in the list's order, as before. Lists are kept
// per context and render pass.

#include "CADEntity.h"
#include "GLContextHandles.h"

#include <memory>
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

    // Draws the items in order; SetDrawStyle gives the list the style each item was resolved in.
    // Without a current context, or while a display list is being compiled, everything is drawn
    // directly.
    void Render(const std::vector<TItem>& Items, TRenderContextInfo& rci,
                const TParentDrawStates& ParentDrawStates, TRenderMode aRenderMode,
                const std::function<void(TSelectDrawStyle)>& SetDrawStyle);
    // Compiles of runs since the start, for tests that a change rebuilds only what it must.
    int CompileCount() const { return FCompileCount; }

private:
    struct TRun
    {
        TRenderStateKey Key;
        std::vector<std::pair<const TCAD_Entity*, std::uint64_t>> Members;
        std::unique_ptr<TGLListHandle> List;
        std::size_t Vertices = 0;
        // Frames of the pass since the run was last drawn.
        int Unused = 0;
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
    };

    // nullptr when the pass is busy.
    TPass* PassFor(std::uint64_t Context, TRenderMode Mode);
    // The run that began with the item's entity in an earlier frame, else a new one.
    static TRun& RunFor(TPass& Pass, std::size_t& Drawn, const TItem& First);
    static bool SameMembers(const TRun& Run, const std::vector<TItem>& Items, std::size_t First,
                            std::size_t Last);
    void Compile(TRun& Run, const std::vector<TItem>& Items, std::size_t First, std::size_t Last,
                 TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates);

    std::vector<std::unique_ptr<TPass>> FPasses;
    std::uint64_t FUses = 0;
    int FCompileCount = 0;
};
