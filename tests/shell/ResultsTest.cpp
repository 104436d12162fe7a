// The results page: fastener and rail lists, the choice that marks a configuration, the proof
// table and the recalculation that chooses the same configuration again.
#include "BereichsNamen.h"
#include "CalcTestSupport.h"
#include "CatalogueTestSupport.h"
#include "CutCellTips.h"
#include "DBFastening.h"
#include "KnownFolders.h"
#include "KonfigurationenForm.h"

#include "KonfigurationenModels.h"
#include "KonfigurationenPresenter.h"
#include "LangFixture.h"
#include "ListImage.h"
#include "ProjectFixture.h"
#include "ReferencePicture.h"
#include "ServerTestEnvironment.h"

#include <QCheckBox>

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {
TLangList ZoneTexts()
{
    TLangList texts;
    const std::pair<std::int32_t, const char*> words[] = {
        {100458, "Feld"},      {100459, "Rand"},    {100460, "Ecke"},    {100461, "Walm"},
        {100029, "Ort"},       {100030, "Traufe"},  {100031, "First"},   {100442, "links"},
        {100443, "rechts"},    {100354, "Sparren"}, {100355, "Sparren"}, {100043, "Spannung"},
        {100036, "Befestiger"}};
    for (const auto& [id, text] : words)
        texts.addRes(id, QString::fromLatin1(text));
    return texts;
}

TEST(BereichsNamenTest, NamesFromTheLanguageTexts)
{
    const TLangList texts = ZoneTexts();
    // clang-format off
    const std::pair<TDachBereichDescription, const char*> names[] = {
        {ddnoneBereich, " - "}, {ddFeldbereich, "Feld"}, {ddFeldbereichRechts, "Feld rechts"},
        {ddRandbereichOrtLinks, "Rand Ort links"}, {ddRandbereichTraufe, "Rand Traufe"},
        {ddEckbereichFirstRechts, "Ecke First rechts"}, {ddRandbereichWalmLinks, "Rand Walm links"}};
    // clang-format on
    for (const auto& [kind, expected] : names) {
        QString name;
        BereichsNamen::GetBereichsName(kind, name, &texts);
        EXPECT_EQ(name, QString::fromLatin1(expected)) << kind;
    }
    QString name = QStringLiteral("unverändert");
    BereichsNamen::GetBereichsName(static_cast<TDachBereichDescription>(20), name, &texts);
    EXPECT_EQ(name, QStringLiteral("unverändert"));
}

// Two hooks on two rails, single layer; three zones used and one not.
class ResultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        texts = ZoneTexts();
        const char* hookNames[2][2] = {{"H-2", "Zweiter Haken"}, {"H-1", "Erster Haken"}};
        for (const auto& h : hookNames) {
            TRoofHook hook = hooks.addItem();
            hook.SetItemNo(QLatin1String(h[0]));
            hook.SetDescription_DEU(QLatin1String(h[1]));
            hook.SetMontageSystem(msOmnu);
        }
        for (const char* r : {"Schiene 40", "Schiene 50"}) {
            TBaseRail rail(railList.NewItem(&railList, 2001, QString()));
            rail->PreparePropertyListShort();
            rail.SetRailName(QLatin1String(r));
            rail.SetMontageSystem(msOmnu);
        }
        TUniversalList zoneList;
        const TUDachLasten zones(&zoneList);
        const TDachBereichDescription kinds[4] = {ddFeldbereich, ddRandbereichOrtLinks,
                                                  ddEckbereichTraufeLinks, ddRandbereichFirst};
        for (TDachBereichDescription kind : kinds)
            zones.addBereich().SetDescription(kind);
        const TKonfigurationen konfigurationen = project.getKonfigurationen();
        for (int h = 0; h < 2; ++h)
            for (int r = 0; r < 2; ++r) {
                const TPlanungsParameterList k = konfigurationen.addItem();
                k->PreparePropertyListShort();
                k.SetRoofHookTyp(hooks.getItem(h));
                k.SetSchienenTyp(TBaseRail(railList.GetItem(r)));
                k.SetAbstandKreuzSchienen(-1);
                k.SetBereiche(zones);
                const TKonfDachlasten bereiche = k.GetBereiche();
                for (int z = 0; z < bereiche.Count(); ++z) {
                    const TKonfBereich zone = bereiche.getBereich(z);
                    zone.SetIsBereichUsed(z < 3);
                    zone.SetBefestigerValid(true);
                    zone.SetHakenAuslastung(0.5 + 0.3 * z);
                    zone.SetSchienenAuslastung(0.4);
                }
            }
        const TPlanungsParameterList planung = project.getPlanungsparameter();
        planung.Init();
        for (auto set : {&TPlanungsParameterList::SetUse6000, &TPlanungsParameterList::SetUse3000,
                         &TPlanungsParameterList::SetUse2400, &TPlanungsParameterList::SetUse1800,
                         &TPlanungsParameterList::SetUse1200, &TPlanungsParameterList::SetUse600})
            (planung.*set)(true);
        presenter.Init(konfigurationen, lsdeu, project.getPlanungsparameter(), project.getHausparameter(),
                       &texts);
    }
    int SelectedCount() const
    {
        int count = 0;
        const TKonfigurationen k = project.getKonfigurationen();
        for (int i = 0; i < k.Count(); ++i)
            count += k.getItem(i).GetSelected() ? 1 : 0;
        return count;
    }
    // The configuration of H-2 on "Schiene 50", the texts German.
    TPlanungsParameterList H2AufSchiene50()
    {
        texts.Clear();
        LoadLangTable(texts, QStringLiteral("deu.txt"));
        return project.getKonfigurationen().getItem(1);
    }
    // A configuration of H-2 on "Schiene 50" that is not offered: the rail leaves H-2's list; the
    // page then speaks English.
    void SchieneVerlaesstDieListeUndDieSeiteSprichtEnglisch(TKonfigurationenForm& Page)
    {
        const int h2 = Page.Presenter().Fasteners()[0].Key == QLatin1String("H-2") ? 0 : 1;
        Page.Presenter().ChooseFastener(h2);
        ASSERT_EQ(Page.Presenter().Rails().size(), 1u);
        EXPECT_EQ(Page.Presenter().Rails()[0].Key, QStringLiteral("Schiene 40"));
        texts.Clear();
        LoadLangTable(texts, QStringLiteral("eng.txt"));
        Page.NotifyChange();
    }
    // The row types depth-first, a point for each level below the top.
    QStringList RowTypes(const TProofRow& Row, const QString& Indent = QString()) const
    {
        QStringList types;
        for (const TProofRow& child : Row.Children)
            types << Indent + QString::number(child.Type) << RowTypes(child, Indent + QLatin1Char('.'));
        return types;
    }

    TLangList texts;
    TRoofHooks hooks;
    TUniversalList railList;
    TProjectData project;
    TKonfigurationenPresenter presenter;
};

