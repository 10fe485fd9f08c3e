// Feeds arbitrary text to the Bangladeshi phone normaliser and the chat-link builders. The first byte picks
// how the rest is read: even as UTF-8 (invalid bytes become U+FFFD), odd as raw UTF-16 units (so lone
// surrogates reach the code). A zero unit, if any, splits the rest into the phone and the message.
//
// Checked on every input: nothing crashes; a normalised number is "8801", an operator digit 3–9 and eight
// more ASCII digits, and normalises to itself; a chat link exists exactly when the number normalises, is
// pure ASCII made of the base, the number, "?text=" and unreserved characters or %XX escapes, and decodes to
// the message's UTF-8 (a lone surrogate as U+FFFD); a receipt link's number is digits only.
#include "tavrolinde_mobile/src/util/imei.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

void phoneFuzzCheck(bool ok, const char *what) {
  if (ok) return;
  std::fprintf(stderr, "phone_normalise_fuzz: %s\n", what);
  std::abort();
}

bool phoneFuzzIsCanonical(const QString &number) {
  if (number.size() != 13 || !number.startsWith(QStringLiteral("8801"))) return false;
  if (number[4] < u'3' || number[4] > u'9') return false;
  for (QChar c : number) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

QString phoneFuzzWellFormed(const QString &text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out.append(c);
      out.append(text[++i]);
    } else {
      out.append(c.isSurrogate() ? QChar(0xFFFD) : c);
    }
  }
  return out;
}

bool phoneFuzzIsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::strchr("-_.!~*'()", c) != nullptr;
}

bool phoneFuzzIsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The query value is unreserved characters and %XX escapes, and decodes to the message's UTF-8.
void phoneFuzzCheckEncoded(const QString &encoded, const QString &message) {
  const QByteArray bytes = encoded.toLatin1();
  phoneFuzzCheck(QString::fromLatin1(bytes) == encoded, "link is not ASCII");
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '%') {
      phoneFuzzCheck(i + 2 < bytes.size(), "escape cut short");
      phoneFuzzCheck(phoneFuzzIsUpperHex(bytes[i + 1]) && phoneFuzzIsUpperHex(bytes[i + 2]), "bad escape");
      i += 2;
    } else {
      phoneFuzzCheck(phoneFuzzIsUnreserved(bytes[i]), "reserved character left unencoded");
    }
  }
  phoneFuzzCheck(QByteArray::fromPercentEncoding(bytes) == phoneFuzzWellFormed(message).toUtf8(),
                 "link does not decode to the message");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const bool utf16 = (data[0] & 1) != 0;
  const char *rest = reinterpret_cast<const char *>(data + 1);
  const qsizetype restSize = qsizetype(size - 1);
  QString input;
  if (utf16) {
    QString units(restSize / 2, Qt::Uninitialized);
    std::memcpy(units.data(), rest, size_t(restSize / 2) * 2);
    input = units;
  } else {
    input = QString::fromUtf8(rest, restSize);
  }
  const qsizetype split = input.indexOf(QChar(0));
  const QString phone = split < 0 ? input : input.left(split);
  const QString message = split < 0 ? input : input.mid(split + 1);

  using tavro::buildReceiptQrUrl;
  using tavro::buildWaMeUrl;
  using tavro::isValidBdPhone;
  using tavro::normalizeBdPhone;
  const QString base = QString::fromLatin1(tavro::kWhatsAppChatLinkBase);

  const std::optional<QString> number = normalizeBdPhone(QStringView(phone));
  phoneFuzzCheck(isValidBdPhone(QStringView(phone)) == number.has_value(), "validity disagrees with the normaliser");
  const QString digits = tavro::normalizeImei(phone);
  if (number) {
    phoneFuzzCheck(phoneFuzzIsCanonical(*number), "normalised number is not canonical");
    phoneFuzzCheck(normalizeBdPhone(QStringView(*number)) == number, "normalising is not idempotent");
    phoneFuzzCheck(*number == digits || *number == QStringLiteral("880") + digits.mid(1),
                   "normalised number is not made of the typed digits");
  }

  const std::optional<QString> chat = buildWaMeUrl(QStringView(phone), message);
  phoneFuzzCheck(chat.has_value() == number.has_value(), "chat link without a normalised number, or none with one");
  if (chat) {
    const QString head = base + *number + QStringLiteral("?text=");
    phoneFuzzCheck(chat->startsWith(head), "chat link does not start with base, number and ?text=");
    phoneFuzzCheckEncoded(chat->mid(head.size()), message);
  }

  const QString amount = QStringLiteral("1250.50");
  const std::optional<QString> receipt = buildReceiptQrUrl(amount, message, QStringView(phone));
  if (receipt) {
    phoneFuzzCheck(receipt->startsWith(base), "receipt link does not start with the base");
    const qsizetype query = receipt->indexOf(QStringLiteral("?text="));
    phoneFuzzCheck(query > base.size(), "receipt link has no number");
    const QString target = receipt->mid(base.size(), query - base.size());
    phoneFuzzCheck(target == (number ? *number : digits), "receipt link's number is neither canonical nor the digits");
    phoneFuzzCheckEncoded(receipt->mid(query + 6), QStringLiteral("RECEIPT ") + message + u' ' + amount);
  } else {
    phoneFuzzCheck(digits.isEmpty(), "no receipt link for a phone with digits");
  }
  return 0;
}
