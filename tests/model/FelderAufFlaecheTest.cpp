// Files whose module fields earlier planners stored at a height off the face they are planned on
// (hip faces, the rear half of a trough, a mono-pitch roof's overhang at the top) read with every
// field on its face: the modules, rails and fasteners 50 mm above it in the planning and in every
// configuration, their plan unchanged; a field that lay on its face stays as it was.
#include "FelderAufFlaeche.h"
#include "CADUtilities.h"
#include "FruehereFeldEcken.h"
#include "ModelTestSupport.h"
#include "Modulflaeche.h"
#include "ProjectData.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

// Every point of the layout of a planning: modules, rail ends, fasteners and clamps.
void JederPunkt(const TPlanungsParameterList& Planung, const std::function<void(const TPoint3D&)>& Tue)
{
    const TModulStraenge straenge = Planung.GetModulstraenge();
    for (int i = 0; i < straenge.Count(); ++i)
        for (int j = 0; j < straenge.getModulStrang(i).Count(); ++j)
            Tue(straenge.getModulStrang(i).getModulKoord(j).GetP1());
    for (const TSchienen& liste : {Planung.GetSchienen(), Planung.GetKreuzSchienen()})
        for (int i = 0; liste && i < liste.Count(); ++i) {
            const TSchiene schiene = liste.getSchiene(i);
            Tue(schiene.GetSchienenKoords().GetP1());
            Tue(schiene.GetSchienenKoords().GetP2());
            const THakenKoords haken = schiene.GetBefestigerKoords();
            for (int k = 0; haken && k < haken.Count(); ++k)
                Tue(haken.getHakenKoord(k).GetP1());
            const TModuleClampKoords klemmen = schiene.GetModuleClampKoords();
            for (int k = 0; klemmen && k < klemmen.Count(); ++k)
                Tue(klemmen.getKoord(k).GetP1());
        }
}

std::vector<TPoint3D> Punkte(const TPlanungsParameterList& Planung)
{
    std::vector<TPoint3D> punkte;
    JederPunkt(Planung, [&punkte](const TPoint3D& p) { punkte.push_back(p); });
    return punkte;
}

class FelderAufFlaecheTest : public ::testing::Test
{
protected:
    // A house of the given roof, one field laid from the given corners, and the planning copied as
    // the file's one configuration.
    void Lege(TDachtyp Typ, double Dach, double Walm, const TPoint3D& P1, const TPoint3D& P2)
    {
        const THausParameterList haus = projekt.getHausparameter();
        haus.SetDachtyp(Typ);
        haus.SetDachneigung(Dach);
        haus.SetGiebelneigung(Walm);
        const TPlanungsParameterList planung = projekt.getPlanungsparameter();
        const TModulFeld feld = planung.GetModulFelder().Add();
        feld.GetPVFeldSize().SetP1(P1);
        feld.GetPVFeldSize().SetP2(P2);
        planung.GetPVFeldSize().SetP1(P1);
        planung.GetPVFeldSize().SetP2(P2);
        planung.CreateAllMaterials(haus);
        projekt.getKonfigurationen().addItem()->Assign(*planung.Object(), true, true, 0);
    }

    void SetUp() override
    {
        const THausParameterList haus = projekt.getHausparameter();
        SetStartwerte(haus);
        haus.SetGebaeudebreite(12000);
        haus.SetGebaeudelaenge(16000);
        haus.SetGebaeudehoehe(9000);
        const TPlanungsParameterList planung = projekt.getPlanungsparameter();
        planung.Init();
        planung.SetIsSimpleCalculation(false);
        planung.SetModulausrichtung(marVertikal);
        planung.SetModultyp(records.NewModul(1000, 1640));
        planung.SetAbstandKreuzSchienen(-1);
    }

    ModelRecords records;
    TProjectData projekt;
};