TEST_F(ResultsTest, FastenersAreDistinctAndSortedByDescription)
{
    ASSERT_EQ(presenter.Fasteners().size(), 2u);
    EXPECT_EQ(presenter.Fasteners()[0].Caption, QStringLiteral("Erster Haken"));
    EXPECT_EQ(presenter.Fasteners()[1].Key, QStringLiteral("H-2"));
    EXPECT_TRUE(presenter.Rails().empty());
    EXPECT_FALSE(presenter.ShowFastenerSystem());
}

TEST_F(ResultsTest, AFastenerAndARailMarkExactlyOneConfiguration)
{
    int changes = 0;
    presenter.OnKonfigurationChanged = [&] { ++changes; };
    presenter.ChooseFastener(0);
    ASSERT_EQ(presenter.Rails().size(), 2u);
    EXPECT_EQ(SelectedCount(), 0);
    presenter.ChooseRail(1);
    EXPECT_EQ(SelectedCount(), 1);
    const TPlanungsParameterList selected = presenter.ProofKonfiguration();
    ASSERT_TRUE(selected);
    EXPECT_TRUE(selected.GetSelected());
    EXPECT_EQ(selected.GetRoofHookTyp<TCustomArtikel>().GetItemNo(), QStringLiteral("H-1"));
    EXPECT_EQ(selected.GetSchienenTyp<TBaseRail>().GetRailName(), QStringLiteral("Schiene 50"));
    EXPECT_EQ(changes, 2);
    // Another fastener drops the choice.
    presenter.ChooseFastener(1);
    EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(ResultsTest, TheProofTableHasTheSingleLayerRowsAndOneColumnPerUsedZone)
{
    presenter.ChooseFastener(0);
    presenter.ChooseRail(0);
    EXPECT_EQ(RowTypes(presenter.ProofRoot()),
              QStringList({"3", ".4", ".5", ".7", "..10", "..9", ".6", "11", ".12", "2", "1"}));
    ASSERT_EQ(presenter.ZoneCount(), 4);
    EXPECT_EQ(presenter.ZoneCaption(1), QStringLiteral("Rand Ort links"));
    EXPECT_EQ(presenter.ZoneCaption(2), QStringLiteral("Ecke Traufe links"));
    EXPECT_TRUE(presenter.ZoneUsed(2));
    EXPECT_FALSE(presenter.ZoneUsed(3));
    EXPECT_EQ(presenter.Cell(12, 0), QStringLiteral("50.00 %"));
    EXPECT_FALSE(presenter.Fails(12, 1));
    EXPECT_TRUE(presenter.Fails(12, 2)) << "110 % is red";
    EXPECT_EQ(presenter.Cell(3, 0), QStringLiteral(" "));

    TProofTableModel model(presenter);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Rand Ort links"));
    EXPECT_EQ(model.rowCount(), 4);
    const QModelIndex befestiger = model.index(1, 0);
    EXPECT_EQ(model.data(befestiger, Qt::DisplayRole).toString(), QStringLiteral("Befestiger"));
    const QModelIndex auslastung = model.index(0, 3, befestiger);
    EXPECT_EQ(model.parent(auslastung), befestiger);
    EXPECT_EQ(model.data(auslastung, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
}

TEST_F(ResultsTest, OverhangRatioWithoutAdmissibleOverhang)
{
    EXPECT_DOUBLE_EQ(TKonfigurationenPresenter::KragarmRatio(0.05, 0.0, 100.0, true), 0.0);
    EXPECT_DOUBLE_EQ(TKonfigurationenPresenter::KragarmRatio(0.1, 0.0, 100.0, true), 9.99);
    EXPECT_DOUBLE_EQ(TKonfigurationenPresenter::KragarmRatio(0.3, 0.6, 100.0, true), 0.5);
    EXPECT_DOUBLE_EQ(TKonfigurationenPresenter::KragarmRatio(0.3, 0.6, 100.0, false), 0.0);
    presenter.ChooseFastener(0);
    presenter.ChooseRail(0);
    const TKonfBereich zone = presenter.ProofKonfiguration().GetBereiche().getBereich(0);
    zone.SetMaxKragArmRail(0.0);
    zone.SetCurrentKragArmlaenge(0.05);
    EXPECT_EQ(presenter.Cell(7, 0), QStringLiteral("0.00 %"));
    zone.SetCurrentKragArmlaenge(0.1);
    EXPECT_EQ(presenter.Cell(7, 0), QStringLiteral("999.00 %"));
    EXPECT_TRUE(presenter.Fails(7, 0));
}

TEST_F(ResultsTest, SimpleAndTwoLayerLayoutsShowTheirOwnRows)
{
    const TKonfigurationen konfigurationen = project.getKonfigurationen();
    for (int i = 0; i < konfigurationen.Count(); ++i)
        konfigurationen.getItem(i).SetIsSimpleCalculation(true);
    presenter.Refresh();
    presenter.ChooseFastener(0);
    EXPECT_EQ(SelectedCount(), 2) << "a simple calculation marks every configuration of the fastener";
    EXPECT_EQ(RowTypes(presenter.ProofRoot()), QStringList({"11", ".34", "..35", "..36", "..37", ".38"}));

    for (int i = 0; i < konfigurationen.Count(); ++i) {
        konfigurationen.getItem(i).SetIsSimpleCalculation(false);
        konfigurationen.getItem(i).SetKreuzSchienenTyp(TBaseRail(railList.GetItem(i % 2)));
        konfigurationen.getItem(i).SetAbstandKreuzSchienen(800);
        konfigurationen.getItem(i).SetSelected(false);
    }
    presenter.Refresh();
    presenter.ChooseFastener(0);
    presenter.ChooseRail(0);
    EXPECT_EQ(SelectedCount(), 0);
    ASSERT_EQ(presenter.XRails().size(), 1u);
    presenter.ChooseXRail(0);
    EXPECT_EQ(SelectedCount(), 1);
    // The cross connectors' utilisation (43) closes the upper layer.
    const QStringList zweilagig{"20",   ".16", "..17", "..18", "..8", "...23", "...22", "..19",
                                "..25", ".43", "21",   ".3",   "..4", "..5",   "..7",   "...10",
                                "...9", "..6", ".11",  "..12", ".2",  "1"};
    EXPECT_EQ(RowTypes(presenter.ProofRoot()), zweilagig);
    // The cross rails' spacing in whole centimetres, rounded as the house page rounds its spacings.
    const TPlanungsParameterList gewaehlt = presenter.ProofKonfiguration();
    gewaehlt.SetZweilagig(true);
    for (const auto& [abstand, text] :
         {std::pair{800, "80 cm"}, std::pair{716, "72 cm"}, std::pair{1234, "123 cm"}}) {
        gewaehlt.SetAbstandKreuzSchienen(abstand);
        EXPECT_EQ(presenter.Cell(2, 0), QLatin1String(text)) << abstand;
    }
}

TEST_F(ResultsTest, RecalculationChoosesTheSameTripleAgain)
{
    presenter.ChooseFastener(0);
    presenter.ChooseRail(1);
    const TKonfigurationen konfigurationen = project.getKonfigurationen();
    presenter.OnReCalculate = [&] {
        // The new list holds the same articles in another order, none selected.
        TUniversalList copy;
        for (int i = 0; i < konfigurationen.Count(); ++i)
            copy.NewItem(&copy, 20013, QString())->Assign(*konfigurationen.List()->GetItem(i), true, true, 0);
        konfigurationen.List()->Clear();
        for (int i = copy.Count() - 1; i >= 0; --i) {
            TUniversalObject* item =
                konfigurationen.List()->NewItem(konfigurationen.List(), 20013, QString());
            item->Assign(*copy.GetItem(i), true, true, 0);
            TPlanungsParameterList(item).SetSelected(false);
        }
        presenter.Refresh();
    };
    presenter.SetLaenge(2, false);
    EXPECT_FALSE(project.getPlanungsparameter().GetUse2400());
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_EQ(presenter.ProofKonfiguration().GetSchienenTyp<TBaseRail>().GetRailName(),
              QStringLiteral("Schiene 50"));
    ASSERT_GE(presenter.SelectedRail(), 0);
    EXPECT_EQ(presenter.Rails()[static_cast<size_t>(presenter.SelectedRail())].Key,
              QStringLiteral("Schiene 50"));

    // The last admissible stock length stays.
    for (int i : {0, 1, 3, 4})
        presenter.SetLaenge(i, false);
    presenter.SetLaenge(5, false);
    EXPECT_TRUE(project.getPlanungsparameter().GetUse600());
}

TEST_F(ResultsTest, HintsShowTheArticlesPicture)
{
    TCatalogueFolders folders;
    const QString image =
        KnownFolders::CommonFilesDir() + QStringLiteral("/Talbrix Solar Shared/Image/haken.png");
    QDir().mkpath(QFileInfo(image).absolutePath());
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(image));
    project.getKonfigurationen().getItem(0).GetRoofHookTyp<TCustomArtikel>().SetBildPfad(
        QStringLiteral("haken.png"));
    presenter.Refresh();
    TArticleListModel model(presenter, TArticleListModel::alFasteners);
    const QString withPicture = model.data(model.index(1, 0), Qt::ToolTipRole).toString();
    EXPECT_TRUE(withPicture.contains(QStringLiteral("haken.png"))) << withPicture.toStdString();
    EXPECT_TRUE(withPicture.contains(QStringLiteral("Art.-Nr. H-2")));
    // A row without a picture has no hint at all.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
}

TEST_F(ResultsTest, ThePageShowsThePresentersState)
{
    TServerRegistry registry;
    QWidget sheet;
    TKonfigurationenForm page(nullptr);
    page.Init(&sheet, {&project, true, lsdeu, &texts});
    EXPECT_EQ(page.VSTHaken->model()->rowCount(), 2);
    page.VSTHaken->setCurrentIndex(page.VSTHaken->model()->index(0, 0));
    EXPECT_EQ(page.VSTSchienen->model()->rowCount(), 2);
    page.VSTSchienen->setCurrentIndex(page.VSTSchienen->model()->index(0, 0));
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_TRUE(page.VSTDach->isColumnHidden(4));
    EXPECT_FALSE(page.VSTDach->isColumnHidden(3));
}

// A configuration whose laid rails do not all reach a fastener is not offered: its rail leaves the
// lists of its fastener, can no longer be chosen, and the page says why below the lists, in the words
// of the planner's text table.
TEST_F(ResultsTest, ARefusedConfigurationIsNamedNotOffered)
{
    TServerRegistry registry;
    texts.Clear();
    LoadLangTable(texts, QStringLiteral("deu.txt"));
    project.getHausparameter().SetBefestigungsArt(baSparren);
    project.getHausparameter().SetSparrenAbstand(395);
    const TKonfigurationen k = project.getKonfigurationen();
    // Hook H-2 on "Schiene 50": 2 of its 3 rails hold no fastener.
    const TPlanungsParameterList verworfen = k.getItem(1);
    verworfen.Init();
    verworfen.SetIsSimpleCalculation(false);
    for (int i = 0; i < 3; ++i)
        verworfen.GetSchienen().Insert({0, 500.0 * i, 0}, {395, 500.0 * i, 0}, false);
    verworfen.GetSchienen().getSchiene(0).GetBefestigerKoords().Insert({200, 0, 0});
    verworfen.SetSchienenOhneBefestiger(2);
    QWidget sheet;
    TKonfigurationenForm page(nullptr);
    page.Init(&sheet, {&project, true, lsdeu, &texts});
    EXPECT_EQ(page.Presenter().NichtAngeboten(),
              QStringList{QStringLiteral("Schiene 50 wird nicht angeboten: 2 von 3 Schienen tragen keinen "
                                         "Befestiger (Sparrenabstand 40 cm).")});
    // The spacing reads as the house page shows it: rafters and purlins in whole centimetres, ribs
    // in whole millimetres, in the planner's notation.
    // clang-format off
    const struct { TBefestigungsArt Art; double Abstand; const char* Text; } spacings[] = {
        {baPfetten, 716.82, "(Pfettenabstand 72 cm)."}, {baSparren, 1234.4, "(Sparrenabstand 123 cm)."},
        {baSicken, 183.6, "(Sickenabstand 184 mm)."}};
    // clang-format on
    for (const auto& c : spacings) {
        const THausParameterList haus = project.getHausparameter();
        haus.SetBefestigungsArt(c.Art);
        haus.SetPfettenAbstand(c.Abstand);
        haus.SetSparrenAbstand(c.Abstand);
        haus.SetSickenAbstand(c.Abstand);
        const QStringList lines = page.Presenter().NichtAngeboten();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].endsWith(QLatin1String(c.Text))) << lines[0].toStdString();
    }
    project.getHausparameter().SetBefestigungsArt(baSparren);
    project.getHausparameter().SetSparrenAbstand(395);
    EXPECT_FALSE(page.lblNichtAngeboten->isHidden());
    EXPECT_EQ(page.lblNichtAngeboten->text(), page.Presenter().NichtAngeboten().join('\n'));
    const int h2 = page.Presenter().Fasteners()[0].Key == QLatin1String("H-2") ? 0 : 1;
    page.Presenter().ChooseFastener(h2);
    ASSERT_EQ(page.Presenter().Rails().size(), 1u);
    EXPECT_EQ(page.Presenter().Rails()[0].Key, QStringLiteral("Schiene 40"));
    EXPECT_EQ(page.Presenter().NichtAngeboten().size(), 1) << "the rail the fastener's list leaves out";
    page.Presenter().ChooseRail(0);
    EXPECT_FALSE(verworfen.GetSelected());
    EXPECT_TRUE(page.Presenter().NichtAngeboten().isEmpty()) << "the chosen rail is offered";
    // Another language's table words it in its own language (the other fastener chosen, nothing is
    // selected: every refusal is named again).
    texts.Clear();
    LoadLangTable(texts, QStringLiteral("eng.txt"));
    page.Presenter().ChooseFastener(1 - h2);
    page.NotifyChange();
    EXPECT_TRUE(page.lblNichtAngeboten->text().startsWith(
        QStringLiteral("Schiene 50 is not offered: 2 of 3 rails hold no fastener (")))
        << page.lblNichtAngeboten->text().toStdString();
    // Without refusals the line goes.
    verworfen.SetSchienenOhneBefestiger(0);
    page.NotifyChange();
    EXPECT_TRUE(page.lblNichtAngeboten->isHidden());
}

