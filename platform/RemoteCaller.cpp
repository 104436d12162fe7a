#include "RemoteCaller.h"

#include <QCryptographicHash>

namespace {
thread_local bool TRemote = false;
thread_local QString TCredential;
} // namespace

RemoteCaller::TScope::TScope(QString Credential)
    : FPreviousRemote(TRemote)
    , FPreviousCredential(std::move(TCredential))
{
    TRemote = true;
    TCredential = std::move(Credential);
}

RemoteCaller::TScope::~TScope()
{
    TRemote = FPreviousRemote;
    TCredential = std::move(FPreviousCredential);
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

bool RemoteCaller::PresentedCredential(const QString& ExpectedSha256)
{
    const QByteArray expected = ExpectedSha256.trimmed().toLower().toLatin1();
    if (expected.isEmpty() || TCredential.isEmpty())
        return false;
    const QByteArray presented = CredentialHash(TCredential).toLatin1();
    // Compared in full whatever differs first, so the time taken tells nothing of the value.
    if (presented.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < presented.size(); ++i)
        difference |= static_cast<unsigned char>(presented[i] ^ expected[i]);
    return difference == 0;
}
