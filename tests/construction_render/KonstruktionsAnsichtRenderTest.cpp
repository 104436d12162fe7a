// The construction page on screen: the gable sample calculated in process, a result chosen as the
// results page chooses it, the page shown in a test window drawing that configuration; the pointer
// over it shows hints and roof coordinates, a click on a rail its pieces.
#include "CADCamera.h"
#include "CADDocument.h"
#include "CADEntity.h"
#include "CADEntityList.h"
#include "CADFang.h"
#include "CADMText.h"
#include "CADPicture.h"
#include "CADView.h"
#include "CalcTestSupport.h"
#include "EntityOnScreen.h"
#include "GLSceneViewer.h"
#include "KonfigurationenPresenter.h"
#include "KonstruktionsZeichnung.h"
#include "KonstruktionsansichtForm.h"
#include "ListImage.h"
#include "Modulflaeche.h"
#include "NumberLists.h"
#include "ReferencePicture.h"
#include "ReportDrawings.h"
#include "UniCADObject.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPicture>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace {

void WarteAufKontext(TGLSceneViewer& Viewer)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!Viewer.HasRenderingContext() && uhr.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The up-to-date extents of a construction's first entity; none without a visible one.
std::optional<std::pair<TPoint3D, TPoint3D>> Ausdehnung(const TUniversalCADObject* Knoten)
{
    if (!Knoten || !Knoten->GetEntities() || Knoten->GetEntities()->Count() == 0)
        return std::nullopt;
    constexpr double Gross = 1e30;
    TPoint3D maximum{-Gross, -Gross, -Gross};
    TPoint3D minimum{Gross, Gross, Gross};
    if (!Knoten->GetEntities()->GetEntity(0)->max_min_extents(maximum, minimum))
        return std::nullopt;
    return std::pair{minimum, maximum};
}

// The pixel of the point at that share of the way from the lowest to the highest corner of a
// construction's first entity.
std::optional<QPoint> Punkt(TCAD_View& View, const TUniversalCADObject* Knoten, double Anteil = 0.5)
{
    const auto a = Ausdehnung(Knoten);
    if (!a)
        return std::nullopt;
    return View.CAD_to_Screen(a->first + (a->second - a->first) * Anteil, nullptr);
}

