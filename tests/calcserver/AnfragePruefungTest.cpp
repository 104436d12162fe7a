// The calculation refuses what it cannot compute soundly: values that are not finite, outside what
// the planner's pages allow, or unknown enumerations, in every record of the request; and it ends
// with a clear error once its time budget has run out.
#include "AnfragePruefung.h"
#include "CalcTestSupport.h"
#include "CalculationGate.h"
#include "ComSolarCalc_TLB.h"
#include "Gateway.h"
#include "ListImage.h"
#include "ProcessMemory.h"
#include "ProcessorTime.h"
#include "Registry.h"
#include "RemoteWire.h"
#include "RequestWeight.h"
#include "ServerTestEnvironment.h"
#include "WebConnection.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <thread>
#include <utility>
#include <vector>

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

enum TSatz : int
{
    Haus,
    Lasten,
    Planung,
    Exponiert,
    Bolzen
};

struct TFall
{
    const char* Name;
    TSatz Satz;
    std::function<void(TUniversalObject&)> Aendere;
    // A part of the field name the message must carry.
    const char* Feld;
};

void SetzeDouble(TUniversalObject& O, std::int32_t ID, double Wert)
{
    O.SetShortValue_Double(ID, Wert);
}

void SetzeLongInt(TUniversalObject& O, std::int32_t ID, std::int32_t Wert)
{
    O.SetShortValue_LongInt(ID, Wert);
}

// The first module of the first string of the planning.
TUniversalObject& ErstesModul(TUniversalObject& Planung)
{
    return *TPlanungsParameterList(&Planung).GetModulstraenge().getModulStrang(0).getModulKoord(0).Object();
}