// A configuration whose cross connector lacks its resistances is not offered either: the page names
// its module rail and the connector's article, and the rail leaves its fastener's list.
TEST_F(ResultsTest, AConfigurationWithAnIncompleteConnectorIsNamedNotOffered)
{
    TServerRegistry registry;
    // Its connector lacks its resistances.
    const TPlanungsParameterList verworfen = H2AufSchiene50();
    verworfen.SetKreuzverbinderOhneTragfaehigkeit(QStringLiteral("XS-002"));
    QWidget sheet;
    TKonfigurationenForm page(nullptr);
    page.Init(&sheet, {&project, true, lsdeu, &texts});
    EXPECT_EQ(page.Presenter().NichtAngeboten(),
              QStringList{QStringLiteral(
                  "Schiene 50 wird nicht angeboten: dem Kreuzverbinder XS-002 fehlen Tragfähigkeiten.")});
    EXPECT_EQ(page.lblNichtAngeboten->text(), page.Presenter().NichtAngeboten().join('\n'));
    ASSERT_NO_FATAL_FAILURE(SchieneVerlaesstDieListeUndDieSeiteSprichtEnglisch(page));
    EXPECT_EQ(page.lblNichtAngeboten->text(),
              QStringLiteral("Schiene 50 is not offered: the cross connector XS-002 lacks resistances."));
}

