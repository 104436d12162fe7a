/*
 * Builds one project in memory, saves it, loads it into a fresh list and demands the same tree
 * back. BuildProject fills a ModelRecords list through the typed views, and ExpectSameTree walks
 * the saved and the loaded list side by side. One test goes through a plain and a packed file and
 * then reads chosen values through the views; the other goes through a byte image and compares the
 * bytes as well. The values checked after loading are tied to what BuildProject writes, so a
 * change there has to be followed in the tests.
 */
#include "ModelTestSupport.h"

#include "ListImage.h"
#include "TestHelpers.h"

#include <QTemporaryDir>

namespace {

// Two trees are equal when every object has the same identity, name, type, order and short values
// and the same children in the same order.
void ExpectSameTree(const TUniversalList* a, const TUniversalList* b, const QString& path = QString())
{
    // Passes when both lists are missing, which ends the recursion at objects without children. A
    // failed ASSERT leaves just this level; the callers go on with the next object.
    ASSERT_EQ(a == nullptr, b == nullptr) << path.toStdString();
    if (!a)
        return;
    // Checked before the loop, since b is read with the indexes of a.
    ASSERT_EQ(a->Count(), b->Count()) << path.toStdString();
    for (int i = 0; i < a->Count(); ++i) {
        const TUniversalObject* x = a->GetItem(i);
        const TUniversalObject* y = b->GetItem(i);
        // The path names the way to the object in a failure, so a record of type 20011 adds
        // /20011:BaseRail. The name is put in last, so a percent sign in it is not taken for a
        // placeholder.
        const QString here = path + QStringLiteral("/%1:%2").arg(x->GetTypID()).arg(x->GetName());
        SCOPED_TRACE(here.toStdString());
        EXPECT_EQ(x->GetName(), y->GetName());
        EXPECT_EQ(x->GetID(), y->GetID());
        EXPECT_EQ(x->GetID2(), y->GetID2());
        EXPECT_EQ(x->GetTypID(), y->GetTypID());
        EXPECT_EQ(x->GetSortOrder(), y->GetSortOrder());
        // An object without a property list must not come back with an empty one, nor the other
        // way round.
        ASSERT_EQ(x->ShortProps() == nullptr, y->ShortProps() == nullptr);
        if (x->ShortProps()) {
            ASSERT_EQ(x->ShortProps()->Count(), y->ShortProps()->Count());
            // The properties are compared by position, so their order has to survive too.
            for (int k = 0; k < x->ShortProps()->Count(); ++k) {
                const TPropertyObject_Short* p = x->ShortProps()->GetItem(k);
                const TPropertyObject_Short* q = y->ShortProps()->GetItem(k);
                EXPECT_EQ(p->GetID(), q->GetID());
                EXPECT_EQ(p->PropertyKind(), q->PropertyKind());
                EXPECT_EQ(p->GetValueAsString(), q->GetValueAsString()) << p->GetID();
                bool okP = false;
                bool okQ = false;
                // The number is compared besides its text, because a text form may round a
                // difference away. Both sides must also agree on whether the value can be read as
                // a number at all.
                const double vp = p->GetValueAsDouble(okP);
                const double vq = q->GetValueAsDouble(okQ);
                EXPECT_EQ(okP, okQ);
                if (okP && okQ) {
                    EXPECT_EQ(vp, vq) << p->GetID();
                }
            }
        }
        ExpectSameTree(x->ChildList(), y->ChildList(), here);
    }
}

// A house with its start values and a planning with every kind of element, a configuration's zone
// results and a bill of materials, as a project file holds them.
void BuildProject(ModelRecords& projekt)
{
    // The house has to be made first: the file test takes it as item 0 of the project list.
    const THausParameterList haus = projekt.NewHaus();
    SetStartwerte(haus);
    haus.SetBefestigungsArt(baPfetten);
    haus.SetHochsickenBeachten(true);

    const TPlanungsParameterList planung = projekt.NewPlanung();
    planung.Init();
    planung.SetModultyp(projekt.NewModul(1000, 1700));
    planung.SetModulausrichtung(marHorizontal);
    planung.SetSchienenausrichtung(sarVertikal);
    // The umlauts take text outside ASCII through the file.
    planung.SetUndoDescription(QStringLiteral("Überstand geändert"));
    // A zero that was set on purpose has to survive as a value; the file test asks for it again
    // after loading.
    planung.SetMindestlaengeKragarmStatik(0);
    planung.SetAbstandKreuzSchienen(-1);
    planung.SetBreitengrad(48.1);
    TUniversalObject* rail = projekt.NewRecord(20011, QStringLiteral("BaseRail"));
    rail->SetShortValue_Text(10039, QStringLiteral("Profil 40"));
    // The rail is handed over under the name BaseRail, but the planning answers it as SchienenTyp,
    // as the file test expects.
    planung.SetSchienenTyp(TUniObjectView(rail));

    const TModulFeld feld = planung.GetModulFelder().Add();
    feld.GetPVFeldSize().SetP1({-3000, 3000, 4000});
    feld.GetPVFeldSize().SetP2({3000, 500, 4500});
    const TModulKoords strang = planung.GetModulstraenge().Add();
    // Four modules at x = -3000, -1300, 400 and 2100. The shading goes in eighths (0, 0.125, 0.25,
    // 0.375), which are exact in binary.
    for (int i = 0; i < 4; ++i)
        strang.Insert({-3000.0 + i * 1700, 3000, 4000}).SetVerschattung(0.125 * i);
    // The fourth module stays in the total of 4 but leaves the visible count at 3.
    strang.getModulKoord(3).SetTransparent(true);
    strang.SetModulfeldnummer(1);

    // The ends are given from right to left on purpose: the file test expects the first point of
    // the rail at x = -3000.
    const TSchiene schiene = planung.GetSchienen().Insert({3000, 2500, 0}, {-3000, 2500, 0}, false);
    schiene.SetKragArmLinks(150.5);
    schiene.SetZerlegung(QStringLiteral("3000,3000"));
    schiene.GetBefestigerKoords().Insert({-2800, 2500, 0});
    schiene.GetModuleClampKoords().Insert({-1300, 2500, 0});
    schiene.GetModuleEndClampKoords().Insert({-3016, 2500, 0}, poLeft);
    schiene.GetDehnungslueckenKoords().Insert({0, 2500, 0}, 7);
    planung.GetKreuzSchienen().Insert({0, 3000, 0}, {0, 0, 0}, false);
    planung.GetToteBereiche().Insert({900, 4000, 0}, {1500, 3000, 0}, tbSchornstein, 800).SetBreiteUnten(600);
    planung.GetAdapterList().Add().SetTyp(atQuerKurzOben);
    planung.GetSchienenverbinder().Add().SetAusrichtung(varVertikal);
    planung.GetRutschsicherungen().Insert({-2000, 600, 0});
    const TBeschriftungstyp label = planung.GetBeschriftungen().addItem();
    label.SetBeschriftung(QStringLiteral("Schiene Lage 2"));
    label.GetKoords().addKoord().SetFlag71(6);

    // The zones are built in a list of their own that ends with this function, so the planning
    // must not depend on it afterwards.
    ModelRecords zonen;
    const TUBereich zone = TUDachLasten(&zonen.list).addBereich();
    zone.SetDescription(ddEckbereichTraufeLinks);
    zone.SetBezeichnung(QStringLiteral("G"));
    zone.SetCenterPoint({-2500, -2500, 0});
    zone.getPunktListe().addPunkt(-4500, -3500, 0);
    zone.getPunktListe().addPunkt(-3500, -3500, 0);
    planung.SetBereiche(TUDachLasten(&zonen.list));
    // The results go to the planning's zone, fetched again after SetBereiche, and not to the zone
    // built above.
    const TKonfBereich ergebnis = planung.GetBereiche().getBereich(0);
    ergebnis.SetIsBereichUsed(true);
    ergebnis.SetHakenAuslastung(0.75);
    ergebnis.SetHakenAbstand_ltHaken(3);
    ergebnis.Validate();

    const TStueckListe stueckliste = planung.GetStueckListe();
    stueckliste.Insert(QStringLiteral("S-100"), QStringLiteral("Schiene 3000"), 2, 1, 19.5, 2300, 2,
                       QStringLiteral("Modultragschiene"));
    // An item with an empty item number and zeros among its values has to keep its place: the
    // loaded bill still counts two items.
    stueckliste.Insert(QString(), QStringLiteral("Sonderteil"), 1, 1, 0, 0, 9, QString());
    stueckliste.getItem(0).SetPreis(39);
    stueckliste.Validate();
    planung.Validate();
}

TEST(RoundTripTest, HousePlanningAndBillOfMaterialsThroughAFile)
{
    ModelRecords projekt;
    BuildProject(projekt);
    // The folder and the files in it are removed when dir goes out of scope. Qt replaces the
    // XXXXXX by a unique ending.
    QTemporaryDir dir(TestTempRoot() + QStringLiteral("/model-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    // Both passes save the same project, so the first save must leave it usable for the second.
    for (bool packed : {false, true}) {
        SCOPED_TRACE(packed);
        const QString file =
            dir.filePath(packed ? QStringLiteral("gepackt.tbs") : QStringLiteral("projekt.tbs"));
        ASSERT_TRUE(projekt.list.SaveTo_File(file, packed, QString(), false, 0));
        TUniversalList geladen;
        // The load is not told whether the file is packed; the same call has to read both forms.
        ASSERT_TRUE(geladen.LoadFrom_File(file, QString(), false));
        ExpectSameTree(&projekt.list, &geladen);

        // The typed views read the same values from the loaded records.
        const THausParameterList haus(geladen.SearchObjectByTypID(90000, true));
        EXPECT_EQ(haus.GetDachtyp(), dtSatteldach);
        EXPECT_EQ(haus.GetBefestigungsArt(), baPfetten);
        EXPECT_EQ(haus.DachPunkte()[0], THausParameterList(projekt.list.GetItem(0)).DachPunkte()[0]);
        const TPlanungsParameterList planung(geladen.SearchObjectByTypID(100000, true));
        EXPECT_EQ(planung.GetValidState(), vsValid);
        EXPECT_EQ(planung.GetMindestlaengeKragarmStatik(), 0.0);
        EXPECT_EQ(planung.GetModulstraenge().TotalModulCount(), 4);
        EXPECT_EQ(planung.GetModulstraenge().TotalVisibleModulCount(), 3);
        // The right border is that of the third module, -3000 + 2 * 1700 + 1700 = 2100. With the
        // transparent fourth one it would be 3800.
        EXPECT_EQ(planung.GetModulstraenge().Right(), -3000 + 2 * 1700 + 1700);
        EXPECT_EQ(planung.GetSchienen().getSchiene(0).GetSchienenKoords().GetP1().x, -3000);
        EXPECT_EQ(planung.GetBereiche().getBereich(0).GetDescription(), ddEckbereichTraufeLinks);
        EXPECT_TRUE(planung.GetBereiche().getBereich(0).GetBefestigerValid());
        EXPECT_EQ(planung.GetStueckListe().Count(), 2);
        // The planning comes back valid, while the bill is expected to answer not valid although
        // Validate was called on it before saving.
        EXPECT_FALSE(planung.GetStueckListe().IsValid());
        EXPECT_EQ(planung.GetStueckListe().getItem(0).GetPreis(), 39);
        EXPECT_EQ(planung.GetBeschriftungen()
                      .search(QStringLiteral("Schiene Lage 2"))
                      .GetKoords()
                      .getKoord(0)
                      .GetFlag71(),
                  6);
        EXPECT_EQ(planung.GetSchienenTyp()->GetName(), QStringLiteral("SchienenTyp"));
    }
}

// Besides the equal tree, the image saved from the loaded list must match the first byte for byte,
// so nothing that differs between two lists of equal content may get into it.
TEST(RoundTripTest, APackageLoadsBackToTheSameImage)
{
    ModelRecords projekt;
    BuildProject(projekt);
    const QByteArray image = projekt.list.SaveTo_OleVariant(false, QString(), 0);
    ASSERT_FALSE(image.isEmpty());
    TUniversalList geladen;
    // This load answers a result code and not a bool, so it is compared with lrRead.
    ASSERT_EQ(geladen.LoadFrom_OleVariant(image, QString()), ListImage::lrRead);
    ExpectSameTree(&projekt.list, &geladen);
    EXPECT_EQ(geladen.SaveTo_OleVariant(false, QString(), 0), image);
}

} // namespace
