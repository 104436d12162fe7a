/*
 * Puts a page into its tab sheet and finds its controls by object name, to read a label's caption
 * or to set the focus.
 */
#include "MainPage.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

void TMainPage::EmbedInto(QWidget* TabSheet)
{
    auto* layout = qobject_cast<QVBoxLayout*>(TabSheet->layout());
    if (!layout) {
        layout = new QVBoxLayout(TabSheet); // owned by the tab sheet
        layout->setContentsMargins(0, 0, 0, 0);
    }
    setParent(TabSheet);
    layout->addWidget(this);
    setVisible(true);
}

QString TMainPage::ControlCaption(const QString& Name) const
{
    const QWidget* control = findChild<QWidget*>(Name);
    if (!control)
        return {};
    for (const QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == control) {
            // "&Breite:" becomes "Breite".
            QString caption = label->text().remove(QLatin1Char('&')).trimmed();
            if (caption.endsWith(QLatin1Char(':')))
                caption.chop(1);
            return caption;
        }
    return {};
}

void TMainPage::FocusControl(const QString& Name)
{
    QWidget* control = findChild<QWidget*>(Name);
    // Visibility is tested relative to the page, so a control still counts as shown while the
    // page's own tab is hidden.
    if (!control || !control->isVisibleTo(this))
        return;
    control->setFocus(Qt::OtherFocusReason);
    // Walks up through every parent below the page, so nested scroll areas each bring the control
    // into view.
    for (QWidget* parent = control->parentWidget(); parent && parent != this; parent = parent->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(parent))
            scroll->ensureWidgetVisible(control);
}
