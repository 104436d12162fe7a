/*
 * Checks the presenter behind the module table without a form: cell texts, keys, edits, sorting,
 * ticks, saving, closing, export and change of folder. The fixture writes a database of three
 * modules before each test, and a presenter built afterwards loads it. Edits stay in the presenter
 * until they are saved, so tests that care about the file read it back through a list of their
 * own. Questions to the user are answered by a ScriptedAnswers object, which also collects the
 * messages and has to exist before the call that asks.
 */
#include "ModulTablePresenter.h"
#include "PlanungTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class ModulTableTest : public ::testing::Test
{
protected:
    ModulTableTest()
    {
        // The list order differs from the order by name and from the order by length, so a sort
        // that did nothing would show. The last number is the length: 1000, 950 and 1700.
        SchreibeModulDB(
            {{"Sunwerk", "SW 300", 992, 1000}, {"Lumo", "L 60", 1000, 950}, {"Alpha", "A", 990, 1700}});
    }

    // As a member it is constructed before the constructor body runs, so it is in place when
    // SchreibeModulDB writes the file.
    TCatalogueFolders folders;
};

TEST_F(ModulTableTest, RowsShowTheDatabaseInListOrder)
{
    TModulTablePresenter table(nullptr);
    ASSERT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.Text(0, 1), QStringLiteral("Sunwerk"));
    EXPECT_EQ(table.Text(1, 2), QStringLiteral("L 60"));
    EXPECT_EQ(table.Text(2, 9), QStringLiteral("Nein"));
    EXPECT_EQ(table.ColumnCaption(3), QStringLiteral("Länge [mm]"));
    EXPECT_EQ(table.ColumnWidth(8), 0);
    EXPECT_FALSE(table.Changed());
}

// One key press: the cell it starts from, the key, and the cell the edit has to land on.
struct TZug
{
    int Row;
    int Column;
    TModulTablePresenter::TTaste Taste;
    int ZielRow;
    int ZielColumn;
};

TEST_F(ModulTableTest, KeysMoveTheEditAlongTheRowAndRoundTheTable)
{
    TModulTablePresenter table(nullptr);
    // Enter steps through the columns and goes from column 9 back to column 1 of the same row,
    // passing over column 0. Up and Down keep the column and wrap at the ends: down from row 2
    // gives row 0, up from row 0 gives row 2.
    const TZug zuege[] = {
        {1, 7, TModulTablePresenter::tEnter, 1, 8}, {1, 8, TModulTablePresenter::tEnter, 1, 9},
        {1, 9, TModulTablePresenter::tEnter, 1, 1}, {2, 4, TModulTablePresenter::tDown, 0, 4},
        {0, 4, TModulTablePresenter::tUp, 2, 4},    {1, 3, TModulTablePresenter::tDown, 2, 3},
    };
    for (const TZug& z : zuege) {
        const TModulTablePresenter::TZelle ziel = table.NextCell(z.Row, z.Column, z.Taste);
        EXPECT_EQ(ziel.Row, z.ZielRow) << z.Row << "/" << z.Column;
        EXPECT_EQ(ziel.Column, z.ZielColumn) << z.Row << "/" << z.Column;
    }
}

TEST_F(ModulTableTest, EditsWithinTheLimitsMarkTheTableChanged)
{
    TModulTablePresenter table(nullptr);
    // 1000 is the length already stored and 5001 is refused, so neither may set the changed state
    // before the valid 1200 does.
    EXPECT_FALSE(table.SetValue(0, 3, 1000.0));
    EXPECT_FALSE(table.SetValue(0, 3, 5001.0));
    EXPECT_FALSE(table.Changed());
    EXPECT_TRUE(table.SetValue(0, 3, 1200.0));
    EXPECT_TRUE(table.Changed());
    EXPECT_TRUE(table.SaveEnabled());
    EXPECT_EQ(table.Modul(0).GetLaengeMM(), 1200.0);
    EXPECT_TRUE(table.SetValue(0, 9, 1));
    EXPECT_EQ(table.Text(0, 9), QStringLiteral("Ja"));
    EXPECT_TRUE(table.SetValue(1, 1, QStringLiteral("Lumo AG")));
    EXPECT_FALSE(table.SetValue(1, 0, QStringLiteral("x")));
}