// A configuration with a laid gap or overhang beyond what its zone's proof admitted is not offered:
// the page names the rail, the zone, the member and both lengths.
TEST_F(ResultsTest, AConfigurationLaidBeyondItsProofIsNamedNotOffered)
{
    TServerRegistry registry;
    const TPlanungsParameterList verworfen = H2AufSchiene50();
    verworfen.SetUeberNachweisZone(QStringLiteral("V1"));
    verworfen.SetUeberNachweisVerlegt(1640.4);
    verworfen.SetUeberNachweisBewiesen(1200);
    QWidget sheet;
    TKonfigurationenForm page(nullptr);
    page.Init(&sheet, {&project, true, lsdeu, &texts});
    // A gap or a width is the whole configuration's: the same rail is offered with the other hook. An
    // overhang is its rail's.
    // clang-format off
    const struct { TUeberNachweis Glied; const char* Text; } faelle[] = {
        {unBefestigerAbstand, "Schiene 50 / Zweiter Haken wird nicht angeboten: in Zone V1 liegen Befestiger 1640 mm auseinander, nachgewiesen sind 1200 mm."},
        {unKreuzverbinderAbstand, "Schiene 50 / Zweiter Haken wird nicht angeboten: in Zone V1 liegen Kreuzverbinder 1640 mm auseinander, nachgewiesen sind 1200 mm."},
        {unLastbreite, "Schiene 50 / Zweiter Haken wird nicht angeboten: in Zone V1 trägt eine Kreuzschiene 1640 mm Modulschiene, nachgewiesen sind 1200 mm."},
        {unKragarm, "Schiene 50 wird nicht angeboten: in Zone V1 kragt die Schiene 1640 mm aus, nachgewiesen sind 1200 mm."},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        verworfen.SetUeberNachweisGlied(fall.Glied);
        page.NotifyChange();
        EXPECT_EQ(page.Presenter().NichtAngeboten(), QStringList{QString::fromUtf8(fall.Text)});
        EXPECT_EQ(page.lblNichtAngeboten->text(), page.Presenter().NichtAngeboten().join('\n'));
    }
    ASSERT_NO_FATAL_FAILURE(SchieneVerlaesstDieListeUndDieSeiteSprichtEnglisch(page));
    EXPECT_EQ(
        page.lblNichtAngeboten->text(),
        QStringLiteral(
            "Schiene 50 is not offered: in zone V1 the rail overhangs 1640 mm where 1200 mm was proved."));
}