QImage Abspielen(const QPicture& Bild)
{
    QImage image(Bild.boundingRect().size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter maler(&image);
    maler.drawPicture(0, 0, Bild);
    return image;
}

// Drawn pixels black, the white background white: where the drawing lies, whatever its shading.
QImage Umriss(const QImage& Bild)
{
    QImage umriss(Bild.size(), QImage::Format_RGB32);
    for (int y = 0; y < Bild.height(); ++y)
        for (int x = 0; x < Bild.width(); ++x)
            umriss.setPixel(x, y, qGray(Bild.pixel(x, y)) > 245 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return umriss;
}

// The box of the modules in a picture: dark pixels inside a dark 5 × 5 square (a text's strokes
// are thinner).
QRect ModulKasten(const QImage& Bild)
{
    const auto dunkel = [&Bild](int x, int y) { return qGray(Bild.pixel(x, y)) < 60; };
    QRect kasten;
    for (int y = 2; y < Bild.height() - 2; ++y)
        for (int x = 2; x < Bild.width() - 2; ++x) {
            bool flaeche = true;
            for (int dy = -2; flaeche && dy <= 2; ++dy)
                for (int dx = -2; flaeche && dx <= 2; ++dx)
                    flaeche = dunkel(x + dx, y + dy);
            if (flaeche)
                kasten |= QRect(x, y, 1, 1);
        }
    return kasten;
}

// The scale dialog's sketch shows the modules as the view's picture has them, seen square onto the
// roof face (not in plan): their box has the picture's proportions. Where they lie in the picture
// follows the fit to everything only roughly: the sketch leaves out the building and the chains.
void SkizzeWieBild(TKonstruktionsAnsicht& Ansicht)
{
    const QSize groesse(660, 360);
    // The sketch leaves out what the view hides.
    Ansicht.ShowModule(false);
    EXPECT_TRUE(ModulKasten(Ansicht.Skizze(groesse)).isEmpty());
    Ansicht.ShowModule(true);
    const std::vector<QImage> bild = Ansicht.DrawTiles(groesse, 1, 1);
    ASSERT_EQ(bild.size(), 1U);
    const QImage skizze = Ansicht.Skizze(groesse);
    ASSERT_EQ(skizze.size(), groesse);
    const QRect gerendert = ModulKasten(bild.front());
    const QRect gezeichnet = ModulKasten(skizze);
    ASSERT_FALSE(gerendert.isEmpty());
    ASSERT_FALSE(gezeichnet.isEmpty());
    const auto seiten = [](const QRect& r) { return double(r.width()) / r.height(); };
    EXPECT_NEAR(seiten(gezeichnet) / seiten(gerendert), 1.0, 0.05)
        << gezeichnet.width() << "x" << gezeichnet.height() << " drawn, " << gerendert.width() << "x"
        << gerendert.height() << " rendered";
}

class KonstruktionsAnsichtRender : public ::testing::Test
{
protected:
    virtual QString Sample() const { return GableSample; }
    // Changes the sample before it is calculated.
    virtual void Vorbereite(const TProjectData&) {}
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        project = LoadSample(Sample());
        ASSERT_TRUE(project);
        Vorbereite(*project);
        TRecordedProgress progress;
        const TKonfigurationen konfigurationen = project->getKonfigurationen();
        ASSERT_EQ(konfigurationen.LoadFromPackage(SolarCalculation::CalcAllPosibilities(
                      SolarCalculation::RequestPackage(*project), 1, 0, progress)),
                  ListImage::lrRead);
        ASSERT_GT(konfigurationen.Count(), 0);
        // The planner's choice on the results page: the first fastener, then the first rail.
        TKonfigurationenPresenter ergebnis;
        ergebnis.Init(konfigurationen, lsdeu, project->getPlanungsparameter(), project->getHausparameter(),
                      nullptr);
        ergebnis.ChooseFastener(0);
        ergebnis.ChooseRail(0);
        if (!ergebnis.ProofKonfiguration())
            ergebnis.ChooseXRail(0);
        ASSERT_TRUE(ergebnis.ProofKonfiguration());

        sheet.resize(800, 500);
        new QVBoxLayout(&sheet);
        TPageContext context;
        context.Project = project.get();
        page.Init(&sheet, context);
    }
    void Zeige()
    {
        sheet.show();
        view = page.KonstruktionsAnsicht()->Document()->CurrentView();
        ASSERT_NE(view, nullptr);
        WarteAufKontext(*view->ClientAreaGL());
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    TUniversalCADObject* ErsteKonstruktion(const QString& Gruppe) const
    {
        const TUniversalCADObject* gruppe =
            page.KonstruktionsAnsicht()->Document()->Floors->SearchObjectByName(Gruppe, false, false);
        if (!gruppe || !gruppe->GetChildList())
            return nullptr;
        for (const auto& k : *gruppe->GetChildList())
            if (k->GetEntities() && k->GetEntities()->Count() > 0)
                return k.get();
        return nullptr;
    }

    TCalcFolders folders;
    std::unique_ptr<TProjectData> project;
    QWidget sheet;
    TKonstruktionsansichtForm page{nullptr};
    TCAD_View* view = nullptr;
};

TEST_F(KonstruktionsAnsichtRender, TheChosenResultIsDrawnOnThePage)
{
    ASSERT_NO_FATAL_FAILURE(Zeige());
    EXPECT_EQ(page.KonstruktionsAnsicht()->CADMainform()->parentWidget(), page.cadFlaeche);
    EXPECT_TRUE(page.KonstruktionsAnsicht()->Konfiguration().GetSelected());
    const QImage bild = view->ClientAreaGL()->grabFramebuffer();
    ASSERT_FALSE(bild.isNull());
    EXPECT_GT(DrawnPixels(bild), bild.width() * bild.height() / 50);
    ExpectLooksLikeReference(QStringLiteral("Konstruktionsansicht.png"), [&] { return bild; });
}

TEST_F(KonstruktionsAnsichtRender, AShowButtonRepaintsTheViewAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(Zeige());
    // A repaint goes through the view's paint handler; nothing else in the window calls it.
    int paints = 0;
    view->OnPaint = [&paints, paint = view->OnPaint](TObject* Sender) {
        ++paints;
        if (paint)
            paint(Sender);
    };
    for (QToolButton* knopf :
         {page.btnShowRails, page.btnShowRails, page.btnShowPanels, page.btnShowBrackets}) {
        QCoreApplication::processEvents();
        paints = 0;
        knopf->click();
        EXPECT_GT(paints, 0) << qPrintable(knopf->objectName());
    }
}

TEST_F(KonstruktionsAnsichtRender, ThePointerShowsHintsAndCoordinatesAndARailPickItsPieces)
{
    ASSERT_NO_FATAL_FAILURE(Zeige());
    TKonstruktionsAnsicht& ansicht = *page.KonstruktionsAnsicht();
    TGLSceneViewer& gl = *view->ClientAreaGL();
    const TUniversalCADObject* rail = ErsteKonstruktion(QStringLiteral("Rails"));
    ASSERT_NE(rail, nullptr);
    const std::optional<QPoint> railPunkt = Punkt(*view, rail);
    ASSERT_TRUE(railPunkt);

    const QString koords = page.labelKoords->text();
    view->OnMouseMove(nullptr, Qt::NoModifier, railPunkt->x(), railPunkt->y());
    EXPECT_EQ(gl.toolTip(), QStringLiteral("Rail"));
    EXPECT_EQ(gl.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_NE(page.labelKoords->text(), koords);
    EXPECT_EQ(page.labelKoords->text(),
              TKonstruktionsAnsichtPresenter::KoordsText(project->getHausparameter(), ansicht.CurrentX(),
                                                         ansicht.CurrentY()));

    // Off the drawing: no hint, the arrow.
    view->OnMouseMove(nullptr, Qt::NoModifier, 2, 2);
    EXPECT_TRUE(gl.toolTip().isEmpty()) << qPrintable(gl.toolTip());
    EXPECT_EQ(gl.cursor().shape(), Qt::ArrowCursor);

    // A left click on the rail shows its pieces in the footer.
    const TSchiene schiene = ansicht.Konfiguration().GetSchienen().getSchiene(0);
    view->OnMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, railPunkt->x(), railPunkt->y());
    view->OnMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, railPunkt->x(), railPunkt->y());
    EXPECT_EQ(page.labelFooter->text(), TKonstruktionsAnsicht::FooterAusZerlegung(schiene.GetZerlegung()));
    EXPECT_FALSE(page.labelFooter->text().isEmpty());
    // A click into the empty corner empties it.
    view->OnMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, 2, 2);
    view->OnMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, 2, 2);
    EXPECT_TRUE(page.labelFooter->text().isEmpty());
}

