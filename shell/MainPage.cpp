#include "MainPage.h"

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
