#include "tavrolinde_shared/src/utils/icu_format.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/fmtable.h>
#include <unicode/fieldpos.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/stringpiece.h>
#include <unicode/timezone.h>
#include <unicode/ucal.h>
#include <unicode/unistr.h>

#include <QList>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace tavro {

namespace icu_format_detail {

icu::UnicodeString toIcu(const QString &text) {
  return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text) {
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(text.getBuffer()), text.length());
}

icu::Locale toIcuLocale(const QString &locale) { return icu::Locale(locale.toUtf8().constData()); }

icu::DecimalFormat::ERoundingMode toIcuRounding(RoundingMode mode) {
  switch (mode) {
    case RoundingMode::halfAwayFromZero:
      return icu::DecimalFormat::kRoundHalfUp;  // ICU's "half up" rounds halves away from zero
    case RoundingMode::halfEven:
      return icu::DecimalFormat::kRoundHalfEven;
    case RoundingMode::truncate:
      return icu::DecimalFormat::kRoundDown;
    case RoundingMode::ceiling:
      return icu::DecimalFormat::kRoundCeiling;
  }
  return icu::DecimalFormat::kRoundHalfUp;
}

// What shapes a formatter's output. Kept as parts rather than one joined text: money and dates are
// formatted on every row of many lists, and joining the key allocated on every call.
struct NumberFormatterKey {
  QString pattern;
  QString locale;
  RoundingMode rounding;
  int powerOfTen;
  bool operator==(const NumberFormatterKey &) const = default;
};

struct NumberFormatterKeyHash {
  size_t operator()(const NumberFormatterKey &key) const noexcept {
    return qHashMulti(0, key.pattern, key.locale, int(key.rounding), key.powerOfTen);
  }
};

struct DateFormatterKey {
  QString pattern;
  QString locale;
  QString zoneId;
  bool operator==(const DateFormatterKey &) const = default;
};

struct DateFormatterKeyHash {
  size_t operator()(const DateFormatterKey &key) const noexcept { return qHashMulti(0, key.pattern, key.locale, key.zoneId); }
};

const icu::DecimalFormat &numberFormatter(const QString &pattern, const QString &locale, RoundingMode rounding,
                                          int powerOfTen = 0) {
  thread_local std::unordered_map<NumberFormatterKey, std::unique_ptr<icu::DecimalFormat>, NumberFormatterKeyHash> cache;
  NumberFormatterKey key{pattern, locale, rounding, powerOfTen};
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;

  UErrorCode status = U_ZERO_ERROR;
  // The symbols carry the locale's digits and separators; the explicit pattern replaces the locale's
  // grouping (bn_BD would otherwise group Indian-style).
  auto symbols = std::make_unique<icu::DecimalFormatSymbols>(toIcuLocale(locale), status);
  if (U_FAILURE(status)) {
    throw std::invalid_argument("no number symbols for locale " + locale.toStdString() + ": " +
                                u_errorName(status));
  }
  auto formatter = std::make_unique<icu::DecimalFormat>(toIcu(pattern), symbols.release(), status);
  if (U_FAILURE(status)) {
    throw std::invalid_argument("malformed number pattern \"" + pattern.toStdString() + "\": " +
                                u_errorName(status));
  }
  formatter->setRoundingMode(toIcuRounding(rounding));
  // The value is moved by the power of ten in ICU's own decimal arithmetic, before it is rounded.
  if (powerOfTen != 0) formatter->setMultiplierScale(powerOfTen);
  return *cache.emplace(std::move(key), std::move(formatter)).first->second;
}

// ICU answers an id it does not know with a zone named "Etc/Unknown" that behaves as UTC; that id itself
// also resolves to such a zone.
bool isUnknownZone(const std::unique_ptr<icu::TimeZone> &zone) {
  if (!zone || *zone == icu::TimeZone::getUnknown()) return true;
  icu::UnicodeString id;
  zone->getID(id);
  return id == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID, -1, US_INV);
}

std::unique_ptr<icu::TimeZone> zoneFor(const QString &zoneId) {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toIcu(zoneId)));
  if (!isUnknownZone(zone)) return zone;
  return std::make_unique<icu::SimpleTimeZone>(kFallbackZoneOffsetSeconds * 1000,
                                               icu::UnicodeString(u"GMT+06:00"));
}

icu::SimpleDateFormat &dateFormatter(const QString &pattern, const QString &locale, const QString &zoneId) {
  thread_local std::unordered_map<DateFormatterKey, std::unique_ptr<icu::SimpleDateFormat>, DateFormatterKeyHash> cache;
  DateFormatterKey key{pattern, locale, zoneId};
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;

  UErrorCode status = U_ZERO_ERROR;
  auto formatter = std::make_unique<icu::SimpleDateFormat>(toIcu(pattern), toIcuLocale(locale), status);
  if (U_FAILURE(status)) {
    throw std::invalid_argument("malformed date pattern \"" + pattern.toStdString() + "\": " +
                                u_errorName(status));
  }
  formatter->adoptTimeZone(zoneFor(zoneId).release());
  return *cache.emplace(std::move(key), std::move(formatter)).first->second;
}

bool isBengaliLocale(const QString &locale) {
  return locale == QLatin1String("bn") || locale.startsWith(QLatin1String("bn_")) || locale.startsWith(QLatin1String("bn-"));
}

// One piece of a date pattern: a field (a run of one unquoted letter, "h", "mm", "a") or the literal text
// between fields as written, quotes included.
struct PatternPiece {
  QString raw;
  QChar field;  // the field's letter; null for literal text
};

