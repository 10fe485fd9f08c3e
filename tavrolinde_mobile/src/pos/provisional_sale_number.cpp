#include "tavrolinde_mobile/src/pos/provisional_sale_number.h"

#include <QDate>
#include <QRandomGenerator>

namespace tavro {

namespace provisional_sale_number_detail {

bool isAsciiAlphanumeric(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

// The ASCII letters and digits of `text`, upper-cased.
QString asciiAlphanumericUpper(const QString &text) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text) {
    if (isAsciiAlphanumeric(c)) kept.append(c.toUpper());
  }
  return kept;
}

// "FY" and the fiscal year (July to June) the date falls in: the start year modulo 100 without leading
// zeros, then the next year modulo 100 in two digits.
QString fiscalYearPart(const QDate &date) {
  const int startYear = date.month() >= 7 ? date.year() : date.year() - 1;
  const auto mod100 = [](int year) { return ((year % 100) + 100) % 100; };
  return QStringLiteral("FY%1%2").arg(mod100(startYear)).arg(mod100(startYear + 1), 2, 10, QLatin1Char('0'));
}

}  // namespace provisional_sale_number_detail

QString mintTillToken() {
  // The system generator reads the operating system's secure random source; bounded() draws without the
  // bias of a plain modulo.
  static const QLatin1String alphabet(kTillTokenAlphabet);
  QRandomGenerator *random = QRandomGenerator::system();
  QString token;
  token.reserve(kTillTokenLength);
  for (qsizetype i = 0; i < kTillTokenLength; ++i) {
    token.append(alphabet[qsizetype(random->bounded(quint32(alphabet.size())))]);
  }
  return token;
}

QString normaliseTillToken(const QString &token) {
  const QString kept = provisional_sale_number_detail::asciiAlphanumericUpper(token);
  if (kept.isEmpty()) return mintTillToken();
  return kept.left(kTillTokenLength);
}

QString nextSaleNo(const QString &branchId, const QDateTime &at, qint64 seq, const QString &tillToken) {
  using namespace provisional_sale_number_detail;
  QString branch = asciiAlphanumericUpper(branchId).left(8);
  if (branch.isEmpty()) branch = QStringLiteral("BR");
  const QString sequence = QStringLiteral("%1").arg(seq, 5, 10, QLatin1Char('0'));
  return branch + QLatin1Char('-') + normaliseTillToken(tillToken) + QLatin1Char('-') + fiscalYearPart(at.date()) +
         QLatin1Char('-') + sequence;
}

QString provisionalPrintedSaleNo(const QString &saleNo) {
  static const QString prefix = QStringLiteral("PROV-");
  return saleNo.startsWith(prefix) ? saleNo : prefix + saleNo;
}

}  // namespace tavro
