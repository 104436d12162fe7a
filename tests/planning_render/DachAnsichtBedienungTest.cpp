// Working on the live roof view with the pointer: the module chains are hinted and picked where
// they stand, an obstacle's preview follows the pointer, and in the planner's window a picked chain
// is edited in place and a chimney placed from the page is avoided by the layout, edited and undone.
#include "CADDocument.h"
#include "CADEntity.h"
#include "CADEntityList.h"
#include "CADFang.h"
#include "CADMText.h"
#include "CADUtilities.h"
#include "CADView.h"
#include "CADZoom.h"
#include "DachAnsicht.h"
#include "GLSceneViewer.h"
#include "GLTestViewer.h"
#include "InputMessages.h"
#include "InsertToteBereicheForm.h"
#include "MainIntEdit.h"
#include "MainPage.h"
#include "ModulPlanungForm.h"
#include "NumericEdit.h"
#include "PageCatalogue.h"
#include "PlanningPages.h"
#include "ProjectData.h"
#include "TalbrixSolarMainForm.h"
#include "TestDataFolders.h"
#include "UniCADObject.h"
#include "WizardForm.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <set>

namespace {

const QString GableSample = QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs");
const QString HipSample = QStringLiteral(TALBRIX_PROJECTS_DIR "/Walmdach-Sparren.tbs");

TUniversalCADObject* Knoten(TDachAnsicht& Ansicht, const QString& Name)
{
    return Ansicht.Document()->Floors->SearchObjectByName(Name, false, false);
}

// The chain's text of a construction; none without one.
const TMText_* Kettentext(const TUniversalCADObject* Kette)
{
    if (!Kette || !Kette->GetEntities() || Kette->GetEntities()->Count() == 0)
        return nullptr;
    return dynamic_cast<const TMText_*>(Kette->GetEntities()->GetEntity(0));
}

// The pixel of a chain text's insertion point (the middle of its lower edge), without measuring the
// text: the hit test has to find the text by itself.
// What a chain shows: its text after the font codes.
QString Anzeige(const TMText_& Text)
{
    return Text.GetTextStr().section(u';', -1);
}

std::optional<QPoint> TextPunkt(TCAD_View& View, const TUniversalCADObject* Kette)
{
    const TMText_* text = Kettentext(Kette);
    if (!text)
        return std::nullopt;
    return View.CAD_to_Screen(CADUtilities::OcsToWcs(text->GetExtrusion(), text->GetP1()), nullptr);
}

std::optional<QPoint> ModulPunkt(TDachAnsicht& Ansicht, int Nummer)
{
    const TUniversalCADObject* k = Ansicht.PanelKonstruktion(Nummer);
    if (!k || !k->GetEntities() || k->GetEntities()->Count() == 0)
        return std::nullopt;
    TCAD_Entity& e = *k->GetEntities()->GetEntity(0);
    e.CalcExtents();
    return Ansicht.Document()->CurrentView()->CAD_to_Screen((e.MinExtent() + e.MaxExtent()) * 0.5, nullptr);
}

void Klick(TCAD_View& View, const QPoint& P, Qt::MouseButton Taste = Qt::LeftButton)
{
    View.OnMouseMove(nullptr, Qt::NoModifier, P.x(), P.y());
    View.OnMouseDown(nullptr, Taste, Qt::NoModifier, P.x(), P.y());
    View.OnMouseUp(nullptr, Taste, Qt::NoModifier, P.x(), P.y());
    QCoreApplication::processEvents();
}

// The roof view of the gable sample alone, shown and fitted.
class DachAnsichtBedienung : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project.LoadFromFile(GableSample));
        host.resize(600, 400);
        ansicht = std::make_unique<TDachAnsicht>(project.getHausparameter(), project.getPlanungsparameter());
        ansicht->ZeigeIn(&host);
        ansicht->UpdateGrafik();
        host.show();
        WaitForRenderingContext(*View().ClientAreaGL());
        ansicht->ZoomAlles();
        QCoreApplication::processEvents();
    }
    TCAD_View& View() { return *ansicht->Document()->CurrentView(); }

    TProjectData project;
    QWidget host;
    std::unique_ptr<TDachAnsicht> ansicht;
};