// A configuration with a module off its rails is not offered: the page names the rail, the zone and,
// for a clamp beyond its rail's reach, how much rail the clamp lacks and how much it needs.
TEST_F(ResultsTest, AConfigurationWithAModuleOffItsRailsIsNamedNotOffered)
{
    TServerRegistry registry;
    const TPlanungsParameterList verworfen = H2AufSchiene50();
    verworfen.SetUeberNachweisZone(QStringLiteral("V1"));
    verworfen.SetUeberNachweisVerlegt(-740);
    verworfen.SetUeberNachweisBewiesen(9);
    QWidget sheet;
    TKonfigurationenForm page(nullptr);
    page.Init(&sheet, {&project, true, lsdeu, &texts});
    // clang-format off
    const struct { TUeberNachweis Glied; const char* Text; } faelle[] = {
        {unKlemmeAmSchienenende, "Schiene 50 wird nicht angeboten: in Zone V1 endet die Schiene 749 mm zu früh für eine Modulklemme, die 9 mm Schiene über sich hinaus braucht."},
        {unModulkanteOhneKlemme, "Schiene 50 wird nicht angeboten: in Zone V1 hält keine Modulklemme die Kante eines Moduls."},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        verworfen.SetUeberNachweisGlied(fall.Glied);
        page.NotifyChange();
        EXPECT_EQ(page.Presenter().NichtAngeboten(), QStringList{QString::fromUtf8(fall.Text)});
    }
    verworfen.SetUeberNachweisGlied(unKlemmeAmSchienenende);
    ASSERT_NO_FATAL_FAILURE(SchieneVerlaesstDieListeUndDieSeiteSprichtEnglisch(page));
    EXPECT_EQ(
        page.lblNichtAngeboten->text(),
        QStringLiteral("Schiene 50 is not offered: in zone V1 the rail ends 749 mm too short for a module "
                       "clamp that needs 9 mm of rail beyond it."));
}

// The option boxes show what the planning holds for the next calculation, whichever
// configuration is chosen and whatever it was calculated with.
TEST_F(ResultsTest, TheOptionBoxesShowThePlanningsValues)
{
    const TKonfigurationen k = project.getKonfigurationen();
    for (int i = 0; i < k.Count(); ++i) {
        k.getItem(i).SetUseTeleskop(false);
        k.getItem(i).SetKragArmeVerlaengern(false);
        k.getItem(i).SetUse2400(true);
    }
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    planung.SetUseTeleskop(true);
    planung.SetKragArmeVerlaengern(true);
    planung.SetUse2400(false);
    TServerRegistry registry;
    QWidget sheet;
    TKonfigurationenForm page(nullptr);
    page.Init(&sheet, {&project, true, lsdeu, &texts});
    const auto expectPlanning = [&](const char* When) {
        EXPECT_TRUE(page.cbTeleskop->isChecked()) << When;
        EXPECT_TRUE(page.cbKragArmeVerlaengern->isChecked()) << When;
        EXPECT_FALSE(page.cbLaengen[2]->isChecked()) << When;
        EXPECT_TRUE(page.cbLaengen[0]->isChecked()) << When;
    };
    expectPlanning("nothing chosen");
    page.VSTHaken->setCurrentIndex(page.VSTHaken->model()->index(0, 0));
    for (int row = 0; row < 2; ++row) {
        page.VSTSchienen->setCurrentIndex(page.VSTSchienen->model()->index(row, 0));
        ASSERT_TRUE(page.Presenter().ProofKonfiguration());
        expectPlanning("rail chosen");
    }
    planung.SetUseTeleskop(false);
    page.NotifyChange();
    EXPECT_FALSE(page.cbTeleskop->isChecked());
}

