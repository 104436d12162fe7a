// The map query against a small service of ours on 127.0.0.1 that answers with the XML files kept
// beside these tests: request encoding, the results, every failure path and the time limit.
#include "MapQueryPresenter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A file that can't be opened gives an empty body, which the service then sends with status 200. A
// wrong file name in a test therefore shows up as an incomplete answer in the presenter, not as an
// error here.
QByteArray Answer(const char* name)
{
    QFile file(QStringLiteral(TALBRIX_TEST_DATA_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fake service: answers each interface with the file set for it, or stays silent, or fails.
class FakeMapService
{
public:
    using TParams = std::multimap<std::string, std::string>;

    // The daemon starts in the body, after the mutex and the vectors are built, because its
    // threads may call back at once with this object as their argument.
    FakeMapService()
    {
        // A thread per connection: a silent answer holds only its own client.
        daemon =
            MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_THREAD_PER_CONNECTION, 0, nullptr,
                             nullptr, &FakeMapService::Serve, this, MHD_OPTION_URI_LOG_CALLBACK,
                             &FakeMapService::Target, this, MHD_OPTION_SOCK_ADDR, Loopback(), MHD_OPTION_END);
        // The daemon binds to port 0, so the system picks a free port and it has to be read back
        // here. If the start failed, port stays 0 and the requests of the tests find no service.
        if (daemon)
            port = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
    }
    // Stopping waits for the connection threads, so a handler still asleep in a silent answer ends
    // before the members it uses are destroyed. Such a test takes that much longer to tear down.
    ~FakeMapService()
    {
        if (daemon)
            MHD_stop_daemon(daemon);
    }
    // The daemon holds the address of this object for its callbacks, and a copy would also stop
    // the same daemon twice.
    FakeMapService(const FakeMapService&) = delete;
    FakeMapService& operator=(const FakeMapService&) = delete;

    // The port is known only once the constructor has run. The limit of one second must stay below
    // the 1500 ms that Serve sleeps for a silent answer, or the time limit test would get its
    // answer in time.
    MapQuery::TSettings Settings() const
    {
        MapQuery::TSettings s;
        s.Service = QStringLiteral("http://127.0.0.1:%1").arg(port);
        s.PresetAddress = QStringLiteral("Marktplatz 1 Amberg");
        s.TimeoutSeconds = 1;
        return s;
    }

    MHD_Daemon* daemon = nullptr;
    int port = 0;
    std::mutex mutex;
    std::string geocodeFile = "geocode_ok.xml";
    std::string elevationFile = "elevation_ok.xml";
    // targets holds the raw request lines in order of arrival, queries the decoded parameters of
    // the same requests. The tests read both after Search has returned.
    std::vector<std::string> targets;
    std::vector<TParams> queries;

private:
    static sockaddr* Loopback()
    {
        // Static, so that the pointer stays good after the return. sin_port is left at zero, which
        // asks for a free port, and the loopback address keeps the service unreachable from other
        // machines.
        static sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return reinterpret_cast<sockaddr*>(&address);
    }

    // The target as the client sent it, before the library decodes it.
    static void* Target(void* self, const char* uri, MHD_Connection*)
    {
        auto& service = *static_cast<FakeMapService*>(self);
        const std::lock_guard lock(service.mutex);
        service.targets.emplace_back(uri);
        // The library hands this value to Serve as the initial per-request pointer, which Serve
        // doesn't use.
        return nullptr;
    }

    static MHD_Result Param(void* params, MHD_ValueKind, const char* key, const char* value)
    {
        // The library passes a null value for a key without an equals sign, and a std::string
        // can't be built from null. The multimap keeps repeated keys, so a doubled parameter would
        // show in the count.
        static_cast<TParams*>(params)->emplace(key, value ? value : "");
        return MHD_YES;
    }

    static MHD_Result Serve(void* self, MHD_Connection* connection, const char* url, const char*, const char*,
                            const char*, std::size_t*, void**)
    {
        auto& service = *static_cast<FakeMapService*>(self);
        const std::string path(url);
        std::string file;
        {
            const std::lock_guard lock(service.mutex);
            TParams params;
            MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, Param, &params);
            service.queries.push_back(params);
            // A path other than the geocode one gets the elevation file. The name is copied under
            // the lock, and the lock ends before the sleep below, so a silent answer doesn't block
            // other requests.
            file = path == "/maps/api/geocode/xml" ? service.geocodeFile : service.elevationFile;
        }
        // After the sleep the code goes on and answers as usual, but by then a client with the
        // limit from Settings has given up.
        if (file == "silent")
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const QByteArray body = file == "error" ? QByteArray() : Answer(file.c_str());
        // The body is a local and the response is sent after this function returns, so the library
        // must take its own copy.
        MHD_Response* response =
            MHD_create_response_from_buffer(static_cast<std::size_t>(body.size()),
                                            const_cast<char*>(body.constData()), MHD_RESPMEM_MUST_COPY);
        MHD_add_response_header(response, "Content-Type", "application/xml");
        const MHD_Result queued = MHD_queue_response(connection, file == "error" ? 500 : 200, response);
        // This gives up only the reference held here; the queued response lives on until it has
        // been sent.
        MHD_destroy_response(response);
        return queued;
    }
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
    // The order matters: the presenter takes the port from the running service and the address of
    // the view, and being last it is destroyed first, while both still exist.
    FakeMapService service;
    RecordingMapView view;
    TMapQueryPresenter presenter{service.Settings(), &view};
};

TEST(MapQueryRequest, AddressIsEncodedSoItCannotChangeTheRequest)
{
    // The sharp s is written as ss and blanks become plus signs, while the umlaut in the Köln case
    // below stays and is percent-encoded as its two UTF-8 bytes.
    EXPECT_EQ(MapQuery::EncodeAddress(QStringLiteral("Hauptstraße 5 Berlin")),
              QByteArray("Hauptstrasse+5+Berlin"));
    EXPECT_EQ(MapQuery::EncodeAddress(QStringLiteral("A&B#c=d")), QByteArray("A%26B%23c%3Dd"));
    EXPECT_EQ(MapQuery::GeocodeTarget(QStringLiteral("Köln")),
              QByteArray("/maps/api/geocode/xml?sensor=false&address=K%C3%B6ln"));
    // The comma separates the two coordinates, so the decimals need a point whatever the locale.
    EXPECT_EQ(MapQuery::ElevationTarget(52.5, -1.25),
              QByteArray("/maps/api/elevation/xml?sensor=false&locations=52.5,-1.25"));
}

TEST(MapQueryRequest, MarkerTitleIsAStringLiteral)
{
    const QString script =
        MapQuery::SetLocationScript(52.5, 13.25, QStringLiteral("A \"B\" \\ C');alert(1);//"), 17);
    // This start is 25 characters long and the end checked below 6, the two numbers that cut the
    // title literal out of the script. Another coordinate or zoom changes them.
    ASSERT_TRUE(script.startsWith(QStringLiteral("setLocation(52.5, 13.25, ")));
    ASSERT_TRUE(script.endsWith(QStringLiteral(", 17);")));
    // The third argument reads back as exactly the title.
    const QString literal = script.mid(25, script.size() - 25 - 6);
    // The brackets make the literal a JSON array. If a quote or backslash in the title were not
    // escaped, the text would not parse and the array would be empty.
    const QJsonArray back = QJsonDocument::fromJson(("[" + literal + "]").toUtf8()).array();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].toString(), QStringLiteral("A \"B\" \\ C');alert(1);//"));
}