TEST_F(DachAnsichtBedienung, TheChainsOfAPickedModulesFieldAreHintedAndPickedWhereTheyStand)
{
    int editiert = -1;
    TMargeEdit editor;
    ansicht->OnMainValEdit = [&](int Index, const TMargeEdit& Edit) {
        editiert = Index;
        editor = Edit;
    };
    // Picking a module rebuilds the chains over its field: texts nobody has measured yet.
    const std::optional<QPoint> modul = ModulPunkt(*ansicht, 0);
    ASSERT_TRUE(modul);
    Klick(View(), *modul);
    ASSERT_EQ(ansicht->SelectedModule().size(), 1U);

    const TUniversalCADObject* links = Knoten(*ansicht, QStringLiteral("MassketteModulabstandLinks"));
    const std::optional<QPoint> punkt = TextPunkt(View(), links);
    ASSERT_TRUE(punkt);
    View().OnMouseMove(nullptr, Qt::NoModifier, punkt->x(), punkt->y());
    EXPECT_EQ(View().ClientAreaGL()->toolTip(), QStringLiteral("Modulabstand links"));
    EXPECT_EQ(View().ClientAreaGL()->cursor().shape(), Qt::PointingHandCursor);

    // A click picks the chain with its lines and asks for the editor of the left margin.
    Klick(View(), *punkt);
    EXPECT_EQ(editiert, 25);
    const TMargeEdit erwartet = RoofEditController::MargeEdit(
        RoofEditController::Modulabstaende(project.getHausparameter(), project.getPlanungsparameter(),
                                           ansicht->Modulausdehnung()),
        25);
    EXPECT_TRUE(editor.Visible);
    EXPECT_DOUBLE_EQ(editor.Value, erwartet.Value);
    EXPECT_DOUBLE_EQ(editor.Maximum, erwartet.Maximum);
    const TIntegerList& gewaehlt = *ansicht->Document()->Fang->SelectedConstr;
    ASSERT_EQ(gewaehlt.Count(), 2);
    EXPECT_EQ(gewaehlt[0], links->GetID());
    EXPECT_EQ(gewaehlt[1], Knoten(*ansicht, QStringLiteral("MassketteModulabstandLinks_"))->GetID());
}

TEST_F(DachAnsichtBedienung, AChimneysPreviewAndItsFourChainsFollowThePointer)
{
    ansicht->insertSchornstein();
    TInsertToteBereicheForm* dialog = ansicht->ToterBereichDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->btnOk->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(ansicht->Bearbeitung().InsertToteBereicheMode, imStarted);

    const QStringList ketten{QStringLiteral("Links"), QStringLiteral("Rechts"), QStringLiteral("Oben"),
                             QStringLiteral("Unten")};
    const auto wert = [&](const QString& Kette) {
        const TMText_* text = Kettentext(Knoten(*ansicht, QStringLiteral("MassketteSperrabstand") + Kette));
        return text ? Anzeige(*text) : QString();
    };
    const auto zahl = [&](const QString& Kette) { return wert(Kette).chopped(2).toDouble(); };
    const auto koerperX = [&] {
        // The body is drawn with the last chain's lines.
        const TUniversalCADObject* rect = Knoten(*ansicht, QStringLiteral("Rect"));
        const TUniversalCADObject* koerper = rect->GetChildList()->GetItem(rect->GetChildList()->Count() - 1);
        // Its right side: those lines lie left of the roof.
        TPoint3D hoch{-1e300, -1e300, -1e300};
        TPoint3D tief{1e300, 1e300, 1e300};
        for (const auto& e : *koerper->GetEntities())
            e->max_min_extents(hoch, tief);
        return hoch.x;
    };
    const QPoint a(View().width() / 2 - 60, View().height() / 2);
    const QPoint b(a.x() + 40, a.y());
    View().OnMouseMove(nullptr, Qt::NoModifier, a.x(), a.y());
    for (const QString& k : ketten)
        EXPECT_TRUE(wert(k).endsWith(QStringLiteral(" m"))) << qPrintable(k);
    // The gable roof's preview chains only show; they are not picked.
    EXPECT_EQ(Knoten(*ansicht, QStringLiteral("MassketteSperrabstandLinks"))->SortOrder, 35);
    EXPECT_FALSE(Knoten(*ansicht, QStringLiteral("MassketteSperrabstandLinks"))->ShellFang);
    const double linksBeiA = zahl(QStringLiteral("Links"));
    const double rechtsBeiA = zahl(QStringLiteral("Rechts"));
    const double xBeiA = koerperX();
    const double currentX = ansicht->CurrentX;

    View().OnMouseMove(nullptr, Qt::NoModifier, b.x(), b.y());
    EXPECT_GT(ansicht->CurrentX, currentX);
    EXPECT_GT(koerperX(), xBeiA);
    EXPECT_GT(zahl(QStringLiteral("Links")), linksBeiA);
    EXPECT_LT(zahl(QStringLiteral("Rechts")), rechtsBeiA);
    // The footprint keeps its width: what one side gains the other loses.
    EXPECT_NEAR(zahl(QStringLiteral("Links")) + zahl(QStringLiteral("Rechts")), linksBeiA + rechtsBeiA,
                0.011);
    // One preview at a time: the group holds one footprint, four chains with their lines, no more.
    EXPECT_EQ(Knoten(*ansicht, QStringLiteral("Rect"))->GetChildList()->Count(), 1 + 4 * 2);

    // A right release ends the placement: the preview goes, the next left click places nothing.
    View().OnMouseUp(nullptr, Qt::RightButton, Qt::NoModifier, b.x(), b.y());
    EXPECT_EQ(Knoten(*ansicht, QStringLiteral("Rect"))->GetChildList()->Count(), 0);
    Klick(View(), a);
    EXPECT_EQ(ansicht->Bearbeitung().InsertToteBereicheMode, imOff);
}

