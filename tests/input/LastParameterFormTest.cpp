// Smoke tests of the German load page and its two dialogs on screen: the page on a project, the
// mode buttons, a postal-code search and a map query run through the page.
#include "LastParameterForm.h"
#include "ComDBConnTalbrix_TLB.h"
#include "ComServer.h"
#include "DBCustom.h"
#include "FrozenSocket.h"
#include "InputPages.h"
#include "InputTestSupport.h"
#include "NumericEdit.h"
#include "PLZAuswahl.h"
#include "PageCatalogue.h"
#include "Registry.h"
#include "TestHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUuid>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A registry of the test's own whose common files lie in a temporary folder.
class TemporaryFolders
{
public:
    // The old value of the variable is read in the initialiser list, before the body overwrites
    // it.
    TemporaryFolders()
        : FDir(TestTempRoot() + QStringLiteral("/talbrix-input-XXXXXX"))
        , FSaved(qgetenv("TALBRIX_REGISTRY_DIR"))
    {
        // Has to come before the first TRegistry below, so that the keys written there land under
        // the temporary folder.
        qputenv("TALBRIX_REGISTRY_DIR", (FDir.path() + QStringLiteral("/registry")).toUtf8());
        TRegistry machine(HKEY_LOCAL_MACHINE);
        machine.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), true);
        machine.WriteString(QStringLiteral("CommonFilesDir"), FDir.path() + QStringLiteral("/common"));
        // SharedDataDir is asked only after CommonFilesDir has been written, and the folder is
        // made up front so that a list can be saved into it.
        QDir().mkpath(DBCustom::SharedDataDir());
        TRegistry user(HKEY_CURRENT_USER);
        user.OpenKey(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                     true);
        user.WriteString(QStringLiteral("AppData"), FDir.path() + QStringLiteral("/appdata"));
    }
    QString Path() const { return FDir.path(); }
    // The body runs before the members are destroyed, so the variable is put back before FDir
    // deletes the folder it pointed into.
    ~TemporaryFolders() { qputenv("TALBRIX_REGISTRY_DIR", FSaved); }

private:
    QTemporaryDir FDir;
    QByteArray FSaved;
};

// Keeps the HTML and scripts the dialog sends instead of passing them to the base class, so a test
// can count them and no page is really loaded.
class RecordingMapWidget : public TMapWidget
{
public:
    using TMapWidget::TMapWidget;
    void LoadPage(const QString& Html) override { pages << Html; }
    void RunScript(const QString& Script) override { scripts << Script; }
    QStringList pages;
    QStringList scripts;
};

