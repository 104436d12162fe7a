#pragma once

// Helpers shared by the test executables.

#include "LibrarySettings.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// Collects every library message instead of showing it, and restores the settings afterwards.
class MessageCollector
{
public:
    explicit MessageCollector(int answer = 1)
        : FSavedHook(UniObject::MessageHook)
        , FSavedErrors(UniObject::ErrorsAsMessage)
        , FSavedIndex(UniObject::IndexErrorsAsMessage)
        , FSavedValues(UniObject::ShowValueMessages)
    {
        UniObject::MessageHook = [this, answer](const QString& msg, TMsgDlgType, TMsgDlgButtons, int) {
            messages << msg;
            return answer;
        };
    }
    ~MessageCollector()
    {
        UniObject::MessageHook = FSavedHook;
        UniObject::ErrorsAsMessage = FSavedErrors;
        UniObject::IndexErrorsAsMessage = FSavedIndex;
        UniObject::ShowValueMessages = FSavedValues;
    }
    MessageCollector(const MessageCollector&) = delete;
    MessageCollector& operator=(const MessageCollector&) = delete;

    QStringList messages;

private:
    TMessageHook FSavedHook;
    bool FSavedErrors;
    bool FSavedIndex;
    bool FSavedValues;
};

// Bytes written as a hex string with optional blanks, e.g. "15 03 00 00 00".
inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A temporary folder below the test run's folder (TALBRIX_TEST_TMP when set).
inline QString TestTempRoot()
{
    const QString root = qEnvironmentVariable("TALBRIX_TEST_TMP");
    return root.isEmpty() ? QDir::tempPath() : root;
}