TEST_F(DachAnsichtBedienung, InTheRotateModeAReleasePlacesNothingAndTheRotationGoesOn)
{
    ansicht->insertSchornstein();
    ansicht->ToterBereichDialog()->btnOk->click();
    QCoreApplication::processEvents();
    const QPoint mitte(View().width() / 2, View().height() / 2);
    View().OnMouseMove(nullptr, Qt::NoModifier, mitte.x(), mitte.y());
    ansicht->RotateModeOn = true;
    View().Button(TCAD_View::zbRotate)->click();
    Klick(View(), mitte);
    EXPECT_EQ(project.getPlanungsparameter().GetToteBereiche().Count(), 0);
    EXPECT_EQ(ansicht->Bearbeitung().InsertToteBereicheMode, imStarted);
    EXPECT_EQ(ansicht->Document()->Zoom->ZoomStatus(), zsRotate_FROM);
    EXPECT_TRUE(View().Button(TCAD_View::zbRotate)->isChecked());
}

// The planner's window with the planning page on the gable sample.
class PlanerFenster : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedRegistry = qgetenv("TALBRIX_REGISTRY_DIR");
        qputenv("TALBRIX_REGISTRY_DIR", registry.path().toUtf8());
        EnterTestDataFolders(registry.path() + QStringLiteral("/appdata"));
        PlanningPages::Register(catalogue);
        RegisterMorePages();
        window = std::make_unique<TTalbrixSolarMainForm>(catalogue);
        window->SetIsLocal(true);
        window->SetStartParameter();
        window->resize(1100, 800);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(window->OpenFile(Beispiel()));
        window->pcMain->setCurrentIndex(window->TabOfPage(piPVPlanung));
        page = dynamic_cast<TModulPlanungForm*>(window->Page(piPVPlanung));
        ASSERT_NE(page, nullptr);
        QCoreApplication::processEvents();
        ansicht = page->DachAnsicht();
        ASSERT_NE(ansicht, nullptr);
        ASSERT_NE(ansicht->Document()->CurrentView(), nullptr);
        WaitForRenderingContext(*View().ClientAreaGL());
        ansicht->ZoomAlles();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        qputenv("TALBRIX_REGISTRY_DIR", savedRegistry);
    }
    virtual void RegisterMorePages() {}
    virtual QString Beispiel() const { return GableSample; }
    TCAD_View& View() { return *ansicht->Document()->CurrentView(); }
    TPlanungsParameterList Planung() { return window->ProjectData().getPlanungsparameter(); }

    QTemporaryDir registry;
    QByteArray savedRegistry;
    TPageCatalogue catalogue;
    std::unique_ptr<TTalbrixSolarMainForm> window;
    TModulPlanungForm* page = nullptr;
    TDachAnsicht* ansicht = nullptr;
};

