/*
 * Turns instants into Dhaka texts and day keys, and reads date texts back into instants. Texts
 * shown to people go through ICU with the named zone, while day keys use integer arithmetic on the
 * fixed offset and need no zone data. An invalid instant gives an empty text in the formatters but
 * makes the day functions throw. The parser stands apart: it moves one position through the text
 * and gives nothing at the first mismatch. The lasting state is the fixed set of skeleton names
 * and a pattern cache for each thread.
 */
#include "tavrolinde_mobile/src/util/datetime.h"

#include "tavrolinde_shared/src/utils/icu_format.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <QTime>
#include <QTimeZone>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace tavro {

namespace datetime_detail {

constexpr qint64 kMillisPerDay = 86'400'000;
constexpr qint64 kDhakaOffsetMillis = kDhakaOffsetSeconds * 1000;

// C++ division rounds toward zero, which would put instants shortly before 1970 into the wrong day
// or second. Here -1 divided by 1000 gives -1, not 0.
qint64 floorDiv(qint64 a, qint64 b) {
  qint64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The named date forms callers may pass instead of a pattern. Each is localized through ICU's pattern
// generator; any other text is taken as an explicit pattern.
bool isSkeleton(const QString &pattern) {
  static const std::unordered_set<QString> skeletons = [] {
    const char *const names[] = {
        "d",    "E",     "EEEE",  "LLL",   "LLLL",   "M",     "Md",         "MEd",  "MMM",   "MMMd",
        "MMMEd", "MMMM", "MMMMd", "MMMMEEEEd", "QQQ", "QQQQ", "y",          "yM",   "yMd",   "yMEd",
        "yMMM", "yMMMd", "yMMMEd", "yMMMM", "yMMMMd", "yMMMMEEEEd", "yQQQ", "yQQQQ", "H",    "Hm",
        "Hms",  "j",     "jm",    "jms",   "jmv",    "jmz",   "jv",         "jz",   "m",     "ms",
        "s"};
    std::unordered_set<QString> set;
    for (const char *name : names) set.insert(QString::fromLatin1(name));
    return set;
  }();
  // The match is exact and case-sensitive: "yMd" is localized for the locale, while "y-M-d" is
  // used as written.
  return skeletons.count(pattern) != 0;
}

// Every locale is reduced to one of two names, so the pattern cache stays small however many
// locales callers pass.
QString icuLocaleFor(const std::optional<QLocale> &locale) {
  if (locale && locale->language() == QLocale::Bengali) return QStringLiteral("bn");
  return QStringLiteral("en_US");
}

// The locale's pattern for a skeleton. Recent CLDR data puts U+202F (narrow no-break space) before
// "AM"/"PM" and U+00A0 in a few other places; the texts the program shows use plain spaces.
QString patternForSkeleton(const QString &skeleton, const QString &locale) {
  // One cache for each thread needs no lock. Building a generator is costly, so it happens only on
  // a miss.
  thread_local std::unordered_map<QString, QString> cache;
  // The control character U+001F keeps locale and skeleton apart, so two different pairs cannot
  // run together into the same key.
  const QString key = locale + QChar(0x1F) + skeleton;
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(icu::Locale(locale.toUtf8().constData()), status));
  if (U_FAILURE(status) || !generator) {
    throw std::runtime_error("no date pattern data for locale " + locale.toStdString() + ": " +
                             u_errorName(status));
  }
  const icu::UnicodeString icuSkeleton(reinterpret_cast<const UChar *>(skeleton.utf16()), int32_t(skeleton.size()));
  const icu::UnicodeString best = generator->getBestPattern(icuSkeleton, status);
  if (U_FAILURE(status)) {
    throw std::runtime_error("no date pattern for skeleton " + skeleton.toStdString() + ": " + u_errorName(status));
  }
  // ICU does not promise a terminating zero in this buffer, so the length has to go with it.
  QString pattern = QString::fromUtf16(reinterpret_cast<const char16_t *>(best.getBuffer()), best.length());
  // The spaces are replaced before the pattern is stored, so a cache hit returns the same text as
  // the first call.
  pattern.replace(QChar(0x202F), QChar(u' ')).replace(QChar(0x00A0), QChar(u' '));
  cache.emplace(key, pattern);
  return pattern;
}

// The instant with its sub-second part dropped: the texts show the wall clock to the second at most.
QDateTime wholeSeconds(const QDateTime &instant) {
  const qint64 ms = instant.toMSecsSinceEpoch();
  // Rounding down also holds before 1970: -1 ms becomes -1000 ms, which is still 23:59:59 of the
  // previous day.
  return QDateTime::fromMSecsSinceEpoch(floorDiv(ms, 1000) * 1000, Qt::UTC);
}

QString formatInDhaka(const QDateTime &instant, const QString &patternOrSkeleton, const QString &locale) {
  const QString pattern = isSkeleton(patternOrSkeleton) ? patternForSkeleton(patternOrSkeleton, locale)
                                                        : patternOrSkeleton;
  return IcuFormat::dateTime(wholeSeconds(instant), pattern, locale, QString::fromLatin1(kDhakaZoneId));
}

// Reads exactly `count` ASCII digits at `pos`; nothing when any is missing.
std::optional<int> readDigits(QStringView text, qsizetype &pos, int count) {
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const char16_t unit = text[pos + i].unicode();
    if (unit < u'0' || unit > u'9') return std::nullopt;
    value = value * 10 + (unit - u'0');
  }
  // The position moves only after all digits were read, so a failed read leaves it where it was.
  pos += count;
  return value;
}

