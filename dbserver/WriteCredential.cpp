#include "WriteCredential.h"

#include "DatabaseSettings.h"
#include "Exception.h"
#include "Registry.h"
#include "RemoteCaller.h"

#include <QByteArray>

#include <sys/random.h>
#include <zxcvbn.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {
const QString HashValue = QStringLiteral("RemoteWriteCredentialSha256");

// The passwords people choose most, and the words they build them from, as guessers try them
// first (compared without case and with the usual swaps undone, so p@ssw0rd is password).
const char* const CommonPasswords[] = {
    "password", "passwort", "qwerty",  "qwertz",   "letmein",  "welcome",  "willkommen", "admin",
    "login",    "master",   "dragon",  "monkey",   "football", "fussball", "baseball",   "iloveyou",
    "sunshine", "princess", "shadow",  "superman", "batman",   "trustno1", "starwars",   "whatever",
    "changeme", "default",  "secret",  "geheim",   "hallo",    "hello",    "test",       "guest",
    "root",     "user",     "talbrix", "solar",    "abc123",   "123456",   "111111",     "000000",
    "654321",   "121212",   "qazwsx",  "1q2w3e",   "michael",  "jennifer", "charlie",    "freedom",
    "computer", "internet", "summer",  "sommer",   "winter",   "killer",   "pepper",     "cookie",
    "hunter",   "flower",   "soccer",  "hockey",   "jordan",   "harley",   "ranger",     "daniel",
    "thomas",   "schatz",   "sonne",   "mustang",  "access",   "matrix",   "ninja",      "azerty",
};
// Rows of the keyboards in use here; a run along one counts as one character.
const char* const KeyboardRows[] = {"1234567890", "qwertyuiop", "qwertzuiop", "azertyuiop", "asdfghjkl",
                                    "qsdfghjklm", "zxcvbnm",    "yxcvbnm",    "wxcvbn"};
// The shortest repeat, sequence, keyboard run and common password that count as one character.
constexpr qsizetype ShortestRepeat = 3;
constexpr qsizetype ShortestSequence = 3;
constexpr qsizetype ShortestWord = 4;

// Lower case with the usual swaps of letters for digits and signs undone.
QString Plain(const QString& text)
{
    QString plain = text.toLower();
    for (QChar& c : plain) {
        switch (c.unicode()) {
        case u'0': c = u'o'; break;
        case u'3': c = u'e'; break;
        case u'4':
        case u'@': c = u'a'; break;
        case u'5':
        case u'$': c = u's'; break;
        case u'7': c = u't'; break;
        default: break;
        }
    }
    return plain;
}

// The longest common password at i of the plain text, or 0.
qsizetype CommonPasswordAt(const QString& plain, qsizetype i)
{
    static const QStringList words = [] {
        QStringList plainWords;
        for (const char* word : CommonPasswords)
            plainWords.append(Plain(QLatin1String(word)));
        return plainWords;
    }();
    qsizetype longest = 0;
    for (const QString& word : words)
        if (word.size() > longest && QStringView(plain).mid(i).startsWith(word))
            longest = word.size();
    return longest;
}

// The longest run along a keyboard row, either way, at i of the lower-case text, or 0.
qsizetype KeyboardRunAt(const QString& lower, qsizetype i)
{
    static const QStringList ways = [] {
        QStringList both;
        for (const char* row : KeyboardRows) {
            QString forward = QLatin1String(row);
            QString backward = forward;
            std::reverse(backward.begin(), backward.end());
            both << forward << backward;
        }
        return both;
    }();
    qsizetype longest = 0;
    for (const QString& way : ways)
        for (qsizetype length = std::min(lower.size() - i, way.size()); length > longest; --length)
            if (way.contains(QStringView(lower).mid(i, length))) {
                longest = length;
                break;
            }
    return longest;
}