// The window with a project-data page beside the planning page, so that a tab leads back to it.
class PlanerFensterMitProjektseite : public PlanerFenster
{
protected:
    class TLeereSeite final : public TMainPage
    {
    public:
        using TMainPage::TMainPage;
        void Init(QWidget* TabSheet, const TPageContext&) override { EmbedInto(TabSheet); }
    };
    void RegisterMorePages() override
    {
        catalogue.Register(piProjektdaten,
                           [](QWidget* Owner) { return std::make_unique<TLeereSeite>(Owner); });
    }
};

// Coming back to the planning tab draws the roof view once, fitted to the whole drawing at its size.
TEST_F(PlanerFensterMitProjektseite, AClickOnThePlanningTabDrawsTheRoofViewOnce)
{
    const int planning = window->TabOfPage(piPVPlanung);
    const int other = window->TabOfPage(piProjektdaten);
    ASSERT_GE(other, 0);
    ASSERT_NE(other, planning);
    TGLSceneViewer& viewer = *View().ClientAreaGL();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window->pcMain->setCurrentIndex(other);
        QCoreApplication::processEvents();
        View().Zoom(3); // a zoom by hand that the click must not keep
        const int before = viewer.FramesPainted();
        window->pcMain->setCurrentIndex(planning);
        QDeadlineTimer patience(10000);
        while (viewer.FramesPainted() == before && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_GT(viewer.FramesPainted(), before) << "the roof view was never drawn";
        // Whatever the click left to do is done by now.
        for (int drain = 0; drain < 3; ++drain)
            QCoreApplication::processEvents();
        EXPECT_EQ(viewer.FramesPainted() - before, 1);
        // The frame shows the whole drawing: fitting it again changes the scale by no more than the
        // fit's own refinement.
        const float shown = View().ClientAreaCamera().SceneScale;
        View().Zoom_Alles(nullptr);
        EXPECT_NEAR(View().ClientAreaCamera().SceneScale, shown, shown * 1e-3);
    }
}

TEST_F(PlanerFenster, PickingTheLeftChainEditsTheMarginInPlaceAndATypedValueMovesTheField)
{
    double links = 0, rechts = 0, oben = 0, unten = 0;
    ansicht->GetRealKoordsFromAllModules(links, rechts, oben, unten);
    const TMargeEdit rand = RoofEditController::MargeEdit(
        RoofEditController::Modulabstaende(window->ProjectData().getHausparameter(), Planung(),
                                           ansicht->Modulausdehnung()),
        25);
    const std::optional<QPoint> punkt =
        TextPunkt(View(), Knoten(*ansicht, QStringLiteral("MassketteModulabstandLinks")));
    ASSERT_TRUE(punkt);
    Klick(View(), *punkt);
    TMainIntEdit& editor = *window->Mainintedit;
    ASSERT_TRUE(editor.isVisible());
    EXPECT_NEAR(editor.value(), rand.Value, 0.005);
    EXPECT_NEAR(editor.maximum(), rand.Maximum, 0.005);
    EXPECT_EQ(editor.minimum(), 0.0);

    // Half a metre more to the left edge: the modules move right by 500 mm and the chain tells it.
    const double neu = std::round((editor.value() + 0.5) * 100) / 100;
    editor.setValue(neu);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&editor, &enter);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor.isVisible());
    ansicht = page->DachAnsicht();
    double links2 = 0, rechts2 = 0, oben2 = 0, unten2 = 0;
    ansicht->GetRealKoordsFromAllModules(links2, rechts2, oben2, unten2);
    EXPECT_NEAR(links2 - links, neu * 1000 - rand.Value * 1000, 1.0);
    EXPECT_NEAR(rechts2 - rechts, links2 - links, 1e-6);
    EXPECT_NEAR(oben2, oben, 1e-6);
    const TMText_* text = Kettentext(Knoten(*ansicht, QStringLiteral("MassketteModulabstandLinks")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Anzeige(*text), QLocale().toString(neu, 'f', 2) + QStringLiteral(" m"));
}

