/*
 * Adjusts the columns of Qt's file dialogs through one event filter on the application, which
 * calls Fit whenever such a dialog is shown.
 */
#include "FileDialogColumns.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

void TFileDialogColumns::Install()
{
    const QString name = QStringLiteral("TalbrixFileDialogColumns");
    // The named child of qApp marks the filter as installed, so further calls add no second one.
    if (!qApp || qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new TFileDialogColumns(qApp);
    filter->setObjectName(name);
    qApp->installEventFilter(filter);
}

void TFileDialogColumns::Fit(QFileDialog& Dialog)
{
    auto* tree = Dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return;
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call for all columns, which would overwrite it.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

bool TFileDialogColumns::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QFileDialog*>(Watched))
            Fit(*dialog);
    return false;
}
