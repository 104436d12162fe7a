// The map query against a small service of ours on 127.0.0.1 that answers with the XML files kept
// beside these tests: request encoding, the results, every failure path and the time limit.
#include "MapQueryPresenter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

QByteArray Answer(const char* name)
{
    QFile file(QStringLiteral(TALBRIX_TEST_DATA_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fake service: answers each interface with the file set for it, or stays silent, or fails.
class FakeMapService
{
public:
    FakeMapService()
    {
        const auto serve = [this](const char* kind) {
            return [this, kind](const httplib::Request& req, httplib::Response& res) {
                std::string file;
                {
                    std::lock_guard lock(mutex);
                    targets.push_back(req.target);
                    queries.push_back(req.params);
                    file = kind[0] == 'g' ? geocodeFile : elevationFile;
                }
                if (file == "silent") {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                    return;
                }
                if (file == "error") {
                    res.status = 500;
                    return;
                }
                const QByteArray body = Answer(file.c_str());
                res.set_content(body.toStdString(), "application/xml");
            };
        };
        server.Get("/maps/api/geocode/xml", serve("geocode"));
        server.Get("/maps/api/elevation/xml", serve("elevation"));
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 200 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~FakeMapService()
    {
        server.stop();
        thread.join();
    }

    MapQuery::TSettings Settings() const
    {
        MapQuery::TSettings s;
        s.Service = QStringLiteral("http://127.0.0.1:%1").arg(port);
        s.PresetAddress = QStringLiteral("Marktplatz 1 Amberg");
        s.TimeoutSeconds = 1;
        return s;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::string geocodeFile = "geocode_ok.xml";
    std::string elevationFile = "elevation_ok.xml";
    std::vector<std::string> targets;
    std::vector<httplib::Params> queries;
};

class RecordingMapView : public IMapView
{
public:
    void LoadPage(const QString& Html) override { pages << Html; }
    void RunScript(const QString& Script) override { scripts << Script; }
    QStringList pages;
    QStringList scripts;
};

class MapQueryTest : public ::testing::Test
{
protected:
    FakeMapService service;
    RecordingMapView view;
    TMapQueryPresenter presenter{service.Settings(), &view};
};

TEST(MapQueryRequest, AddressIsEncodedSoItCannotChangeTheRequest)
{
    EXPECT_EQ(MapQuery::EncodeAddress(QStringLiteral("Hauptstraße 5 Berlin")),
              QByteArray("Hauptstrasse+5+Berlin"));
    EXPECT_EQ(MapQuery::EncodeAddress(QStringLiteral("A&B#c=d")), QByteArray("A%26B%23c%3Dd"));
    EXPECT_EQ(MapQuery::GeocodeTarget(QStringLiteral("Köln")),
              QByteArray("/maps/api/geocode/xml?sensor=false&address=K%C3%B6ln"));
    EXPECT_EQ(MapQuery::ElevationTarget(52.5, -1.25),
              QByteArray("/maps/api/elevation/xml?sensor=false&locations=52.5,-1.25"));
}

TEST(MapQueryRequest, MarkerTitleIsAStringLiteral)
{
    const QString script =
        MapQuery::SetLocationScript(52.5, 13.25, QStringLiteral("A \"B\" \\ C');alert(1);//"), 17);
    ASSERT_TRUE(script.startsWith(QStringLiteral("setLocation(52.5, 13.25, ")));
    ASSERT_TRUE(script.endsWith(QStringLiteral(", 17);")));
    // The third argument reads back as exactly the title.
    const QString literal = script.mid(25, script.size() - 25 - 6);
    const QJsonArray back = QJsonDocument::fromJson(("[" + literal + "]").toUtf8()).array();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].toString(), QStringLiteral("A \"B\" \\ C');alert(1);//"));
}

TEST(MapQueryRequest, MapPageOffersItsTwoFunctions)
{
    const QString html = MapQuery::MapPageHtml(QStringLiteral("https://maps.example.test"));
    EXPECT_TRUE(html.contains(QStringLiteral("function initialize()")));
    EXPECT_TRUE(html.contains(QStringLiteral("function setLocation(breitengrad, laengengrad, titel, zoom)")));
    EXPECT_TRUE(html.contains(QStringLiteral("https://maps.example.test:443/maps/api/js?sensor=false")));
    EXPECT_TRUE(html.contains(QStringLiteral("map_canvas")));
}

TEST_F(MapQueryTest, ShowPresetsTheAddressAndLoadsTheMap)
{
    presenter.Show();
    EXPECT_EQ(presenter.State().AdressEingabe, QStringLiteral("Marktplatz 1 Amberg"));
    EXPECT_EQ(view.pages.size(), 1);
    EXPECT_FALSE(presenter.State().OkEnabled);
}

TEST_F(MapQueryTest, SuccessFillsTheFiveResultsAndEnablesOk)
{
    presenter.Show();
    presenter.Search(QStringLiteral("Hauptstraße 5 Berlin"));
    ASSERT_EQ(service.targets.size(), 2u);
    EXPECT_EQ(service.targets[0], "/maps/api/geocode/xml?sensor=false&address=Hauptstrasse+5+Berlin");
    EXPECT_EQ(service.targets[1], "/maps/api/elevation/xml?sensor=false&locations=52.5170365,13.3888599");
    EXPECT_EQ(presenter.Adresse(), QStringLiteral("Hauptstraße 5, 10117 Berlin & Mitte, Deutschland"));
    EXPECT_EQ(presenter.Postleitzahl(), QStringLiteral("10117"));
    EXPECT_DOUBLE_EQ(presenter.Breitengrad(), 52.5170365);
    EXPECT_DOUBLE_EQ(presenter.Laengengrad(), 13.3888599);
    EXPECT_DOUBLE_EQ(presenter.Gelaendehoehe(), 452.3);
    const auto& s = presenter.State();
    EXPECT_EQ(s.Status, QStringLiteral("OK"));
    EXPECT_EQ(s.Farbe, TMapQueryPresenter::sfOk);
    EXPECT_TRUE(s.OkEnabled);
    EXPECT_EQ(s.Gelaendehoehe, QStringLiteral("452.3 m"));
    EXPECT_EQ(s.AdressEingabe, presenter.Adresse());
    ASSERT_EQ(view.scripts.size(), 1);
    EXPECT_TRUE(
        view.scripts[0].startsWith(QStringLiteral("setLocation(52.5170365, 13.3888599, \"Hauptstraße 5")));
    EXPECT_TRUE(view.scripts[0].endsWith(QStringLiteral(", 17);")));
}

TEST_F(MapQueryTest, AnAmpersandAddsNoQueryKey)
{
    presenter.Search(QStringLiteral("A&B"));
    ASSERT_FALSE(service.queries.empty());
    const httplib::Params& params = service.queries[0];
    EXPECT_EQ(params.size(), 2u);
    ASSERT_EQ(params.count("address"), 1u);
    EXPECT_EQ(params.find("address")->second, "A&B");
}

TEST_F(MapQueryTest, AnswerWithoutPostalCodeLeavesItEmpty)
{
    service.geocodeFile = "geocode_no_postal_code.xml";
    presenter.Search(QStringLiteral("Zugspitze"));
    EXPECT_TRUE(presenter.Postleitzahl().isEmpty());
    EXPECT_TRUE(presenter.State().OkEnabled);
}

TEST_F(MapQueryTest, FailuresShowRedAndKeepOkDisabled)
{
    const struct
    {
        const char* geocode;
        const char* elevation;
        const char* status; // start of the status text
        bool coordinates;   // shown although the search failed
    } rows[] = {
        {"geocode_zero_results.xml", "elevation_ok.xml", "ZERO_RESULTS", false},
        {"geocode_without_location.xml", "elevation_ok.xml", "Antwort des Kartendienstes unvollständig",
         false},
        {"error", "elevation_ok.xml", "Kartendienst antwortet mit HTTP 500", false},
        {"geocode_ok.xml", "elevation_denied.xml", "REQUEST_DENIED", true},
        {"geocode_ok.xml", "geocode_without_location.xml", "Antwort des Kartendienstes unvollständig", true},
    };
    for (const auto& r : rows) {
        service.geocodeFile = r.geocode;
        service.elevationFile = r.elevation;
        presenter.Search(QStringLiteral("Hauptstraße 5 Berlin"));
        const auto& s = presenter.State();
        EXPECT_TRUE(s.Status.startsWith(QString::fromUtf8(r.status))) << qPrintable(s.Status);
        EXPECT_EQ(s.Farbe, TMapQueryPresenter::sfFehler) << r.geocode;
        EXPECT_FALSE(s.OkEnabled) << r.geocode;
        EXPECT_TRUE(s.Gelaendehoehe.isEmpty()) << r.geocode;
        EXPECT_EQ(!s.Breitengrad.isEmpty(), r.coordinates) << r.geocode;
    }
}

TEST_F(MapQueryTest, ANewSearchClearsTheOldResultsFirst)
{
    presenter.Search(QStringLiteral("Hauptstraße 5 Berlin"));
    ASSERT_TRUE(presenter.State().OkEnabled);
    std::vector<QString> seen;
    presenter.OnStateChanged = [&] { seen.push_back(presenter.State().Breitengrad); };
    service.geocodeFile = "geocode_zero_results.xml";
    presenter.Search(QStringLiteral("Nirgendwo"));
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.front().isEmpty());
    EXPECT_TRUE(presenter.Adresse().isEmpty());
    EXPECT_TRUE(presenter.Postleitzahl().isEmpty());
}

TEST_F(MapQueryTest, ASilentServiceEndsWithinTheTimeLimit)
{
    service.geocodeFile = "silent";
    const auto start = std::chrono::steady_clock::now();
    presenter.Search(QStringLiteral("Hauptstraße 5 Berlin"));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::milliseconds(1450));
    EXPECT_TRUE(presenter.State().Status.startsWith(QStringLiteral("Kartendienst nicht erreichbar")));
    EXPECT_FALSE(presenter.State().OkEnabled);
}

TEST(MapQuerySettings, NoServiceOrABadOneIsSaidAndNothingIsSent)
{
    for (const char* service : {"", "ftp://127.0.0.1:21", "127.0.0.1:8080", "http://"}) {
        MapQuery::TSettings settings;
        settings.Service = QString::fromLatin1(service);
        TMapQueryPresenter presenter(settings, nullptr);
        presenter.Search(QStringLiteral("Berlin"));
        EXPECT_EQ(presenter.State().Farbe, TMapQueryPresenter::sfFehler) << service;
        EXPECT_FALSE(presenter.State().Status.isEmpty()) << service;
    }
}

TEST(MapQuerySettings, ReadFromTheRegistryWithATimeLimitOfTenSeconds)
{
    MapQuery::TSettings saved;
    saved.Service = QStringLiteral("https://maps.example.test:8443");
    saved.PresetAddress = QStringLiteral("Marktplatz 1 Amberg");
    saved.TimeoutSeconds = 0;
    saved.Save();
    const MapQuery::TSettings loaded = MapQuery::TSettings::Load();
    EXPECT_EQ(loaded.Service, saved.Service);
    EXPECT_EQ(loaded.PresetAddress, saved.PresetAddress);
    EXPECT_EQ(loaded.TimeoutSeconds, 10);
}

} // namespace