// The page shows its tab while there are configurations; without them it hides it, unless a
// calculation is about to fill them.
TEST_F(ResultsTest, TheTabFollowsTheConfigurations)
{
    TServerRegistry registry;
    QWidget sheet;
    TKonfigurationenForm page(nullptr);
    QList<bool> shown;
    page.OnTabVisible = [&](bool Visible) { shown << Visible; };
    page.Init(&sheet, {&project, true, lsdeu, &texts});
    EXPECT_EQ(shown, QList<bool>{true});
    project.getKonfigurationen().List()->Clear();
    page.NotifyChange(true);
    EXPECT_EQ(shown, QList<bool>{true});
    EXPECT_EQ(page.VSTHaken->model()->rowCount(), 0);
    page.NotifyChange();
    EXPECT_EQ(shown, (QList<bool>{true, false}));
}

// A chosen fastener hands the focus to the rails, which come next; a simple calculation has none.
TEST_F(ResultsTest, AChosenFastenerMovesTheFocusToTheRails)
{
    TServerRegistry registry;
    for (const bool simple : {false, true}) {
        const TKonfigurationen k = project.getKonfigurationen();
        for (int i = 0; i < k.Count(); ++i) {
            k.getItem(i).SetIsSimpleCalculation(simple);
            k.getItem(i).SetSelected(false);
        }
        QWidget sheet;
        TKonfigurationenForm page(nullptr);
        page.Init(&sheet, {&project, true, lsdeu, &texts});
        sheet.show();
        sheet.activateWindow();
        QApplication::setActiveWindow(&sheet);
        page.VSTHaken->setFocus();
        page.VSTHaken->setCurrentIndex(page.VSTHaken->model()->index(1, 0));
        EXPECT_EQ(sheet.focusWidget(), simple ? page.VSTHaken : page.VSTSchienen) << simple;
        // The focus chooses no rail: the planner does.
        if (!simple) {
            EXPECT_TRUE(page.VSTSchienen->hasFocus());
            EXPECT_EQ(page.Presenter().SelectedRail(), -1);
            EXPECT_EQ(SelectedCount(), 0);
        }
    }
}

// The calculation takes the rail the planning chose. On the hip sample's rafters the short sheet rail
// is refused with both fasteners: the page offers nothing and names that refusal. The heavy-duty
// profile forms no configuration at all: the page names it and why. The S40 the sample lays is
// offered with both fasteners, and no refusal is named.
TEST(ResultsOfTheHipSampleTest, TheRefusalsNamedAreThoseOfTheChoice)
{
    TCalcFolders folders;
    const std::unique_ptr<TProjectData> projekt = LoadSample(HipSample);
    ASSERT_EQ(projekt->getPlanungsparameter().GetSchienenTyp<TBaseRail>().GetRailName(),
              QStringLiteral("Profil S40"));
    TLangList texts;
    LoadLangTable(texts, QStringLiteral("deu.txt"));
    const auto berechne = [&](const QString& Schiene) {
        WaehleSchienen(*projekt, Schiene);
        TNoProgress progress;
        ASSERT_EQ(projekt->getKonfigurationen().LoadFromPackage(SolarCalculation::CalcAllPosibilities(
                      SolarCalculation::RequestPackage(*projekt), 1, 0, progress)),
                  ListImage::lrRead);
    };
    const struct
    {
        QString Schiene;
        QString Abgelehnt;
    } faelle[] = {
        {QStringLiteral("Kurzschiene B20 Trapezblech"),
         QStringLiteral("Kurzschiene B20 Trapezblech wird nicht angeboten: 8 von 16 Schienenstücken tragen "
                        "keinen Befestiger (Sparrenabstand 80 cm).")},
        {QStringLiteral("Profil S50 Hochlast"),
         QStringLiteral(
             "Profil S50 Hochlast wird nicht angeboten: kein Dachhaken und keine Stockschraube ihres "
             "Montagesystems (Pomilo) passt zu dieser Dachdeckung.")},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Schiene.toStdString());
        ASSERT_NO_FATAL_FAILURE(berechne(fall.Schiene));
        QWidget sheet;
        TKonfigurationenForm page(nullptr);
        page.Init(&sheet, {projekt.get(), true, lsdeu, &texts});
        EXPECT_EQ(page.Presenter().NichtAngeboten(), QStringList{fall.Abgelehnt});
        EXPECT_EQ(page.lblNichtAngeboten->text(), fall.Abgelehnt);
        EXPECT_FALSE(page.lblNichtAngeboten->isHidden());
        EXPECT_EQ(page.VSTHaken->model()->rowCount(), 0);
    }

    ASSERT_NO_FATAL_FAILURE(berechne(QStringLiteral("Profil S40")));
    QWidget sheet;
    TKonfigurationenForm page(nullptr);
    page.Init(&sheet, {projekt.get(), true, lsdeu, &texts});
    EXPECT_TRUE(page.Presenter().NichtAngeboten().isEmpty());
    EXPECT_TRUE(page.lblNichtAngeboten->isHidden());
    const int befestiger = page.VSTHaken->model()->rowCount();
    ASSERT_EQ(befestiger, 2);
    for (int f = 0; f < befestiger; ++f) {
        SCOPED_TRACE(page.Presenter().Fasteners()[static_cast<std::size_t>(f)].Key.toStdString());
        page.VSTHaken->setCurrentIndex(page.VSTHaken->model()->index(f, 0));
        ASSERT_EQ(page.Presenter().Rails().size(), 1u);
        EXPECT_EQ(page.Presenter().Rails()[0].Key, QStringLiteral("Profil S40"));
        EXPECT_TRUE(page.Presenter().NichtAngeboten().isEmpty());
    }
}

