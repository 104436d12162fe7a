/*
 * Passes the window's page catalogue a factory for the preview page, the drawing export, and a
 * callback that prepares the construction view's pictures ahead of drawing.
 */
#include "PrintingPages.h"

#include "AcadExportFenster.h"
#include "GLSceneBuffer.h"
#include "KonstruktionsAnsicht.h"
#include "KonstruktionsansichtForm.h"
#include "ReportDrawings.h"

#include "PageCatalogue.h"
#include "PrintPreviewForm.h"

void PrintingPages::Register(TPageCatalogue& catalogue)
{
    catalogue.Register(piDruckvorschau,
                       [](QWidget* owner) { return std::make_unique<TPrintPreviewForm>(owner); });
    catalogue.RegisterDrawingExport(&TAcadExportFenster::Exportieren);
    catalogue.RegisterPicturePreparation([](TMainPage* konstruktion) {
        // The cast gives null for a null page or one of another class; then, as without a view or
        // an OpenGL display, nothing is prepared.
        auto* seite = dynamic_cast<TKonstruktionsansichtForm*>(konstruktion);
        TKonstruktionsAnsicht* ansicht = seite ? seite->KonstruktionsAnsicht() : nullptr;
        if (!ansicht || !TGebaeudeAnsicht::DisplayShowsOpenGL())
            return;
        try {
            ansicht->PreparePictures(Print_ReportModul::LargestDrawingTile());
        } catch (const EOpenGLError&) {
            // The pictures raise it themselves as they are drawn.
        }
    });
}
