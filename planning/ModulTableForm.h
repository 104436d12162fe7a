#pragma once

// The module table: the module database as a table with a check box per row, edited cell by cell in
// place, with insert, delete, save and change of folder. Its decisions are TModulTablePresenter's;
// Enter, Up and Down move the edit to the presenter's next cell once the current edit has ended.

#include "ModulTablePresenter.h"

#include <QDialog>

class QAction;
class QPushButton;
class QTableView;
class QToolBar;
class TModulTableModel;

class TModulTableForm : public QDialog
{
public:
    TModulTableForm(QWidget* Owner, const TLangList* Texts);
    ~TModulTableForm() override;

    TModulTablePresenter& Presenter() { return FPresenter; }
    // Starts editing a cell (the posted focus change of a key).
    void EditCell(int Row, int Column);
    // The folder dialog; empty when the planner cancels. Tests replace it.
    std::function<QString(const QString& Start)> AskFolder;
    // The file the ticked module types are exported to; empty for none.
    std::function<QString()> AskExportFile;

    QToolBar* tbModulTable = nullptr;
    QAction* actInsertModul = nullptr;
    QAction* actDeleteModul = nullptr;
    QAction* actSaveModule = nullptr;
    QAction* actChangeSaveDir = nullptr;
    // On the tool bar but not shown, as the table has always had it.
    QAction* actExportSelected = nullptr;
    QTableView* VSTModule = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void UpdateActions();
    void Close(int Result);

    TModulTablePresenter FPresenter;
    TModulTableModel* FModel = nullptr;
    bool FClosing = false;
};
