// Hex digests of texts, as the manager-PIN attestations carry them.
#pragma once

#include <QString>

namespace tavro {

// The lower-case hexadecimal SHA-256 (64 characters) of the UTF-8 bytes of `text`, after each unpaired
// surrogate is replaced by U+FFFD (UTF-8 cannot carry one, and the server hashes the replaced text).
QString sha256Hex(const QString &text);

// The manager-PIN attestation the server checks: the hex SHA-256 of the user's id, ":" and the PIN as given.
// The PIN is hashed as passed in; callers that take it from a text field trim it first.
QString pinAttestationHash(const QString &userId, const QString &pin);

}  // namespace tavro
