#include "CADEntityBatches.h"

#include "CADGeometryCapture.h"

#include <QScopeGuard>

#include <GL/gl.h>

#include <algorithm>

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
                                     std::size_t Last)
{
    if (!Run.List || Run.List->Handle() == 0 || !(Run.Key == Items[First].Key)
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
    if (!Run.List)
        Run.List = std::make_unique<TGLListHandle>();
    if (Run.List->AllocateHandle() == 0)
        return;
    ++FCompileCount;
    Run.List->NewList();
    try {
        // The entities' geometry as a few arrays of triangles and lines: the list keeps them as one
        // block of vertices, which replays far faster than a primitive per face.
        TGeometryCapture capture;
        for (std::size_t i = First; i < Last; ++i)
            Items[i].Entity->BuildList(rci, ParentDrawStates);
        capture.Draw(Items[First].Key.PolygonMode != GL_FILL);
        Run.Vertices = capture.VertexCount();
    } catch (...) {
        Run.List->EndList();
        Run.List->DestroyHandle();
        throw;
    }
    Run.List->EndList();
    Run.Key = Items[First].Key;
    for (std::size_t i = First; i < Last; ++i)
        Run.Members.emplace_back(Items[i].Entity, Items[i].Entity->StructureStamp());
}

void TCAD_EntityBatches::Render(const std::vector<TItem>& Items, TRenderContextInfo& rci,
                                const TParentDrawStates& ParentDrawStates, TRenderMode aRenderMode,
                                const std::function<void(TSelectDrawStyle)>& SetDrawStyle)
{
    const std::uint64_t context = CurrentGLContextId();
    TPass* pass = context == 0 || CompilingList() ? nullptr : PassFor(context, aRenderMode);
    const bool direct = !pass;
    if (pass)
        pass->Busy = true;
    const auto done = qScopeGuard([pass] {
        if (pass)
            pass->Busy = false;
    });
    std::size_t run = 0;
    for (std::size_t i = 0; i < Items.size();) {
        const TItem& item = Items[i];
        SetDrawStyle(item.Key.DrawStyle);
        if (direct || !item.Batchable) {
            item.Entity->Render(rci, ParentDrawStates);
            ++i;
            continue;
        }
        std::size_t last = i + 1;
        while (last < Items.size() && Items[last].Batchable && Items[last].Key == item.Key)
            ++last;
        TRun& current = RunFor(*pass, run, item);
        if (!SameMembers(current, Items, i, last))
            Compile(current, Items, i, last, rci, ParentDrawStates);
        // As the entity's own Render: the matrix comes back, whatever the geometry did to it.
        glPushMatrix();
        if (current.List->Handle() != 0) {
            item.Entity->RenderWithState(rci, ParentDrawStates, [&] { current.List->CallList(); });
            if (current.Vertices >= FlushVertices)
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
}
