#include "tavrolinde_mobile/src/net/token_claims.h"

#include <QByteArray>
#include <QStringList>

namespace tavro {

namespace token_claims_detail {

std::optional<QString> nonEmptyTextClaim(const Json &payload, std::string_view key) {
  std::optional<QString> text = readString(payload, key);
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

qint64 floorDiv(qint64 value, qint64 divisor) {
  qint64 q = value / divisor;
  if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --q;
  return q;
}

}  // namespace token_claims_detail

bool JwtClaims::isExpired(const Clock &clock) const {
  if (!exp) return true;
  const qint64 nowSeconds = token_claims_detail::floorDiv(clock.nowMicros(), 1000 * 1000);
  return nowSeconds >= *exp;
}

std::optional<Json> decodeJwtPayload(const QString &token) {
  const QStringList parts = token.split(QLatin1Char('.'));
  if (parts.size() != 3) return std::nullopt;

  QByteArray encoded = parts.at(1).toLatin1();
  if (parts.at(1).size() != encoded.size()) return std::nullopt;  // not ASCII
  // Tokens drop the base64 padding; put it back (a length of 1 modulo 4 cannot be base64 at all).
  while (encoded.endsWith('=')) encoded.chop(1);
  if (encoded.size() % 4 == 1) return std::nullopt;
  while (encoded.size() % 4 != 0) encoded.append('=');
  // Accept the standard alphabet too, as lenient decoders of these tokens do.
  encoded.replace('+', '-').replace('/', '_');

  const auto decoded = QByteArray::fromBase64Encoding(
      encoded, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok) return std::nullopt;

  std::optional<Json> payload = parseJson(decoded.decoded);  // nothing for invalid UTF-8 or JSON
  if (!payload || !payload->is_object()) return std::nullopt;
  return payload;
}

std::optional<qint64> jwtExpSeconds(const Json &payload) {
  const Json *exp = findField(payload, "exp");
  if (!exp) return std::nullopt;
  if (exp->is_number()) return readWholeNumber(*exp);
  if (const std::optional<QString> text = readString(*exp)) {
    bool ok = false;
    const qint64 value = text->toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

std::optional<JwtClaims> decodeJwtClaims(const QString &token) {
  const std::optional<Json> payload = decodeJwtPayload(token);
  if (!payload) return std::nullopt;
  JwtClaims claims;
  claims.sub = token_claims_detail::nonEmptyTextClaim(*payload, "sub");
  claims.viraroziId = token_claims_detail::nonEmptyTextClaim(*payload, "virarozi_id");
  claims.role = token_claims_detail::nonEmptyTextClaim(*payload, "role");
  claims.email = token_claims_detail::nonEmptyTextClaim(*payload, "email");
  claims.exp = jwtExpSeconds(*payload);
  return claims;
}

}  // namespace tavro
