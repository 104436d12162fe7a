#pragma once

// Base of every page the main window embeds in one of its tab sheets. A page is created by the
// factory its folder registers in the page catalogue, then initialised with its tab sheet and the
// project; the window reaches it only through the hooks of TPageHooks and the two input forwards
// below.

#include "MainPages.h"

#include <QWidget>

class QKeyEvent;
class QWheelEvent;

class TMainPage : public QWidget, public TPageHooks
{
public:
    using QWidget::QWidget;

    // Parents the page into its tab sheet (filling it) and binds it to the project.
    virtual void Init(QWidget* TabSheet, const TPageContext& Context) = 0;

    // Input the window forwards while the page is shown (the planning page zooms its roof view on
    // the wheel, the print preview pages on keys and the wheel). True when the page used it.
    virtual bool PageWheel(QWheelEvent* /*Event*/) { return false; }
    virtual bool PageKeyDown(QKeyEvent* /*Event*/) { return false; }

    // The caption of the label the named control is shown under ("&" and a closing ":" left out);
    // empty when the page has no such control or no label for it.
    QString ControlCaption(const QString& Name) const;
    // Focuses the named control when the page shows it, scrolled into view where the page scrolls.
    void FocusControl(const QString& Name) override;

protected:
    // The common part of Init: fill the tab sheet.
    void EmbedInto(QWidget* TabSheet);
};
