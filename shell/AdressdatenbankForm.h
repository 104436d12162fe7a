#pragma once

// The address-book dialog over TAddressBookPresenter: categories, the list of entries, the five
// fields of the current entry and the toolbar (new, cancel, delete, take over, save).

#include "AddressBookPresenter.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

class TAdressdatenbankForm : public QDialog
{
public:
    TAdressdatenbankForm(const QString& FileName, const TLangList* Texts, QWidget* Parent = nullptr);

    // Opens the book and shows the party Datenart of the header (before exec()).
    void Prepare(TDatenart Datenart, const TProjektInfos& Ergebnis);
    TAddressBookPresenter& Presenter() { return FPresenter; }

    QToolButton* ToolButton_new = nullptr;
    QToolButton* ToolButton_close = nullptr;
    QToolButton* ToolButton_delete = nullptr;
    QToolButton* ToolButton_ok = nullptr;
    QToolButton* ToolButton_save = nullptr;
    std::array<QCheckBox*, 3> CheckBoxes{}; // CheckBox_BH, CheckBox_Pl, CheckBox_FA
    QCheckBox* CheckBox_Alle = nullptr;
    std::array<QLineEdit*, TAddressBookPresenter::FieldCount> Edits{};
    QListWidget* ListView_Daten = nullptr;
    QLabel* Label_aktuell = nullptr;

private:
    void ToPresenter();
    void FromPresenter();
    void LoadTexts(const TLangList* Texts);

    TAddressBookPresenter FPresenter;
    bool FSyncing = false;
};
