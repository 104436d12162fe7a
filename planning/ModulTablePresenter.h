#pragma once

// The decisions of the module table, the editor of the module database: one row per module type
// with a check box, in-place editing per column within its limits, insert, delete of the ticked
// rows, save, change of the database folder, sorting by a column, the cell that Enter, Up and Down
// move to, and the question when the table closes with unsaved changes.

#include "ModulListe.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <set>
#include <vector>

class TLangList;

class TModulTablePresenter
{
public:
    static constexpr int ColumnCount = 10;
    enum TEditorArt : std::uint8_t
    {
        eaNone,
        eaText,
        eaFloat,
        eaJaNein,
    };
    struct TEditor
    {
        TEditorArt Art;
        int Decimals;
        double Minimum;
        double Maximum;
    };
    enum TTaste : std::uint8_t
    {
        tEnter,
        tUp,
        tDown,
    };
    struct TZelle
    {
        int Row;
        int Column;
    };

    // Loads the database (a failure is shown; the table holds what was read).
    explicit TModulTablePresenter(const TLangList* Texts);

    TModulListe& Module() { return FModule; }
    int RowCount() const { return static_cast<int>(FRows.size()); }
    TModultyp Modul(int Row) const;
    QString Text(int Row, int Column) const;
    QString ColumnCaption(int Column) const;
    static int ColumnWidth(int Column);
    static TEditor Editor(int Column);
    // The value an editor starts with (text, number, or 0/1 for "Nein"/"Ja").
    QVariant EditValue(int Row, int Column) const;
    // Ends an edit: a value that differs is stored and marks the table changed; false when nothing
    // changed.
    bool SetValue(int Row, int Column, const QVariant& Value);

    bool Checked(int Row) const;
    void SetChecked(int Row, bool Checked);
    bool DeleteEnabled() const { return !FChecked.empty(); }
    bool Changed() const { return FChanged; }
    bool SaveEnabled() const { return FSaveEnabled; }
    // The module type of the first ticked row in table order; none when no row is ticked.
    TModultyp getFirstSelectedModul() const;

    void InsertModul();
    // Deletes the ticked module types; nothing ticked changes nothing.
    void DeleteModule();
    // Saves the database; a failure is shown and changes nothing. True when saved.
    bool SaveModule();
    // The ticked module types, in table order, written to the module file AskFile names (an empty
    // name exports nothing). Without ticked rows the planner is told and asked for no file; an
    // existing file is replaced only on a yes; a failure is shown. True when written.
    bool ExportSelected(const std::function<QString()>& AskFile);
    // The folder of the database file.
    QString DatabaseFolder() const;
    // Shows the database of another folder (created when missing) and keeps its path in the
    // settings. Unsaved changes are asked about first (Cancel keeps everything); false then.
    bool ChangeSaveDir(const QString& Folder);

    // A header click: the same column again turns the order round.
    void Sort(int Column);
    int SortColumn() const { return FSortColumn; }
    bool SortDescending() const { return FSortDescending; }

    // The cell a key moves the edit to: Enter the next column of the row (after the last, column
    // 1), Up and Down the same column of the row above or below, wrapping round.
    TZelle NextCell(int Row, int Column, TTaste Taste) const;

    // Closing: with unsaved changes the planner is asked to save them. Answers the modal result:
    // mrClose (saved or nothing to save), mrCancel (changes discarded), mrNone (stay open).
    int CloseQuery();
    // The Cancel button: the changes are dropped and no module is taken.
    int Cancel();

    // The rows were rebuilt (insert, delete, folder, sort) resp. a value changed.
    std::function<void()> OnRowsChanged;
    std::function<void()> OnChanged;

private:
    QString Res(std::int32_t Id, const char* German) const;
    void FillTree();
    void NotifyChange();
    void Laden();
    // Asks whether to save the changes; mrYes after a successful save, mrNo, or mrCancel.
    int FrageSpeichern();

    const TLangList* FTexts;
    TModulListe FModule;
    std::vector<TUniversalObject*> FRows;
    std::set<const TUniversalObject*> FChecked;
    bool FChanged = false;
    bool FSaveEnabled = false;
    int FSortColumn = -1;
    bool FSortDescending = false;
};