const TFall Faelle[] = {
    {"pitch inf", Haus, [](auto& O) { SetzeDouble(O, THausParameterList::idDachneigung, Inf); },
     "Dachneigung"},
    {"pitch NaN", Haus, [](auto& O) { SetzeDouble(O, THausParameterList::idDachneigung, NaN); },
     "Dachneigung"},
    {"pitch 89", Haus, [](auto& O) { SetzeDouble(O, THausParameterList::idDachneigung, 89); }, "Dachneigung"},
    {"roof form 99", Haus, [](auto& O) { SetzeLongInt(O, THausParameterList::idDachtyp, 99); }, "Dachtyp"},
    {"roof form 0", Haus, [](auto& O) { SetzeLongInt(O, THausParameterList::idDachtyp, 0); }, "Dachtyp"},
    {"length negative", Haus, [](auto& O) { SetzeDouble(O, THausParameterList::idGebaeudelaenge, -1); },
     "Gebaeudelaenge"},
    {"rafter spacing 0.25 mm", Haus,
     [](auto& O) {
         SetzeLongInt(O, THausParameterList::idBefestigungsArt, baSparren);
         SetzeDouble(O, THausParameterList::idSparrenAbstand, 0.25);
     },
     "SparrenAbstand"},
    {"rafter spacing 0", Haus,
     [](auto& O) {
         SetzeLongInt(O, THausParameterList::idBefestigungsArt, baSparren);
         SetzeDouble(O, THausParameterList::idSparrenAbstand, 0);
     },
     "SparrenAbstand"},
    {"rafter width 0", Haus, [](auto& O) { SetzeLongInt(O, THausParameterList::idSparrenbreite, 0); },
     "Sparrenbreite"},
    {"rafter height 0", Haus, [](auto& O) { SetzeLongInt(O, THausParameterList::idSparrenhoehe, 0); },
     "Sparrenhoehe"},
    // On a purlin roof the section is the purlins'.
    {"purlin width 0", Haus,
     [](auto& O) {
         SetzeLongInt(O, THausParameterList::idBefestigungsArt, baPfetten);
         SetzeDouble(O, THausParameterList::idPfettenAbstand, 800);
         SetzeLongInt(O, THausParameterList::idSparrenbreite, 0);
     },
     "Hausparameter.Pfettenbreite"},
    {"purlin height 0", Haus,
     [](auto& O) {
         SetzeLongInt(O, THausParameterList::idBefestigungsArt, baPfetten);
         SetzeDouble(O, THausParameterList::idPfettenAbstand, 800);
         SetzeLongInt(O, THausParameterList::idSparrenhoehe, 0);
     },
     "Hausparameter.Pfettenhoehe"},
    {"batten spacing 0", Haus, [](auto& O) { SetzeDouble(O, THausParameterList::idLattenAbstand, 0); },
     "LattenAbstand"},
    {"fastening kind 9", Haus, [](auto& O) { SetzeLongInt(O, THausParameterList::idBefestigungsArt, 9); },
     "BefestigungsArt"},
    {"covering 42", Haus, [](auto& O) { SetzeLongInt(O, THausParameterList::idDachdeckung, 42); },
     "Dachdeckung"},
    {"gust pressure NaN", Lasten,
     [](auto& O) { SetzeDouble(O, TLastParameterBase::idBoeengeschwindigkeitsdruck, NaN); },
     "Boeengeschwindigkeitsdruck"},
    {"gust pressure negative", Lasten,
     [](auto& O) { SetzeDouble(O, TLastParameterBase::idBoeengeschwindigkeitsdruck, -0.5); },
     "Boeengeschwindigkeitsdruck"},
    {"snow inf", Lasten, [](auto& O) { SetzeDouble(O, TLastParameterBase::idSchneeLast, Inf); },
     "SchneeLast"},
    {"snow negative", Lasten, [](auto& O) { SetzeDouble(O, TLastParameterBase::idSchneeLast, -1); },
     "SchneeLast"},
    {"snow reduction 2", Lasten, [](auto& O) { SetzeDouble(O, TLastParameterBase::idSchneeAbminderung, 2); },
     "SchneeAbminderung"},
    {"module x +inf", Planung, [](auto& O) { SetzeDouble(ErstesModul(O), TKoord::idP1, Inf); }, "P1.x"},
    {"module y NaN", Planung, [](auto& O) { SetzeDouble(ErstesModul(O), TKoord::idP1 + 1, NaN); }, "P1.y"},
    {"module far off the roof", Planung, [](auto& O) { SetzeDouble(ErstesModul(O), TKoord::idP1, 1e12); },
     "Modulstraenge"},
    {"field corner -inf", Planung,
     [](auto& O) {
         TPlanungsParameterList(&O).GetPVFeldSize().SetP1({-Inf, 0, 0});
     },
     "P1.x"},
    {"module 0.001 mm", Planung, [](auto& O) { TPlanungsParameterList(&O).GetModultyp().SetBreiteMM(0.001); },
     "BreiteMM"},
    {"module length 0", Planung, [](auto& O) { TPlanungsParameterList(&O).GetModultyp().SetLaengeMM(0); },
     "LaengeMM"},
    {"module weight negative", Planung,
     [](auto& O) { TPlanungsParameterList(&O).GetModultyp().SetGewichtG(-3); }, "GewichtG"},
    {"module orientation 7", Planung,
     [](auto& O) { SetzeLongInt(O, TPlanungsParameterList::idModulausrichtung, 7); }, "Modulausrichtung"},
    {"cross-rail spacing 0", Planung,
     [](auto& O) { SetzeLongInt(O, TPlanungsParameterList::idAbstandKreuzSchienen, 0); },
     "AbstandKreuzSchienen"},
    {"cross-rail spacing 1 mm", Planung,
     [](auto& O) { SetzeLongInt(O, TPlanungsParameterList::idAbstandKreuzSchienen, 1); },
     "AbstandKreuzSchienen"},
    {"no module", Planung, [](auto& O) { TPlanungsParameterList(&O).GetModulstraenge().List()->Clear(); },
     "Planungsparameter.Modulstraenge"},
    {"every module deleted", Planung,
     [](auto& O) {
         const TModulStraenge straenge = TPlanungsParameterList(&O).GetModulstraenge();
         for (int s = 0; s < straenge.Count(); ++s)
             for (int m = 0; m < straenge.getModulStrang(s).Count(); ++m)
                 straenge.getModulStrang(s).getModulKoord(m).SetTransparent(true);
     },
     "Planungsparameter.Modulstraenge"},
    {"orography NaN", Exponiert, [](auto& O) { SetzeDouble(O, TExponierteLage::idTopographieBeiwert, NaN); },
     "TopographieBeiwert"},
    {"substructure thickness inf", Bolzen,
     [](auto& O) { SetzeDouble(O, TStockSchraubenList::idDickeUK, Inf); }, "DickeUK"},
    {"substructure material 9", Bolzen,
     [](auto& O) { SetzeLongInt(O, TStockSchraubenList::idMaterialUK, 9); }, "MaterialUK"},
    {"timber class 99", Bolzen, [](auto& O) { SetzeLongInt(O, TStockSchraubenList::idHolzKlasse, 99); },
     "HolzKlasse"},
};