TEST_F(KonstruktionsAnsichtRender, AModuleChainIsHintedAndPickedWithItsLinesOnTheTiltedView)
{
    ASSERT_NO_FATAL_FAILURE(Zeige());
    // The modules and with them their chains are shown from the tool bar.
    page.btnShowPanels->click();
    QCoreApplication::processEvents();
    TKonstruktionsAnsicht& ansicht = *page.KonstruktionsAnsicht();
    const TUniversalCADObject* kette =
        ansicht.Document()->Floors->SearchObjectBySortOrder(TKonstruktionsAnsicht::riOben, false);
    ASSERT_NE(kette, nullptr);
    const std::optional<QPoint> text = Punkt(*view, kette);
    ASSERT_TRUE(text);
    view->OnMouseMove(nullptr, Qt::NoModifier, text->x(), text->y());
    EXPECT_EQ(view->ClientAreaGL()->toolTip(), kette->GetName());

    std::vector<int> editoren;
    ansicht.OnShowValEdit = [&editoren](int Index) { editoren.push_back(Index); };
    view->OnMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, text->x(), text->y());
    view->OnMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, text->x(), text->y());
    const TIntegerList& picked = *ansicht.Document()->Fang->SelectedConstr;
    ASSERT_EQ(picked.Count(), 2);
    EXPECT_EQ(picked[0], kette->GetID());
    EXPECT_EQ(ansicht.Document()->Floors->SearchObjectByID(picked[1], false)->GetName(),
              kette->GetName() + u'_');
    EXPECT_EQ(editoren, (std::vector<int>{-1, TKonstruktionsAnsicht::riOben}));
}