TEST_F(ModulTableTest, NumberColumnsSortByValue)
{
    TModulTablePresenter table(nullptr);
    // Sorted as text, "1000" would come before "950"; 950 in the first row proves a comparison by
    // number.
    table.Sort(3);
    EXPECT_EQ(table.Text(0, 3), QStringLiteral("950"));
    EXPECT_EQ(table.Text(1, 3), QStringLiteral("1000"));
    // The same column again turns the direction round, while another column starts ascending
    // again.
    table.Sort(3);
    EXPECT_TRUE(table.SortDescending());
    EXPECT_EQ(table.Text(0, 3), QStringLiteral("1700"));
    table.Sort(1);
    EXPECT_FALSE(table.SortDescending());
    EXPECT_EQ(table.Text(0, 1), QStringLiteral("Alpha"));
}

TEST_F(ModulTableTest, DeleteTakesTheTickedRowsOnly)
{
    TModulTablePresenter table(nullptr);
    EXPECT_FALSE(table.DeleteEnabled());
    // With nothing ticked this must do nothing, and it must not mark the table as changed either.
    table.DeleteModule();
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_FALSE(table.Changed());
    table.SetChecked(0, true);
    // Rows 0 and 2 leave a gap between them, so the deletion has to cope with rows moving up:
    // Lumo, once row 1, must be what remains as row 0.
    table.SetChecked(2, true);
    EXPECT_TRUE(table.DeleteEnabled());
    EXPECT_EQ(table.getFirstSelectedModul().GetHersteller(), QStringLiteral("Sunwerk"));
    table.DeleteModule();
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Text(0, 1), QStringLiteral("Lumo"));
    EXPECT_TRUE(table.Changed());
    EXPECT_FALSE(table.getFirstSelectedModul());
}

TEST_F(ModulTableTest, InsertAndSaveWriteTheDatabase)
{
    TModulTablePresenter table(nullptr);
    table.InsertModul();
    EXPECT_EQ(table.RowCount(), 4);
    ASSERT_TRUE(table.SaveModule());
    EXPECT_FALSE(table.Changed());
    EXPECT_FALSE(table.SaveEnabled());
    // A separate list reads the file, so the count of four comes from the disk and not from the
    // presenter's memory.
    TModulListe db;
    db.loadFromFile();
    EXPECT_EQ(db.Count(), 4);
}

// The user's answer, the result CloseQuery has to return for it, and the number of modules in the
// file afterwards.
struct TSchliessen
{
    int Antwort;
    int Ergebnis;
    int Module;
};

TEST_F(ModulTableTest, ClosingWithChangesAsksFirst)
{
    // Cancel gives mrNone and No gives mrCancel, both with the file left at three modules. Yes
    // saves the inserted one and gives mrClose.
    const TSchliessen faelle[] = {{mrCancel, mrNone, 3}, {mrNo, mrCancel, 3}, {mrYes, mrClose, 4}};
    for (const TSchliessen& fall : faelle) {
        ScriptedAnswers answers({fall.Antwort});
        TModulTablePresenter table(nullptr);
        // Nothing has changed yet, so this call may not ask; the single message counted below
        // belongs to the second call.
        EXPECT_EQ(table.CloseQuery(), mrClose);
        table.InsertModul();
        EXPECT_EQ(table.CloseQuery(), fall.Ergebnis);
        EXPECT_EQ(answers.messages.size(), 1);
        TModulListe db;
        db.loadFromFile();
        EXPECT_EQ(db.Count(), fall.Module);
        // Takes the saved fourth module out again, so that a case added after this one would also
        // start from three.
        if (fall.Module == 4) {
            db.Delete(3);
            db.saveToFile();
        }
    }
}

TEST_F(ModulTableTest, CancelEndsWithoutAModuleAndWithoutAsking)
{
    ScriptedAnswers answers;
    TModulTablePresenter table(nullptr);
    table.SetChecked(0, true);
    table.InsertModul();
    EXPECT_EQ(table.Cancel(), mrCancel);
    EXPECT_FALSE(table.Changed());
    EXPECT_TRUE(answers.messages.isEmpty());
}