// Modules the layout laid over an obstacle; the count of all modules in Anzahl.
int ModuleAufHindernissen(const TPlanungsParameterList& Planung, const THausParameterList& Haus, int& Anzahl)
{
    const TToteBereiche tote = Planung.GetToteBereiche();
    const TModulStraenge straenge = Planung.GetModulstraenge();
    const double winkel = Planung.GetDachWinkel(Haus);
    int darauf = 0;
    Anzahl = 0;
    for (int s = 0; s < straenge.Count(); ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        for (int m = 0; m < strang.Count(); ++m, ++Anzahl)
            darauf += tote.IntersectWithModul(strang.getModulKoord(m).GetP1(), Planung.GetModultyp(), winkel,
                                              Planung.GetModulausrichtung());
    }
    return darauf;
}

TEST_F(PlanerFenster, AChimneyFromThePageIsAvoidedByTheLayoutEditedFromItsPopupAndUndone)
{
    const THausParameterList haus = window->ProjectData().getHausparameter();
    int vorher = 0;
    ASSERT_EQ(ModuleAufHindernissen(Planung(), haus, vorher), 0);
    ASSERT_GT(vorher, 4);
    // The chimney's upper left corner goes onto a module in the middle of the field.
    const std::optional<QPoint> punkt = ModulPunkt(*ansicht, vorher / 2);
    ASSERT_TRUE(punkt);

    page->actInsertSchornstein->trigger();
    ASSERT_NE(ansicht->ToterBereichDialog(), nullptr);
    ansicht->ToterBereichDialog()->btnOk->click();
    QCoreApplication::processEvents();
    Klick(View(), *punkt);
    ansicht = page->DachAnsicht();
    const TToteBereiche tote = Planung().GetToteBereiche();
    ASSERT_EQ(tote.Count(), 1);
    const TToterBereich schornstein = tote.getTotenBereich(0);
    EXPECT_EQ(schornstein.GetTyp(), tbSchornstein);
    EXPECT_NEAR(schornstein.GetP2().x - schornstein.GetP1().x, 1000, 1e-6);
    // The regenerated layout leaves the chimney's place free; the view draws it.
    int nachher = 0;
    EXPECT_EQ(ModuleAufHindernissen(Planung(), haus, nachher), 0);
    EXPECT_LT(nachher, vorher);
    EXPECT_GT(nachher, 0);
    EXPECT_EQ(Knoten(*ansicht, QStringLiteral("ToteBereiche"))->GetChildList()->Count(), 1);

    // A left click picks the chimney, a right release pops its menu, whose edit opens the dialog.
    const TPoint3D mitte = (schornstein.GetP1() + schornstein.GetP2()) * 0.5;
    const QPoint aufSchornstein = View().CAD_to_Screen(mitte * 0.01, nullptr);
    View().OnMouseMove(nullptr, Qt::NoModifier, aufSchornstein.x(), aufSchornstein.y());
    EXPECT_EQ(View().ClientAreaGL()->toolTip(),
              QStringLiteral("Schornstein (Breite: 1000 mm / Höhe: 1000 mm)"));
    Klick(View(), aufSchornstein);
    EXPECT_EQ(ansicht->Bearbeitung().currentToterBereichID, 0);
    Klick(View(), aufSchornstein, Qt::RightButton);
    EXPECT_TRUE(page->PopupMenuToterBereich->isVisible());
    page->actEditToterBereich->trigger();
    page->PopupMenuToterBereich->close();
    TInsertToteBereicheForm* dialog = ansicht->ToterBereichDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_DOUBLE_EQ(dialog->edtBreite->value(), 1.0);
    dialog->edtBreite->setValue(2.0);
    dialog->btnOk->click();
    QCoreApplication::processEvents();
    const TToterBereich breiter = Planung().GetToteBereiche().getTotenBereich(0);
    EXPECT_NEAR(breiter.GetP2().x - breiter.GetP1().x, 2000, 1e-6);
    EXPECT_EQ(breiter.GetP1(), schornstein.GetP1());
    int breiterAnzahl = 0;
    EXPECT_EQ(ModuleAufHindernissen(Planung(), haus, breiterAnzahl), 0);
    EXPECT_LE(breiterAnzahl, nachher);

    // Undo goes back to before the chimney: no obstacle, the whole field again.
    ASSERT_TRUE(page->actUndo->isEnabled());
    page->actUndo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Planung().GetToteBereiche().Count(), 0);
    int zurueck = 0;
    ModuleAufHindernissen(Planung(), haus, zurueck);
    EXPECT_EQ(zurueck, vorher);
    EXPECT_EQ(Knoten(*ansicht, QStringLiteral("ToteBereiche"))->GetChildList()->Count(), 0);
}

