#pragma once

// Viewers whose views went, kept for the next views: a viewer's first showing makes its context and
// its multisampled framebuffer, which the driver zeroes, and the driver generates and compiles the
// programs of the fixed pipeline, and those of resolving the framebuffer, for each context anew. A
// window's next project builds its views again at the same sizes: a kept viewer spares all of that.
// Viewers are kept only where the application's contexts share one group (AA_ShareOpenGLContexts):
// there a viewer keeps its context when it moves to another window.

#include <QSize>

class QWidget;
class TGLSceneViewer;

namespace GLKeptViewers {

// The most viewers kept: the building views of a window and one more.
constexpr int MostKept = 4;

// Takes the viewer from its parent and keeps it, detached from its scene, when it has a context,
// contexts are shared and fewer than MostKept are kept; false when it is not kept (the caller's to
// free).
bool Keep(TGLSceneViewer& Viewer);
// A kept viewer of that many samples, one of that size where there is one, made Parent's child and
// no longer kept; nullptr where none is kept.
TGLSceneViewer* Take(int Samples, QSize Size, QWidget* Parent);
// The viewers kept now.
int Count();

} // namespace GLKeptViewers