// The cells of a column in every row, the rows below others too.
QList<QModelIndex> Cells(const QTreeView& Tree, int Column, const QModelIndex& Parent = QModelIndex())
{
    QList<QModelIndex> cells;
    const QAbstractItemModel* model = Tree.model();
    for (int row = 0; row < model->rowCount(Parent); ++row) {
        cells << model->index(row, Column, Parent);
        cells << Cells(Tree, Column, model->index(row, 0, Parent));
    }
    return cells;
}

// The page with its texts, a fastener and a rail chosen (and the lower rail on two layers); the
// zone columns are as wide as their captions and values.
class ResultsPictureTest : public ResultsTest
{
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        const QList<std::pair<std::int32_t, const char*>> labels = {{100038, "Nachweis"},
                                                                    {100247, "Grundschienen"},
                                                                    {100316, "Kreuzschienen (obere Lage)"},
                                                                    {100317, "Grundschienen (untere Lage)"},
                                                                    {100041, "Auslastung"},
                                                                    {100044, "Durchbiegung"},
                                                                    {100046, "Kragarmdurchbiegung"},
                                                                    {100362, "Kragarmlänge"},
                                                                    {100318, "maximale Kragarmlänge"},
                                                                    {100319, "aktuelle Kragarmlänge"},
                                                                    {100353, "Maximaler Befestigungsabstand"},
                                                                    {100361, "Maximale Auslastung"},
                                                                    {100299, "System"}};
        for (const auto& [id, text] : labels)
            texts.addRes(id, QString::fromUtf8(text));
    }

    void TwoLayers()
    {
        const TKonfigurationen konfigurationen = project.getKonfigurationen();
        for (int i = 0; i < konfigurationen.Count(); ++i) {
            konfigurationen.getItem(i).SetKreuzSchienenTyp(TBaseRail(railList.GetItem(i % 2)));
            konfigurationen.getItem(i).SetAbstandKreuzSchienen(800);
            const TKonfDachlasten bereiche = konfigurationen.getItem(i).GetBereiche();
            for (int z = 0; z < bereiche.Count(); ++z) {
                bereiche.getBereich(z).SetMaxKragArmRail(0.45);
                bereiche.getBereich(z).SetMaxKragArmXRail(0.5);
                bereiche.getBereich(z).SetCurrentKragArmlaenge(0.3);
                bereiche.getBereich(z).SetCurrentKragArmXLaenge(0.35);
            }
        }
        presenter.Refresh();
    }

    void ExpectLooksLike(const QString& Reference, bool Zweilagig)
    {
        TServerRegistry registry;
        ExpectLooksLikeReference(Reference, [&] {
            QWidget sheet;
            sheet.setFixedSize(1000, 560);
            TKonfigurationenForm page(nullptr);
            page.Init(&sheet, {&project, true, lsdeu, &texts});
            page.VSTHaken->setCurrentIndex(page.VSTHaken->model()->index(0, 0));
            page.VSTSchienen->setCurrentIndex(page.VSTSchienen->model()->index(1, 0));
            if (Zweilagig)
                page.VSTXSchienen->setCurrentIndex(page.VSTXSchienen->model()->index(0, 0));
            sheet.show();
            QApplication::processEvents();
            // Every shown zone column takes its whole caption and its values.
            const QHeaderView* header = page.VSTDach->header();
            int shown = 0;
            for (int column = 1; column < header->count(); ++column) {
                if (page.VSTDach->isColumnHidden(column))
                    continue;
                ++shown;
                EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
                for (const QModelIndex& cell : Cells(*page.VSTDach, column))
                    EXPECT_GE(header->sectionSize(column), page.VSTDach->sizeHintForIndex(cell).width())
                        << column;
            }
            EXPECT_EQ(shown, 3);
            EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Interactive);
            return sheet.grab().toImage();
        });
    }
};

TEST_F(ResultsPictureTest, OneLayerLooksLikeItsReferencePicture)
{
    ExpectLooksLike(QStringLiteral("ResultsPage.png"), false);
}

TEST_F(ResultsPictureTest, TwoLayersLookLikeTheirReferencePicture)
{
    TwoLayers();
    ExpectLooksLike(QStringLiteral("ResultsPageTwoLayers.png"), true);
}

// The page loads its texts before the first calculation: a result on two layers heads the rail list
// as the planning page names the upper rails, and a later result on one layer names it back.
TEST_F(ResultsPictureTest, TheRailListIsHeadedAsItsLayerAfterEachCalculation)
{
    TServerRegistry registry;
    QWidget sheet;
    TKonfigurationenForm page(nullptr);
    page.Init(&sheet, {&project, true, lsdeu, &texts});
    const auto heading = [&] {
        return page.VSTSchienen->model()->headerData(0, Qt::Horizontal).toString().toStdString();
    };
    EXPECT_EQ(heading(), "Grundschienen");

    TwoLayers();
    page.NotifyChange();
    EXPECT_EQ(heading(), "Kreuzschienen (obere Lage)");

    const TKonfigurationen konfigurationen = project.getKonfigurationen();
    for (int i = 0; i < konfigurationen.Count(); ++i) {
        konfigurationen.getItem(i).SetKreuzSchienenTyp(TUniObjectView());
        konfigurationen.getItem(i).SetAbstandKreuzSchienen(-1);
    }
    page.NotifyChange();
    EXPECT_EQ(heading(), "Grundschienen");
}