class AnfragePruefungTest : public ::testing::TestWithParam<TFall>
{
protected:
    // The gable sample's request with one record changed.
    static QByteArray Geaendert(const TFall& Fall)
    {
        TUniversalList paket;
        EXPECT_EQ(
            paket.LoadFrom_OleVariant(SolarCalculation::RequestPackage(*LoadSample(GableSample)), QString()),
            ListImage::lrRead);
        Fall.Aendere(*paket.GetItem(Fall.Satz));
        return paket.SaveTo_OleVariant(true, QString(), 0);
    }

    TCalcFolders folders;
    TNoProgress noProgress;
};

TEST_P(AnfragePruefungTest, IsRefusedAtOnceNamingTheField)
{
    const TFall& fall = GetParam();
    const QByteArray anfrage = Geaendert(fall);
    const auto start = std::chrono::steady_clock::now();
    try {
        SolarCalculation::CalcAllPosibilities(anfrage, 2, 1, noProgress);
        ADD_FAILURE() << "no error";
    } catch (const ECalcError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String(fall.Feld))) << e.Message().toStdString();
        // In the request's language, without a source position.
        EXPECT_FALSE(e.Message().contains(QStringLiteral("Zeile"))) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(QStringLiteral(".cpp"))) << e.Message().toStdString();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// Calls the calculation through the gateway at Url; answers the message of its error, or "no error".
QString FehlerUeberGateway(const QString& Url, const QByteArray& Anfrage)
{
    TWebConnection connection;
    connection.SetURL(Url);
    connection.SetServerGUID(CLASS_SolarCalc.ToString());
    connection.Open();
    QString fehler = QStringLiteral("no error");
    try {
        DispatchInvoke(connection.GetServer().Get(), QStringLiteral("calcAllPosibilities"), {Anfrage, 0, 0});
    } catch (const Exception& e) {
        fehler = e.Message();
    }
    connection.Close();
    return fehler;
}

// The same requests through the gateway on loopback: the error comes back with its message.
class AnfragePruefungGatewayTest : public AnfragePruefungTest
{
protected:
    static void SetUpTestSuite()
    {
        registry = std::make_unique<TServerRegistry>();
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
        gateway = std::make_unique<TGatewayProcess>();
    }
    static void TearDownTestSuite()
    {
        if (gateway) {
            EXPECT_EQ(gateway->Stop(), 0);
        }
        gateway.reset();
        registry.reset();
    }

    static inline std::unique_ptr<TServerRegistry> registry;
    static inline std::unique_ptr<TGatewayProcess> gateway;
};

TEST_P(AnfragePruefungGatewayTest, IsRefusedAtOnceNamingTheField)
{
    ASSERT_TRUE(gateway && gateway->Running());
    const TFall& fall = GetParam();
    const QByteArray anfrage = Geaendert(fall);
    const auto start = std::chrono::steady_clock::now();
    const QString fehler = FehlerUeberGateway(gateway->Url(), anfrage);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(fehler.contains(QLatin1String(fall.Feld))) << fehler.toStdString();
    EXPECT_FALSE(fehler.contains(QStringLiteral(".cpp"))) << fehler.toStdString();
}

std::string FallName(const ::testing::TestParamInfo<TFall>& Info)
{
    std::string name;
    for (const char* c = Info.param.Name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Faelle, AnfragePruefungGatewayTest, ::testing::ValuesIn(Faelle), FallName);

INSTANTIATE_TEST_SUITE_P(Faelle, AnfragePruefungTest, ::testing::ValuesIn(Faelle), FallName);

class AnfrageGrenzenTest : public ::testing::Test
{
protected:
    TCalcFolders folders;
    TNoProgress noProgress;
};

TEST_F(AnfrageGrenzenTest, TheMessageFollowsTheRequestsLanguage)
{
    const TFall fall{"pitch 89", Haus, [](auto& O) { SetzeDouble(O, THausParameterList::idDachneigung, 89); },
                     "Dachneigung"};
    TUniversalList paket;
    ASSERT_EQ(
        paket.LoadFrom_OleVariant(SolarCalculation::RequestPackage(*LoadSample(GableSample)), QString()),
        ListImage::lrRead);
    fall.Aendere(*paket.GetItem(Haus));
    const QByteArray anfrage = paket.SaveTo_OleVariant(true, QString(), 0);
    const std::pair<int, const char*> sprachen[] = {{0, "außerhalb des zulässigen Bereichs von -45 bis 75"},
                                                    {1, "outside the permitted range of -45 to 75"},
                                                    {2, "hors de la plage admise de -45 à 75"},
                                                    {3, "fuera del rango admitido de -45 a 75"},
                                                    {4, "fuori dall'intervallo ammesso da -45 a 75"}};
    for (const auto& [sprache, text] : sprachen) {
        try {
            SolarCalculation::CalcAllPosibilities(anfrage, 2, sprache, noProgress);
            ADD_FAILURE() << "no error";
        } catch (const ECalcError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(text))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Hausparameter.Dachneigung")));
        }
    }
}

