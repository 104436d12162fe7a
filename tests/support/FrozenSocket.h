#pragma once

// A database server that stopped answering: a unix socket that queues the connections and never
// reads them, so a client waits for the server's greeting until its own timeout.

#include <QFile>
#include <QString>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TFrozenSocket
{
public:
    // Listens on Path; IsListening() says whether that worked.
    explicit TFrozenSocket(const QString& Path)
        : FPath(Path)
    {
        const QByteArray path = QFile::encodeName(Path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (std::size_t(path.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        FListener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (FListener < 0
            || ::bind(FListener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || ::listen(FListener, 8) != 0)
            Close();
    }
    ~TFrozenSocket() { Close(); }
    TFrozenSocket(const TFrozenSocket&) = delete;
    TFrozenSocket& operator=(const TFrozenSocket&) = delete;

    bool IsListening() const { return FListener >= 0; }
    const QString& Path() const { return FPath; }

private:
    void Close()
    {
        if (FListener >= 0)
            ::close(FListener);
        FListener = -1;
    }

    QString FPath;
    int FListener = -1;
};