// In the lists' 297 px a long article name wraps onto more lines of its row, and the panel widens to
// show each list's heading whole beside its verdicts: no text of the lists is cut, in a large font too.
TEST_F(ResultsPictureTest, LongNamesWrapAndHeadingsShowWhole)
{
    TwoLayers();
    TServerRegistry registry;
    const QString lang =
        QStringLiteral("Dachhaken Pfanne, verstellbar, mit Unterlegplatte und Sturmsicherung");
    const TKonfigurationen k = project.getKonfigurationen();
    for (int i = 0; i < k.Count(); ++i)
        if (const TRoofHook hook = k.getItem(i).GetRoofHookTyp<TRoofHook>(); hook.GetItemNo() == "H-1")
            hook.SetDescription_DEU(lang);
    for (const int punkte : {9, 12}) {
        SCOPED_TRACE(punkte);
        QWidget sheet;
        sheet.setFixedSize(1000, 560);
        sheet.setFont(QFont(QStringLiteral("DejaVu Sans"), punkte));
        TKonfigurationenForm page(nullptr);
        page.Init(&sheet, {&project, true, lsdeu, &texts});
        page.VSTHaken->setCurrentIndex(page.VSTHaken->model()->index(0, 0));
        page.VSTSchienen->setCurrentIndex(page.VSTSchienen->model()->index(0, 0));
        sheet.show();
        QApplication::processEvents();
        EXPECT_GE(page.Splitter->widget(0)->width(), 297);
        for (QTreeView* tree : {page.VSTHaken, page.VSTSchienen, page.VSTXSchienen}) {
            const QHeaderView* header = tree->header();
            EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0))
                << tree->model()->headerData(0, Qt::Horizontal).toString().toStdString();
            for (const QModelIndex& cell : Cells(*tree, 0)) {
                EXPECT_FALSE(TCutCellTips::IsCut(*tree, cell)) << cell.data().toString().toStdString();
                EXPECT_GE(tree->visualRect(cell).height(),
                          static_cast<const QAbstractItemView*>(tree)->sizeHintForIndex(cell).height());
            }
        }
        const QModelIndexList lange =
            page.VSTHaken->model()->match(page.VSTHaken->model()->index(0, 0), Qt::DisplayRole, lang);
        ASSERT_EQ(lange.size(), 1);
        EXPECT_GE(page.VSTHaken->visualRect(lange[0]).height(), 2 * page.VSTHaken->fontMetrics().height())
            << "the name takes two lines or more";
    }
}

// The lists start at least 297 px wide, as wide as their headings need, beside a splitter that widens them; a
// cell too narrow for its text shows the whole text as its tooltip; the proof table's label column fits its
// longest row.
TEST_F(ResultsPictureTest, CutCellsShowTheirWholeTextAndTheListsWiden)
{
    TwoLayers();
    TServerRegistry registry;
    QWidget sheet;
    sheet.setFixedSize(1000, 560);
    // A large font, as a planner may set: the indented labels outgrow the column's 250 px.
    sheet.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    TKonfigurationenForm page(nullptr);
    page.Init(&sheet, {&project, true, lsdeu, &texts});
    page.VSTHaken->setCurrentIndex(page.VSTHaken->model()->index(0, 0));
    page.VSTSchienen->setCurrentIndex(page.VSTSchienen->model()->index(1, 0));
    page.VSTXSchienen->setCurrentIndex(page.VSTXSchienen->model()->index(0, 0));
    sheet.show();
    QApplication::processEvents();

    ASSERT_EQ(page.Splitter->count(), 2);
    QWidget* lists = page.Splitter->widget(0);
    // In the large font the headings need more than 297 px.
    const int start = lists->width();
    EXPECT_GT(start, 297);
    const int nameWidth = page.VSTHaken->columnWidth(0);
    page.Splitter->setSizes({start + 150, 997 - start - 150});
    QApplication::processEvents();
    EXPECT_EQ(lists->width(), start + 150);
    // The names take what the panel gains.
    EXPECT_EQ(page.VSTHaken->columnWidth(0), nameWidth + 150);

    const QModelIndex name = page.VSTHaken->model()->index(0, 0);
    const QString text = name.data().toString();
    const QString modelTip = name.data(Qt::ToolTipRole).toString();
    page.VSTHaken->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    page.VSTHaken->setColumnWidth(0, 20);
    EXPECT_TRUE(TCutCellTips::IsCut(*page.VSTHaken, name));
    EXPECT_TRUE(TCutCellTips::TipOf(*page.VSTHaken, name).contains(text.toHtmlEscaped()));
    page.VSTHaken->setColumnWidth(0, 400);
    EXPECT_FALSE(TCutCellTips::IsCut(*page.VSTHaken, name));
    EXPECT_EQ(TCutCellTips::TipOf(*page.VSTHaken, name), modelTip);
    // A cut cell without a tooltip of its own: the label of a proof row.
    const QModelIndex label = page.VSTDach->model()->index(0, 0);
    page.VSTDach->setColumnWidth(0, 30);
    EXPECT_EQ(TCutCellTips::TipOf(*page.VSTDach, label), label.data().toString());

    page.NotifyChange();
    QApplication::processEvents();
    const int longest = static_cast<QAbstractItemView*>(page.VSTDach)->sizeHintForColumn(0);
    EXPECT_GT(longest, 250) << "the two-layer table's longest label is indented twice";
    EXPECT_GE(page.VSTDach->columnWidth(0), longest);
}
} // namespace
