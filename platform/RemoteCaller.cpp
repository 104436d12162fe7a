#include "RemoteCaller.h"

#include <QCryptographicHash>

namespace {
thread_local bool TRemote = false;
thread_local QString TCredential;
thread_local RemoteCaller::TCredentialCheck TCheck = RemoteCaller::ccNotAsked;
} // namespace

RemoteCaller::TScope::TScope(QString Credential)
    : FPreviousRemote(TRemote)
    , FPreviousCredential(std::move(TCredential))
    , FPreviousCheck(TCheck)
{
    TRemote = true;
    TCredential = std::move(Credential);
    TCheck = ccNotAsked;
}

RemoteCaller::TScope::~TScope()
{
    TRemote = FPreviousRemote;
    TCredential = std::move(FPreviousCredential);
    TCheck = FPreviousCheck;
}

RemoteCaller::TCredentialCheck RemoteCaller::TScope::CredentialCheck() const
{
    return TCheck;
}

bool RemoteCaller::Remote()
{
    return TRemote;
}

QString RemoteCaller::CredentialHash(const QString& Credential)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(Credential.toUtf8(), QCryptographicHash::Sha256).toHex());
}

namespace {
// Whether the credential presented is the one expected, in constant time.
bool Matches(const QString& ExpectedSha256)
{
    const QByteArray expected = ExpectedSha256.trimmed().toLower().toLatin1();
    if (expected.isEmpty() || TCredential.isEmpty())
        return false;
    const QByteArray presented = RemoteCaller::CredentialHash(TCredential).toLatin1();
    // Compared in full whatever differs first, so the time taken tells nothing of the value.
    if (presented.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < presented.size(); ++i)
        difference |= static_cast<unsigned char>(presented[i] ^ expected[i]);
    return difference == 0;
}
} // namespace

bool RemoteCaller::PresentedCredential(const QString& ExpectedSha256)
{
    const bool matches = Matches(ExpectedSha256);
    // A call without a credential guesses nothing; one with a credential where none is set up does.
    if (!TCredential.isEmpty())
        TCheck = !matches ? ccRefused : TCheck == ccRefused ? ccRefused : ccAccepted;
    return matches;
}