// A full calculation without a laid module would prove and list nothing: the message says so, and
// names the field.
TEST_F(AnfrageGrenzenTest, ARequestWithoutModulesIsRefusedSayingSo)
{
    TUniversalList paket;
    ASSERT_EQ(
        paket.LoadFrom_OleVariant(SolarCalculation::RequestPackage(*LoadSample(GableSample)), QString()),
        ListImage::lrRead);
    TPlanungsParameterList(paket.GetItem(Planung)).GetModulstraenge().List()->Clear();
    try {
        SolarCalculation::CalcAllPosibilities(paket.SaveTo_OleVariant(true, QString(), 0), 2, 0, noProgress);
        ADD_FAILURE() << "no error";
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("»Planungsparameter.Modulstraenge« enthält kein Modul."));
    }
}

TEST_F(AnfrageGrenzenTest, ACallBeyondItsBudgetEndsWithAClearError)
{
    const QByteArray anfrage = SolarCalculation::RequestPackage(*LoadSample(GableSample));
    try {
        SolarCalculation::CalcAllPosibilities(anfrage, 2, 1, noProgress, std::chrono::milliseconds(1));
        ADD_FAILURE() << "no error";
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("The calculation exceeded its time limit of 1 s and was stopped."));
    }
    // The budget belongs to the call: the next one runs to its end.
    EXPECT_FALSE(SolarCalculation::CalcAllPosibilities(anfrage, 2, 1, noProgress).isEmpty());
}

// The request of a roof of 200 x 150 m, made once: laying its 10 000 modules takes a while.
const QByteArray& RiesigeAnfrage()
{
    static const QByteArray anfrage = [] {
        auto projekt = LoadSample(GableSample);
        AufRiesigesDach(*projekt);
        return SolarCalculation::RequestPackage(*projekt);
    }();
    return anfrage;
}

// Every step whose work grows with the roof checks the budget: the check of the request, the search,
// the completion with its rail lists, the check of the answer and its packing. So a call on a large
// roof ends with the budget message within a second after its budget, whatever step it is in.
constexpr std::chrono::seconds KurzesBudget{2};
constexpr std::chrono::seconds Nachlauf{1};
// Through the gateway the answer also crosses a process and HTTP, which a busy machine slows; the
// roof's whole calculation would still take many times as long.
constexpr std::chrono::seconds NachlaufUeberGateway{4};

TEST_F(AnfrageGrenzenTest, ALargeRoofEndsWithTheBudgetMessageSoonAfterItsBudget)
{
    const QByteArray& anfrage = RiesigeAnfrage();
    const auto start = std::chrono::steady_clock::now();
    try {
        SolarCalculation::CalcAllPosibilities(anfrage, 2, 0, noProgress, KurzesBudget);
        ADD_FAILURE() << "no error";
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.Message(), AnfragePruefung::Zeitgrenze(0, KurzesBudget.count()));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, KurzesBudget + Nachlauf);
}