TEST_F(ModulTableTest, ExportWritesTheTickedModulesInTableOrder)
{
    TModulTablePresenter table(nullptr);
    const QString datei = folders.Path() + QStringLiteral("/auswahl.db");
    int gefragt = 0;
    // Stands in for the file dialog and counts its calls, which shows whether a file name was
    // asked for at all.
    const auto frage = [&] {
        ++gefragt;
        return datei;
    };
    {
        // Nothing ticked: the planner is told, no file is asked for.
        ScriptedAnswers answers;
        EXPECT_FALSE(table.ExportSelected(frage));
        EXPECT_EQ(answers.messages, QStringList{QStringLiteral("NoArticleSelected")});
        EXPECT_EQ(gefragt, 0);
    }
    // Sorting by name gives Alpha, Lumo, Sunwerk. Ticking rows 0 and 2 then has to export Alpha
    // before Sunwerk, the reverse of their order in the database.
    table.Sort(1);
    table.SetChecked(0, true);
    table.SetChecked(2, true);
    ASSERT_TRUE(table.ExportSelected(frage));
    TModulListe gelesen;
    ASSERT_TRUE(gelesen.LoadFrom_File(datei, QString(), false));
    ASSERT_EQ(gelesen.Count(), 2);
    EXPECT_EQ(gelesen.getModul(0).GetHersteller(), QStringLiteral("Alpha"));
    EXPECT_EQ(gelesen.getModul(1).GetHersteller(), QStringLiteral("Sunwerk"));
    EXPECT_EQ(gelesen.getModul(1).GetGUID(), table.Modul(2).GetGUID());
    EXPECT_DOUBLE_EQ(gelesen.getModul(1).GetLaengeMM(), 1000);

    // An existing file is replaced on a yes only; no file chosen writes nothing.
    table.SetChecked(2, false);
    {
        // Just Alpha is ticked now, so the count tells which file is on disk: two modules after
        // the No, one after the Yes.
        ScriptedAnswers nein({mrNo});
        EXPECT_FALSE(table.ExportSelected(frage));
        EXPECT_EQ(nein.messages, QStringList{QStringLiteral("FileExists")});
    }
    ASSERT_TRUE(gelesen.LoadFrom_File(datei, QString(), false));
    EXPECT_EQ(gelesen.Count(), 2);
    {
        ScriptedAnswers ja({mrYes});
        EXPECT_TRUE(table.ExportSelected(frage));
    }
    ASSERT_TRUE(gelesen.LoadFrom_File(datei, QString(), false));
    EXPECT_EQ(gelesen.Count(), 1);
    EXPECT_FALSE(table.ExportSelected([] { return QString(); }));
    EXPECT_FALSE(table.Changed());
}

TEST_F(ModulTableTest, ChangingTheFolderShowsItsDatabaseAndKeepsThePath)
{
    TModulTablePresenter table(nullptr);
    const QString folder = folders.Path() + QStringLiteral("/andere");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The new folder holds no database yet: the switch has to create an empty one there and show
    // no rows.
    ASSERT_TRUE(table.ChangeSaveDir(folder));
    EXPECT_EQ(TModulListe::ModuleFileName(), folder + QStringLiteral("/Module.db"));
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Module.db")));
    EXPECT_EQ(table.DatabaseFolder(), folder);
}

TEST_F(ModulTableTest, ChangingTheFolderWithChangesAsksAndCancelKeepsEverything)
{
    ScriptedAnswers answers({mrCancel});
    TModulTablePresenter table(nullptr);
    table.InsertModul();
    const QString before = TModulListe::ModuleFileName();
    // The Cancel has to stop the switch before anything is touched: file name, inserted row and
    // changed state all stay.
    EXPECT_FALSE(table.ChangeSaveDir(folders.Path()));
    EXPECT_EQ(TModulListe::ModuleFileName(), before);
    EXPECT_EQ(table.RowCount(), 4);
    EXPECT_TRUE(table.Changed());
}

} // namespace