// Consumes the character only on a match, so callers can try alternatives one after another at the
// same position.
bool takeChar(QStringView text, qsizetype &pos, char16_t c) {
  if (pos < text.size() && text[pos].unicode() == c) {
    ++pos;
    return true;
  }
  return false;
}

}  // namespace datetime_detail

QString formatDhakaDate(const QDateTime &instant, const DhakaDateOptions &options) {
  if (!instant.isValid()) return QString();
  return datetime_detail::formatInDhaka(instant, options.pattern.value_or(QStringLiteral("yMMMd")),
                                        datetime_detail::icuLocaleFor(options.locale));
}

QString formatDhakaDateTime(const QDateTime &instant, const std::optional<QLocale> &locale) {
  // Date and time are formatted apart: ICU's own combination joins them with ", ".
  return formatDhakaSkeletons(instant, {QStringLiteral("yMMMd"), QStringLiteral("jm")}, locale);
}

QString formatDhakaSkeletons(const QDateTime &instant, const QStringList &skeletons, const std::optional<QLocale> &locale) {
  if (!instant.isValid()) return QString();
  const QString icuLocale = datetime_detail::icuLocaleFor(locale);
  QStringList parts;
  for (const QString &skeleton : skeletons) parts.append(datetime_detail::formatInDhaka(instant, skeleton, icuLocale));
  return parts.join(QChar(u' '));
}

// The result is a shifted instant, not the same moment in another zone: 20:00 UTC comes back as
// 02:00 of the next day, still marked UTC. Passing it to the formatters or to dhakaCalendarDay
// would add the six hours a second time.
QDateTime dhakaWallClock(const QDateTime &instant) {
  if (!instant.isValid()) return QDateTime();
  return instant.toUTC().addSecs(kDhakaOffsetSeconds);
}

QDate dhakaCalendarDay(const QDateTime &instant) {
  if (!instant.isValid()) throw std::invalid_argument("dhakaCalendarDay: invalid instant");
  // Rounding down gives the right day on both sides of 1970. 2026-03-10T18:00Z plus six hours is
  // exactly the midnight that starts March 11, and one millisecond earlier is still March 10.
  // 1969-12-31T17:59:59.999Z gives -1 ms, so day -1, which is December 31.
  const qint64 days =
      datetime_detail::floorDiv(instant.toMSecsSinceEpoch() + datetime_detail::kDhakaOffsetMillis,
                                datetime_detail::kMillisPerDay);
  return QDate(1970, 1, 1).addDays(days);
}

QString dayKeyOf(QDate date) {
  const int year = date.year();
  // The minus sign is set apart before padding, so year -5 reads "-0005". For years up to 9999
  // without a sign, keys sort as text in date order.
  const QString yearText = year < 0 ? u'-' + QString::number(-qint64(year)).rightJustified(4, u'0')
                                    : QString::number(year).rightJustified(4, u'0');
  return yearText + u'-' + QString::number(date.month()).rightJustified(2, u'0') + u'-' +
         QString::number(date.day()).rightJustified(2, u'0');
}