// The planner's own layout over a whole mono-pitch face, as the planning page's field over the face
// gives it: at 75° with overhangs of 1 m the field starts off the roof's plane, and a row of 200 m
// grows beyond its field. Both pass the check.
TEST_F(AnfrageGrenzenTest, WholeFacesThePlannerLaysOnSteepAndLongRoofsPassTheCheck)
{
    struct TDach
    {
        double Laenge, Breite, Neigung, Ueberhang;
    };
    for (const TDach d : {TDach{20000, 10000, 75, 1000}, TDach{200000, 10000, 30, 0}}) {
        auto projekt = LoadSample(MonoPitchSample);
        const THausParameterList haus = projekt->getHausparameter();
        haus.SetGebaeudelaenge(d.Laenge);
        haus.SetGebaeudebreite(d.Breite);
        haus.SetDachneigung(d.Neigung);
        haus.SetUeberhangOrt(d.Ueberhang);
        haus.SetUeberhangTraufe(d.Ueberhang);
        haus.SetUeberhangFirst(d.Ueberhang);
        const TPlanungsParameterList planung = projekt->getPlanungsparameter();
        // The catalogue's smallest module.
        planung.GetModultyp().SetBreiteMM(660);
        planung.GetModultyp().SetLaengeMM(1245);
        planung.SetModulausrichtung(marVertikal);
        for (TUniversalList* list : {planung.GetModulFelder().List(), planung.GetModulstraenge().List()})
            list->Clear();
        const double x = d.Laenge / 2 + d.Ueberhang;
        const TKoord feld = planung.GetModulFelder().Add().GetPVFeldSize();
        feld.SetP1({-x, d.Breite / 2 + d.Ueberhang,
                    haus.GetGebaeudehoehe() + d.Ueberhang * std::sin(d.Neigung * std::numbers::pi / 180)});
        feld.SetP2({x, -d.Breite / 2 - d.Ueberhang, 0});
        planung.CreateAllMaterials(haus);
        const TModulStraenge straenge = planung.GetModulstraenge();
        ASSERT_GT(straenge.TotalModulCount(), 500);
        const double ausserhalb = -x - straenge.getModulStrang(0).getModulKoord(0).GetP1().x;
        if (d.Laenge > 100000) {
            EXPECT_GT(ausserhalb, 1000) << "the row no longer grows beyond its field";
        }

        TUniversalList paket;
        ASSERT_EQ(paket.LoadFrom_OleVariant(SolarCalculation::RequestPackage(*projekt), QString()),
                  ListImage::lrRead);
        const TCalcAnfrage anfrage{
            THausParameterList(paket.GetItem(0)),     TLastParameterBase(paket.GetItem(1)),
            TPlanungsParameterList(paket.GetItem(2)), TExponierteLage(paket.GetItem(3)),
            TStockSchraubenList(paket.GetItem(4)),    CalcKataloge::TKatalogQuelle(1)};
        try {
            AnfragePruefung::PruefeAnfrage(anfrage, 0);
        } catch (const ECalcError& e) {
            ADD_FAILURE() << d.Laenge << " x " << d.Breite << " mm at " << d.Neigung
                          << "°: " << e.Message().toStdString();
        }
    }
}

TEST_F(AnfrageGrenzenTest, TheSampleProjectsPassTheCheck)
{
    for (const QString& sample : {GableSample, HipSample, MonoPitchSample})
        EXPECT_NO_THROW(SolarCalculation::CalcAllPosibilities(
            SolarCalculation::RequestPackage(*LoadSample(sample)), 2, 0, noProgress))
            << sample.toStdString();
}
} // namespace

namespace {
TEST(AnfrageGateway, ALargeRoofEndsWithTheBudgetMessageSoonAfterTheGatewaysBudget)
{
    TCalcFolders folders;
    const QByteArray& anfrage = RiesigeAnfrage();
    TServerRegistry registry;
    ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
    TRegistry settings(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(settings.OpenKey(QStringLiteral("Software\\Talbrix\\Gateway"), true));
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("CallBudgetSeconds"), KurzesBudget.count()));
    TGatewayProcess gateway;
    ASSERT_TRUE(gateway.Running());
    const auto start = std::chrono::steady_clock::now();
    const QString fehler = FehlerUeberGateway(gateway.Url(), anfrage);
    EXPECT_LT(std::chrono::steady_clock::now() - start, KurzesBudget + NachlaufUeberGateway);
    EXPECT_TRUE(fehler.contains(AnfragePruefung::Zeitgrenze(0, KurzesBudget.count())))
        << fehler.toStdString();
}