TEST(MapQueryRequest, MapPageOffersItsTwoFunctions)
{
    const QString html = MapQuery::MapPageHtml(QStringLiteral("https://maps.example.test"));
    EXPECT_TRUE(html.contains(QStringLiteral("function initialize()")));
    EXPECT_TRUE(html.contains(QStringLiteral("function setLocation(breitengrad, laengengrad, titel, zoom)")));
    // The service is given without a port, and the page address carries 443, the default of https.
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
    // Search has made both requests by the time it returns: the geocoding first, then the
    // elevation for the coordinates found by it.
    ASSERT_EQ(service.targets.size(), 2u);
    EXPECT_EQ(service.targets[0], "/maps/api/geocode/xml?sensor=false&address=Hauptstrasse+5+Berlin");
    EXPECT_EQ(service.targets[1], "/maps/api/elevation/xml?sensor=false&locations=52.5170365,13.3888599");
    // XML text can't hold a bare ampersand, so the plain one here shows that the entity was
    // decoded.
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
    // The entry field now holds the address the service found, in place of what was typed.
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
    const FakeMapService::TParams& params = service.queries[0];
    // The two keys are sensor and address. Sent unencoded, the entry would give three: sensor,
    // address with the value A, and B.
    EXPECT_EQ(params.size(), 2u);
    ASSERT_EQ(params.count("address"), 1u);
    EXPECT_EQ(params.find("address")->second, "A&B");
}

TEST_F(MapQueryTest, AnswerWithoutPostalCodeLeavesItEmpty)
{
    service.geocodeFile = "geocode_no_postal_code.xml";
    presenter.Search(QStringLiteral("Zugspitze"));
    EXPECT_TRUE(presenter.Postleitzahl().isEmpty());
    // A missing postal code is no failure, unlike a missing location, which ends the search in the
    // table below.
    EXPECT_TRUE(presenter.State().OkEnabled);
}

TEST_F(MapQueryTest, FailuresShowRedAndKeepOkDisabled)
{
    // The first three rows fail at the geocoding, so there are no coordinates to show. The last
    // two get past it and fail at the elevation, so the coordinates stay visible while OK remains
    // disabled. The last row answers the elevation request with a geocode file, which holds no
    // elevation.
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
    // Set only after the first search, so the first entry belongs to the second one. It must
    // already be empty: the old coordinates are gone at the first notification, not just when the
    // failure arrives.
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
    // The steady clock is used because a change of the system time can't distort the measured
    // span.
    const auto start = std::chrono::steady_clock::now();
    presenter.Search(QStringLiteral("Hauptstraße 5 Berlin"));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The search gives up at its limit of a second; a busy machine may add to that, a search
    // without a limit would wait for the service for good.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    EXPECT_TRUE(presenter.State().Status.startsWith(QStringLiteral("Kartendienst nicht erreichbar")));
    EXPECT_FALSE(presenter.State().OkEnabled);
}

TEST(MapQuerySettings, NoServiceOrABadOneIsSaidAndNothingIsSent)
{
    // Besides the empty setting these are a wrong scheme, an address without a scheme and a scheme
    // without a host.
    for (const char* service : {"", "ftp://127.0.0.1:21", "127.0.0.1:8080", "http://"}) {
        MapQuery::TSettings settings;
        settings.Service = QString::fromLatin1(service);
        // There is no view here, so the refusal has to work without one.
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
    // A stored limit of 0 is not taken over: Load gives 10 seconds instead, while the other two
    // values come back as saved.
    saved.TimeoutSeconds = 0;
    saved.Save();
    const MapQuery::TSettings loaded = MapQuery::TSettings::Load();
    EXPECT_EQ(loaded.Service, saved.Service);
    EXPECT_EQ(loaded.PresetAddress, saved.PresetAddress);
    EXPECT_EQ(loaded.TimeoutSeconds, 10);
}

} // namespace
