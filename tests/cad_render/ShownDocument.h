#pragma once

// A CAD document shown in a host widget under the test run's X server, its view's OpenGL context
// made, for the tests that draw a whole document.

#include "CADDocument.h"
#include "CADView.h"
#include "GLTestViewer.h"

#include <QCoreApplication>
#include <QWidget>

inline TCAD_View* ShowDocument(QWidget& host, TCAD_Document& doc, int width, int height)
{
    host.resize(width, height);
    doc.Initialize(&host);
    doc.New(true);
    TCAD_View* view = doc.CurrentView();
    host.show();
    WaitForRenderingContext(*view->ClientAreaGL());
    QCoreApplication::processEvents();
    return view;
}