// A stop drains: the call computing when SIGTERM comes gets the answer its calculation gives (here the
// budget's message, as the roof outlasts a short budget), not a message of the stop, and the gateway
// then exits 0.
TEST(AnfrageGateway, OnSigtermTheRunningCallGetsItsOwnAnswerAndTheGatewayExitsZero)
{
    TCalcFolders folders;
    const QByteArray& anfrage = RiesigeAnfrage();
    TServerRegistry registry;
    ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
    TRegistry settings(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(settings.OpenKey(QStringLiteral("Software\\Talbrix\\Gateway"), true));
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("CallBudgetSeconds"), KurzesBudget.count()));
    TGatewayProcess gateway;
    ASSERT_TRUE(gateway.Running());
    const std::chrono::milliseconds leerlauf = ProcessorTime(gateway.ProcessId());
    QString fehler;
    std::atomic<bool> beendet{false};
    std::thread aufruf([&] {
        fehler = FehlerUeberGateway(gateway.Url(), anfrage);
        beendet = true;
    });
    // The call is computing once the gateway has spent half a second of processor time on it: taking
    // the request costs a fraction of that in any build, the calculation of the roof far more.
    const auto gibtAuf = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool rechnet = false;
    while (!beendet && !rechnet && std::chrono::steady_clock::now() < gibtAuf) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        rechnet = ProcessorTime(gateway.ProcessId()) - leerlauf >= std::chrono::milliseconds(500);
    }
    const bool vorherBeendet = beendet;
    EXPECT_EQ(gateway.Stop(), 0);
    aufruf.join();
    ASSERT_FALSE(vorherBeendet) << "the call ended before the gateway was stopped: " << fehler.toStdString();
    ASSERT_TRUE(rechnet) << "the gateway did not compute the call within 60 s";
    EXPECT_TRUE(fehler.contains(AnfragePruefung::Zeitgrenze(0, KurzesBudget.count())))
        << fehler.toStdString();
}
} // namespace

namespace {
// Waits, looking every 20 ms, until the condition holds or the time is up; answers the condition.
bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds patience)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

QByteArray ReadLog(const QString& file)
{
    QFile log(file);
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// A gateway of its own with the calculation server, its log in a file.
class GatewayCalculationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
        ASSERT_TRUE(settings.OpenKey(QStringLiteral("Software\\Talbrix\\Gateway"), true));
    }
    void Start()
    {
        gateway = std::make_unique<TGatewayProcess>(QStringList{}, log);
        ASSERT_TRUE(gateway->Running());
    }

    TCalcFolders folders;
    TServerRegistry registry;
    TRegistry settings{HKEY_LOCAL_MACHINE};
    QTemporaryDir logFolder{TestTempRoot() + QStringLiteral("/gateway-log-XXXXXX")};
    QString log = logFolder.filePath(QStringLiteral("httpsrvr.log"));
    std::unique_ptr<TGatewayProcess> gateway;
};

// The request of a calculation, on a connection of its own from a loopback address (by default the
// system's choice), with extra bytes after it.
int SendCalculation(int port, const QByteArray& body, const std::string& extra = {},
                    const char* from = nullptr)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (from) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        if (::inet_pton(AF_INET, from, &source.sin_addr) != 1
            || ::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0) {
            ::close(fd);
            return -1;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const std::string request = "POST /Scripts/httpsrvr.dll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                "application/x-talbrix-call\r\nContent-Length: "
                                + std::to_string(body.size()) + "\r\n\r\n" + body.toStdString() + extra;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    return fd;
}

TEST_F(GatewayCalculationTest, TheCalculationOfAClientThatClosedItsConnectionStops)
{
    const QByteArray body = RemoteWire::EncodeRequest(
        {CLASS_SolarCalc.ToString(), QStringLiteral("calcAllPosibilities"), {RiesigeAnfrage(), 0, 0}});
    Start();
    const int fd = SendCalculation(gateway->Port(), body);
    ASSERT_GE(fd, 0);
    // Computing once the gateway has spent a second on it (see TheGatewayEndsOnSigtermWhileACallRuns).
    const std::chrono::milliseconds idle = ProcessorTime(gateway->ProcessId());
    ASSERT_TRUE(WaitFor([&] { return ProcessorTime(gateway->ProcessId()) - idle >= std::chrono::seconds(1); },
                        std::chrono::seconds(60)));
    ::close(fd);
    const std::chrono::milliseconds atClose = ProcessorTime(gateway->ProcessId());
    ASSERT_TRUE(WaitFor(
        [&] { return ReadLog(log).contains("a calculation is stopped: its client closed its connection"); },
        std::chrono::seconds(20)));
    // Quiet: less than 30 ms of processor time in 200 ms.
    std::chrono::milliseconds last = ProcessorTime(gateway->ProcessId());
    ASSERT_TRUE(WaitFor(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::chrono::milliseconds now = ProcessorTime(gateway->ProcessId());
            return now - std::exchange(last, now) < std::chrono::milliseconds(30);
        },
        std::chrono::seconds(20)));
    // The roof alone takes tens of seconds; after the close it took less than one.
    EXPECT_LT(last - atClose, std::chrono::seconds(1));
    EXPECT_EQ(gateway->Stop(), 0);
}

