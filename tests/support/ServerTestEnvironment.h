#pragma once

// A temporary registry with the language server of the build tree registered in it and the build
// tree's data folders entered, and a running gateway program on a free loopback port.

#include "ComServer.h"
#include "TestDataFolders.h"
#include "TestHelpers.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class TServerRegistry
{
public:
    TServerRegistry()
        : FDir(TestTempRoot() + QStringLiteral("/talbrix-com-XXXXXX"))
        , FSaved(qgetenv("TALBRIX_REGISTRY_DIR"))
    {
        qputenv("TALBRIX_REGISTRY_DIR", FDir.path().toUtf8());
        EnterTestDataFolders(FDir.path() + QStringLiteral("/appdata"));
    }
    ~TServerRegistry() { qputenv("TALBRIX_REGISTRY_DIR", FSaved); }
    TServerRegistry(const TServerRegistry&) = delete;
    TServerRegistry& operator=(const TServerRegistry&) = delete;

    static QString LibraryFile() { return QStringLiteral(TALBRIX_LANGSERVER_LIB); }
    HRESULT RegisterLangServer(bool doRegister = true)
    {
        return ComRegistry::RegisterServerFile(LibraryFile(), doRegister);
    }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
    QByteArray FSaved;
};

#ifdef TALBRIX_HTTPSRVR
// The gateway program, started with the test's environment (and so its registry).
class TGatewayProcess
{
public:
    // With an errorLog the gateway's log lines go to that file instead of the test's stderr.
    explicit TGatewayProcess(const QStringList& extraArgs = {}, const QString& errorLog = {})
    {
        FProcess.setProgram(QStringLiteral(TALBRIX_HTTPSRVR));
        FProcess.setArguments(QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                          QStringLiteral("--port"), QStringLiteral("0")}
                              + extraArgs);
        if (errorLog.isEmpty())
            FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        else
            FProcess.setStandardErrorFile(errorLog);
        FProcess.start();
        if (!FProcess.waitForStarted(10000))
            return;
        QByteArray line;
        while (!line.contains('\n') && FProcess.waitForReadyRead(20000))
            line += FProcess.readAll();
        const QRegularExpressionMatch m =
            QRegularExpression(
                QStringLiteral(
                    "^httpsrvr listening on (http://127\\.0\\.0\\.1:(\\d+)/Scripts/httpsrvr\\.dll)"))
                .match(QString::fromUtf8(line));
        if (m.hasMatch()) {
            FUrl = m.captured(1);
            FPort = m.captured(2).toInt();
        }
    }
    ~TGatewayProcess() { Stop(); }
    TGatewayProcess(const TGatewayProcess&) = delete;
    TGatewayProcess& operator=(const TGatewayProcess&) = delete;

    bool Running() const { return FPort > 0 && FProcess.state() == QProcess::Running; }
    int Port() const { return FPort; }
    const QString& Url() const { return FUrl; }
    qint64 ProcessId() const { return FProcess.processId(); }
    // Stops the gateway with SIGTERM; answers its exit code (-1 when it did not end normally).
    int Stop()
    {
        if (FProcess.state() == QProcess::NotRunning)
            return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
        FProcess.terminate();
        if (!FProcess.waitForFinished(20000)) {
            FProcess.kill();
            FProcess.waitForFinished(5000);
            return -1;
        }
        return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
    }

private:
    QProcess FProcess;
    QString FUrl;
    int FPort = 0;
};
#endif