TEST_F(KonstruktionsAnsichtRender, CornerZonesAreHintedAsSuch)
{
    ASSERT_NO_FATAL_FAILURE(Zeige());
    page.btnShowBereiche->click();
    QCoreApplication::processEvents();
    TKonstruktionsAnsicht& ansicht = *page.KonstruktionsAnsicht();
    const TUniversalCADObject* gruppe =
        ansicht.Document()->Floors->SearchObjectByName(QStringLiteral("Dachbereiche"), false, false);
    ASSERT_NE(gruppe, nullptr);
    const TKonfDachlasten zonen = ansicht.Konfiguration().GetBereiche();
    int index = 0;
    int ecken = 0;
    for (const auto& k : *gruppe->GetChildList()) {
        if (k->SortOrder != 9)
            continue;
        if (zonen.getBereich(index++).GetBezeichnung() != QStringLiteral("V3"))
            continue;
        // The narrow edge strips lie within the pick square of their neighbours; the corners at the
        // eaves are wide enough to stand on their own a quarter into their face from its lowest
        // corner (inside their L).
        const std::optional<QPoint> p = Punkt(*view, k.get(), 0.25);
        ASSERT_TRUE(p);
        view->OnMouseMove(nullptr, Qt::NoModifier, p->x(), p->y());
        EXPECT_EQ(view->ClientAreaGL()->toolTip(), QStringLiteral("Eckbereich"));
        EXPECT_EQ(view->ClientAreaGL()->cursor().shape(), Qt::PointingHandCursor);
        ++ecken;
    }
    EXPECT_GT(ecken, 0);
}

TEST_F(KonstruktionsAnsichtRender, APanEndsOnTheRightButtonAndOnTheMiddleOneThatPans)
{
    ASSERT_NO_FATAL_FAILURE(Zeige());
    TKonstruktionsAnsicht& ansicht = *page.KonstruktionsAnsicht();
    TGLSceneViewer& gl = *view->ClientAreaGL();
    for (const Qt::MouseButton ende : {Qt::RightButton, Qt::MiddleButton}) {
        view->OnMouseDown(nullptr, Qt::MiddleButton, Qt::NoModifier, 300, 200);
        EXPECT_TRUE(ansicht.PanModeOn);
        EXPECT_EQ(gl.cursor().shape(), Qt::SizeAllCursor);
        view->SetViewStatus(vsPan);
        view->OnMouseUp(nullptr, ende, Qt::NoModifier, 320, 200);
        EXPECT_FALSE(ansicht.PanModeOn);
        EXPECT_EQ(view->GetViewStatus(), vsNothing);
        EXPECT_NE(gl.cursor().shape(), Qt::SizeAllCursor);
    }
    // The left button ends the pan's status only: the pan mode stays.
    view->OnMouseDown(nullptr, Qt::MiddleButton, Qt::NoModifier, 300, 200);
    view->SetViewStatus(vsPan);
    view->OnMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, 300, 200);
    EXPECT_EQ(view->GetViewStatus(), vsNothing);
    EXPECT_TRUE(ansicht.PanModeOn);
}