// The calculations the log counts as stopped or never started because their client had gone.
int ClientsGone(const QByteArray& log)
{
    int gone = 0;
    QRegularExpressionMatchIterator counts =
        QRegularExpression(QStringLiteral("(\\d+) x client gone (before its turn|while computing)"))
            .globalMatch(QString::fromUtf8(log));
    while (counts.hasNext())
        gone += counts.next().captured(1).toInt();
    return gone;
}

TEST_F(GatewayCalculationTest, CalculationsWhoseClientsClosedAfterSendingAByteMoreStop)
{
    // A byte after the body, left unread, must not hide the close behind it.
    const QByteArray body = RemoteWire::EncodeRequest(
        {CLASS_SolarCalc.ToString(), QStringLiteral("calcAllPosibilities"), {RiesigeAnfrage(), 0, 0}});
    Start();
    std::vector<int> clients;
    const std::chrono::milliseconds idle = ProcessorTime(gateway->ProcessId());
    for (int i = 0; i < 8; ++i) {
        clients.push_back(SendCalculation(gateway->Port(), body, "x"));
        ASSERT_GE(clients.back(), 0);
    }
    ASSERT_TRUE(WaitFor([&] { return ProcessorTime(gateway->ProcessId()) - idle >= std::chrono::seconds(2); },
                        std::chrono::seconds(60)));
    for (const int fd : clients)
        ::close(fd);
    const std::chrono::milliseconds atClose = ProcessorTime(gateway->ProcessId());
    std::chrono::milliseconds last = atClose;
    ASSERT_TRUE(WaitFor(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::chrono::milliseconds now = ProcessorTime(gateway->ProcessId());
            return now - std::exchange(last, now) < std::chrono::milliseconds(30);
        },
        std::chrono::seconds(60)));
    // Eight of these roofs take minutes of processor time; after the close they took a few seconds.
    EXPECT_LT(last - atClose, std::chrono::seconds(8));
    // The log counts such calls per interval; the counts of the last interval are written at the stop.
    EXPECT_EQ(gateway->Stop(), 0);
    EXPECT_EQ(ClientsGone(ReadLog(log)), 8) << ReadLog(log).toStdString();
}

TEST_F(GatewayCalculationTest, EightLargeCalculationsAtOnceStayWithinTheDefaultBound)
{
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("CallBudgetSeconds"), 2));
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("CalculationWaitMs"), 60000));
    Start();
    const QRegularExpressionMatch bound =
        QRegularExpression(QStringLiteral("calculations: \\d+ at once, (\\d+) MiB"))
            .match(QString::fromUtf8(ReadLog(log)));
    ASSERT_TRUE(bound.hasMatch()) << ReadLog(log).toStdString();
    const qint64 boundBytes = bound.captured(1).toLongLong() << 20;
    const qint64 idle = MemoryOf(gateway->ProcessId()).Now;
    std::vector<std::thread> clients;
    for (int i = 0; i < 8; ++i)
        clients.emplace_back([&] { FehlerUeberGateway(gateway->Url(), RiesigeAnfrage()); });
    for (std::thread& client : clients)
        client.join();
    const TProcessMemory after = MemoryOf(gateway->ProcessId());
    EXPECT_LT(after.Peak - idle, boundBytes)
        << "idle " << (idle >> 20) << " MiB, peak " << (after.Peak >> 20) << " MiB";
    EXPECT_EQ(gateway->Stop(), 0);
}

