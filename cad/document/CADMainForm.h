#pragma once

// The window that hosts one CAD document: the document's view fills the form's only panel, and
// the form receives the library's messages. The form frees its document under a lock that exists
// once per process.

#include "ObjectBase.h"

#include <QWidget>

#include <memory>
#include <mutex>

class TCAD_Document;

// Serialises the freeing of the documents of all host forms; re-entrant for its holder.
std::recursive_mutex& CADMainFormLock();

class TCADMainForm : public QWidget
{
public:
    explicit TCADMainForm(QWidget* parent = nullptr);
    ~TCADMainForm() override;

    QWidget* CADViewPanel() const { return FCADViewPanel; }
    TCAD_Document* Document() const { return FDocument.get(); }
    TNotifyEvent OnFormClose;

    // Makes the document when there is none, gives it its view in the panel and a new drawing,
    // then the buttons (a bit mask, see the view) and the scroll bars.
    void ChangeToZarvo(bool ScrollsVisible_, int BtnVisible_);
    void ChangeToDrawing(bool readonly_);
    // Takes over a document made without a window (a drawing built before it is shown); it reports
    // to this form from now on.
    void TakeDocument(std::unique_ptr<TCAD_Document> Document);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void PrepareDocument();

    QWidget* FCADViewPanel;
    std::unique_ptr<TCAD_Document> FDocument;
};
