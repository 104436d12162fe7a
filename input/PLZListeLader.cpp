/*
 * Runs a fetch on Qt's global thread pool and hands its package or error text to a callback on the
 * loader's thread. Start gives the watcher the new future, which drops the previous one, though
 * that fetch itself runs on.
 */
#include "PLZListeLader.h"

#include "Exception.h"

#include <QPromise>
#include <QThreadPool>

#include <memory>

TPLZListeLader::TPLZListeLader(QObject* Parent)
    : QObject(Parent)
{
    connect(&FWatcher, &QFutureWatcherBase::finished, this, [this] {
        if (FWatcher.future().resultCount() == 0 || !FFertig)
            return;
        const TErgebnis ergebnis = FWatcher.result();
        FFertig(ergebnis.Paket, ergebnis.Fehler);
    });
}

TPLZListeLader::~TPLZListeLader() = default;

void TPLZListeLader::Start(TAbruf Abruf, TFertig Fertig)
{
    FFertig = std::move(Fertig);
    // Shared with the worker, which may outlive this loader.
    auto promise = std::make_shared<QPromise<TErgebnis>>();
    // Marked as started here, so Laeuft already holds while the job waits for a pool thread.
    promise->start();
    FWatcher.setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, abruf = std::move(Abruf)] {
        TErgebnis ergebnis;
        // An exception must not leave the pool thread, so every kind ends as a text in Fehler.
        try {
            ergebnis.Paket = abruf();
        } catch (const Exception& e) {
            ergebnis.Fehler = e.Message();
        } catch (const std::exception& e) {
            ergebnis.Fehler = QString::fromLocal8Bit(e.what());
        } catch (...) {
            ergebnis.Fehler = QStringLiteral("unbekannter Fehler");
        }
        promise->addResult(std::move(ergebnis));
        promise->finish();
    });
}
