// Every dialog of the planner over its window at 1280 x 800, under the X server, in German (the
// longest of the text tables) and in English, filled as the planner fills it: it fits the screen,
// nothing a user reads or presses in it is cut off, and in German it looks like its picture in
// tests/control/data.
#include "AboutForm.h"
#include "AdressdatenbankForm.h"
#include "GrafikDebugForm.h"
#include "InsertToteBereicheForm.h"
#include "LastParameterForm.h"
#include "LastParameterLandForm.h"
#include "LastPickerForm.h"
#include "LayoutCheck.h"
#include "MapQueryForm.h"
#include "MediaListForm.h"
#include "MediaNames.h"
#include "ModulAuswahl.h"
#include "ModulTableForm.h"
#include "NumericEdit.h"
#include "OmnuDialog.h"
#include "PLZAuswahl.h"
#include "PlannerWindowTest.h"
#include "PlanungsTexte.h"
#include "PrintDialog.h"
#include "PrintOptions.h"
#include "PrintOptionsForm.h"
#include "ProgressForm.h"
#include "ProjectData.h"
#include "ReferencePicture.h"
#include "ScaleDialog.h"
#include "SchienenauswahlForm.h"
#include "SolarCalculation.h"
#include "WizardForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

// The language in the names of the tests.
void PrintTo(TLanguageselect Language, std::ostream* Out)
{
    *Out << (Language == lsdeu ? "German" : "English");
}

namespace {

// The map stays empty: the test reaches no map service.
class TEmptyMap : public TMapWidget
{
public:
    using TMapWidget::TMapWidget;
    void LoadPage(const QString&) override {}
    void RunScript(const QString&) override {}
};

class DialogLayoutTest : public TPlannerWindowTest, public ::testing::WithParamInterface<TLanguageselect>
{
protected:
    void SetUp() override
    {
        TPlannerWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample));
    }

    // The window on the sample in the language of the test.
    std::unique_ptr<TTalbrixSolarMainForm> Open(bool Calculate = false)
    {
        auto form = OpenSample(Calculate);
        if (GetParam() != lsdeu)
            form->ExecuteLanguage(GetParam());
        texts = &form->LangList();
        return form;
    }

    // Shows the dialog as the planner does and checks what it shows; German pictures are compared
    // with the references named Dialog-<Name>. The planner's own dialogs have their caption from its
    // text table, in the language its texts are shown in (German where the English table falls
    // back to German).
    void ExpectDialogReadable(QWidget& Dialog, const QString& Name, bool CaptionFromTable = true)
    {
        SCOPED_TRACE(Name.toStdString());
        Dialog.show();
        WaitFor([] { return false; }, 200);
        if (CaptionFromTable) {
            TLangList german;
            german.Init(true, lsdeu);
            const QString caption = Dialog.windowTitle();
            EXPECT_FALSE(caption.isEmpty());
            EXPECT_TRUE(texts->Items().key(caption, 0) != 0
                        || (texts->FallsBackToGerman() && german.Items().key(caption, 0) != 0))
                << "caption \"" << caption.toStdString() << "\" is no text of the table";
        }
        // Fits the planner's smallest screen whole.
        EXPECT_LE(Dialog.width(), 1280);
        EXPECT_LE(Dialog.height(), 800);
        for (const QPushButton* button : Dialog.findChildren<QPushButton*>())
            EXPECT_TRUE(!button->isVisible() || !button->text().isEmpty() || !button->icon().isNull())
                << "a button without caption";
        const QStringList clipped = LayoutCheck::Clipped(&Dialog) + LayoutCheck::ClippedHeaders(&Dialog);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
        if (GetParam() == lsdeu)
            ExpectWindowLooksLikeReference(QStringLiteral("Dialog-%1.png").arg(Name),
                                           Dialog.grab().toImage());
    }

    TProjectData project;
    const TLangList* texts = nullptr;
};