// The first and the second element of a group: the first two entities of its first construction
// (after the group's standard construction).
std::pair<TCAD_Entity*, TCAD_Entity*> ErsteElemente(const TCAD_Document& Document, const QString& Gruppe)
{
    const TUniversalCADObject* gruppe = Document.Floors->SearchObjectByName(Gruppe, false, false);
    if (!gruppe || !gruppe->GetChildList() || gruppe->GetChildList()->Count() < 2)
        return {};
    const TCAD_EntityList* entities = gruppe->GetChildList()->GetItem(1)->GetEntities();
    if (!entities || entities->Count() < 2)
        return {};
    return {entities->GetEntity(0), entities->GetEntity(1)};
}

// "Zoom to the first hook" (clamp, cross connector): one marker ring fills the view, its
// neighbour lies outside.
TEST_F(KonstruktionsAnsichtRender, ZoomingToTheFirstMarkerFillsTheViewWithIt)
{
    ASSERT_NO_FATAL_FAILURE(Zeige());
    TKonstruktionsAnsicht& ansicht = *page.KonstruktionsAnsicht();
    TCADCamera& camera = view->ClientAreaCamera();
    const QSize groesse = view->ClientAreaGL()->size();
    for (const auto& [zoom, gruppe] : {std::pair{page.actZoomBefestiger, QStringLiteral("HakenMarkierungen")},
                                       std::pair{page.actZoomHalter, QStringLiteral("HalterMarkierungen")}}) {
        page.btnZoomAll->click();
        QCoreApplication::processEvents();
        const auto [ring, nachbar] = ErsteElemente(*ansicht.Document(), gruppe);
        ASSERT_NE(ring, nullptr) << qPrintable(gruppe);
        const QRect vorher = EntityOnScreen(*view, *ring);
        EXPECT_LT(vorher.width(), groesse.width() / 4) << qPrintable(gruppe);
        zoom->trigger();
        QCoreApplication::processEvents();
        const QRect nachher = EntityOnScreen(*view, *ring);
        EXPECT_TRUE(FillsTheView(nachher, groesse, 0.8))
            << qPrintable(gruppe) << " " << nachher.x() << "," << nachher.y() << " " << nachher.width() << "x"
            << nachher.height() << " of " << groesse.width() << "x" << groesse.height();
        EXPECT_FALSE(QRect(QPoint(0, 0), groesse).contains(EntityOnScreen(*view, *nachbar)))
            << qPrintable(gruppe);
        EXPECT_GE(camera.DepthOfView, 1000 + camera.CameraZDistance);
        // The modules are off, so that the marker is seen.
        EXPECT_FALSE(ansicht.Konfiguration().GetShowModule());
    }
    page.actZoomBefestiger->trigger();
    QCoreApplication::processEvents();
    const QImage bild = view->ClientAreaGL()->grabFramebuffer();
    EXPECT_GT(DrawnPixels(bild), bild.width() * bild.height() / 50);
    ExpectLooksLikeReference(QStringLiteral("KonstruktionsansichtErsterHaken.png"), [&] { return bild; });

    // A missing group leaves the camera where it is.
    const float scale = camera.SceneScale;
    ansicht.ZoomFirstGroupElement(QStringLiteral("KeineGruppe"));
    EXPECT_EQ(camera.SceneScale, scale);
}

// The two-layer sample: "zoom to the first cross connector" fills the view with its ring.
class KonstruktionsAnsichtZweilagig : public KonstruktionsAnsichtRender
{
protected:
    QString Sample() const override { return MonoPitchSample; }
};

TEST_F(KonstruktionsAnsichtRender, TheSketchShowsTheModulesAsThePictureHasThem)
{
    ASSERT_NO_FATAL_FAILURE(Zeige());
    SkizzeWieBild(*page.KonstruktionsAnsicht());
}

TEST_F(KonstruktionsAnsichtZweilagig, TheSketchShowsTheModulesAsThePictureHasThem)
{
    ASSERT_NO_FATAL_FAILURE(Zeige());
    SkizzeWieBild(*page.KonstruktionsAnsicht());
}

