#pragma once

// Fetches the postal-code list's package on a worker thread, so a slow or frozen article-database
// server holds no window: the page shows that the list is loading and gets the package, or why it
// failed, on its own thread once the fetch ends. The fetch runs for as long as the server's
// timeout allows; a loader destroyed meanwhile drops its result.

#include <QByteArray>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <functional>

class TPLZListeLader : public QObject
{
public:
    // Runs on a worker thread; a failure is raised (its message becomes the error).
    using TAbruf = std::function<QByteArray()>;
    // Runs on the loader's thread: the package, or an empty one and the error.
    using TFertig = std::function<void(const QByteArray& Paket, const QString& Fehler)>;

    explicit TPLZListeLader(QObject* Parent = nullptr);
    ~TPLZListeLader() override;

    // Starts a fetch; the result of one started before is dropped.
    void Start(TAbruf Abruf, TFertig Fertig);
    bool Laeuft() const { return FWatcher.isRunning(); }

private:
    struct TErgebnis
    {
        QByteArray Paket;
        QString Fehler;
    };
    QFutureWatcher<TErgebnis> FWatcher;
    TFertig FFertig;
};
