#pragma once

// The credential that lets a caller through the gateway change the article tables. The server keeps
// only its SHA-256 (RemoteWriteCredentialSha256); an unsalted hash is safe to keep only because the
// credential is long and random enough that it cannot be searched from its hash, so a weaker one is
// refused.

#include <QString>

namespace WriteCredential {
constexpr int MinimumBits = 128;

// An upper bound of the bits a credential holds: its length times the bits of a character drawn
// from the classes it uses (digits, lower case, upper case, other). A credential below MinimumBits
// is refused; one above it may still be guessable when a person chose it, so generate one.
int EstimatedBits(const QString& Credential);
// A credential of 256 bits from the system's random source, as 43 characters of URL-safe base64.
QString Generate();
// Keeps the credential's hash in the machine's hive, which is closed to everyone but its owner
// first. Raises Exception when the credential is too weak or the hive cannot be written.
void Store(const QString& Credential);
// Takes the hash away: nobody may change the tables remotely any more.
void Remove();
} // namespace WriteCredential
