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
// Why the credential is refused, in one sentence; empty when it holds MinimumBits by Strength.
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