// The longest sequence of letters or digits going up or down by one at i (abc, 4321), or 0.
qsizetype SequenceAt(const QString& lower, qsizetype i)
{
    if (i + 1 >= lower.size() || !lower[i].isLetterOrNumber())
        return 0;
    const int step = lower[i + 1].unicode() - lower[i].unicode();
    if (step != 1 && step != -1)
        return 0;
    qsizetype end = i + 1;
    while (end + 1 < lower.size() && lower[end + 1].isLetterOrNumber()
           && lower[end + 1].unicode() - lower[end].unicode() == step)
        ++end;
    return end + 1 - i;
}

// The longest text at i that began earlier too (it may overlap itself, as a run of one sign does).
qsizetype RepeatAt(const QString& text, qsizetype i)
{
    qsizetype longest = 0;
    for (qsizetype from = 0; from < i; ++from) {
        qsizetype length = 0;
        while (i + length < text.size() && text[from + length] == text[i + length])
            ++length;
        longest = std::max(longest, length);
    }
    return longest;
}

// Names of this system a guesser tries first, as words.
const char* const OwnWords[] = {"talbrix", "httpsrvr", "kalkora", "omnu",       "brenvik",
                                "solar",   "gateway",  "montage", "credential", nullptr};

// The text with every sign typed with shift on a US or German keyboard put as the key's own digit or
// sign, byte for byte.
QByteArray Unshifted(const QByteArray& text)
{
    static const char shifted[] = "!@#$%^&*()_+{}|:\"<>?~";
    static const char plain[] = "1234567890-=[]\\;',./`";
    QByteArray out = text;
    for (char& c : out)
        if (const char* at = std::strchr(shifted, c); at && c != '\0')
            c = plain[at - shifted];
    return out;
}

QString Quoted(const QString& text);

// The estimate of one way of writing the credential, its findings named from the credential as given.
// What a match of the estimator is, as a finding; empty when it is not worth naming.
const char* FindingOf(const ZxcMatch_t& match)
{
    // Short words and dates turn up in random letters and digits too.
    if (match.Length < 4)
        return nullptr;
    const int type = static_cast<int>(match.Type);
    // A part that comes again is a repeat, whatever the part.
    if (type & MULTIPLE_MATCH)
        return "a repeat of %1";
    switch (type) {
    case DICTIONARY_MATCH:
    case DICT_LEET_MATCH:
    case USER_MATCH:
    case USER_LEET_MATCH: return "the word %1";
    case REPEATS_MATCH: return "a repeat of %1";
    case SEQUENCE_MATCH: return "the sequence %1";
    case SPATIAL_MATCH: return "the keyboard pattern %1";
    case DATE_MATCH: return "the date %1";
    case YEAR_MATCH: return "the year %1";
    default: return nullptr;
    }
}

// The estimate of one way of writing the credential, its findings named from the credential as given.
WriteCredential::TEstimate EstimateOf(const QByteArray& written, const QByteArray& given)
{
    ZxcMatch_t* info = nullptr;
    WriteCredential::TEstimate estimate;
    estimate.Bits = ZxcvbnMatch(written.constData(), const_cast<const char**>(OwnWords), &info);
    for (const ZxcMatch_t* match = info; match; match = match->Next)
        if (const char* kind = FindingOf(*match)) {
            const QString finding = QString::fromLatin1(kind).arg(
                Quoted(QString::fromUtf8(given.mid(match->Begin, match->Length))));
            if (!estimate.Findings.contains(finding))
                estimate.Findings.append(finding);
        }
    ZxcvbnFreeInfo(info);
    return estimate;
}

QString Quoted(const QString& text)
{
    constexpr qsizetype Shown = 24;
    return QStringLiteral("\"%1\"").arg(text.size() > Shown ? text.left(Shown) + QStringLiteral("…") : text);
}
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

