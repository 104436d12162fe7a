/*
 * Checks the bill page as the user meets it: the tree view's model, its hidden columns and
 * tooltips, the export action and a picture of the whole page. OpenPage builds the page over the
 * fixture's project, so configurations are added first; a later change to the project is passed on
 * with NotifyChange. Tab decisions are collected in FTabs and reported changes counted in
 * FChanges.
 */
#include "StueckListenForm.h"
#include "ReferencePicture.h"
#include "StueckListenTestSupport.h"
#include "Workbook.h"

#include <QAction>
#include <QHeaderView>
#include <QTreeView>

class StueckListenFormTest : public StueckListenTest
{
protected:
    // The page in its tab sheet, as the main window creates it; records its tab decisions.
    TStueckListenForm& OpenPage()
    {
        FSheet = std::make_unique<QWidget>();
        FSheet->resize(1000, 584);
        FForm = std::make_unique<TStueckListenForm>(nullptr);
        // Both handlers are set before Init, so the tab decision made while the page opens is
        // recorded too.
        FForm->OnTabVisible = [this](bool Visible) { FTabs.push_back(Visible); };
        FForm->OnParameterChanged = [this] { ++FChanges; };
        TPageContext context;
        context.Project = &FProject;
        FForm->Init(FSheet.get(), context);
        FSheet->show();
        return *FForm;
    }

    std::unique_ptr<QWidget> FSheet;
    std::unique_ptr<TStueckListenForm> FForm;
    std::vector<bool> FTabs;
    int FChanges = 0;
};

TEST_F(StueckListenFormTest, ShowsTheBillWithItsColumnsAndTheTabRule)
{
    // The false marks the second article as one without matching material: it brings the warning
    // on its first cell and makes the bill invalid.
    AddKonfiguration(true, {{"S-100", "Schiene", 12, 2300, 1}, {"", "unbekannt", 1, 0, 2, false}});
    TStueckListenForm& form = OpenPage();
    EXPECT_EQ(FTabs, std::vector<bool>{true});
    QAbstractItemModel* model = form.VSTStueckListe->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(2, 0).data().toString(), QStringLiteral("Summe"));
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Gesamtgewicht"));
    for (int c : {2, 6, 8})
        EXPECT_TRUE(form.VSTStueckListe->isColumnHidden(c)) << c;
    for (int c : {0, 1, 3, 4, 5, 7})
        EXPECT_FALSE(form.VSTStueckListe->isColumnHidden(c)) << c;
    EXPECT_TRUE(model->index(1, 0).data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("Warnung\n")));
    EXPECT_FALSE(model->index(1, 1).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model->index(0, 0).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(form.actExportStueckliste->toolTip(), QStringLiteral("Exportiere Stückliste nach Excel"));
    EXPECT_FALSE(form.StueckListeIsValid());

    // The selection goes away: the list empties and the tab hides.
    FProject.getKonfigurationen().getItem(0).SetSelected(false);
    // With nothing selected even the sum row goes, and the page reports its tab a second time, now
    // as hidden.
    form.NotifyChange();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(FTabs, (std::vector<bool>{true, false}));
}

TEST_F(StueckListenFormTest, TypingOverThePlaceholderMarksTheProjectChanged)
{
    AddKonfiguration(true, {{"Betondübel", "Dübel", 4, 0, 1}});
    TStueckListenForm& form = OpenPage();
    QAbstractItemModel* model = form.VSTStueckListe->model();
    // Row 0 is the placeholder article and row 1 the sum; in the article row the number can be
    // edited, the quantity in column 3 cannot.
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("BD-12"), Qt::EditRole));
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("BD-12"));
    EXPECT_EQ(FChanges, 1);
    // The model refuses the sum row itself and does not rely on the view honouring the flags.
    EXPECT_FALSE(model->setData(model->index(1, 1), QStringLiteral("x"), Qt::EditRole));
}

TEST_F(StueckListenFormTest, TheExportActionAsksForTheFileThroughThePresenter)
{
    AddKonfiguration(true, {{"S-100", "Schiene", 12, 2300, 1}});
    TStueckListenForm& form = OpenPage();
    const QString file = FFolders.Path() + QStringLiteral("/page.xlsx");
    form.Presenter().AskSaveFileName = [&] { return file; };
    // trigger() runs the export before it returns, so the file can be read at once; its row 0 is
    // the header.
    form.actExportStueckliste->trigger();
    const TWorkbookSheet sheet = WorkbookReader::ReadFirstSheet(file);
    EXPECT_EQ(sheet.Text(1, 0), QStringLiteral("S-100"));
    EXPECT_EQ(sheet.Text(2, 0), QStringLiteral("Summe"));
}

TEST_F(StueckListenFormTest, LooksLikeItsReferencePicture)
{
    AddKonfiguration(true, {{"S-100", "Schiene 3000", 12, 2300, 1},
                            {"K-7", "Mittelklemme", 40, 80, 3},
                            {"Betondübel", "Betondübel", 4, 0, 2},
                            {"", "unbekannt", 1, 0, 4, false}});
    ExpectLooksLikeReference(QStringLiteral("BillPage.png"), [this] {
        // The picture is taken from a page of its own with a fixed size, since its pixels depend
        // on the size; pending events run before grab, so the layout is settled.
        QWidget sheet;
        sheet.setFixedSize(1000, 584);
        TStueckListenForm page(nullptr);
        TPageContext context;
        context.Project = &FProject;
        page.Init(&sheet, context);
        sheet.show();
        QApplication::processEvents();
        return sheet.grab().toImage();
    });
}
