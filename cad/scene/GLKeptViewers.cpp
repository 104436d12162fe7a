/*
 * Parks scene viewers between uses in one store for the whole process. Keep hands a viewer to a
 * hidden holder widget, which owns it as its Qt parent, while the list merely watches it through
 * guarded pointers; Take removes an entry and passes ownership to the new parent. Entries of
 * viewers deleted elsewhere are dropped before the list is read.
 */
#include "GLKeptViewers.h"

#include "GLSceneViewer.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct TViewerStore
{
    // The hidden widget that holds the kept viewers; never shown.
    std::unique_ptr<QWidget> Holder;
    std::vector<QPointer<TGLSceneViewer>> Viewers;
};

TViewerStore& ViewerStore()
{
    // Given back before the windowing system goes: the viewers' contexts are its.
    static TViewerStore kept = [] {
        // Registered once, with the static's first use; the routine itself runs at the
        // application's end, when the store is already built, so its calls to ViewerStore do not
        // re-enter this initialiser.
        qAddPostRoutine([] {
            ViewerStore().Viewers.clear();
            ViewerStore().Holder.reset();
        });
        return TViewerStore();
    }();
    return kept;
}

void DropViewersGone(TViewerStore& kept)
{
    std::erase_if(kept.Viewers, [](const QPointer<TGLSceneViewer>& viewer) { return viewer.isNull(); });
}

} // namespace

bool GLKeptViewers::Keep(TGLSceneViewer& Viewer)
{
    if (!Viewer.context() || !QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)
        || QCoreApplication::closingDown())
        return false;
    TViewerStore& kept = ViewerStore();
    DropViewersGone(kept);
    if (int(kept.Viewers.size()) >= MostKept)
        return false;
    if (!kept.Holder)
        kept.Holder = std::make_unique<QWidget>();
    Viewer.Detach();
    Viewer.setParent(kept.Holder.get());
    kept.Viewers.emplace_back(&Viewer);
    return true;
}

TGLSceneViewer* GLKeptViewers::Take(int Samples, QSize Size, QWidget* Parent)
{
    TViewerStore& kept = ViewerStore();
    DropViewersGone(kept);
    const auto serves = [Samples](const QPointer<TGLSceneViewer>& viewer) {
        return viewer->Samples() == Samples;
    };
    auto found =
        std::find_if(kept.Viewers.begin(), kept.Viewers.end(), [&](const QPointer<TGLSceneViewer>& viewer) {
            return serves(viewer) && viewer->size() == Size;
        });
    // No viewer of that size: the first with the right sample count serves, still at its old size.
    if (found == kept.Viewers.end())
        found = std::find_if(kept.Viewers.begin(), kept.Viewers.end(), serves);
    if (found == kept.Viewers.end())
        return nullptr;
    TGLSceneViewer* viewer = *found;
    kept.Viewers.erase(found);
    // Qt hides a widget when its parent changes, so the caller has to show it.
    viewer->setParent(Parent);
    return viewer;
}

int GLKeptViewers::Count()
{
    TViewerStore& kept = ViewerStore();
    DropViewersGone(kept);
    return int(kept.Viewers.size());
}