class LastParameterFormTest : public ::testing::Test
{
protected:
    // Saves the rows of the project fixture first, because Init(true) has the page read its list
    // from that file; without the save the page finds no list. A failed ASSERT here leaves only
    // this helper, and the calling test runs on.
    void Open(bool withList = true)
    {
        if (withList) {
            ASSERT_TRUE(p.plzListe.Save(true));
        }
        Init(true);
        QApplication::processEvents();
    }
    // The page on the project, shown; its list from the catalogue file (IsLocal) or the server.
    void Init(bool IsLocal)
    {
        // Set before the page is initialised, so that each page opens in postal-code mode whatever
        // the project held before. A test that wants another mode has to switch after this call.
        p.loads.SetEingabeTyp(wtPLZ);
        TPageContext context;
        context.Project = &p.project;
        context.IsLocal = IsLocal;
        context.Texts = &p.texts;
        // The sheet is the parent. A second call in one test makes another form, and the pointer
        // then names the newest one.
        form = new TLastParameterForm(&sheet);
        // The counter is cleared and the callback attached before Init, so changes reported during
        // Init count too.
        changes = 0;
        form->OnParameterChanged = [this] { ++changes; };
        form->Init(&sheet, context);
        sheet.resize(1000, 600);
        sheet.show();
    }
    // The article database server of the build tree on the given engine and socket.
    // The article database server of the build tree on the given engine, socket and database, with
    // a timeout of 2 s.
    static void UseDatabaseServer(const QString& Engine, const QString& Socket = {},
                                  const QString& Database = QStringLiteral("omnu"))
    {
        // Call this before Init(false) or CoDBConnTalbrix::Create, since the server takes its
        // engine, socket and database from the keys written here. They go to the temporary
        // registry, so each test starts without them.
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_DBSERVER_LIB), true), S_OK);
        TRegistry reg(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Talbrix\\ArticleDatabase"), true));
        reg.WriteString(QStringLiteral("Engine"), Engine);
        reg.WriteString(QStringLiteral("Socket"), Socket);
        reg.WriteString(QStringLiteral("Database"), Database);
        reg.WriteString(QStringLiteral("User"), QStringLiteral("root"));
        // The time bounds in OpenOnASilentServer are built around these 2 s; change them together.
        reg.WriteInteger(QStringLiteral("TimeoutSeconds"), 2);
    }
    // Reads the presenter's state rather than the label, so waiting does not depend on the wording
    // shown.
    bool Loading() const { return form->Presenter()->State().PLZListeLaedt; }

    // Opens the page on a server that does not answer: the page opens at once saying that the list
    // loads, the window's events go on (a timer keeps ticking, the page takes an entry) until the
    // server's timeout ends the fetch, and the page says why with the search off.
    void OpenOnASilentServer(const QString& Why)
    {
        QElapsedTimer clock;
        clock.start();
        Init(false);
        // 1500 ms lies below the timeout of 2000 ms: an Init that waited for the server would take
        // at least 2000 ms and fail here.
        EXPECT_LT(clock.elapsed(), 1500) << "the page waited for the server's timeout of 2 s";
        EXPECT_EQ(form->lblPLZFehler->text(), TLastParameterPresenter::PLZListeLadeText);

        qint64 longestGap = 0;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer timer;
        // restart() returns the milliseconds since the last tick and begins a new count. With a 20
        // ms timer the gaps stay near 20; a window blocked for the whole timeout would leave one
        // of about 2000, well past the limit of 1000 checked below.
        QObject::connect(&timer, &QTimer::timeout,
                         [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        timer.start(20);
        // An entry made while the list is still loading must reach the project at once.
        form->editDEU_Gelaendehoehe->setValue(420);
        EXPECT_EQ(p.loads.GetGelaendehoeheInM(), 420);
        // qWaitFor runs the event loop while it polls, which lets the timer tick and the result of
        // the fetch arrive. The 15 s are only an upper limit; the wait ends as soon as loading
        // does.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Loading(); }, 15000));
        // Guards the test itself: a server that answered or refused at once would end the loading
        // early, and the checks on waiting would prove nothing.
        EXPECT_GT(clock.elapsed(), 1500)
            << "the server answered: " << form->lblPLZFehler->text().toStdString();
        EXPECT_LT(longestGap, 1000) << "the window stood still for the server's timeout";

        const QString text = form->lblPLZFehler->text();
        EXPECT_TRUE(form->lblPLZFehler->isVisible());
        EXPECT_TRUE(text.startsWith(QStringLiteral("Postleitzahlenliste nicht geladen")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(Why)) << text.toStdString();
        // After a failed load only the search stays off, as it has no rows to offer. The map
        // query, locked during loading, is open again.
        EXPECT_FALSE(form->btnPLZ->isEnabled());
        EXPECT_TRUE(form->btnMapQuery->isEnabled());
        EXPECT_TRUE(messages.messages().isEmpty()) << qPrintable(messages.messages().join('\n'));
    }

    // The order of these members matters. The folders come first, so the registry is redirected
    // before the project is built, and they go last. The sheet is destroyed, with the form in it,
    // before the messages and the project that the page still points to.
    TemporaryFolders folders;
    GermanProject p;
    ScriptedMessages messages;
    QWidget sheet;
    TLastParameterForm* form = nullptr;
    int changes = 0;
};

TEST_F(LastParameterFormTest, OpensOnAProjectInPostalCodeMode)
{
    Open();
    EXPECT_TRUE(messages.messages().isEmpty()) << qPrintable(messages.messages().join('\n'));
    EXPECT_TRUE(form->btnDEU_PLZ->isChecked());
    EXPECT_TRUE(form->pnlPLZ->isVisible());
    EXPECT_FALSE(form->pnlMapQuery->isVisible());
    EXPECT_TRUE(form->btnPLZ->isEnabled());
    // In this mode the snow zone comes from the postal code and is locked, while the altitude
    // stays open for entry.
    EXPECT_FALSE(form->cbDEU_SchneelastZone->isEnabled());
    EXPECT_TRUE(form->editDEU_Gelaendehoehe->isEnabled());
    EXPECT_EQ(form->cbDEU_WindLastZone->count(), 8);
    // No zone map of its own: a plain panel that says so, no placeholder picture.
    EXPECT_TRUE(form->KartenImage_DEU->pixmap().isNull());
    EXPECT_EQ(form->KartenImage_DEU->text(), TLastParameterForm::KeineKarte);
    EXPECT_TRUE(form->rbNo->isChecked());
}

// The edits show the loads stored and used, past 5 kN/m² too, and the page names the snow load per
// m² of slope the calculation takes; a site above 1100 m carries the note on the wind study.
TEST_F(LastParameterFormTest, ShowsTheStoredLoadsWhateverTheirSize)
{
    // Zone, altitude and roof pitch are set before Open, so the page has to show what is stored
    // without any entry being made.
    p.loads.SetSLZ(sz3);
    p.loads.SetGelaendehoeheInM(1000);
    p.haus.SetDachneigung(20);
    Open();
    EXPECT_NEAR(p.loads.GetSchneeLast(), 5.486, 5e-4);
    // The stored load is compared to within half a unit of the third decimal, the edit with 5.486
    // almost exactly.
    EXPECT_NEAR(form->editDEU_SchneelastCustom->value(), 5.486, 1e-9);
    // The load per m² of ground, spread over the longer slope: 5.486 * cos 20° = 5.486 * 0.9397,
    // about 5.155 kN/m². LastText formats the expected value, so rounding and decimal sign match
    // those of the page.
    const double slope = p.loads.GetSchneeLast() * std::cos(20 * M_PI / 180);
    EXPECT_EQ(form->editSchneeAufDachflaeche->text(), InputWidgets::LastText(slope));
    EXPECT_FALSE(form->laWindStudie->isVisible());
    // The note is hidden at 1000 m and shown at 1200 m, one site on each side of the 1100 m limit.
    // The altitude goes in through the presenter, so the page must follow a change that no widget
    // made.
    form->Presenter()->SetGelaendehoehe(1200);
    QApplication::processEvents();
    EXPECT_TRUE(form->laWindStudie->isVisible());
}

TEST_F(LastParameterFormTest, ModeButtonsSwitchPanelsAndLocks)
{
    Open();
    form->btnDEU_MapQuery->click();
    EXPECT_TRUE(form->pnlMapQuery->isVisible());
    EXPECT_FALSE(form->pnlPLZ->isVisible());
    // The map query supplies the altitude, so the field that postal-code mode leaves open is
    // locked here.
    EXPECT_FALSE(form->editDEU_Gelaendehoehe->isEnabled());
    EXPECT_EQ(p.loads.GetEingabeTyp(), wtMapQuery);
    form->btnDEU_Manuell->click();
    // Manual mode comes up with the custom wind load chosen, so its edit takes a value without a
    // further click.
    EXPECT_TRUE(form->rbDEU_WindLastCustom->isChecked());
    EXPECT_TRUE(form->editDEU_WindLastCustom->isEnabled());
    form->editDEU_WindLastCustom->setValue(0.9);
    // Compared exactly: the value has to pass from the edit to the project without conversion or
    // rounding.
    EXPECT_EQ(p.loads.GetBoeengeschwindigkeitsdruck(), 0.9);
    // Loads in kilonewtons per square metre: a lower-case k (the SI prefix).
    EXPECT_EQ(form->editDEU_WindLastCustom->suffix(), QStringLiteral(" kN/m²"));
    EXPECT_EQ(form->editDEU_SchneelastCustom->suffix(), QStringLiteral(" kN/m²"));
    form->rbYes->click();
    EXPECT_TRUE(p.loads.GetIsExponiert());
    EXPECT_GT(changes, 0);
}

// On a new project (no zones stored) the wind zone list opens as soon as its radio is checked.
TEST_F(LastParameterFormTest, TheWindZoneRadioOfANewProjectEnablesItsList)
{
    p.loads.SetSLZ(szNone);
    p.loads.SetWLZ(wzNone);
    Open();
    form->btnDEU_Manuell->click();
    // Shows that the list is still locked in manual mode, so that the click on the radio is what
    // opens it.
    ASSERT_FALSE(form->cbDEU_WindLastZone->isEnabled());
    form->rbDEU_WindLastZone->click();
    EXPECT_TRUE(form->cbDEU_WindLastZone->isEnabled());
    // The radios exclude each other: choosing the zone closes the edit for the custom load.
    EXPECT_FALSE(form->editDEU_WindLastCustom->isEnabled());
}

TEST_F(LastParameterFormTest, CursorDownOpensAZoneListWithoutChangingIt)
{
    Open();
    form->btnDEU_Manuell->click();
    QComboBox* list = form->cbDEU_WindLastZone;
    const int zone = list->currentIndex();
    // A plain QComboBox moves to the next entry on this key, which would change the zone and with
    // it the loads. sendEvent delivers the key directly and returns once it is handled, so neither
    // focus nor waiting is needed.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &down);
    EXPECT_TRUE(list->view()->isVisible());
    EXPECT_EQ(list->currentIndex(), zone);
    // Closes the popup, which is a window of its own, before the fixture is torn down.
    list->hidePopup();
}

TEST_F(LastParameterFormTest, PostalCodeSearchThroughTheDialog)
{
    Open();
    // Takes the place of the modal run, which would block the test. The page hands over its
    // dialog, the handler works it and returns whether it was accepted. It must be set before the
    // button is clicked.
    form->ExecSearchPLZ = [](TSearchPLZForm& dialog) {
        dialog.show();
        dialog.editSearch->setText(QStringLiteral("92"));
        // Of the four codes 10117, 26506, 92224 and 83471 only 92224 contains 92.
        EXPECT_EQ(dialog.Filter()->rowCount(), 1);
        dialog.btnOk->click();
        return dialog.result() == QDialog::Accepted;
    };
    form->btnPLZ->click();
    EXPECT_EQ(p.loads.GetPLZ(), QStringLiteral("92224"));
    EXPECT_EQ(form->editDEU_PLZ->text(), QStringLiteral("92224"));
    // Amberg is stored with wind zone 1 and snow zone 2. Wind zone 1 is the first entry, index 0;
    // snow zone 2 stands at index 2 of its list, so the index is not simply the zone less one.
    EXPECT_EQ(form->cbDEU_WindLastZone->currentIndex(), 0);
    EXPECT_EQ(form->cbDEU_SchneelastZone->currentIndex(), 2);
}

TEST_F(LastParameterFormTest, SearchDialogKeepsOkDisabledWhileNoRowIsVisible)
{
    TSearchPLZForm dialog(&p.texts);
    // The dialog works directly on the list in memory, so this test needs neither a saved file nor
    // a page.
    dialog.setPLZList(&p.plzListe);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Suche"));
    EXPECT_EQ(dialog.size(), QSize(537, 432));
    EXPECT_TRUE(dialog.btnOk->isEnabled());
    // Finds Berchtesgaden by its town name, with upper and lower case treated alike.
    dialog.editSearch->setText(QStringLiteral("BERCHT"));
    EXPECT_EQ(dialog.vstPLZList->model()->rowCount(), 1);
    dialog.editSearch->setText(QStringLiteral("xyz"));
    EXPECT_FALSE(dialog.btnOk->isEnabled());
    // Qt ignores click() on a disabled button, so the dialog is neither accepted nor given a
    // postal code.
    dialog.btnOk->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.PLZ.isEmpty());
}

TEST_F(LastParameterFormTest, MissingPostalCodeListIsSaidAndSwitchesTheSearchOff)
{
    Open(false);
    EXPECT_TRUE(form->lblPLZFehler->isVisible());
    EXPECT_TRUE(form->lblPLZFehler->text().contains(QStringLiteral("Postleitzahlenliste")));
    EXPECT_FALSE(form->btnPLZ->isEnabled());
    // Without the list only the search is lost; the altitude can still be entered and is stored.
    form->editDEU_Gelaendehoehe->setValue(400);
    EXPECT_EQ(p.loads.GetGelaendehoeheInM(), 400);
}

TEST_F(LastParameterFormTest, TheServersListArrivesWhileThePageWaitsForIt)
{
    UseDatabaseServer(QStringLiteral("SQLite"));
    // Tables and rows have to be in the database before Init(false) starts the fetch. Save(false)
    // writes to the server, where Save(true) in Open writes the file.
    ASSERT_EQ(CoDBConnTalbrix::Create()->createAllTables(), S_OK);
    ASSERT_TRUE(p.plzListe.Save(false));
    Init(false);
    // These checks come before the wait below, which processes the events, so they see the page
    // while it is still loading.
    EXPECT_TRUE(Loading());
    EXPECT_TRUE(form->lblPLZFehler->isVisible());
    EXPECT_EQ(form->lblPLZFehler->text(), TLastParameterPresenter::PLZListeLadeText);
    EXPECT_FALSE(form->btnPLZ->isEnabled());
    EXPECT_FALSE(form->btnMapQuery->isEnabled());

    ASSERT_TRUE(QTest::qWaitFor([this] { return !Loading(); }, 10000));
    EXPECT_FALSE(form->lblPLZFehler->isVisible()) << form->lblPLZFehler->text().toStdString();
    EXPECT_TRUE(form->btnPLZ->isEnabled());
    EXPECT_TRUE(form->btnMapQuery->isEnabled());
    int rows = 0;
    // The handler only counts the rows offered and returns false, which cancels the search. Four
    // are expected, one for each AddPLZ call in GermanProject.
    form->ExecSearchPLZ = [&rows](TSearchPLZForm& dialog) {
        rows = dialog.vstPLZList->model()->rowCount();
        return false;
    };
    form->btnPLZ->click();
    EXPECT_EQ(rows, 4);
    EXPECT_TRUE(messages.messages().isEmpty()) << qPrintable(messages.messages().join('\n'));
}

TEST_F(LastParameterFormTest, AFrozenServerHoldsNeitherThePageNorItsWindow)
{
    // A local of the test, so the socket stays in place until the page has given up on it.
    const TFrozenSocket frozen(folders.Path() + QStringLiteral("/frozen.sock"));
    ASSERT_TRUE(frozen.IsListening());
    UseDatabaseServer(QStringLiteral("MariaDB"), frozen.Path());
    // Here the attempt already ends at opening the database; in the next test the connection
    // succeeds and the query is what gets no answer.
    OpenOnASilentServer(QStringLiteral("Cannot open the article database"));
}

// The private MariaDB of the test run with the list's table locked by another session: the server
// takes the query and does not answer it.
TEST_F(LastParameterFormTest, AMariaDBThatDoesNotAnswerHoldsNeitherThePageNorItsWindow)
{
    const QString socket = qEnvironmentVariable("TALBRIX_TEST_MARIADB_SOCKET");
    if (socket.isEmpty())
        GTEST_SKIP() << "no private MariaDB server (scripts/test starts one)";
    // A fresh name of omnu_ and 16 hex digits for each run, so that runs sharing a server do not
    // meet, and it needs no quoting in the SQL below.
    const QString name = QStringLiteral("omnu_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
    const QString connection = QStringLiteral("LastParameterFormTest-admin");
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
        admin.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
        admin.setUserName(QStringLiteral("root"));
        ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
        QSqlQuery sql(admin);
        ASSERT_TRUE(sql.exec(QStringLiteral("CREATE DATABASE ") + name))
            << sql.lastError().text().toStdString();
        UseDatabaseServer(QStringLiteral("MariaDB"), socket, name);
        ASSERT_EQ(CoDBConnTalbrix::Create()->createAllTables(), S_OK);
        ASSERT_TRUE(p.plzListe.Save(false));
        // The admin session was opened without a database, so one must be selected before the bare
        // table name below can be found.
        ASSERT_TRUE(sql.exec(QStringLiteral("USE ") + name));
        // Must come after Save: a WRITE lock keeps all other sessions from reading or writing the
        // table, the saving one included. It belongs to this session, which therefore stays open
        // while the page waits.
        ASSERT_TRUE(sql.exec(QStringLiteral("LOCK TABLES SlzWlz WRITE")))
            << sql.lastError().text().toStdString();

        OpenOnASilentServer(QStringLiteral("SlzWlz"));

        // Releases the table before the database is dropped.
        sql.exec(QStringLiteral("UNLOCK TABLES"));
        sql.exec(QStringLiteral("DROP DATABASE ") + name);
        admin.close();
    }
    // Stands after the inner block because Qt wants no QSqlDatabase or QSqlQuery on a connection
    // to be alive when it is removed.
    QSqlDatabase::removeDatabase(connection);
}

// The list of an article database that lacks it, or that cannot be opened: the page says which
// database and what to set, in words, never the database's statement or engine text. MariaDB is the
// private server of the test run.
TEST_F(LastParameterFormTest, AListThatCannotLoadIsToldInWordsNamingTheDatabaseAndWhatToSet)
{
    const QString socket = qEnvironmentVariable("TALBRIX_TEST_MARIADB_SOCKET");
    ASSERT_FALSE(socket.isEmpty()) << "no private MariaDB server (scripts/test starts one)";
    const QString empty = QStringLiteral("omnu_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
    const QString connection = QStringLiteral("LastParameterFormTest-empty");
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
        admin.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
        admin.setUserName(QStringLiteral("root"));
        ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
        QSqlQuery sql(admin);
        ASSERT_TRUE(sql.exec(QStringLiteral("CREATE DATABASE ") + empty))
            << sql.lastError().text().toStdString();
        // Three ways to have no list: an SQLite database in which no tables were created, a
        // MariaDB database created just above and left empty, and one that was never created and
        // so cannot be opened. Why is the reason expected in the text, Which the database it must
        // name.
        const struct
        {
            QString Engine;
            QString Socket;
            QString Database;
            QString Why;
            QString Which;
        } cases[] = {
            // A planner's machine without an article database of its own.
            {QStringLiteral("SQLite"),
             {},
             QStringLiteral("omnu"),
             QStringLiteral("enthält keine Postleitzahlen"),
             QStringLiteral("SQLite-Datei ")},
            {QStringLiteral("MariaDB"), socket, empty, QStringLiteral("enthält keine Postleitzahlen"),
             QStringLiteral("MariaDB-Datenbank %1 auf %2").arg(empty, socket)},
            {QStringLiteral("MariaDB"), socket, QStringLiteral("omnu_none"),
             QStringLiteral("lässt sich nicht öffnen"),
             QStringLiteral("MariaDB-Datenbank omnu_none auf %1").arg(socket)},
        };
        for (const auto& c : cases) {
            // Names the case in the message of a failure, since all three run through the same
            // lines.
            SCOPED_TRACE(c.Which.toStdString());
            UseDatabaseServer(c.Engine, c.Socket, c.Database);
            // Each pass opens a new page, which reads the settings just written, and the checks
            // below look at that one.
            Init(false);
            ASSERT_TRUE(QTest::qWaitFor([this] { return !Loading(); }, 15000));
            const QString text = form->lblPLZFehler->text();
            EXPECT_TRUE(
                text.startsWith(QStringLiteral("Postleitzahlenliste nicht geladen: Die Artikeldatenbank (")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(c.Why)) << text.toStdString();
            EXPECT_TRUE(text.contains(c.Which)) << text.toStdString();
            EXPECT_TRUE(
                text.contains(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Talbrix\\ArticleDatabase")))
                << text.toStdString();
            // Fragments of SQL and of engine errors. The search respects case, so both spellings
            // of the keyword are listed.
            for (const char* raw :
                 {"Select", "SELECT", "no such table", "doesn't exist", "Unable to execute"})
                EXPECT_FALSE(text.contains(QLatin1String(raw))) << text.toStdString();
            EXPECT_FALSE(form->btnPLZ->isEnabled());
        }
        sql.exec(QStringLiteral("DROP DATABASE ") + empty);
        admin.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

TEST_F(LastParameterFormTest, MapQueryDialogShowsItsResultsAndThePageTakesThem)
{
    Open();
    // Must be set before the map button is clicked. The cast in the handler below relies on this
    // factory having made the widget.
    form->MapWidgetFactory = [](QWidget* parent) { return new RecordingMapWidget(parent); };
    form->ExecMapQuery = [](TMapQueryForm& dialog) {
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kartenabfrage"));
        // Showing the dialog loads its map page exactly once.
        EXPECT_EQ(static_cast<RecordingMapWidget*>(dialog.wbKarte)->pages.size(), 1);
        EXPECT_FALSE(dialog.btnOkay->isEnabled());
        // No service is set: the search says so in red and OK stays disabled.
        dialog.edtAdresse->setText(QStringLiteral("Hauptstraße 5 Berlin"));
        dialog.btnSuche->click();
        EXPECT_FALSE(dialog.lblStatus->text().isEmpty());
        EXPECT_EQ(dialog.lblStatus->palette().color(QPalette::Window), QColor(255, 0, 0));
        EXPECT_FALSE(dialog.btnOkay->isEnabled());
        // Cancelling ends the dialog, and the false returned below tells the page to take nothing
        // over: the address stays empty and the map mode stays chosen.
        dialog.btnAbbrechen->click();
        return false;
    };
    form->btnDEU_MapQuery->click();
    form->btnMapQuery->click();
    EXPECT_TRUE(p.loads.GetAdresse().isEmpty());
    EXPECT_TRUE(form->btnDEU_MapQuery->isChecked());
}

TEST(InputPagesTest, TheGermanLoadPageIsRegistered)
{
    // A new catalogue of the test's own, so the entries found can only come from Register.
    TPageCatalogue catalogue;
    InputPages::Register(catalogue);
    EXPECT_TRUE(catalogue.Has(piLastdaten, D));
    EXPECT_TRUE(catalogue.Has(piLastdaten, F));
}

} // namespace