// The window on the hip sample, planned on its long side: a trapezoid the sample's field fills
// but for the corners at the hips. Questions and messages are answered from a script and kept.
class PlanerFensterWalmdach : public PlanerFenster
{
protected:
    void SetUp() override
    {
        FSaved = UniObject::MessageHook;
        UniObject::MessageHook = [this](const QString& Text, TMsgDlgType, TMsgDlgButtons, int) {
            gefragt << Text;
            return antworten.isEmpty() ? int(mrOk) : antworten.takeFirst();
        };
        PlanerFenster::SetUp();
    }
    void TearDown() override
    {
        PlanerFenster::TearDown();
        UniObject::MessageHook = FSaved;
    }
    QString Beispiel() const override { return HipSample; }

    // The module wizard from the page, as the planner goes through it: Zeige runs on it once it
    // shows (modal), then it is finished. False when it never showed.
    bool Wizard(const std::function<void(TWizardForm&)>& Zeige)
    {
        bool gezeigt = false;
        QTimer warten;
        warten.setInterval(10);
        QObject::connect(&warten, &QTimer::timeout, [&] {
            auto* wizard = dynamic_cast<TWizardForm*>(QApplication::activeModalWidget());
            if (!wizard || gezeigt)
                return;
            gezeigt = true;
            wizard->next();
            Zeige(*wizard);
            wizard->accept();
        });
        warten.start();
        page->actModulAuswahl->trigger();
        QCoreApplication::processEvents();
        return gezeigt;
    }
    bool Direkt(int Spalten, int Zeilen)
    {
        return Wizard([&](TWizardForm& W) {
            W.rbColsRows->setChecked(true);
            W.editPVSpalten->setValue(Spalten);
            W.editPVZeilen->setValue(Zeilen);
        });
    }
    // Every laid module's upper left corner in plan, to the millimetre.
    std::set<std::pair<long long, long long>> Module()
    {
        std::set<std::pair<long long, long long>> module;
        const TModulStraenge straenge = Planung().GetModulstraenge();
        for (int s = 0; s < straenge.Count(); ++s)
            for (int m = 0; m < straenge.getModulStrang(s).Count(); ++m) {
                const TPoint3D p = straenge.getModulStrang(s).getModulKoord(m).GetP1();
                module.emplace(std::llround(p.x), std::llround(p.y));
            }
        return module;
    }
    static bool Enthaelt(const std::set<std::pair<long long, long long>>& Alle,
                         const std::set<std::pair<long long, long long>>& Teil)
    {
        return std::includes(Alle.begin(), Alle.end(), Teil.begin(), Teil.end());
    }
    // Types Text into the field as keys, as the planner does.
    static void Tippe(QWidget* Feld, const QString& Text)
    {
        for (const QChar c : Text) {
            const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Comma;
            QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Feld, &druck);
            QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Feld, &los);
        }
    }

    QStringList gefragt;
    QList<int> antworten;

private:
    TMessageHook FSaved;
};

