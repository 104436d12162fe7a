// The print preview as a new user reaches it: the planner's window opens the gable sample,
// calculates it with the calculation server, a configuration is chosen on the results page, the
// preview tab opens, the long print-out with statics is chosen and written as PDF.
#include "CalcTestSupport.h"
#include "ComServer.h"
#include "KonfigurationenForm.h"
#include "PageCatalogue.h"
#include "PdfPages.h"
#include "PlannerSteps.h"
#include "PrintPreviewForm.h"
#include "PrintingPages.h"
#include "PrintingTestTexts.h"
#include "TalbrixSolarMainForm.h"

#include <QApplication>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

// Runs the planner's main window from opening a project to a written PDF and checks the file's
// text against the records the preview's own module holds. The order of steps is part of the test:
// the pages are registered before the form is built, a configuration is chosen before the preview
// tab opens, and each dialog's replacement is set before the button that would open it is clicked.
TEST(PlannerPreviewTest, TheGableSampleFromOpeningToPdf)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TCalcFolders folders;
    ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
    ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_LANGSERVER_LIB), true), S_OK);
    TPageCatalogue catalogue;
    catalogue.Register(piErgebnis,
                       [](QWidget* owner) { return std::make_unique<TKonfigurationenForm>(owner); });
    PrintingPages::Register(catalogue);
    TTalbrixSolarMainForm form(catalogue);
    form.SetIsLocal(true);
    form.SetStartParameter();
    form.ExecuteLanguage(lsdeu);
    // Collects the window's questions, which are answered with OK at once so that no message box
    // waits for a user; failed checks print them as a hint to the cause.
    QStringList asked;
    form.Ask = [&](const QString& instruction, const QString& message, TMsgDlgType, TMsgDlgButtons) {
        asked << instruction + message;
        return int(mrOk);
    };
    form.show();

    // The sample leaves the rail to the planning page; any rail record lets the calculation start.
    ASSERT_TRUE(form.OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample));
    TUniversalList rails;
    TBaseRail rail(rails.NewItem(&rails, 2001, QString()));
    rail->PreparePropertyListShort();
    form.ProjectData().getPlanungsparameter().SetSchienenTyp(rail);
    form.ProjectData().getPlanungsparameter().Validate();
    // A failed ASSERT inside a helper only leaves the helper, so this wrapper is needed to end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(CalculateAndChooseFirst(form, asked));
    TProjektInfos header = form.ProjectData().getProjectInfos();
    header.SetBauBezeichnung(QStringLiteral("Musterhaus"));

    form.pcMain->setCurrentIndex(form.TabOfPage(piDruckvorschau));
    auto* preview = dynamic_cast<TPrintPreviewForm*>(form.Page(piDruckvorschau));
    ASSERT_NE(preview, nullptr);
    // Takes the place of the options dialog; returning true counts as its OK.
    preview->RunOptionsDialog = [](TPrintOptionsChoice& choice) {
        choice.Variante = avLangMitStatik;
        return true;
    };
    preview->spbOptions->click();
    const QString pdf = folders.Path() + QStringLiteral("/Report.pdf");
    preview->AskPdfFileName = [&] { return pdf; };
    preview->spbPDF->click();

    // The file is read straight after the click, so writing must have finished by the time the
    // button's handler returns.
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Musterhaus")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 2 von"))) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Statik")));
    const TDataModule_Report& module = preview->Module();
    // Without this check an empty array would let the loop below pass without comparing anything.
    ASSERT_FALSE(module.FKragarmStatikRecordArray.empty());
    for (const TKragarmStatikDataRecord& zone : module.FKragarmStatikRecordArray)
        EXPECT_TRUE(text.contains(zone.Bereich)) << zone.Bereich.toStdString();
    ASSERT_FALSE(module.FBOMRecordArray.empty());
    for (const TBOMRecord& row : module.FBOMRecordArray)
        EXPECT_TRUE(text.contains(row.ItemNo)) << row.ItemNo.toStdString();
    QLocale::setDefault(saved);
}
