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

}  // namespace icu_format_detail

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
  if (!instant.isValid()) return QString();
  icu::UnicodeString out;
  icu_format_detail::dateFormatter(pattern, locale, zoneId).format(UDate(instant.toMSecsSinceEpoch()), out);
  return icu_format_detail::fromIcu(out);
}

bool IcuFormat::isKnownZone(const QString &zoneId) {
  const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu_format_detail::toIcu(zoneId)));
  return !icu_format_detail::isUnknownZone(zone);
}

}  // namespace tavro
