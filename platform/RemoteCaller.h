#pragma once

// What a server learns of a caller that reached it through the gateway: the gateway marks the
// calls it serves on their thread, with the credential the request presented (if any). A call
// made in process carries no mark. Servers use it to keep writing methods and engine details from
// anonymous remote callers.

#include "PlatformExport.h"

#include <QString>

namespace RemoteCaller {
// What became of the credential a call presented: no server asked for it, or a server that did
// accepted or refused it.
enum TCredentialCheck
{
    ccNotAsked,
    ccAccepted,
    ccRefused,
};

// Marks the calling thread's call as remote while it lives.
class TALBRIX_PLATFORM_EXPORT TScope
{
public:
    explicit TScope(QString Credential);
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

    // Refused once any check of the call refused it; the gateway slows an address's guessing by it.
    TCredentialCheck CredentialCheck() const;

private:
    bool FPreviousRemote;
    QString FPreviousCredential;
    TCredentialCheck FPreviousCheck;
};

TALBRIX_PLATFORM_EXPORT bool Remote();
// The SHA-256 (lower-case hex) of a credential, as the settings keep it.
TALBRIX_PLATFORM_EXPORT QString CredentialHash(const QString& Credential);
// Whether the remote call presented the credential whose SHA-256 (hex) is ExpectedSha256. An empty
// expectation admits nobody.
TALBRIX_PLATFORM_EXPORT bool PresentedCredential(const QString& ExpectedSha256);
} // namespace RemoteCaller
