// The postal-code list's fetch on a worker thread: the caller's event loop keeps turning while it
// waits, the result or the error comes back on the caller's thread, and a loader gone meanwhile
// drops it.
#include "PLZListeLader.h"
#include "Exception.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <future>

namespace {

TEST(PLZListeLader, TheResultComesBackOnTheCallersThreadWhileItsEventsGoOn)
{
    // The fetch blocks on this promise, so it cannot end before the test has watched the caller's
    // events run. A shared_future is used because it can be copied into the lambda, whereas a
    // plain future would make the lambda move-only.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    QThread* fetchThread = nullptr;
    TPLZListeLader loader;
    int calls = 0;
    QByteArray package;
    QString error;
    QThread* resultThread = nullptr;
    loader.Start(
        [&fetchThread, released] {
            fetchThread = QThread::currentThread();
            released.wait();
            return QByteArray("rows");
        },
        [&](const QByteArray& Paket, const QString& Fehler) {
            ++calls;
            package = Paket;
            error = Fehler;
            resultThread = QThread::currentThread();
        });
    EXPECT_TRUE(loader.Laeuft());
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(5);
    // Three ticks of the 5 ms timer can only arrive if Start has returned and this thread still
    // handles events while the fetch is blocked. The callback must not have run by then.
    EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 3; })) << "the caller's events stand still";
    EXPECT_EQ(calls, 0);

    release.set_value();
    // ASSERT rather than EXPECT: the worker writes fetchThread without a lock, and it may be read
    // here only once the callback shows that the fetch is over.
    ASSERT_TRUE(QTest::qWaitFor([&calls] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(package, QByteArray("rows"));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(resultThread, QThread::currentThread());
    EXPECT_NE(fetchThread, QThread::currentThread());
    EXPECT_FALSE(loader.Laeuft());
}

TEST(PLZListeLader, AFailureOfTheFetchIsItsMessage)
{
    TPLZListeLader loader;
    // Both variables start with values the callback must overwrite. The wait ends when the text
    // changes, and the stale package shows that a failure hands over an empty one.
    QString error = QStringLiteral("none yet");
    QByteArray package("stale");
    loader.Start([]() -> QByteArray { throw Exception(QStringLiteral("Cannot open the article database")); },
                 [&](const QByteArray& Paket, const QString& Fehler) {
                     package = Paket;
                     error = Fehler;
                 });
    ASSERT_TRUE(QTest::qWaitFor([&error] { return error != QStringLiteral("none yet"); }));
    EXPECT_EQ(error, QStringLiteral("Cannot open the article database"));
    EXPECT_TRUE(package.isEmpty());
}

TEST(PLZListeLader, ALaterStartOrALoaderGoneDropsTheResult)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Set from inside the third fetch, so that the test can wait for a worker whose loader no
    // longer exists.
    std::promise<void> fetched;
    QStringList results;
    {
        TPLZListeLader loader;
        loader.Start(
            [released] {
                released.wait();
                return QByteArray("old");
            },
            [&results](const QByteArray& Paket, const QString&) { results << QString::fromLatin1(Paket); });
        loader.Start(
            [] { return QByteArray("new"); },
            [&results](const QByteArray& Paket, const QString&) { results << QString::fromLatin1(Paket); });
        // Only the second fetch can finish here, as the first still waits for release.
        ASSERT_TRUE(QTest::qWaitFor([&results] { return !results.isEmpty(); }));
        EXPECT_EQ(results, QStringList{QStringLiteral("new")});

        loader.Start(
            [released, &fetched] {
                released.wait();
                fetched.set_value();
                return QByteArray("late");
            },
            [&results](const QByteArray& Paket, const QString&) { results << QString::fromLatin1(Paket); });
    }
    // Frees the first and the third fetch together. The loader was destroyed while they were
    // blocked, so a destructor that waited for its worker would hang before this line.
    release.set_value();
    fetched.get_future().wait();
    // Delivers what the workers have posted to this thread by now; the list must still hold "new"
    // alone.
    QCoreApplication::processEvents();
    EXPECT_EQ(results, QStringList{QStringLiteral("new")});
}

} // namespace
