/*
 * Turns texts into SHA-256 hex digests: pinAttestationHash joins its two parts and leaves the
 * surrogate repair, UTF-8 encoding and hashing to sha256Hex.
 */
#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include "tavrolinde_mobile/src/util/well_formed_utf16.h"

#include <QCryptographicHash>

namespace tavro {

QString sha256Hex(const QString &text) {
  const QByteArray digest = QCryptographicHash::hash(wellFormedUtf16(text).toUtf8(), QCryptographicHash::Sha256);
  return QString::fromLatin1(digest.toHex());
}

QString pinAttestationHash(const QString &userId, const QString &pin) {
  return sha256Hex(userId + QLatin1Char(':') + pin);
}

}  // namespace tavro
