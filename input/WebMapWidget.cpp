// The map widget of the planner: the map page in a web view. Scripts sent before the page has
// loaded wait for it.
#include "MapQueryForm.h"

#include <QVBoxLayout>

#ifdef TALBRIX_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
// Bridges the gap between asking for a page and its being ready: FLoaded decides whether a script
// runs at once or joins FPending.
class TWebMapWidget : public TMapWidget
{
public:
    explicit TWebMapWidget(QWidget* Parent)
        : TMapWidget(Parent)
        , FView(new QWebEngineView(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(FView);
        // The queue is swapped for an empty one before it is run in the order of arrival, so no
        // script runs twice. Passing this as context ends the connection with the widget.
        connect(FView, &QWebEngineView::loadFinished, this, [this](bool) {
            FLoaded = true;
            for (const QString& script : std::exchange(FPending, {}))
                FView->page()->runJavaScript(script);
        });
    }
    void LoadPage(const QString& Html) override
    {
        // Reset before the new load starts: scripts queued for the old page are dropped, and later
        // ones wait for the new page.
        FLoaded = false;
        FPending.clear();
        FView->setHtml(Html, QUrl(QStringLiteral("about:blank")));
    }
    void RunScript(const QString& Script) override
    {
        if (FLoaded)
            FView->page()->runJavaScript(Script);
        else
            FPending << Script;
    }

private:
    // Child of this widget, so Qt deletes it.
    QWebEngineView* FView;
    bool FLoaded = false;
    QStringList FPending;
};
} // namespace

TMapWidget* CreateWebMapWidget(QWidget* Parent)
{
    return new TWebMapWidget(Parent);
}
#else
#include <QLabel>

namespace {
class TNoMapWidget : public TMapWidget
{
public:
    explicit TNoMapWidget(QWidget* Parent)
        : TMapWidget(Parent)
    {
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("Keine Kartenansicht verfügbar"), this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    void LoadPage(const QString&) override {}
    void RunScript(const QString&) override {}
};
} // namespace

TMapWidget* CreateWebMapWidget(QWidget* Parent)
{
    return new TNoMapWidget(Parent);
}
#endif