TEST_F(KonstruktionsAnsichtZweilagig, ZoomingToTheFirstCrossConnectorFillsTheViewWithIt)
{
    ASSERT_NO_FATAL_FAILURE(Zeige());
    ASSERT_TRUE(page.KonstruktionsAnsicht()->Konfiguration().GetKreuzSchienenTyp());
    const auto [ring, nachbar] =
        ErsteElemente(*page.KonstruktionsAnsicht()->Document(), QStringLiteral("XStoneMarkierungen"));
    ASSERT_NE(ring, nullptr);
    page.actZoomXStone->trigger();
    QCoreApplication::processEvents();
    const QSize groesse = view->ClientAreaGL()->size();
    EXPECT_TRUE(FillsTheView(EntityOnScreen(*view, *ring), groesse, 0.8));
    EXPECT_FALSE(QRect(QPoint(0, 0), groesse).contains(EntityOnScreen(*view, *nachbar)));
}

// The two-layer sample's field on the 45° hip face of a 30° roof.
class KonstruktionsAnsichtWalmflaeche : public KonstruktionsAnsichtZweilagig
{
protected:
    void Vorbereite(const TProjectData& Projekt) override { AufDieWalmflaeche(Projekt, 30, 45); }

    // The value of the last chain of a construction: the one that ends at the face's top.
    QString LetzteKette(const QString& Name) const
    {
        const TUniversalCADObject* kette =
            page.KonstruktionsAnsicht()->Document()->Floors->SearchObjectByName(Name, false, false);
        QString text;
        if (kette && kette->GetEntities())
            for (const auto& e : *kette->GetEntities())
                if (const auto* t = dynamic_cast<const TMText_*>(e.get()))
                    text = t->GetTextStr();
        return text.mid(text.lastIndexOf(u';') + 1);
    }
};

// The rail chains at the side run up the hip face: the last one, from the highest rail to the face's
// top, reads the distance along the 45° face, not along the main face's 30°.
TEST_F(KonstruktionsAnsichtWalmflaeche, TheRailChainsToTheTopMeasureAlongTheHipFace)
{
    TKonstruktionsAnsicht& ansicht = *page.KonstruktionsAnsicht();
    const THausParameterList haus = project->getHausparameter();
    const TPoint3D spitze = Modulflaeche::Umriss(haus).back();
    const Modulflaeche::TGefaelle gefaelle = Modulflaeche::Gefaelle(haus);
    EXPECT_NEAR(gefaelle.Cos, std::cos(std::numbers::pi / 4), 1e-12);
    for (const bool kreuz : {false, true}) {
        const TSchienen schienen =
            kreuz ? ansicht.Konfiguration().GetKreuzSchienen() : ansicht.Konfiguration().GetSchienen();
        ASSERT_GT(schienen.Count(), 0);
        TPoint3D oben{0, -1e30, 0};
        for (int i = 0; i < schienen.Count(); ++i)
            for (const TPoint3D& p : {schienen.getSchiene(i).GetSchienenKoords().GetP1(),
                                      schienen.getSchiene(i).GetSchienenKoords().GetP2()})
                if (p.y > oben.y)
                    oben = p;
        // Up the face from the rail to the level of the apex.
        const double entlang = (spitze.y - oben.y) * gefaelle.Cos + (spitze.z - oben.z) * gefaelle.Sin;
        EXPECT_EQ(LetzteKette(kreuz ? QStringLiteral("XRailMasskettenRechts")
                                    : QStringLiteral("RailMasskettenRechts")),
                  QString::number(entlang / 1000, 'f', 2))
            << (kreuz ? "cross rails" : "rails");
    }
}