QList<PatternPiece> patternPieces(const QString &pattern) {
  QList<PatternPiece> pieces;
  bool quoted = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern.at(i);
    const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    if (!quoted && letter) {
      qsizetype end = i + 1;
      while (end < pattern.size() && pattern.at(end) == c) ++end;
      pieces.append({pattern.mid(i, end - i), c});
      i = end - 1;
      continue;
    }
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (pieces.isEmpty() || !pieces.last().field.isNull()) pieces.append({QString(), QChar()});
    pieces.last().raw += c;
  }
  return pieces;
}

// The pattern with its AM/PM field ("a", "b") taken out, with the space that set it apart, and `word` written
// before the hour instead. A pattern without a day period, or without a 12-hour field, is kept as it is.
QString withDayPeriodWord(const QString &pattern, const QString &word) {
  QList<PatternPiece> pieces = patternPieces(pattern);
  const auto isPeriod = [](const PatternPiece &piece) { return piece.field == QLatin1Char('a') || piece.field == QLatin1Char('b'); };
  const auto isHour = [](const PatternPiece &piece) { return piece.field == QLatin1Char('h') || piece.field == QLatin1Char('K'); };
  if (std::none_of(pieces.begin(), pieces.end(), isPeriod) || std::none_of(pieces.begin(), pieces.end(), isHour)) return pattern;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    if (!isPeriod(pieces[i])) continue;
    if (i > 0 && pieces[i - 1].field.isNull() && pieces[i - 1].raw.endsWith(QLatin1Char(' '))) {
      pieces[i - 1].raw.chop(1);
    } else if (i + 1 < pieces.size() && pieces[i + 1].field.isNull() && pieces[i + 1].raw.startsWith(QLatin1Char(' '))) {
      pieces[i + 1].raw.remove(0, 1);
    }
    pieces.removeAt(i--);
  }
  QString out;
  bool written = false;
  for (const PatternPiece &piece : pieces) {
    if (!written && isHour(piece)) {
      out += QLatin1Char('\'') + word + QStringLiteral("' ");
      written = true;
    }
    out += piece.raw;
  }
  return out;
}

bool hasDayPeriodField(const QString &pattern) {
  for (const PatternPiece &piece : patternPieces(pattern)) {
    if (piece.field == QLatin1Char('a') || piece.field == QLatin1Char('b')) return true;
  }
  return false;
}

}  // namespace icu_format_detail

QString IcuFormat::bengaliDayPeriod(int hour) {
  const int h = ((hour % 24) + 24) % 24;
  if (h >= 4 && h < 6) return QStringLiteral("ভোর");
  if (h >= 6 && h < 12) return QStringLiteral("সকাল");
  if (h >= 12 && h < 16) return QStringLiteral("দুপুর");
  if (h >= 16 && h < 18) return QStringLiteral("বিকেল");
  if (h >= 18 && h < 20) return QStringLiteral("সন্ধ্যা");
  return QStringLiteral("রাত");
}

QString IcuFormat::number(double value, const QString &pattern, const QString &locale, RoundingMode rounding) {
  icu::UnicodeString out;
  icu_format_detail::numberFormatter(pattern, locale, rounding).format(value, out);
  return icu_format_detail::fromIcu(out);
}

QString IcuFormat::number(qint64 value, const QString &pattern, const QString &locale, RoundingMode rounding) {
  icu::UnicodeString out;
  icu_format_detail::numberFormatter(pattern, locale, rounding).format(int64_t(value), out);
  return icu_format_detail::fromIcu(out);
}

QString IcuFormat::scaled(qint64 value, int powerOfTen, const QString &pattern, const QString &locale,
                          RoundingMode rounding) {
  icu::UnicodeString out;
  icu_format_detail::numberFormatter(pattern, locale, rounding, powerOfTen).format(int64_t(value), out);
  return icu_format_detail::fromIcu(out);
}

std::optional<QString> IcuFormat::decimal(QStringView decimalText, const QString &pattern, const QString &locale,
                                          RoundingMode rounding) {
  // ICU also reads "Infinity", "NaN" and other forms; only the plain grammar is meant here.
  if (!isDecimalNumberText(decimalText)) return std::nullopt;
  const icu::DecimalFormat &formatter = icu_format_detail::numberFormatter(pattern, locale, rounding);
  const QByteArray ascii = decimalText.toLatin1();
  UErrorCode status = U_ZERO_ERROR;
  icu::Formattable exact(icu::StringPiece(ascii.constData(), int32_t(ascii.size())), status);
  if (U_FAILURE(status)) return std::nullopt;
  icu::UnicodeString out;
  icu::FieldPosition position;
  formatter.format(exact, out, position, status);
  if (U_FAILURE(status)) return std::nullopt;
  return icu_format_detail::fromIcu(out);
}

QString IcuFormat::dateTime(const QDateTime &instant, const QString &pattern, const QString &locale,
                            const QString &zoneId) {
  using namespace icu_format_detail;
  if (!instant.isValid()) return QString();
  const UDate at = UDate(instant.toMSecsSinceEpoch());
  QString shown = pattern;
  // ICU's Bengali data writes the 12-hour clock with the English "AM"/"PM"; Bengali names the part of the day
  // before the time instead ("বিকেল ৪:৩০"), by the hour in the zone shown.
  if (isBengaliLocale(locale) && hasDayPeriodField(pattern)) {
    icu::UnicodeString hour;
    dateFormatter(QStringLiteral("H"), QStringLiteral("en_US"), zoneId).format(at, hour);
    shown = withDayPeriodWord(pattern, bengaliDayPeriod(fromIcu(hour).toInt()));
  }
  icu::UnicodeString out;
  dateFormatter(shown, locale, zoneId).format(at, out);
  return fromIcu(out);
}

bool IcuFormat::isKnownZone(const QString &zoneId) {
  const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu_format_detail::toIcu(zoneId)));
  return !icu_format_detail::isUnknownZone(zone);
}

}  // namespace tavro
