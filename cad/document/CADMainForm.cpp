/*
 * Hosts one document in a borderless panel that fills the window. Each way of showing a drawing
 * first makes sure a document exists and reports to this form, then gives it the panel, starts a
 * new drawing and finally sets up the view. Replacing or destroying the document happens under the
 * process-wide lock.
 */
#include "CADMainForm.h"

#include "CADDocument.h"
#include "CADView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

std::recursive_mutex& CADMainFormLock()
{
    // Created on the first call, which C++ makes thread-safe, so it does not depend on the
    // start-up order of other statics.
    static std::recursive_mutex lock;
    return lock;
}

TCADMainForm::TCADMainForm(QWidget* parent)
    : QWidget(parent)
    , FCADViewPanel(new QWidget(this))
{
    setWindowTitle(QStringLiteral("Zarvo"));
    resize(589, 313);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FCADViewPanel);
    // Only a window without a parent is centred. The size must be set before this, as
    // rect().center() is half of it: (294, 156) for 589 by 313.
    if (!parent)
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
}

TCADMainForm::~TCADMainForm()
{
    const std::lock_guard lock(CADMainFormLock());
    // Freed explicitly while the lock is held; left to the member's own destructor, it would go
    // after the lock is released.
    FDocument.reset();
}

void TCADMainForm::closeEvent(QCloseEvent* event)
{
    if (OnFormClose)
        OnFormClose(nullptr);
    QWidget::closeEvent(event);
}

void TCADMainForm::PrepareDocument()
{
    if (!FDocument)
        FDocument = std::make_unique<TCAD_Document>();
    FDocument->SetMainhandle(this);
}

void TCADMainForm::TakeDocument(std::unique_ptr<TCAD_Document> Document)
{
    {
        const std::lock_guard lock(CADMainFormLock());
        // The assignment destroys the previous document, which is why it needs the lock. A null
        // Document is allowed: PrepareDocument then makes a fresh one.
        FDocument = std::move(Document);
    }
    PrepareDocument();
}

void TCADMainForm::ChangeToZarvo(bool ScrollsVisible_, int BtnVisible_)
{
    PrepareDocument();
    FDocument->Initialize(FCADViewPanel);
    FDocument->New(true);
    // Fetched only after Initialize and New, because the view is used without a null check.
    TCAD_View* view = FDocument->CurrentView();
    view->SetVisibleZoomButtons(BtnVisible_);
    view->SetClientAreaColor(Qt::white);
    view->SetScrollsVisible(ScrollsVisible_);
}

void TCADMainForm::ChangeToDrawing(bool readonly_)
{
    PrepareDocument();
    FDocument->SetReadOnly(readonly_);
    FDocument->Initialize(FCADViewPanel);
    FDocument->New(true);
    TCAD_View* view = FDocument->CurrentView();
    view->SetVisibleZoomButtons(29);
    view->SetScrollsVisible(true);
}
