#pragma once

// The postal-code search dialog of the German load page: the search edit filters the list of
// codes and towns, the chosen code is read from PLZ after OK. OK stays disabled while no row is
// visible, so an empty filter never wipes the zones.

#include "PLZSuche.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

class TSearchPLZForm : public QDialog
{
public:
    TSearchPLZForm(const TLangList* Texts, QWidget* Parent = nullptr);
    ~TSearchPLZForm() override;

    // Lists every row of the list (not owned), in list order, sorted by code.
    void setPLZList(const TPLZList* PLZList);
    void LoadResourceStrings();

    // The chosen code; empty until a row is chosen.
    QString PLZ;

    QLabel* labelSuchkriterium = nullptr;
    QLineEdit* editSearch = nullptr;
    QTreeView* vstPLZList = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    TPLZFilterModel* Filter() const { return FFilter.get(); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void Choose(int Row);
    int SelectedRow() const;
    void UpdateOk();

    const TLangList* FTexts;
    std::unique_ptr<TPLZTableModel> FTable;
    std::unique_ptr<TPLZFilterModel> FFilter;
};
