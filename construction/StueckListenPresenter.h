#pragma once

// The decisions of the bill-of-materials page: the rows of the selected configuration's bill sorted
// by priority and closed by a sum row, their cell texts, the one editable placeholder article, the
// warning of rows without an article, and the spreadsheet exchange of the page's three actions.

#include "DBItemNo.h"
#include "LibrarySettings.h"
#include "ProjectData.h"
#include "StueckListe.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TLangList;
class TUniversalObject;
class TWorkbookWriter;
class TWorkbookSheet;

enum TStueckListenRowKind : std::int32_t
{
    rkArtikel = 0,
    rkSumme = 1,
};

// A row of the page: an article row of the configuration's bill (never copied: an edit changes the
// bill) or the sum row over the page's own sum object.
struct TStueckListenRow
{
    TStueckListenItem Item;
    TStueckListenRowKind Kind = rkArtikel;
};

class TStueckListenPresenter
{
public:
    static constexpr int ColumnCount = 9;
    // The placeholder article the calculation leaves for the planner to name.
    static QString DefaultBetonDuebelItemNo() { return QStringLiteral("Betondübel"); }

    // Creates the sum object and loads the planner's article numbers ("cItemNo.cdb"; a missing file
    // leaves the list empty).
    TStueckListenPresenter();
    ~TStueckListenPresenter();

    void Init(const TKonfigurationen& Konfigurationen, const TLangList* Texts);
    // The language chosen: the articles are named in the language the texts around them are in,
    // whatever language the calculation named them in.
    void SetLanguage(TLanguageselect Language) { FLanguage = Language; }
    TLanguageselect ArtikelSprache() const;
    // Refills the rows from the first selected configuration and raises OnTabVisible.
    void NotifyChange();

    const std::vector<TStueckListenRow>& Rows() const { return FRows; }
    TPlanungsParameterList Konfiguration() const { return FKonfiguration; }
    bool TabVisible() const;
    bool StueckListeIsValid() const;
    // "System nicht nachgewiesen" when the chosen configuration failed its proofs, else empty: the
    // page and the exported bill say so beside the articles.
    QString FailureText() const;

    QString Text(int Row, int Column) const;
    bool CanEdit(int Row, int Column) const;
    // Takes a typed text into the row; false when the cell is not editable.
    bool SetText(int Row, int Column, const QString& Value);
    // The warning of an article row without a matching article over column 0; empty elsewhere.
    QString HintTitle(int Row, int Column) const;
    QString Hint(int Row, int Column) const;
    // Cuts lines at the first blank at or after character 50, then adds one empty line.
    static QString WrapHint(const QString& Text);

    QString ColumnCaption(int Column) const;
    static bool ColumnVisible(int Column);
    static int ColumnWidth(int Column);
    static bool ColumnRightAligned(int Column);
    QString ActionHint(int Action) const;
    // The caption of the import's wait window.
    QString WaitCaption() const { return Res(100535, "Update"); }

    TArtikelNrListe& ArtikelNummerListe() { return *FArtikelNummerListe; }
    const QString& BetonDuebelItemNo() const { return FBetonDuebelItemNo; }

    // The three actions. Each builds its workbook first, then asks for the file: a cancelled dialog
    // writes nothing. Failures are reported through OnMessage and change nothing.
    void ExportStueckliste();
    void ExportAllArticle();
    void ImportAllArticle();
    // The workbooks and the import without dialogs (the actions and tests use them).
    void WriteStueckliste(TWorkbookWriter& Writer) const;
    void WriteAllArticle(TWorkbookWriter& Writer) const;
    // Reads the planner's numbers from the file; on success replaces and saves the list and returns
    // the number of rows read. Raises on a file that cannot be read; nothing changes then.
    int ImportArtikelNummern(const QString& FileName);

    // Dialogs the page supplies: a file name, or empty when the planner cancels.
    std::function<QString()> AskSaveFileName;
    std::function<QString()> AskOpenFileName;
    std::function<void(const QString& Instruction, const QString& Message, TMsgDlgType Type)> OnMessage;
    // The wait window of the import ("Update"), shown and hidden.
    std::function<void(bool Shown)> OnProgress;
    // The rows were refilled.
    std::function<void()> OnRowsChanged;
    std::function<void(bool Visible)> OnTabVisible;
    // The planner changed the project (typed into the placeholder row).
    std::function<void()> OnChanged;

private:
    QString Res(std::int32_t Id, const char* German) const;
    QString ArticleNumberText(const TStueckListenRow& Row) const;
    void FillList(const TStueckListe& Liste);
    void Message(const QString& Instruction, const QString& Text, TMsgDlgType Type) const;
    void SaveWorkbook(const TWorkbookWriter& Writer) const;

    TKonfigurationen FKonfigurationen;
    TPlanungsParameterList FKonfiguration;
    std::unique_ptr<TUniversalObject> FSummenObjekt;
    std::unique_ptr<TArtikelNrListe> FArtikelNummerListe;
    QString FBetonDuebelItemNo = DefaultBetonDuebelItemNo();
    const TLangList* FTexts = nullptr;
    TLanguageselect FLanguage = lsdeu;
    std::vector<TStueckListenRow> FRows;
};