TEST_P(DialogLayoutTest, ThePlanningDialogsAreReadable)
{
    const auto form = Open();
    ASSERT_FALSE(HasFatalFailure());
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    {
        // The module wizard on the sample's planning, both pages, and the module table it opens.
        TWizardPresenter presenter(planung.GetModultyp(), false, texts);
        ModulAuswahl::Vorbereiten(presenter, project.getHausparameter(), planung);
        TWizardForm wizard(form.get(), presenter);
        wizard.ExecEditor = [this](TModulTableForm& Table) {
            ExpectDialogReadable(Table, QStringLiteral("Modultabelle"));
            return int(QDialog::Rejected);
        };
        ExpectDialogReadable(wizard, QStringLiteral("Assistent-Module"));
        wizard.btnEditor->click();
        wizard.next();
        ExpectDialogReadable(wizard, QStringLiteral("Assistent-Verlegung"));
        // Margins so wide that less of them gains a row and a column: the hints name the margin.
        for (TNumericEdit* rand : {wizard.edtRandFirst, wizard.edtRandLinks})
            rand->setValue(std::min(1.0, rand->maximum()));
        WaitFor([] { return false; }, 200);
        for (const QLabel* hinweis : {wizard.lblRandHinweisZeilen, wizard.lblRandHinweisSpalten})
            EXPECT_TRUE(hinweis->text().contains(QStringLiteral("weniger Rand")))
                << hinweis->text().toStdString();
        const QStringList clipped = LayoutCheck::Clipped(&wizard);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
    }
    {
        TSchienenauswahlForm rails(form.get(), texts);
        ExpectDialogReadable(rails, QStringLiteral("Schienentabelle"));
    }
    // The roof area dialog of each kind, as a click on the roof opens it.
    const std::pair<TToterBereichsTyp, const char*> kinds[] = {
        {tbFenster, "Fenster"}, {tbSchornstein, "Schornstein"}, {tbGaube, "Gaube"}, {tbSenkDach, "SenkDach"}};
    for (const auto& [kind, name] : kinds) {
        auto* area = new TInsertToteBereicheForm(form.get(), texts);
        area->setWindowTitle(area->Presenter().Caption(kind));
        area->Presenter().SetTyp(kind);
        area->Anzeigen();
        ExpectDialogReadable(*area, QStringLiteral("Sperrbereich-") + QLatin1String(name));
        area->close();
    }
}

TEST_P(DialogLayoutTest, TheProjectAndMessageDialogsAreReadable)
{
    const auto form = Open();
    ASSERT_FALSE(HasFatalFailure());
    {
        // A client typed in and kept as the first entry of a new address book.
        const QTemporaryDir folder(TestTempRoot() + QStringLiteral("/Adressen-XXXXXX"));
        ASSERT_TRUE(folder.isValid());
        TAdressdatenbankForm book(folder.filePath(QStringLiteral("Adress.db")), texts, form.get());
        book.Prepare(daBauherr, project.getProjectInfos());
        const char* client[] = {"Muster Bedachungen GmbH", "Erika Mustermann", "Hauptstraße 12",
                                "80331 München", "089 1234567"};
        for (std::size_t f = 0; f < book.Edits.size(); ++f)
            book.Edits[f]->setText(QString::fromUtf8(client[f]));
        book.ToolButton_save->click();
        ExpectDialogReadable(book, QStringLiteral("Adressdatenbank"));
    }
    {
        // With the version of the planner's control.
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_CONTROL_LIB), true), S_OK);
        TAboutFormOmnu about(texts, form.get());
        ExpectDialogReadable(about, QStringLiteral("Info"));
    }
    {
        OmnuDialog::SetTextList(texts);
        TOmnuDialogForm question(QString(), PlanungsTexte::Res(texts, 100098, "Planung löschen"),
                                 PlanungsTexte::Res(texts, 100099, "Die vorhandene Planung wird gelöscht."),
                                 mtConfirmation, {mbOK, mbCancel}, false);
        ExpectDialogReadable(question, QStringLiteral("Meldung-Frage"));
        TOmnuDialogForm wait(PlanungsTexte::Res(texts, 100535, "Update"), QString(),
                             QStringLiteral("Updating"), mtInformation, TMsgDlgButtons(), true);
        ExpectDialogReadable(wait, QStringLiteral("Meldung-Fortschritt"));
        // A failure at start comes before the planner has its texts.
        OmnuDialog::SetTextList(nullptr);
        TOmnuDialogForm start(
            QString(), QString(),
            QStringLiteral("Die Datei >/home/anna/.local/share/talbrix/Common Files/Talbrix Solar "
                           "Shared/Data/cbaserail.cdb< wurde nicht gefunden!"),
            mtError, {mbOK}, false);
        ExpectDialogReadable(start, QStringLiteral("Meldung-Start"));
    }
    {
        // The calculation's progress, at its longest label.
        TProgressForm progress;
        using namespace SolarCalculation;
        const TProgressTexts progressTexts = ProgressTexts(GetParam());
        progress.Start(progressTexts.Caption, 100);
        progress.SetLabel(ProgressLabel(progressTexts, 100, 100));
        QDialog* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == progressTexts.Caption)
                window = qobject_cast<QDialog*>(w);
        ASSERT_NE(window, nullptr);
        ExpectDialogReadable(*window, QStringLiteral("Berechnung"), false);
        progress.Finish();
    }
    {
        TGrafikDebugForm lights(form.get());
        ExpectDialogReadable(lights, QStringLiteral("Grafik"), false);
    }
}