// The report's drawing of the construction view with some of the view's groups kept hidden whatever
// the drawing asks for: the same plan without them, seen through the same camera (they lie on the
// roof, inside what the picture is fitted to).
class TZeichnungOhne final : public TReportDrawingView
{
public:
    TZeichnungOhne(TKonstruktionsAnsicht& Ansicht, std::function<void()> Verberge)
        : FZeichnung(Ansicht)
        , FVerberge(std::move(Verberge))
    {
        FVerberge();
    }
    void SetShow(TKonstruktionsSchalter group, bool visible) override
    {
        FZeichnung.SetShow(group, visible);
        FVerberge();
    }
    bool IsShown(TKonstruktionsSchalter group) const override { return FZeichnung.IsShown(group); }
    std::vector<bool> DisplayState() const override { return FZeichnung.DisplayState(); }
    void SetUpVector(const QVector3D& up) override { FZeichnung.SetUpVector(up); }
    void Zoom_Alles() override { FZeichnung.Zoom_Alles(); }
    void Draw() override { FZeichnung.Draw(); }
    QImage DrawPicture(QSize size) override { return FZeichnung.DrawPicture(size); }
    std::vector<QImage> DrawTiles(QSize tile, int cols, int rows) override
    {
        return FZeichnung.DrawTiles(tile, cols, rows);
    }
    int DefaultDrawingLimit() const override { return FZeichnung.DefaultDrawingLimit(); }
    void SetDefaultDrawingLimit(int limit) override { FZeichnung.SetDefaultDrawingLimit(limit); }

private:
    TKonstruktionsZeichnung FZeichnung;
    std::function<void()> FVerberge;
};

using TPlan = void (*)(TReportDrawingView&, std::vector<QImage>&, QSizeF, double, double);

// The report's plan drawn as the report draws it, and the share of the pixels of what is laid (what
// VerbergeVerlegtes hides: where the plan without zones differs from the one without zones and
// without it) that the zones leave as they are.
double SichtbarUeberDenZonen(TKonstruktionsAnsicht& Ansicht, TPlan Plan, const THausParameterList& Haus,
                             const std::function<void()>& VerbergeVerlegtes)
{
    const QSizeF mm(164.3, 200);
    const auto zeichne = [&](std::function<void()> Verberge) {
        TZeichnungOhne zeichnung(Ansicht, std::move(Verberge));
        std::vector<QImage> bilder;
        Plan(zeichnung, bilder, mm, Haus.GetGebaeudelaenge(), Haus.GetGebaeudebreite());
        EXPECT_EQ(bilder.size(), 1U);
        return bilder.empty() ? QImage() : bilder.front().convertToFormat(QImage::Format_RGB32);
    };
    const auto zonen = [&Ansicht] { Ansicht.ShowDachbereiche(false); };
    const QImage bild = zeichne([] {});
    const QImage ohneZonen = zeichne(zonen);
    const QImage leer = zeichne([&] {
        zonen();
        VerbergeVerlegtes();
    });
    if (bild.size() != ohneZonen.size() || bild.size() != leer.size())
        return 0.0;
    const auto anders = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24
               || std::abs(qBlue(a) - qBlue(b)) > 24;
    };
    int verlegt = 0;
    int sichtbar = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            if (!anders(ohneZonen.pixel(x, y), leer.pixel(x, y)))
                continue;
            ++verlegt;
            sichtbar += !anders(bild.pixel(x, y), ohneZonen.pixel(x, y));
        }
    EXPECT_GT(verlegt, 1000) << "what is laid is drawn at all";
    return verlegt > 0 ? double(sichtbar) / verlegt : 0.0;
}

// The report's module plan and zone plan of the two-layer field on the 45° hip face: the zones lie
// beneath what is laid, so the modules of the one and the fasteners of the other show over them as
// in the same plan without zones.
TEST_F(KonstruktionsAnsichtWalmflaeche, TheReportsPlansShowWhatIsLaidOverTheZones)
{
    TKonstruktionsAnsicht& ansicht = *page.KonstruktionsAnsicht();
    const THausParameterList haus = project->getHausparameter();
    // The report draws the zones under the module plan as the construction page left them: shown.
    ansicht.ShowDachbereiche(true);
    // The modules alone: their chains stay, so the picture keeps its fit.
    const auto module = [&ansicht] {
        ansicht.ShowModule(false);
        ansicht.ShowModulMassketten(true);
    };
    EXPECT_GE(SichtbarUeberDenZonen(ansicht, Print_ReportModul::DrawRoofPlan, haus, module), 0.95);
    const auto befestiger = [&ansicht] { ansicht.ShowHakenMarkierung(false); };
    EXPECT_GE(SichtbarUeberDenZonen(ansicht, Print_ReportModul::DrawFastenerPlan, haus, befestiger), 0.95);
}

