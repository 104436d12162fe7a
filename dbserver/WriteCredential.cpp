#include "WriteCredential.h"

#include "DatabaseSettings.h"
#include "Exception.h"
#include "Registry.h"
#include "RemoteCaller.h"

#include <QByteArray>

#include <sys/random.h>

#include <cerrno>

#include <cmath>

namespace {
const QString HashValue = QStringLiteral("RemoteWriteCredentialSha256");
} // namespace

int WriteCredential::EstimatedBits(const QString& Credential)
{
    bool digit = false;
    bool lower = false;
    bool upper = false;
    bool other = false;
    for (const QChar c : Credential) {
        const char16_t u = c.unicode();
        digit = digit || (u >= u'0' && u <= u'9');
        lower = lower || (u >= u'a' && u <= u'z');
        upper = upper || (u >= u'A' && u <= u'Z');
        other = other || !((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'));
    }
    const int alphabet = (digit ? 10 : 0) + (lower ? 26 : 0) + (upper ? 26 : 0) + (other ? 33 : 0);
    if (alphabet < 2)
        return 0;
    return static_cast<int>(std::floor(static_cast<double>(Credential.size()) * std::log2(alphabet)));
}

QString WriteCredential::Generate()
{
    QByteArray bytes(32, '\0');
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n =
            ::getrandom(bytes.data() + filled, static_cast<std::size_t>(bytes.size() - filled), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Exception(QStringLiteral("The system's random source cannot be read"));
        }
        filled += n;
    }
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

void WriteCredential::Store(const QString& Credential)
{
    if (EstimatedBits(Credential) < MinimumBits)
        throw Exception(QStringLiteral("The credential holds at most %1 bits, fewer than the %2 a credential "
                                       "needs: generate one")
                            .arg(EstimatedBits(Credential))
                            .arg(MinimumBits));
    if (!Registry::MakePrivate(HKEY_LOCAL_MACHINE))
        throw Exception(QStringLiteral("The registry folder %1 cannot be closed to other users")
                            .arg(Registry::RegistryDir()));
    TRegistry reg(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKey(TDatabaseSettings::RegistryKey(), true)
        || !reg.WriteString(HashValue, RemoteCaller::CredentialHash(Credential)))
        throw Exception(QStringLiteral("The credential cannot be written to %1")
                            .arg(Registry::HiveFile(HKEY_LOCAL_MACHINE)));
}

void WriteCredential::Remove()
{
    TRegistry reg(HKEY_LOCAL_MACHINE);
    if (reg.OpenKey(TDatabaseSettings::RegistryKey(), false) && reg.ValueExists(HashValue)
        && !reg.DeleteValue(HashValue))
        throw Exception(QStringLiteral("The credential cannot be removed from %1")
                            .arg(Registry::HiveFile(HKEY_LOCAL_MACHINE)));
}
