// setPLZListe and getPLZListe of 10 000 postal-code rows on SQLite and on MariaDB. The MariaDB cases
// need a server: start one with scripts/mariadb-private and name its socket in
// TALBRIX_BENCH_MARIADB_SOCKET (root without a password, as that script sets it up).
#include "ComDBConnTalbrix_TLB.h"
#include "PLZListe.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int Rows = 10000;

// Builds one package of Rows postal-code records, the same on each call, so that both engines get
// equal input.
QByteArray ZonePackage()
{
    TPLZList list;
    for (int i = 0; i < Rows; ++i) {
        const TPLZBereich row = list.addItem();
        // The product is taken modulo 89999 before 10000 is added. With i up to 9999 it reaches at
        // most 69993, so it doesn't wrap and the codes are distinct: row 0 gets 10000, row 1 gets
        // 10007, row 9999 gets 79993.
        row.SetPLZ(QStringLiteral("%1").arg(10000 + i * 7 % 89999, 5, 10, QLatin1Char('0')));
        row.SetStadtName(QStringLiteral("Stadt %1").arg(i));
        row.SetBL(QStringLiteral("BY"));
        // Integer division puts 50 neighbouring rows into one district, which makes 200 districts
        // for 10000 rows.
        row.SetLandkreis(QStringLiteral("Landkreis %1").arg(i / 50));
        row.SetWLZ(QStringLiteral("2"));
        row.SetSLZ(QStringLiteral("1a"));
        row.SetFussnote3(i % 3 == 0);
    }
    return list.SaveTo_OleVariant(true, QString(), 0);
}

// Points the server at the engine; false when it is not at hand.
bool UseEngine(const char* engine)
{
    const QString socket = qEnvironmentVariable("TALBRIX_BENCH_MARIADB_SOCKET");
    const bool maria = QLatin1String(engine) == QLatin1String("MariaDB");
    if (maria && socket.isEmpty())
        return false;
    // The named connection stays registered with Qt for the whole process, so later MariaDB cases
    // skip this block. It serves only to create the database named in the registry below.
    if (maria && !QSqlDatabase::contains(QStringLiteral("bench-admin"))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("bench-admin"));
        db.setUserName(QStringLiteral("root"));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
        if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("CREATE DATABASE IF NOT EXISTS omnu_bench")))
            return false;
    }
    // These values are rewritten for each case, because the SQLite and MariaDB cases share one
    // registry and would otherwise find the engine of the case before.
    TRegistry reg(HKEY_LOCAL_MACHINE);
    reg.OpenKey(QStringLiteral("Software\\Talbrix\\ArticleDatabase"), true);
    reg.WriteString(QStringLiteral("Engine"), QLatin1String(engine));
    reg.WriteString(QStringLiteral("Socket"), socket);
    reg.WriteString(QStringLiteral("Database"), QStringLiteral("omnu_bench"));
    return true;
}

void BM_setPLZListe(benchmark::State& state, const char* engine)
{
    if (!UseEngine(engine)) {
        state.SkipWithError("no MariaDB server (TALBRIX_BENCH_MARIADB_SOCKET)");
        return;
    }
    // The package is built ahead of the loop, so only the server call is timed.
    const QVariant package(ZonePackage());
    const ComPtr<IDBConnTalbrix> server = CoDBConnTalbrix::Create();
    for (auto _ : state)
        OleCheck(server->setPLZListe(package));
    // Each iteration handles a whole package, so the reported rate is in rows per second, not
    // calls.
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_getPLZListe(benchmark::State& state, const char* engine)
{
    if (!UseEngine(engine)) {
        state.SkipWithError("no MariaDB server (TALBRIX_BENCH_MARIADB_SOCKET)");
        return;
    }
    const ComPtr<IDBConnTalbrix> server = CoDBConnTalbrix::Create();
    // Stores the rows to be read back, outside the timing, so this case doesn't depend on a set
    // case having run first.
    OleCheck(server->setPLZListe(QVariant(ZonePackage())));
    for (auto _ : state) {
        QVariant package;
        OleCheck(server->getPLZListe(package));
        benchmark::DoNotOptimize(package);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// Wall-clock time is used because a MariaDB server works in its own process, whose processor time
// this one's doesn't include.
BENCHMARK_CAPTURE(BM_setPLZListe, SQLite, "SQLite")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_getPLZListe, SQLite, "SQLite")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_setPLZListe, MariaDB, "MariaDB")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_getPLZListe, MariaDB, "MariaDB")->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before the first TRegistry here, so that the keys written below go under the temporary
    // folder, which is removed when dir goes out of scope.
    qputenv("TALBRIX_REGISTRY_DIR", (dir.path() + QStringLiteral("/registry")).toUtf8());
    TRegistry folders(HKEY_CURRENT_USER);
    folders.OpenKey(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                    true);
    folders.WriteString(QStringLiteral("AppData"), dir.path());
    // Has to succeed before a case calls CoDBConnTalbrix::Create; on failure the program ends with
    // 1 and runs no benchmark.
    if (FAILED(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_DBSERVER_LIB), true)))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