// A block kept beside the sample's field goes where the trapezoid leaves room or is refused with a
// message; every module stays, and the block can be undone. A first block (the rows deleted) and a
// second one beside it lay all their modules on the face.
TEST_F(PlanerFensterWalmdach, DirectBlocksLieBesideTheKeptModulesOrAreRefusedKeepingEveryModule)
{
    const auto sample = Module();
    ASSERT_GT(sample.size(), 4u);

    antworten = {mrNo};
    ASSERT_TRUE(Direkt(2, 1));
    ASSERT_EQ(gefragt.size(), 2) << gefragt.join('|').toStdString();
    EXPECT_TRUE(gefragt[1].startsWith(QStringLiteral("Kein Platz für das Modulfeld\n")));
    EXPECT_EQ(Module(), sample);
    EXPECT_GE(Planung().GetSchienen().Count(), 2);
    EXPECT_FALSE(page->actUndo->isEnabled());

    gefragt.clear();
    antworten = {mrNo};
    ASSERT_TRUE(Direkt(1, 1));
    EXPECT_EQ(gefragt.size(), 1);
    EXPECT_EQ(Module().size(), sample.size() + 1);
    EXPECT_TRUE(Enthaelt(Module(), sample));
    ASSERT_TRUE(page->actUndo->isEnabled());
    EXPECT_TRUE(page->actUndo->toolTip().endsWith(QStringLiteral("Module direkt verlegen")));
    page->actUndo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Module(), sample);

    antworten = {mrYes};
    ASSERT_TRUE(Direkt(2, 1));
    const auto erster = Module();
    EXPECT_EQ(erster.size(), 2u);
    antworten = {mrNo};
    ASSERT_TRUE(Direkt(2, 1));
    const auto zweiter = Module();
    EXPECT_TRUE(Enthaelt(zweiter, erster));
    EXPECT_EQ(zweiter.size(), 4u);
    // Undone, the sample's modules come back.
    page->actUndo->trigger();
    page->actUndo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Module(), sample);
}

// Typed into the roof window's dialog, 0,78 x 1,18 m is a window of 780 x 1180 mm.
TEST_F(PlanerFensterWalmdach, ARoofWindowTypedInCentimetresIsStoredAsTyped)
{
    const int module = Planung().GetModulstraenge().TotalModulCount();
    const std::optional<QPoint> punkt = ModulPunkt(*ansicht, module / 2);
    ASSERT_TRUE(punkt);
    page->actInsertDachfenster->trigger();
    TInsertToteBereicheForm* dialog = ansicht->ToterBereichDialog();
    ASSERT_NE(dialog, nullptr);
    // As the planner types: the width the dialog opens with, Enter, the length.
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog);
    ASSERT_EQ(QApplication::focusWidget(), dialog->edtBreite);
    Tippe(QApplication::focusWidget(), QStringLiteral("0,78"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &enter);
    ASSERT_EQ(QApplication::focusWidget(), dialog->edtLaenge);
    Tippe(QApplication::focusWidget(), QStringLiteral("1,18"));
    // Nothing typed is cut.
    EXPECT_TRUE(dialog->edtBreite->text().startsWith(QStringLiteral("0,78")));
    EXPECT_TRUE(dialog->edtLaenge->text().startsWith(QStringLiteral("1,18")));
    dialog->btnOk->click();
    QCoreApplication::processEvents();
    Klick(View(), *punkt);
    const TToteBereiche tote = Planung().GetToteBereiche();
    ASSERT_EQ(tote.Count(), 1);
    const TToterBereich fenster = tote.getTotenBereich(0);
    EXPECT_EQ(fenster.GetTyp(), tbFenster);
    const double c = std::cos(30 * std::numbers::pi / 180);
    EXPECT_NEAR(fenster.GetP2().x - fenster.GetP1().x, 780, 1e-6);
    EXPECT_NEAR((fenster.GetP1().y - fenster.GetP2().y) / c, 1180, 1e-6);
}

// The wizard announces on the long side what it then lays there: the rows the hips leave.
TEST_F(PlanerFensterWalmdach, TheWizardAnnouncesWhatItLaysOnTheTrapezoid)
{
    QString zeilen;
    QString spalten;
    antworten = {mrOk};
    ASSERT_TRUE(Wizard([&](TWizardForm& W) {
        W.rbFullSize->setChecked(true);
        zeilen = W.lblRandHinweisZeilen->text();
        spalten = W.lblRandHinweisSpalten->text();
    }));
    std::map<long long, int> jeZeile;
    for (const auto& [x, y] : Module())
        ++jeZeile[y];
    ASSERT_FALSE(jeZeile.empty());
    int laengste = 0;
    for (const auto& [y, n] : jeZeile)
        laengste = std::max(laengste, n);
    EXPECT_TRUE(zeilen.startsWith(QStringLiteral("Zeilen:   \t%1").arg(jeZeile.size())))
        << zeilen.toStdString();
    EXPECT_TRUE(spalten.contains(QString::number(laengste))) << spalten.toStdString();
}

} // namespace
