#include "tavrolinde_mobile/src/util/taka_amount.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QString>

namespace tavro {
namespace {

// The digits of a decimal text without leading zeros ("" for zero).
QString stripLeadingZeros(const QString &digits) {
  qsizetype first = 0;
  while (first < digits.size() && digits.at(first) == u'0') ++first;
  return digits.mid(first);
}

}  // namespace

std::optional<qint64> paisaOf(QStringView text) {
  QString source = text.toString();
  source.remove(u',');
  source = trimText(source);
  if (source.isEmpty()) return std::nullopt;
  qsizetype at = 0;
  bool negative = false;
  if (source.at(at) == u'+' || source.at(at) == u'-') {
    negative = source.at(at) == u'-';
    ++at;
  }
  QString whole;
  QString fraction;
  while (at < source.size() && isAsciiDigit(source.at(at))) whole.append(source.at(at++));
  if (at < source.size() && source.at(at) == u'.') {
    ++at;
    while (at < source.size() && isAsciiDigit(source.at(at))) fraction.append(source.at(at++));
  }
  if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
  qint64 exponent = 0;
  if (at < source.size() && (source.at(at) == u'e' || source.at(at) == u'E')) {
    ++at;
    bool negativeExponent = false;
    if (at < source.size() && (source.at(at) == u'+' || source.at(at) == u'-')) {
      negativeExponent = source.at(at) == u'-';
      ++at;
    }
    const qsizetype start = at;
    while (at < source.size() && isAsciiDigit(source.at(at))) {
      // Anything past a few digits is far outside money either way; keep the value bounded.
      if (exponent < 100000) exponent = exponent * 10 + (source.at(at).unicode() - u'0');
      ++at;
    }
    if (at == start) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  if (at != source.size()) return std::nullopt;

  // The amount is digits × 10^(exponent - fraction length); in paisa, two places further.
  const QString digits = stripLeadingZeros(whole + fraction);
  if (digits.isEmpty()) return 0;  // zero, whatever its sign
  if (negative) return std::nullopt;
  const qint64 shift = exponent - fraction.size() + 2;
  QString kept;
  bool roundUp = false;
  if (shift >= 0) {
    if (digits.size() + shift > 13) return std::nullopt;  // at least 10^13 paisa: over the cap
    kept = digits + QString(qsizetype(shift), u'0');
  } else {
    const qint64 keptLength = digits.size() + shift;
    if (keptLength >= 0) {
      kept = digits.left(keptLength);
      roundUp = digits.at(keptLength).unicode() >= u'5';
    }
    if (kept.size() > 13) return std::nullopt;
  }
  qint64 paisa = kept.isEmpty() ? 0 : kept.toLongLong();
  if (roundUp) ++paisa;
  if (paisa > kTakaAmountCapPaisa) return std::nullopt;
  return paisa;
}

}  // namespace tavro