TEST_F(FelderAufFlaecheTest, AFieldStoredOffItsFaceIsReadOntoIt)
{
    // clang-format off
    const struct { const char* Name; TDachtyp Typ; double Dach, Walm; bool Aelter; } faelle[] = {
        {"hip face 30/45", dtWalmdach_Giebelseite, 30, 45, true},
        {"hip face 45/45", dtWalmdach_Giebelseite, 45, 45, true},
        {"hip face 20/35", dtWalmdach_Giebelseite, 20, 35, true},
        {"trough 30", dtTrogdach, 30, 45, true},
        {"mono-pitch 30", dtPultdach, 30, 45, true},
        // A field on its face, as the sample projects and the roof view lay them.
        {"gable 30", dtSatteldach, 30, 45, false},
    };
    // clang-format on
    QTemporaryDir dir(TestTempRoot() + QStringLiteral("/felder-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        projekt.getPlanungsparameter().GetModulFelder().List()->Clear();
        projekt.getKonfigurationen().List()->Clear();
        const THausParameterList haus = projekt.getHausparameter();
        haus.SetDachtyp(fall.Typ);
        haus.SetDachneigung(fall.Dach);
        haus.SetGiebelneigung(fall.Walm);
        TPoint3D p1;
        TPoint3D p2;
        FruehereFeldEcken(haus, 0.8, 0.3, p1, p2);
        if (!fall.Aelter)
            p1 = {-3000, -800 * std::cos(fall.Dach * kGrad),
                  haus.GetGebaeudehoehe() - 800 * std::sin(fall.Dach * kGrad)};
        if (!fall.Aelter)
            p2 = {3000, -5000, 0};
        Lege(fall.Typ, fall.Dach, fall.Walm, p1, p2);
        const std::vector<TPoint3D> vorher = Punkte(projekt.getPlanungsparameter());
        ASSERT_GT(projekt.getPlanungsparameter().GetModulstraenge().TotalModulCount(), 0);
        const QString datei = dir.filePath(QString::fromLatin1(fall.Name) + QStringLiteral(".tbs"));
        ASSERT_TRUE(projekt.SaveToFile(datei));

        TProjectData geladen;
        ASSERT_TRUE(geladen.LoadFromFile(datei));
        EXPECT_EQ(geladen.VerschobeneFelder(), fall.Aelter ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(
            FelderAufFlaeche::Hinweis(geladen.VerschobeneFelder()).contains(QStringLiteral("Modulfeld 1 ")),
            fall.Aelter);
        const THausParameterList h = geladen.getHausparameter();
        const std::vector<TPoint3D> umriss = Modulflaeche::Umriss(h);
        const Modulflaeche::TGefaelle g = Modulflaeche::Gefaelle(h);
        const TPoint3D normale{0, -g.Sin, g.Cos};
        const auto ueberFlaeche = [&](const TPoint3D& p) {
            return CADUtilities::DotProduct(p - umriss[0], normale);
        };
        for (const TPlanungsParameterList& planung :
             {geladen.getPlanungsparameter(), geladen.getKonfigurationen().getItem(0)}) {
            const TKoord feld = planung.GetModulFelder().getItem(0).GetPVFeldSize();
            EXPECT_NEAR(feld.GetP1().z, Modulflaeche::Hoehe(h, feld.GetP1().y), 1e-6);
            const std::vector<TPoint3D> nachher = Punkte(planung);
            ASSERT_EQ(nachher.size(), vorher.size());
            for (std::size_t i = 0; i < nachher.size(); ++i) {
                // In plan where they were; a rail's end lies with the rail 50 mm above the face.
                EXPECT_EQ(nachher[i].x, vorher[i].x);
                EXPECT_EQ(nachher[i].y, vorher[i].y);
            }
            const TModulStraenge straenge = planung.GetModulstraenge();
            for (int i = 0; i < straenge.Count(); ++i)
                for (int j = 0; j < straenge.getModulStrang(i).Count(); ++j)
                    EXPECT_NEAR(ueberFlaeche(straenge.getModulStrang(i).getModulKoord(j).GetP1()), 50, 1e-6);
            const TSchienen schienen = planung.GetSchienen();
            ASSERT_GT(schienen.Count(), 0);
            for (int i = 0; i < schienen.Count(); ++i)
                EXPECT_NEAR(ueberFlaeche(schienen.getSchiene(i).GetSchienenKoords().GetP1()), 50, 1e-6);
        }
    }
}

TEST(FelderAufFlaecheHinweis, NamesTheFieldsFromOne)
{
    EXPECT_TRUE(FelderAufFlaeche::Hinweis({}).isEmpty());
    EXPECT_TRUE(FelderAufFlaeche::Hinweis({0}).startsWith(QStringLiteral("Das Modulfeld 1 lag nicht")));
    EXPECT_TRUE(
        FelderAufFlaeche::Hinweis({0, 2}).startsWith(QStringLiteral("Die Modulfelder 1, 3 lagen nicht")));
}

} // namespace
