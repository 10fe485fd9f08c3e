/*
 * Checks barcode text and renders integers for display. The number functions format in ASCII first
 * and swap digits last, so the grouping works on plain decimal text.
 */
#include "tavrolinde_mobile/src/util/strings.h"

#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>

namespace tavro {

std::optional<QString> normalizeBarcode(QStringView code) {
  const QString trimmed = trimText(code);
  if (trimmed.size() < kBarcodeMinLength || trimmed.size() > kBarcodeMaxLength) return std::nullopt;
  // Built on the first call that passes the length check, then reused.
  static const QRegularExpression pattern = wholeTextRegex(QString::fromLatin1(kBarcodePattern));
  if (!pattern.match(trimmed).hasMatch()) return std::nullopt;
  return trimmed;
}

bool isValidBarcode(QStringView code) { return normalizeBarcode(code).has_value(); }

QString toBengaliDigits(const QString &text, bool bengali) { return bengali ? toBnDigits(text) : text; }

QString localizedInt(qint64 value, bool bengali) { return toBengaliDigits(QString::number(value), bengali); }

QString localizedCount(qint64 value, bool bengali) {
  QString text = QString::number(value);
  const qsizetype firstDigit = value < 0 ? 1 : 0;
  // Working from the right keeps the positions still to visit in place: "1250000" gets commas at
  // 4, then 1. The firstDigit bound stops "-125" from becoming "-,125".
  for (qsizetype at = text.size() - 3; at > firstDigit; at -= 3) text.insert(at, u',');
  return toBengaliDigits(text, bengali);
}

QString badgeText(std::optional<int> count) {
  if (!count || *count <= 0) return QString();
  return *count > 99 ? QStringLiteral("99+") : QString::number(*count);
}

}  // namespace tavro