TEST_P(DialogLayoutTest, TheLoadDialogsAreReadable)
{
    const auto form = Open();
    ASSERT_FALSE(HasFatalFailure());
    auto* load = dynamic_cast<TLastParameterForm*>(form->Page(piLastdaten));
    ASSERT_NE(load, nullptr);
    load->ExecSearchPLZ = [this](TSearchPLZForm& Search) {
        ExpectDialogReadable(Search, QStringLiteral("PLZ-Suche"));
        return false;
    };
    load->actDEU_SearchPLZ();
    {
        // Before and after a search: no map service is set up on a new user's machine.
        TMapQueryForm map(MapQuery::TSettings(), form.get(),
                          [](QWidget* Parent) { return new TEmptyMap(Parent); });
        ExpectDialogReadable(map, QStringLiteral("Kartenabfrage"));
        map.edtAdresse->setText(QStringLiteral("Marienplatz 1, 80331 München"));
        map.btnSuche->click();
        ExpectDialogReadable(map, QStringLiteral("Kartenabfrage-Ergebnis"));
    }
    // The pickers of the other countries' load pages.
    const std::pair<QAction*, const char*> lands[] = {
        {form->actLandES, "ES"}, {form->actLandIT, "IT"}, {form->actLandFR, "FR"}, {form->actLandGB, "GB"}};
    for (const auto& [action, land] : lands) {
        action->trigger();
        auto* page = dynamic_cast<TLastParameterLandForm*>(form->Page(piLastdaten));
        ASSERT_NE(page, nullptr) << land;
        QString picker;
        page->ExecPicker = [&, land = land](TLastPickerForm& Picker) {
            ExpectDialogReadable(Picker, picker + QLatin1Char('-') + QLatin1String(land));
            return Picker.Value();
        };
        picker = QStringLiteral("Gelaende");
        page->ChooseGelaende();
        if (page->editWindZone) {
            picker = QStringLiteral("Windzone");
            page->ChooseWindZone();
        }
        if (page->editUmgebung) {
            picker = QStringLiteral("Umgebung");
            page->ChooseUmgebung();
        }
    }
}

TEST_P(DialogLayoutTest, ThePrintDialogsAreReadable)
{
    const auto form = Open(true);
    ASSERT_FALSE(HasFatalFailure());
    // The preview asks for the drawing scale the first time it shows, with the building drawn.
    bool scaled = false;
    QTimer scale;
    scale.setInterval(20);
    QObject::connect(&scale, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<TfrmScaledialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || scaled)
            return;
        scaled = true;
        ExpectDialogReadable(*dialog, QStringLiteral("Massstab"));
        dialog->accept();
    });
    scale.start();
    form->pcMain->setCurrentIndex(form->TabOfPage(piDruckvorschau));
    EXPECT_TRUE(WaitFor([&] { return scaled; }, 30000));
    scale.stop();
    {
        TPrintOptionsForm options(*texts, form.get());
        options.SetChoice(PrintOptions::Load(project.getProjectInfos()));
        ExpectDialogReadable(options, QStringLiteral("Druckoptionen"));
    }
    {
        // Without a printer, and with one and printing to a file allowed.
        TPrintRequest request;
        TppPrintDialog2009 none(*texts, request, form.get(), QStringList());
        ExpectDialogReadable(none, QStringLiteral("Drucken"));
        request.AllowPrintToFile = true;
        request.FileName = QStringLiteral("Report.pdf");
        TppPrintDialog2009 printer(*texts, request, form.get(),
                                   QStringList{QStringLiteral("Laserdrucker Büro")});
        ExpectDialogReadable(printer, QStringLiteral("Drucken-Datei"));
    }
    {
        // The paper of a drawing export.
        TfrmMediaList paper(form.get());
        paper.LoadResourceStrings(texts);
        paper.SetNamen(MediaNames::Anzeigenamen());
        ExpectDialogReadable(paper, QStringLiteral("Papier"));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogLayoutTest, ::testing::Values(lsdeu, lseng),
                         [](const ::testing::TestParamInfo<TLanguageselect>& Info) {
                             return Info.param == lsdeu ? std::string("German") : std::string("English");
                         });

} // namespace