TEST_F(GatewayCalculationTest, LargeCalculationsAtOnceStayWithinTheirBoundAndGiveTheirMemoryBack)
{
    // Each call ends after 2 s of its budget: long enough to take hundreds of megabytes.
    constexpr int BoundMiB = 768;
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("MaxCalculationMiB"), BoundMiB));
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("CallBudgetSeconds"), 2));
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("CalculationWaitMs"), 60000));
    const QByteArray& request = RiesigeAnfrage();
    Start();
    const qint64 idle = MemoryOf(gateway->ProcessId()).Now;
    std::vector<std::thread> clients;
    std::atomic<int> answered{0};
    std::atomic<int> beyondTheBound{0};
    for (int i = 0; i < 8; ++i)
        clients.emplace_back([&] {
            const QString error = FehlerUeberGateway(gateway->Url(), request);
            ++answered;
            if (error.contains(QStringLiteral("memory for calculations")))
                ++beyondTheBound;
        });
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(answered, 8);
    const TProcessMemory after = MemoryOf(gateway->ProcessId());
    // The watch stops a call once the calculations hold more than the bound; memory taken in the
    // step before it looks (200 ms) may pass it.
    EXPECT_LT(after.Peak - idle, qint64(BoundMiB + BoundMiB / 4) << 20)
        << "idle " << (idle >> 20) << " MiB, peak " << (after.Peak >> 20) << " MiB";
    EXPECT_TRUE(WaitFor([&] { return MemoryOf(gateway->ProcessId()).Now - idle < (qint64(256) << 20); },
                        std::chrono::seconds(10)))
        << "idle " << (idle >> 20) << " MiB, now " << (MemoryOf(gateway->ProcessId()).Now >> 20) << " MiB";
    EXPECT_EQ(gateway->Stop(), 0);
    std::printf("%d of 8 calls stopped or refused for the bound; idle %lld MiB, peak %lld MiB\n",
                beyondTheBound.load(), idle >> 20, after.Peak >> 20);
}

TEST_F(GatewayCalculationTest, OneAddressReservingTheBoundLeavesAnotherAddresssCalculationAnswered)
{
    // The large roof with a long name that makes it reserve some gigabyte while it takes little to
    // read, four times from one address; the bound holds two of them, eight compute at once. Before,
    // two of them took the whole bound and another address's calculation waited for room until it
    // was refused.
    TUniversalList paket;
    ASSERT_EQ(paket.LoadFrom_OleVariant(RiesigeAnfrage(), QString()), ListImage::lrRead);
    paket.GetItem(0)->PrepareChildList()->NewItem(0, 0, 0, QString(8 << 20, QLatin1Char('x')));
    const QByteArray body = RemoteWire::EncodeRequest({CLASS_SolarCalc.ToString(),
                                                       QStringLiteral("calcAllPosibilities"),
                                                       {paket.SaveTo_OleVariant(true, QString(), 0), 0, 0}});
    const std::size_t reserved = TCalculationGateConfig{}.Reservation(
        RequestWeight::Of(std::string_view(body.constData(), static_cast<std::size_t>(body.size()))));
    // The other address's calculation: a roof of 40 x 20 m, a request the gateway takes for a
    // calculation.
    const auto projekt = LoadSample(GableSample);
    AufDach(*projekt, 40000, 20000);
    const QByteArray andere = SolarCalculation::RequestPackage(*projekt);
    const QByteArray andererAufruf = RemoteWire::EncodeRequest(
        {CLASS_SolarCalc.ToString(), QStringLiteral("calcAllPosibilities"), {andere, 0, 0}});
    ASSERT_GT(RequestWeight::Of(std::string_view(andererAufruf.constData(),
                                                 static_cast<std::size_t>(andererAufruf.size()))),
              TGateway::LightRequestBytes);
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("MaxCalculations"), 8));
    ASSERT_TRUE(
        settings.WriteInteger(QStringLiteral("MaxCalculationMiB"), static_cast<int>(2 * reserved >> 20) + 1));
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("CalculationWaitMs"), 3000));
    Start();
    std::vector<int> clients;
    const std::chrono::milliseconds idle = ProcessorTime(gateway->ProcessId());
    for (int i = 0; i < 4; ++i) {
        clients.push_back(SendCalculation(gateway->Port(), body, {}, "127.0.0.2"));
        ASSERT_GE(clients.back(), 0);
    }
    ASSERT_TRUE(WaitFor([&] { return ProcessorTime(gateway->ProcessId()) - idle >= std::chrono::seconds(1); },
                        std::chrono::seconds(60)));
    EXPECT_EQ(FehlerUeberGateway(gateway->Url(), andere).toStdString(), "no error");
    // Still computing: the calculation that has its turn has not answered.
    EXPECT_TRUE(std::any_of(clients.begin(), clients.end(), [](int fd) {
        char byte = 0;
        return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
    }));
    for (const int fd : clients)
        ::close(fd);
    EXPECT_EQ(gateway->Stop(), 0);
}
} // namespace