TEST_F(KonstruktionsAnsichtRender, TheZoomSpecialButtonShowsTheRoofStructureAndZTurnsAQuarter)
{
    ASSERT_NO_FATAL_FAILURE(Zeige());
    TKonstruktionsAnsicht& ansicht = *page.KonstruktionsAnsicht();
    TCADCamera& camera = view->ClientAreaCamera();
    ansicht.ZoomFirstGroupElement(QStringLiteral("HakenMarkierungen"));
    const float haken = camera.SceneScale;
    view->Button(TCAD_View::zbSpecial)->click();
    QCoreApplication::processEvents();
    EXPECT_LT(camera.SceneScale, haken);

    // A quarter turn left about Z turns the view; four bring it back.
    const Matrix vorher = view->GetCurrentOCS();
    ansicht.RotateZLeft();
    const Matrix gedreht = view->GetCurrentOCS();
    double unterschied = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            unterschied += std::abs(gedreht.val[r][c] - vorher.val[r][c]);
    EXPECT_GT(unterschied, 0.5);
    for (int i = 0; i < 3; ++i)
        ansicht.RotateZLeft();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(view->GetCurrentOCS().val[r][c], vorher.val[r][c], 1e-6);
}

TEST_F(KonstruktionsAnsichtRender, ThePrintPictureIsTheDrawingAsTheViewShowsItShownOrNot)
{
    TKonstruktionsAnsicht& ansicht = *page.KonstruktionsAnsicht();
    // Only where the drawing lies is compared, texts left out: how glyphs and lights come out is
    // the CAD library's matter, not this view's camera.
    for (const auto zeige :
         {&TKonstruktionsAnsicht::ShowModulMassketten, &TKonstruktionsAnsicht::ShowRailMaszketten,
          &TKonstruktionsAnsicht::ShowXRailMaszketten, &TKonstruktionsAnsicht::ShowHakenMassketten})
        (ansicht.*zeige)(false);
    QPicture verborgen;
    ansicht.DrawMetafile(verborgen, QSize(400, 300));
    ASSERT_EQ(verborgen.boundingRect(), QRect(0, 0, 400, 300));
    const QImage vorher = Abspielen(verborgen);
    EXPECT_GT(DrawnPixels(vorher), 400 * 300 / 100);

    ASSERT_NO_FATAL_FAILURE(Zeige());
    QPicture gezeigt;
    ansicht.DrawMetafile(gezeigt, QSize(400, 300));
    const QImage nachher = Abspielen(gezeigt);
    // A perspective picture refines its fit after one frame; from the never-shown view's camera it
    // comes out a little smaller than from the shown one's (1.3 % of the outline pixels differ).
    EXPECT_LE(DifferingShare(Umriss(nachher), Umriss(vorher), 0), 0.015);

    // Tiles cut the same drawing, row by row; a grid without tiles draws nothing.
    TMetafilePrint druck = CADPicture::NewMetafilePrint(200, 150, 2, 2);
    ansicht.DrawMetafile(druck);
    const std::vector<QPicture>& kacheln = druck.mfiles;
    ASSERT_EQ(kacheln.size(), 4U);
    QImage ganz(400, 300, QImage::Format_RGB32);
    QPainter maler(&ganz);
    for (int i = 0; i < 4; ++i)
        maler.drawPicture((i % 2) * 200, (i / 2) * 150, kacheln[std::size_t(i)]);
    maler.end();
    EXPECT_LE(DifferingShare(ganz, nachher, 40), 0.01);
    TMetafilePrint keine = CADPicture::NewMetafilePrint(200, 150, 0, 2);
    ansicht.DrawMetafile(keine);
    EXPECT_TRUE(keine.mfiles.empty());
    QPicture leer;
    ansicht.DrawMetafile(leer, QSize());
    EXPECT_TRUE(leer.boundingRect().isEmpty());
}

} // namespace