WriteCredential::TStrength WriteCredential::Strength(const QString& Credential)
{
    const QString lower = Credential.toLower();
    const QString plain = Plain(Credential);
    TStrength strength;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < Credential.size(); ++characters) {
        // Whatever a guesser tries as one step counts as one character: the longest of them here.
        const qsizetype word = CommonPasswordAt(plain, i);
        const qsizetype row = KeyboardRunAt(lower, i);
        const qsizetype sequence = SequenceAt(lower, i);
        const qsizetype repeat = RepeatAt(lower, i);
        QString finding;
        qsizetype length = 1;
        if (word >= ShortestWord && word >= std::max({row, sequence, repeat})) {
            length = word;
            finding = QStringLiteral("the common password %1");
        } else if (row >= ShortestWord && row >= std::max(sequence, repeat)) {
            length = row;
            finding = QStringLiteral("the keyboard run %1");
        } else if (sequence >= ShortestSequence && sequence >= repeat) {
            length = sequence;
            finding = QStringLiteral("the sequence %1");
        } else if (repeat >= ShortestRepeat) {
            length = repeat;
            finding = QStringLiteral("a repeat of %1");
        }
        if (!finding.isEmpty()) {
            finding = finding.arg(Quoted(Credential.mid(i, length)));
            if (!strength.Findings.contains(finding))
                strength.Findings.append(finding);
        }
        i += length;
    }
    // The bits of so many characters drawn from the classes the credential uses.
    const int upperBound = EstimatedBits(Credential);
    strength.Bits = Credential.isEmpty()
                        ? 0
                        : static_cast<int>(static_cast<double>(upperBound) * static_cast<double>(characters)
                                           / static_cast<double>(Credential.size()));
    return strength;
}

WriteCredential::TEstimate WriteCredential::Estimate(const QString& Credential)
{
    if (Credential.isEmpty())
        return {};
    const QByteArray given = Credential.toUtf8();
    TEstimate estimate = EstimateOf(given, given);
    if (const QByteArray unshifted = Unshifted(given); unshifted != given) {
        // Holding shift is one more try for each pattern.
        TEstimate plain = EstimateOf(unshifted, given);
        plain.Bits += 1;
        if (plain.Bits < estimate.Bits)
            estimate = plain;
    }
    return estimate;
}

QString WriteCredential::Weakness(const QString& Credential)
{
    const int bits = EstimatedBits(Credential);
    const TEstimate estimate = Estimate(Credential);
    if (bits >= MinimumBits
        && (estimate.Bits >= MinimumBits || estimate.Bits >= RandomShare * static_cast<double>(bits)))
        return {};
    // The estimator's findings first, then what the patterns above add.
    TStrength strength = Strength(Credential);
    QStringList findings = estimate.Findings;
    for (const QString& finding : strength.Findings)
        if (!findings.contains(finding))
            findings.append(finding);
    strength.Findings = findings;
    strength.Bits = std::min(strength.Bits, static_cast<int>(estimate.Bits));
    const QString generate = QStringLiteral("generate one (talbrix-credential without arguments)");
    if (Credential.isEmpty())
        return QStringLiteral("The credential is empty, a credential needs %1 bits: %2")
            .arg(MinimumBits)
            .arg(generate);
    if (strength.Findings.isEmpty())
        return QStringLiteral(
                   "The credential holds at most %1 bits, fewer than the %2 a credential needs: %3")
            .arg(strength.Bits)
            .arg(MinimumBits)
            .arg(generate);
    // The first few findings say enough; a long credential may hold many.
    constexpr qsizetype Named = 3;
    QStringList named = strength.Findings.mid(0, Named);
    if (strength.Findings.size() > Named)
        named.append(QStringLiteral("more"));
    const QString last = named.takeLast();
    const QString found =
        named.isEmpty() ? last : named.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return QStringLiteral(
               "The credential is refused: it holds %1, which a guesser tries first; so it holds about "
               "%2 bits, fewer than the %3 a credential needs: %4")
        .arg(found)
        .arg(strength.Bits)
        .arg(MinimumBits)
        .arg(generate);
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
    if (const QString weakness = Weakness(Credential); !weakness.isEmpty())
        throw Exception(weakness);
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
