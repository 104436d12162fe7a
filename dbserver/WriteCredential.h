#pragma once

// The credential that lets a caller through the gateway change the article tables. The server keeps
// only its SHA-256 (RemoteWriteCredentialSha256); an unsalted hash is safe to keep only because the
// credential is long and random enough that it cannot be searched from its hash, so a weaker one is
// refused.

#include <QString>
#include <QStringList>

namespace WriteCredential {
constexpr int MinimumBits = 128;

// An upper bound of the bits a credential holds: its length times the bits of a character drawn
// from the classes it uses (digits, lower case, upper case, other).
int EstimatedBits(const QString& Credential);

// What a guesser would try first: the bits left once repeats, runs, sequences (abc, 4321, rows of
// the keyboard) and common passwords count as one character each, and what was found.
struct TStrength
{
    int Bits = 0;
    QStringList Findings;
};
TStrength Strength(const QString& Credential);
// What the maintained estimator (zxcvbn) makes of the credential: the bits of the tries a guesser
// who knows words, names, dates, keyboard patterns, repeats and sequences needs (log2), and what it
// found. The system's own names count as words, and signs typed with shift as their digits (a walk
// along the keyboard with shift held is still that walk).
struct TEstimate
{
    double Bits = 0;
    QStringList Findings;
};
TEstimate Estimate(const QString& Credential);
// The estimator counts some of the chance patterns of a random credential (a date among random
// digits, a short word among random letters) as a guesser's, so it gives a random credential of 128
// bits some 85 to 133: a credential whose estimate keeps at least this share of its bits by length
// and kinds of characters (EstimatedBits) is taken as random. Made-up ones keep less than half
// (a passphrase, dates, names, a keyboard walk: 0.25 to 0.47).
constexpr double RandomShare = 0.55;
// Why the credential is refused, in one sentence; empty when it is taken: it holds MinimumBits by its
// length and kinds of characters, and the estimator gives it MinimumBits too or finds it random.
QString Weakness(const QString& Credential);
// A credential of 256 bits from the system's random source, as 43 characters of URL-safe base64.
QString Generate();
// Keeps the credential's hash in the machine's hive, which is closed to everyone but its owner
// first. Raises Exception (with the Weakness) when the credential is too weak, or when the hive
// cannot be written.
void Store(const QString& Credential);
// Takes the hash away: nobody may change the tables remotely any more.
void Remove();
} // namespace WriteCredential
