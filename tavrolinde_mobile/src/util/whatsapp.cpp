/*
 * Reduces typed phone numbers to canonical digits and builds chat links from them. Both link
 * builders end in chatLink, which percent-encodes the message. buildWaMeUrl insists on a canonical
 * number, while buildReceiptQrUrl falls back to the bare digits.
 */
#include "tavrolinde_mobile/src/util/whatsapp.h"

#include "tavrolinde_mobile/src/util/imei.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QByteArray>

namespace tavro {

namespace whatsapp_detail {

bool isCanonicalBdMobile(QStringView digits) {
  // The length test comes first so that index 4 below exists.
  if (digits.size() != 13 || !digits.startsWith(u"8801")) return false;
  if (digits[4] < u'3' || digits[4] > u'9') return false;
  return isAllAsciiDigits(digits);
}

// `number` goes into the address unencoded, so callers must pass digits only. The message is
// encoded, which keeps a "&" or "#" in it from ending the text parameter early.
QString chatLink(const QString &number, QStringView message) {
  return QString::fromLatin1(kWhatsAppChatLinkBase) + number + QStringLiteral("?text=") + encodeUriComponent(message);
}

}  // namespace whatsapp_detail

std::optional<QString> normalizeBdPhone(std::optional<QStringView> phone) {
  if (!phone) return std::nullopt;
  const QString digits = normalizeImei(*phone);  // the ASCII digits alone
  if (digits.isEmpty()) return std::nullopt;
  QString candidate;
  if (digits.size() == 11 && digits.startsWith(u"01")) {
    // Drops the leading 0: "01712345678" becomes "880" and "1712345678", thirteen digits.
    candidate = QStringLiteral("880") + digits.mid(1);
  } else if (digits.size() == 13 && digits.startsWith(u"8801")) {
    candidate = digits;
  } else {
    return std::nullopt;
  }
  // The branches above test only length and prefix; this refuses a wrong operator digit, as in
  // "01212345678", where index 4 of the candidate is 2.
  if (!whatsapp_detail::isCanonicalBdMobile(candidate)) return std::nullopt;
  return candidate;
}

bool isValidBdPhone(std::optional<QStringView> phone) { return normalizeBdPhone(phone).has_value(); }

QString encodeUriComponent(QStringView text) {
  // Lone surrogates have no UTF-8 form; U+FFFD stands in for each, as a decoder would show it.
  QString wellFormed;
  // Each branch below appends as many units as it consumes, so this size is exact.
  wellFormed.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      wellFormed.append(c);
      wellFormed.append(text[++i]);
    } else if (c.isSurrogate()) {
      wellFormed.append(QChar(0xFFFD));
    } else {
      wellFormed.append(c);
    }
  }
  // toPercentEncoding keeps ALPHA, DIGIT and - . _ ~ already; the rest of the unreserved marks are added.
  return QString::fromLatin1(wellFormed.toUtf8().toPercentEncoding(QByteArrayLiteral("!*'()")));
}

std::optional<QString> buildWaMeUrl(std::optional<QStringView> phone, QStringView message) {
  const std::optional<QString> number = normalizeBdPhone(phone);
  if (!number) return std::nullopt;
  return whatsapp_detail::chatLink(*number, message);
}

std::optional<QString> buildReceiptQrUrl(QStringView amount, QStringView receiptNo, std::optional<QStringView> phone) {
  if (!phone || trimText(*phone).isEmpty()) return std::nullopt;
  QString number = normalizeBdPhone(phone).value_or(QString());
  // A phone such as "02-9876543" is not canonical and goes on as "029876543"; one with text but no
  // digits ends at the next check.
  if (number.isEmpty()) number = normalizeImei(*phone);
  if (number.isEmpty()) return std::nullopt;
  QString message = QStringLiteral("RECEIPT ");
  message.append(receiptNo);
  message.append(u' ');
  message.append(amount);
  return whatsapp_detail::chatLink(number, message);
}

}  // namespace tavro
