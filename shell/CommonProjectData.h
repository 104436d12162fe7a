#pragma once

// The project-data page: six group bars with the building project, the three parties with their
// address-book buttons, the author and the remarks. Its decisions are TProjectDataPresenter's.

#include "AddressBook.h"
#include "MainPage.h"
#include "ProjectDataPresenter.h"

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TLangList;
class TTbxXPBar;

class TFormCommonProjectData : public TMainPage
{
public:
    explicit TFormCommonProjectData(QWidget* Owner);

    void Init(QWidget* TabSheet, const TPageContext& Context) override;
    void LoadResourceStrings() override;

    void New();
    void LoadProjectData(const TProjektInfos& Infos);
    TProjectDataPresenter& Presenter() { return FPresenter; }
    // Where the save-author button stores the default author.
    QString CurrentUserRegistryDir = QStringLiteral("Software\\Talbrix Solar");
    // The address book file the party buttons open (the user's Adress.db unless set).
    QString AddressBookFile;

    QLineEdit* Edit(ProjectData::TField Field) const { return FEdits[Field]; }
    QPlainTextEdit* memo_bemerkungen = nullptr;
    QLineEdit* Edit_Ersteller = nullptr;
    QLabel* Label_benutzer2 = nullptr;
    QToolButton* SpeedButton_saveuser = nullptr;
    std::array<QToolButton*, 3> AddressButtons{}; // by TDatenart: DB1, DB3, DB2
    // Runs the address-book dialog for a party (tests replace it).
    std::function<void(TDatenart Datenart)> RunAddressBook;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TTbxXPBar* AddBar(QWidget* Column, const char* Name);
    void FieldLeft(ProjectData::TField Field, const QString& Text);
    void AuthorLeft();
    void OpenAddressBook(TDatenart Datenart);
    void ShowFields();

    TProjectDataPresenter FPresenter;
    const TLangList* FTexts = nullptr;
    std::array<QLineEdit*, ProjectData::FieldCount> FEdits{};
    std::array<TTbxXPBar*, 6> FBars{};
    std::vector<std::pair<QLabel*, std::int32_t>> FLabels;
};