QString dhakaExpiryDayKey(const QDateTime &instant) { return dayKeyOf(dhakaCalendarDay(instant)); }

QString dhakaTodayKey(const Clock &clock) { return dhakaExpiryDayKey(clock.nowUtc()); }

std::optional<QDateTime> parseDateTimeText(QStringView text) {
  using datetime_detail::readDigits;
  using datetime_detail::takeChar;
  qsizetype pos = 0;
  const auto year = readDigits(text, pos, 4);
  if (!year || !takeChar(text, pos, u'-')) return std::nullopt;
  const auto month = readDigits(text, pos, 2);
  if (!month || !takeChar(text, pos, u'-')) return std::nullopt;
  const auto day = readDigits(text, pos, 2);
  if (!day) return std::nullopt;
  const QDate date(*year, *month, *day);
  // QDate has no year 0, so "0000-01-01" is refused here along with days such as February 30.
  if (!date.isValid() || date.month() != *month || date.day() != *day) return std::nullopt;
  if (pos == text.size()) return QDateTime(date, QTime(0, 0), Qt::UTC);

  if (!takeChar(text, pos, u'T') && !takeChar(text, pos, u't') && !takeChar(text, pos, u' ')) return std::nullopt;
  const auto hour = readDigits(text, pos, 2);
  if (!hour || !takeChar(text, pos, u':')) return std::nullopt;
  const auto minute = readDigits(text, pos, 2);
  if (!minute) return std::nullopt;
  int second = 0;
  int millis = 0;
  // Seconds are optional, but a fraction is accepted only after them.
  if (takeChar(text, pos, u':')) {
    const auto s = readDigits(text, pos, 2);
    if (!s) return std::nullopt;
    second = *s;
    if (takeChar(text, pos, u'.') || takeChar(text, pos, u',')) {
      int digits = 0;
      // Every digit is consumed but only the first three count, so a long fraction cannot
      // overflow: ".1234567" gives 123.
      while (pos < text.size() && text[pos].unicode() >= u'0' && text[pos].unicode() <= u'9') {
        if (digits < 3) millis = millis * 10 + (text[pos].unicode() - u'0');
        ++digits;
        ++pos;
      }
      if (digits == 0) return std::nullopt;
      // Short fractions are scaled up to milliseconds: ".5" goes from 5 to 50 to 500.
      for (int d = digits; d < 3; ++d) millis *= 10;
    }
  }
  // Two digits can still be out of range, so "24:00" and a leap second such as "23:59:60" end
  // here.
  if (*hour > 23 || *minute > 59 || second > 59) return std::nullopt;
  const QTime time(*hour, *minute, second, millis);

  if (pos == text.size()) {
    // A local time that the machine's zone skips (a daylight-saving gap) names no instant.
    const QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid()) return std::nullopt;
    return local;
  }
  if (takeChar(text, pos, u'Z') || takeChar(text, pos, u'z')) {
    if (pos != text.size()) return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
  }
  int sign = 0;
  if (takeChar(text, pos, u'+')) sign = 1;
  else if (takeChar(text, pos, u'-')) sign = -1;
  if (sign == 0) return std::nullopt;
  const auto offsetHours = readDigits(text, pos, 2);
  if (!offsetHours) return std::nullopt;
  int offsetMinutes = 0;
  if (pos < text.size()) {
    // The colon is optional, so the result is ignored. Once anything follows the hours, two minute
    // digits are required: "+06:" alone gives nothing.
    takeChar(text, pos, u':');
    const auto m = readDigits(text, pos, 2);
    if (!m) return std::nullopt;
    offsetMinutes = *m;
  }
  if (pos != text.size() || *offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
  // The sign covers hours and minutes together: "-05:30" is -(18000 + 1800) = -19800 seconds.
  const int offsetSeconds = sign * (*offsetHours * 3600 + offsetMinutes * 60);
  // The offset itself is not kept: 09:30+06:00 comes back as 03:30 UTC.
  return QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds).toUTC();
}

}  // namespace tavro
