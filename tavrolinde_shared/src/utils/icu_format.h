// The one place the program asks ICU to format numbers and dates. Every call names its pattern, its locale
// and its rounding or zone: ICU's own defaults (half-even rounding, the machine's zone, the locale's
// grouping) are never relied on. Formatters are costly to build and are kept per thread, keyed by what
// shapes their output.
#pragma once

#include "tavrolinde_shared/src/utils/int_math.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>
#include <type_traits>

namespace tavro {

// The fixed offset a zone id that ICU does not know falls back to (Bangladesh time).
inline constexpr int kFallbackZoneOffsetSeconds = 6 * 3600;

class IcuFormat {
 public:
  // `pattern` is an ICU decimal pattern ("#,##0.00", "#,##,##0.00", "#,##0"); `locale` an ICU locale id
  // ("en_BD", "bn_BD", "en_IN"). The pattern decides grouping and decimals, the locale decides the digits
  // and separators: "bn_BD" writes Bengali digits ০–৯. A malformed pattern is a programming fault and
  // throws std::invalid_argument.
  //
  // A double is first read as its shortest round-trip decimal (1.005 is taken as "1.005"), then rounded.
  // Infinity and NaN come out as ICU writes them ("∞", "NaN").
  static QString number(double value, const QString &pattern, const QString &locale, RoundingMode rounding);
  static QString number(qint64 value, const QString &pattern, const QString &locale, RoundingMode rounding);
  // Any other integer that fits qint64 (an int literal would otherwise be ambiguous).
  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, qint64> &&
             (std::is_signed_v<I> || sizeof(I) < sizeof(qint64)))
  static QString number(I value, const QString &pattern, const QString &locale, RoundingMode rounding) {
    return number(qint64(value), pattern, locale, rounding);
  }

  // `value` × 10^`powerOfTen`, worked exactly (an amount in paisa is `scaled(paisa, -2, …)`), then rounded.
  static QString scaled(qint64 value, int powerOfTen, const QString &pattern, const QString &locale,
                        RoundingMode rounding);

  // An exact decimal text ("-1234.505", "1e3", ".5"; ASCII digits, optional sign, fraction and exponent),
  // formatted without passing through binary floating point. Any other text gives nothing.
  static std::optional<QString> decimal(QStringView decimalText, const QString &pattern, const QString &locale,
                                        RoundingMode rounding);

  // `instant` shown in the zone `zoneId` ("Asia/Dhaka") with an ICU date pattern ("d MMM yyyy, h:mm a")
  // in `locale`. A zone id ICU does not know is shown at the fixed UTC+6 offset instead of ICU's silent
  // UTC. The machine's own zone plays no part. An invalid `instant` gives an empty text. In a Bengali
  // locale ("bn", "bn_BD") a 12-hour time names its part of the day before the hour, as Bengali writes it
  // ("d MMM, h:mm a" at 16:30 gives "৫ জানু, বিকেল ৪:৩০"), instead of ICU's "AM"/"PM". ICU takes any
  // date pattern text without complaint (a letter it does not know writes nothing); should it ever refuse
  // one, that is a programming fault and throws std::invalid_argument.
  static QString dateTime(const QDateTime &instant, const QString &pattern, const QString &locale,
                          const QString &zoneId);

  // The Bengali word for the part of the day an hour (0-23) falls in: ভোর 4-5, সকাল 6-11, দুপুর 12-15,
  // বিকেল 16-17, সন্ধ্যা 18-19, রাত 20-3.
  static QString bengaliDayPeriod(int hour);

  // Whether ICU knows `zoneId` (canonical ids and links such as "Asia/Dacca"; "GMT+5" also counts).
  static bool isKnownZone(const QString &zoneId);
};

}  // namespace tavro
