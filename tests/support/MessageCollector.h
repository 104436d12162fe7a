/*
 * Installs a shared message hook for the lifetime of one object, so nested collectors must be
 * destroyed in reverse order of construction.
 */
#pragma once

// Collects the object-list library's messages in a test.

#include "LibrarySettings.h"

#include <QString>
#include <QStringList>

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
        // The hook holds this object's address, so it must not outlive the object; the answer is
        // captured by copy because the parameter ends with the constructor.
        UniObject::MessageHook = [this, answer](const QString& msg, TMsgDlgType, TMsgDlgButtons, int) {
            messages << msg;
            return answer;
        };
    }
    ~MessageCollector()
    {
        UniObject::MessageHook = FSavedHook;
        // The constructor leaves these three flags unchanged, so a test may set them while the
        // collector lives.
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
