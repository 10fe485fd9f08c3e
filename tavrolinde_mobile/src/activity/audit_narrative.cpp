/*
 * Turns one audit row into readable text in English or Bengali: a title from the action, a
 * sentence naming the actor, the target and a list of changes. An action is looked up as a whole,
 * then as a verb with an object, and at last just split into words, so an unknown one still gets a
 * title. The diff is decoded, old and new values are paired, and decoded values go through
 * formatAuditValue, where the key's name decides whether a value is hidden or read as money or a
 * date. Labels and date pieces are cached per thread and per language.
 */
#include "tavrolinde_mobile/src/activity/audit_narrative.h"

#include "tavrolinde_mobile/src/activity/audit_narrative_tables.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/platform_brand.h"
#include "tavrolinde_shared/src/utils/icu_format.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QTimeZone>
#include <QVarLengthArray>

#include <array>
#include <cmath>
#include <string_view>

namespace tavro {

namespace audit_narrative_detail {

constexpr qsizetype kCutLength = 160;
// The order in both lists is a ranking: when several words are present, the one with the lower
// index is taken. The first entry also names the absent side of a nested pair. No word may stand
// in both lists, because the scans test the before words first.
constexpr std::array<const char *, 5> kBeforeWords{"before", "from", "old", "prior", "previous"};
constexpr std::array<const char *, 5> kAfterWords{"after", "to", "new", "next", "current"};
// Dates past this many milliseconds from the epoch are not instants any calendar can show.
constexpr double kLastInstantMs = 8.64e15;

// The classifiers. They run on every key of every entry, so they are written as plain scans.

// How many characters of the key are its money suffix (_paisa, _minor, _taka); none gives 0.
qsizetype moneySuffixLength(const QString &key) {
  for (QLatin1String suffix : {QLatin1String("_paisa"), QLatin1String("_minor"), QLatin1String("_taka")}) {
    if (key.endsWith(suffix)) return suffix.size();
  }
  return 0;
}
// The short endings need their underscore, so "created_at" is a date and "format" is not. "expiry"
// and "expires" have none, so they match alone as well as in "card_expiry".
bool isDateKey(const QString &key) {
  for (QLatin1String suffix : {QLatin1String("_at"), QLatin1String("_date"), QLatin1String("_on"), QLatin1String("expiry"),
                               QLatin1String("expires")}) {
    if (key.endsWith(suffix)) return true;
  }
  return false;
}
// Most of the words count anywhere in the name, so "resetTokenId" is secret. "pin" is too common
// inside other words for that and must stand alone: "pin_code" and "user_pins" match, "shipping"
// and "pinned" do not.
bool isSecretName(const QString &key) {
  // Keys are ASCII names in practice: lowered into a small buffer they are searched without allocating.
  // Anything else is case-folded first, so a folded letter matches as it would in a caseless search.
  QVarLengthArray<char, 64> lowered;
  lowered.reserve(key.size());
  bool ascii = true;
  for (QChar c : key) {
    const char16_t u = c.unicode();
    if (u >= 0x80) {
      ascii = false;
      break;
    }
    lowered.append(char(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u));
  }
  std::string folded;
  // Folding can turn a letter outside ASCII into an ASCII one: the Kelvin sign becomes "k", so
  // "token" spelled with it is still found.
  if (!ascii) folded = key.toCaseFolded().toStdString();
  const std::string_view name = ascii ? std::string_view(lowered.data(), size_t(lowered.size())) : std::string_view(folded);
  // One pass over the name, trying only the words that start with the letter at hand.
  for (size_t at = 0; at < name.size(); ++at) {
    const std::string_view rest = name.substr(at);
    switch (name[at]) {
      case 'h': if (rest.starts_with("hash")) return true; break;
      case 'p': if (rest.starts_with("password") || rest.starts_with("passwd")) return true; break;
      case 's': if (rest.starts_with("secret") || rest.starts_with("signature")) return true; break;
      case 't': if (rest.starts_with("token")) return true; break;
      case 'o': if (rest.starts_with("otp")) return true; break;
      case 'a': if (rest.starts_with("api_key")) return true; break;
      default: break;
    }
  }
  // "pin" or "pins" as a whole underscore-separated word.
  for (size_t at = name.find("pin"); at != std::string_view::npos; at = name.find("pin", at + 1)) {
    // A hit inside a word is skipped, not taken as the answer, because a later one may qualify:
    // "shipping_pin" fails at its first "pin" and matches at the second.
    if (at > 0 && name[at - 1] != '_') continue;
    size_t end = at + 3;
    if (end < name.size() && name[end] == 's') ++end;
    if (end == name.size() || name[end] == '_') return true;
  }
  return false;
}
bool isLowerAlnum(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); }
bool isAsciiAlnum(QChar c) { return isLowerAlnum(c) || (c >= u'A' && c <= u'Z'); }
// A prefixed id: two to twelve lowercase letters and digits starting with a letter, an underscore,
// then at least eight letters, digits or dashes starting with a letter or digit.
bool isIdLike(const QString &text) {
  // Only the first underscore parts the prefix; a second one fails the loop over the rest. Text
  // without an underscore gives -1 and is refused by the range test. "usr_1a2b3c4d" passes, while
  // "store_manager" has only seven characters after the underscore and stays a plain word.
  const qsizetype underscore = text.indexOf(u'_');
  if (underscore < 2 || underscore > 12) return false;
  if (!(text.at(0) >= u'a' && text.at(0) <= u'z')) return false;
  for (qsizetype i = 1; i < underscore; ++i) {
    if (!isLowerAlnum(text.at(i))) return false;
  }
  const qsizetype rest = text.size() - underscore - 1;
  if (rest < 8 || !isAsciiAlnum(text.at(underscore + 1))) return false;
  for (qsizetype i = underscore + 2; i < text.size(); ++i) {
    if (!isAsciiAlnum(text.at(i)) && text.at(i) != u'-') return false;
  }
  return true;
}
bool isMoneyKey(const QString &key) {
  // These names count only as the whole key: "total" is money, "grand_total" is not, and
  // "grand_total_minor" is again through its suffix.
  static const QSet<QString> plain{QStringLiteral("amount"),   QStringLiteral("total"), QStringLiteral("subtotal"),
                                   QStringLiteral("price"),    QStringLiteral("discount"), QStringLiteral("due"),
                                   QStringLiteral("paid"),     QStringLiteral("balance")};
  return plain.contains(key) || moneySuffixLength(key) > 0;
}

QString capitalize(const QString &text) {
  if (text.isEmpty()) return text;
  QString out = text;
  out[0] = out[0].toUpper();
  return out;
}

QString lowerFirst(const QString &text) {
  if (text.isEmpty()) return text;
  QString out = text;
  out[0] = out[0].toLower();
  return out;
}

QString humanizeToken(const QString &text, bool bengali) {
  const AuditWordTable &words = auditTokenWords();
  // Runs of dots, underscores and dashes part the words.
  QString out;
  out.reserve(text.size());
  qsizetype start = 0;
  const auto flush = [&](qsizetype end) {
    // An empty piece is dropped, so neighbouring separators give one blank and a leading one gives
    // none: "stock..item_" becomes "stock item" when neither word has a table row. Text made only
    // of separators gives an empty result.
    if (end <= start) return;
    const QStringView piece = QStringView(text).mid(start, end - start);
    if (!out.isEmpty()) out += u' ';
    const auto row = words.constFind(piece.toString());
    if (row != words.constEnd()) {
      out += row->in(bengali);
    } else {
      out += piece;
    }
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'.' || c == u'_' || c == u'-') {
      flush(i);
      start = i + 1;
    }
  }
  flush(text.size());
  return out;
}

// The first 160 UTF-16 units and "…", never half a surrogate pair; shorter texts whole.
QString cut(const QString &text) {
  if (text.size() <= kCutLength) return text;
  qsizetype end = kCutLength;
  if (text.at(end - 1).isHighSurrogate()) --end;
  return text.left(end) + QChar(0x2026);
}

QString localeOf(bool bengali) { return bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD"); }

// The fixed Bangladesh wall clock: UTC plus 21,600 seconds, not the zone database, as "d MMM, HH:mm".
QString formatDhakaByIcu(const QDateTime &shifted, bool bengali) {
  // The six hours are already added to `shifted`, so it must be formatted as UTC; a Dhaka zone
  // here would add them twice.
  const QString text = IcuFormat::dateTime(shifted, QStringLiteral("d MMM, HH:mm"), bengali ? QStringLiteral("bn") : QStringLiteral("en"),
                                           QStringLiteral("UTC"));
  // An empty result means ICU could not format for that language; the English of en_US is then
  // shown in place of a blank.
  if (!text.isEmpty()) return text;
  return IcuFormat::dateTime(shifted, QStringLiteral("d MMM, HH:mm"), QStringLiteral("en_US"), QStringLiteral("UTC"));
}

// The pieces ICU writes that pattern with (the ten digits and the twelve short month names of the language),
// asked of ICU once: a diff holds a few dates and a log a thousand diffs, and ICU takes far longer to format a
// whole date than to give its pieces.
struct DhakaPieces {
  std::array<QString, 10> digits;
  std::array<QString, 12> months;
  bool complete = false;
};

// Kept per thread, so no lock is needed, and the returned reference stays good for the life of the
// thread. An incomplete set is kept too: the failed ICU calls are not repeated for every date, and
// formatDhaka sees `complete` false and formats the whole date through ICU.
const DhakaPieces &dhakaPieces(bool bengali) {
  thread_local std::array<std::optional<DhakaPieces>, 2> known;
  std::optional<DhakaPieces> &kept = known[bengali ? 1 : 0];
  if (kept) return *kept;
  DhakaPieces pieces;
  const QString language = bengali ? QStringLiteral("bn") : QStringLiteral("en");
  bool complete = true;
  for (int digit = 0; digit < 10; ++digit) {
    // The hours 0 to 9 written with "H" are single digits, which yields each digit in the
    // language's own script.
    const QDateTime at(QDate(2020, 1, 1), QTime(digit, 0), QTimeZone::utc());
    pieces.digits[size_t(digit)] = IcuFormat::dateTime(at, QStringLiteral("H"), language, QStringLiteral("UTC"));
    complete = complete && !pieces.digits[size_t(digit)].isEmpty();
  }
  for (int month = 1; month <= 12; ++month) {
    const QDateTime at(QDate(2020, month, 15), QTime(12, 0), QTimeZone::utc());
    pieces.months[size_t(month - 1)] = IcuFormat::dateTime(at, QStringLiteral("MMM"), language, QStringLiteral("UTC"));
    complete = complete && !pieces.months[size_t(month - 1)].isEmpty();
  }
  pieces.complete = complete;
  kept = std::move(pieces);
  return *kept;
}

QString formatDhaka(qint64 epochMs, bool bengali) {
  // The shift can move the date as well as the hour: 1,704,045,600,000 is 18:00 UTC on 31 December
  // 2023 and reads "1 Jan, 00:00" in English.
  const QDateTime shifted = QDateTime::fromMSecsSinceEpoch(epochMs, QTimeZone::utc()).addSecs(21'600);
  const QDate date = shifted.date();
  const DhakaPieces &pieces = dhakaPieces(bengali);
  // ICU's calendar is Julian before the Gregorian reform, where Qt's is not: old dates are left to ICU.
  if (!pieces.complete || date.year() < 1600 || date.year() > 9999) return formatDhakaByIcu(shifted, bengali);
  const QTime time = shifted.time();
  QString text;
  text.reserve(16);
  // Works for 0 to 99 only, since the tens index the ten digits; days, hours and minutes stay
  // within that. Day 5 is written "5", minute 5 is written "05".
  const auto number = [&](int value, bool twoDigits) {
    if (twoDigits || value >= 10) text += pieces.digits[size_t(value / 10)];
    text += pieces.digits[size_t(value % 10)];
  };
  number(date.day(), false);
  text += u' ';
  text += pieces.months[size_t(date.month() - 1)];
  text += QLatin1String(", ");
  number(time.hour(), true);
  text += u':';
  number(time.minute(), true);
  return text;
}

QString groupedNumber(const Json &value, bool bengali) {
  // is_number_integer() is also true for unsigned values, so they are excluded here and tested for
  // range below. Integers that fit qint64 avoid double, which would round them above 2^53. Larger
  // ones and fractions take the last line, with up to three decimals.
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    return IcuFormat::number(value.get<qint64>(), QStringLiteral("#,##0"), localeOf(bengali), RoundingMode::halfAwayFromZero);
  }
  if (value.is_number_unsigned() && value.get<quint64>() <= quint64(std::numeric_limits<qint64>::max())) {
    return IcuFormat::number(qint64(value.get<quint64>()), QStringLiteral("#,##0"), localeOf(bengali), RoundingMode::halfAwayFromZero);
  }
  return IcuFormat::number(value.get<double>(), QStringLiteral("#,##0.###"), localeOf(bengali), RoundingMode::halfAwayFromZero);
}

QString compactJson(const Json &value) {
  return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString formatNumber(const QString &key, const Json &value, bool bengali) {
  const double number = value.get<double>();
  // Amounts are whole minor units, a hundred to the major one. Signed integers are taken as they
  // are; other numbers are rounded, and only below 9.0e18, because llround has no defined result
  // outside the range of qint64. What lies beyond is shown as a plain number.
  if (isMoneyKey(key)) {
    qint64 minor = 0;
    if (value.is_number_integer() && !value.is_number_unsigned()) {
      minor = value.get<qint64>();
    } else if (std::isfinite(number) && std::fabs(number) < 9.0e18) {
      minor = std::llround(number);
    } else {
      return groupedNumber(value, bengali);
    }
    MoneyFormatOptions options;
    options.locale = localeOf(bengali);
    // Decimals appear only when there is a fraction to show: 12,500 leaves remainder 0 and goes
    // without, 12,550 leaves 50 and gets them. A negative amount leaves a negative remainder,
    // which also differs from 0.
    options.showDecimal = minor % 100 != 0;
    return Money(minor).format(options);
  }
  if (isDateKey(key) && std::isfinite(number)) {
    // The size tells the unit: anything below 100,000,000,000 is taken as seconds. 1,700,000,000
    // is multiplied to 1,700,000,000,000 ms, while 1,700,000,000,000 is used as it is. Negative
    // numbers are always seconds.
    const double ms = number < 100'000'000'000.0 ? number * 1000.0 : number;
    // Outside what an instant can be, the number is shown as a number.
    if (std::fabs(ms) <= kLastInstantMs) return formatDhaka(std::llround(ms), bengali);
  }
  return groupedNumber(value, bengali);
}

// The values are copies, so a pair does not depend on the object it came from. A null value stands
// for an absent side and later formats to "not set". For a top-level pair the keys tell
// describeAuditChanges which members are already used.
struct Pair {
  Json before;
  Json after;
  QString beforeKey;
  QString afterKey;
};

// Which of `words` `key` is; -1 for none.
template <size_t N>
int wordIndex(std::string_view key, const std::array<const char *, N> &words) {
  for (size_t i = 0; i < N; ++i) {
    if (key == words[i]) return int(i);
  }
  return -1;
}

// The first before word present, with the first after word present (first in the words' order, not the
// object's). One pass over the members: the diff's keys are searched once, not once per word.
std::optional<Pair> topLevelStatusPair(const Json &object) {
  // With {"from": 1, "old": 2, "to": 3} the pair is "from" and "to", since "from" ranks above
  // "old"; "old" is left over and listed as an ordinary field. Both sides must be present, so a
  // lone "to" is no status change.
  int before = -1;
  int after = -1;
  Json::const_iterator beforeAt;
  Json::const_iterator afterAt;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string &key = it.key();
    if (const int b = wordIndex(key, kBeforeWords); b >= 0 && (before < 0 || b < before)) {
      before = b;
      beforeAt = it;
    } else if (const int a = wordIndex(key, kAfterWords); a >= 0 && (after < 0 || a < after)) {
      after = a;
      afterAt = it;
    }
  }
  if (before < 0 || after < 0) return std::nullopt;
  return Pair{beforeAt.value(), afterAt.value(), QString::fromLatin1(kBeforeWords[size_t(before)]),
              QString::fromLatin1(kAfterWords[size_t(after)])};
}

struct Sibling {
  QString field;
  std::string otherKey;
};

// "old_price" with "new_price": the first before word `key` starts with (and "_"), and of the after words with
// the same field, the first present.
std::optional<Sibling> siblingPair(const std::string &key, const Json &object) {
  const std::string_view name(key);
  for (const char *b : kBeforeWords) {
    const std::string_view word(b);
    // The length test comes first, because it makes the index after it valid.
    if (name.size() <= word.size() || name[word.size()] != '_' || name.substr(0, word.size()) != word) continue;
    const std::string_view field = name.substr(word.size() + 1);
    int best = -1;
    std::string_view bestKey;
    // Each candidate is split into a possible after word, an underscore and the field. Next to
    // "old_price", both "new_price" and "to_price" fit, and "to_price" is taken because "to" ranks
    // higher; "new_price" then remains a field of its own.
    for (auto it = object.begin(); it != object.end(); ++it) {
      const std::string_view other(it.key());
      if (other.size() <= field.size() + 1 || !other.ends_with(field) || other[other.size() - field.size() - 1] != '_') continue;
      const int a = wordIndex(other.substr(0, other.size() - field.size() - 1), kAfterWords);
      if (a >= 0 && (best < 0 || a < best)) {
        best = a;
        bestKey = other;
      }
    }
    if (best >= 0) return Sibling{QString::fromUtf8(field.data(), qsizetype(field.size())), std::string(bestKey)};
  }
  return std::nullopt;
}

// An object of nothing but a before word, an after word, or one of each.
std::optional<Pair> pairFromNested(const Json &value) {
  if (!value.is_object() || value.empty() || value.size() > 2) return std::nullopt;
  int before = -1;
  int after = -1;
  const Json *beforeValue = nullptr;
  const Json *afterValue = nullptr;
  for (auto it = value.begin(); it != value.end(); ++it) {
    // A second word of the same side, like any other key, ends in the refusal below. {"from": 1,
    // "to": 2} is a pair; {"old": 1, "previous": 2} and {"from": 1, "note": 2} are ordinary
    // objects and are shown as such.
    if (const int b = wordIndex(it.key(), kBeforeWords); b >= 0 && before < 0) {
      before = b;
      beforeValue = &it.value();
    } else if (const int a = wordIndex(it.key(), kAfterWords); a >= 0 && after < 0) {
      after = a;
      afterValue = &it.value();
    } else {
      return std::nullopt;
    }
  }
  // Alone, a before word pairs with the first after word and an after word with the first before word.
  return Pair{beforeValue ? *beforeValue : Json(), afterValue ? *afterValue : Json(),
              QString::fromLatin1(kBeforeWords[size_t(std::max(before, 0))]), QString::fromLatin1(kAfterWords[size_t(std::max(after, 0))])};
}

AuditChange transition(const QString &label, std::optional<QString> before, std::optional<QString> after,
                       std::optional<QString> hint = std::nullopt) {
  AuditChange change;
  change.label = label;
  change.before = std::move(before);
  change.after = std::move(after);
  change.hint = std::move(hint);
  return change;
}

// A single value; a missing one (none) reads "not set" where it is shown.
AuditChange single(const QString &label, std::optional<QString> value, std::optional<QString> hint) {
  AuditChange change;
  change.label = label;
  change.value = std::move(value);
  change.hint = std::move(hint);
  return change;
}

QString detailsLabel(bool bengali) { return capitalize(humanizeToken(QStringLiteral("details"), bengali)); }

// No table name means no target, even if an id is present. A table without a row in the word table
// is named by its own words. `self` is set only when the actor's id equals a non-empty target id,
// that is, when users acted on their own record.
std::optional<AuditTarget> describeTarget(const AuditRowLike &row, bool bengali) {
  if (!row.targetTable || row.targetTable->isEmpty()) return std::nullopt;
  AuditTarget target;
  const AuditWordTable &tables = auditTargetTables();
  const auto known = tables.constFind(*row.targetTable);
  target.label = known != tables.constEnd() ? known->in(bengali) : capitalize(humanizeToken(*row.targetTable, bengali));
  if (row.targetId && !row.targetId->isEmpty()) {
    target.shortId = shortenAuditId(*row.targetId);
    target.fullId = *row.targetId;
    target.self = row.actorUserId && *row.actorUserId == *row.targetId;
  }
  return target;
}

struct ResolvedObject {
  QString phrase;
  QStringList extra;
};

// Tries the longest leading part first and leaves out the last segment, which is the verb. For
// a.b.c.d it looks up "a.b.c", "a.b" and "a"; if "a.b" is the first hit, `extra` gets the one
// segment between object and verb, "c".
std::optional<ResolvedObject> resolveObject(const QStringList &segments, bool bengali) {
  const AuditWordTable &objects = auditObjects();
  for (qsizetype n = segments.size() - 1; n >= 1; --n) {
    const auto hit = objects.constFind(segments.mid(0, n).join(u'.'));
    if (hit == objects.constEnd()) continue;
    return ResolvedObject{hit->in(bengali), segments.mid(n, segments.size() - 1 - n)};
  }
  return std::nullopt;
}

}  // namespace audit_narrative_detail

namespace and_ = audit_narrative_detail;

QString auditNotSet(bool bengali) { return bengali ? QStringLiteral("সেট করা নেই") : QStringLiteral("not set"); }

QString auditHiddenText(bool bengali) {
  return bengali ? QStringLiteral("নিরাপত্তার জন্য লুকানো") : QStringLiteral("hidden for security");
}

bool isAuditSecretKey(const QString &key) { return and_::isSecretName(key); }

QString auditSystemActor(bool bengali, const std::optional<QString> &brand) {
  return interpolatePlatformBrand(bengali ? QStringLiteral("Tavrolinde (স্বয়ংক্রিয়)") : QStringLiteral("Tavrolinde (automatic)"), brand);
}

// Dashes go before the cut, so eight significant characters remain: "usr_12-3456789" becomes
// "usr_12345678". Text that is not shaped like an id comes back whole, so callers may pass
// anything.
QString shortenAuditId(const QString &id) {
  if (!and_::isIdLike(id)) return id;
  const qsizetype underscore = id.indexOf(u'_');
  QString rest = id.mid(underscore + 1);
  rest.remove(u'-');
  return id.left(underscore + 1) + rest.left(8);
}

// Works on a copy and goes down through arrays and objects. A secret key hides everything below
// it, whatever its type, so {"pin": 1234} and an object under "token" both become the hidden text.
// A value is judged only by the keys above it: a bare string or number passes unchanged.
Json maskSecretValues(const Json &value, bool bengali) {
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json &item : value) out.push_back(maskSecretValues(item, bengali));
    return out;
  }
  if (!value.is_object()) return value;
  Json out = Json::object();
  for (auto it = value.begin(); it != value.end(); ++it) {
    const Json &member = it.value();
    // An absent secret stays visible as absent, so a reader can tell "never set" from "hidden".
    const bool missing = member.is_null() || (member.is_string() && member.get_ref<const std::string &>().empty());
    if (!missing && isAuditSecretKey(QString::fromStdString(it.key()))) {
      out[it.key()] = auditHiddenText(bengali).toStdString();
    } else {
      out[it.key()] = maskSecretValues(member, bengali);
    }
  }
  return out;
}

std::optional<QString> formatAuditValue(const QString &key, const Json &value, bool bengali) {
  // Emptiness is tested before secrecy, so an empty password reads as not set. Secrecy must come
  // before the type branches below, because each of them would show the value.
  if (value.is_null() || (value.is_string() && value.get_ref<const std::string &>().empty())) return std::nullopt;
  if (isAuditSecretKey(key)) return auditHiddenText(bengali);
  if (value.is_boolean()) {
    return value.get<bool>() ? (bengali ? QStringLiteral("হ্যাঁ") : QStringLiteral("Yes")) : (bengali ? QStringLiteral("না") : QStringLiteral("No"));
  }
  if (value.is_number()) return and_::formatNumber(key, value, bengali);
  if (value.is_string()) {
    const QString text = QString::fromStdString(value.get_ref<const std::string &>());
    if (and_::isDateKey(key)) {
      // A text that does not parse as a date is not an error; it goes on to the status, id and
      // length rules.
      if (const std::optional<QDateTime> at = parseDateTimeText(text)) return and_::formatDhaka(at->toMSecsSinceEpoch(), bengali);
    }
    const AuditWordTable &statuses = auditStatusValues();
    // Status words are matched under every key and before the id test, so a known word is
    // translated and never shortened as an id.
    if (const auto status = statuses.constFind(text); status != statuses.constEnd()) return status->in(bengali);
    if (and_::isIdLike(text)) return shortenAuditId(text);
    return and_::cut(text);
  }
  if (value.is_array()) {
    // An array shows only its size, never its elements.
    const qsizetype count = qsizetype(value.size());
    if (bengali) return IcuFormat::number(qint64(count), QStringLiteral("0"), QStringLiteral("bn_BD"), RoundingMode::halfAwayFromZero) + QStringLiteral("টি আইটেম");
    return QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
  }
  // Masking has to precede the cut, since a shortened JSON text can no longer be parsed and
  // masked.
  return and_::cut(and_::compactJson(maskSecretValues(value, bengali)));
}

namespace {
// The label a key was given, worked out once: a log repeats its handful of field names on every entry.
QString labelOf(const QString &key, bool bengali);
}

QString auditFieldLabel(const QString &key, bool bengali) {
  thread_local QHash<QString, QString> known[2];
  QHash<QString, QString> &cache = known[bengali ? 1 : 0];
  if (const auto hit = cache.constFind(key); hit != cache.constEnd()) return *hit;
  // Keys come from the diffs, so their number has no natural limit; emptying the cache at 1,024
  // entries bounds it. Labels are returned by value, so those already handed out survive the
  // clearing.
  if (cache.size() >= 1024) cache.clear();
  return *cache.insert(key, labelOf(key, bengali));
}

namespace {
QString labelOf(const QString &key, bool bengali) {
  const AuditWordTable &labels = auditFieldLabels();
  // The full key goes first, so a table row for "price_minor" wins over one for "price". Only then
  // are the money suffix and after it "_id" taken off: "unit_price_minor" is looked up as
  // "unit_price", and "supplier_id" as "supplier".
  if (const auto row = labels.constFind(key); row != labels.constEnd()) return row->in(bengali);
  QString stripped = key;
  stripped.chop(and_::moneySuffixLength(stripped));
  if (stripped.endsWith(QLatin1String("_id"))) stripped.chop(3);
  if (const auto row = labels.constFind(stripped); row != labels.constEnd()) return row->in(bengali);
  // A key that is nothing but a suffix, such as "_id", is stripped to nothing; its own words are
  // used then, so the label is not blank.
  return and_::capitalize(and_::humanizeToken(stripped.isEmpty() ? key : stripped, bengali));
}
}  // namespace

std::optional<QString> auditFieldHint(const QString &key, bool bengali) {
  // Hints need the exact key; no suffix is taken off as it is for labels.
  const AuditWordTable &hints = auditFieldHints();
  if (const auto row = hints.constFind(key); row != hints.constEnd()) return row->in(bengali);
  return std::nullopt;
}

QList<AuditChange> describeAuditChanges(const AuditDiff &diff, bool bengali) {
  Json decoded;
  // Text is parsed here, and text that is not JSON becomes one "details" line, cut to length. A
  // diff holding neither text nor JSON leaves `decoded` null and gives no changes.
  if (const QString *text = std::get_if<QString>(&diff)) {
    const QString trimmed = trimText(*text);
    if (trimmed.isEmpty()) return {};
    std::optional<Json> parsed = parseJson(trimmed);
    if (!parsed) return {and_::single(and_::detailsLabel(bengali), and_::cut(trimmed), std::nullopt)};
    decoded = std::move(*parsed);
  } else if (const Json *value = std::get_if<Json>(&diff)) {
    decoded = *value;
  }
  if (decoded.is_null()) return {};
  if (!decoded.is_object()) {
    // "payload" matches none of the secret, money or date rules, so a bare value is formatted by
    // its type alone.
    const std::optional<QString> text = formatAuditValue(QStringLiteral("payload"), decoded, bengali);
    if (!text) return {};
    return {and_::single(and_::detailsLabel(bengali), text, std::nullopt)};
  }
  QList<AuditChange> changes;
  changes.reserve(qsizetype(decoded.size()));
  // Top-level keys already shown as part of a transition; the loop passes over them when it
  // reaches them later.
  QSet<QString> consumed;
  const QString status = QStringLiteral("status");
  // A bare pair such as "from" and "to" names no field, so it is presented as a change of status,
  // ahead of the other changes.
  if (const std::optional<and_::Pair> pair = and_::topLevelStatusPair(decoded)) {
    consumed.insert(pair->beforeKey);
    consumed.insert(pair->afterKey);
    changes.append(and_::transition(auditFieldLabel(status, bengali), formatAuditValue(status, pair->before, bengali),
                                    formatAuditValue(status, pair->after, bengali)));
  }
  for (auto it = decoded.begin(); it != decoded.end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    if (consumed.contains(key)) continue;
    const Json &value = it.value();
    // The values are formatted under the shared field name, not under "old_price" or "new_price".
    // "price" is a money key and "old_price" is not, so with the full keys 12,500 would read as a
    // plain number.
    if (const std::optional<and_::Sibling> sibling = and_::siblingPair(it.key(), decoded)) {
      consumed.insert(key);
      consumed.insert(QString::fromStdString(sibling->otherKey));
      changes.append(and_::transition(auditFieldLabel(sibling->field, bengali), formatAuditValue(sibling->field, value, bengali),
                                      formatAuditValue(sibling->field, decoded.at(sibling->otherKey), bengali),
                                      auditFieldHint(sibling->field, bengali)));
      continue;
    }
    // The outer key decides the format: in {"price": {"from": 12000, "to": 12500}} both sides are
    // read as money. A side that is absent is null here and ends up without a value.
    if (const std::optional<and_::Pair> nested = and_::pairFromNested(value)) {
      changes.append(and_::transition(auditFieldLabel(key, bengali), formatAuditValue(key, nested->before, bengali),
                                      formatAuditValue(key, nested->after, bengali), auditFieldHint(key, bengali)));
      continue;
    }
    changes.append(and_::single(auditFieldLabel(key, bengali), formatAuditValue(key, value, bengali), auditFieldHint(key, bengali)));
  }
  return changes;
}

// A whole-action override wins over everything. Otherwise the last segment must give a verb and
// the rest an object; when either is unknown the result is the fallback, the action's own words,
// without brand replacement.
QString auditActionTitle(const QString &action, bool bengali, const std::optional<QString> &brand) {
  const QHash<QString, AuditOverride> &overrides = auditActionOverrides();
  if (const auto row = overrides.constFind(action); row != overrides.constEnd()) {
    return interpolatePlatformBrand(and_::capitalize(row->title.in(bengali)), brand);
  }
  const QString fallback = and_::capitalize(and_::humanizeToken(action, bengali));
  const QStringList segments = action.split(u'.', Qt::SkipEmptyParts);
  if (segments.size() < 2) return fallback;
  const AuditWordTable &verbs = auditVerbs();
  const QString &last = segments.last();
  auto verb = verbs.constFind(last);
  std::optional<QString> qualifier;
  // A compound last segment is split at its final underscore only if it is no verb as a whole:
  // "bulk_price_update" tries "update" and keeps "bulk_price" as the qualifier.
  if (verb == verbs.constEnd() && last.contains(u'_')) {
    QStringList pieces = last.split(u'_');
    const QString tail = pieces.takeLast();
    verb = verbs.constFind(tail);
    if (verb != verbs.constEnd()) qualifier = pieces.join(u'_');
  }
  if (verb == verbs.constEnd()) return fallback;
  const AuditWordTable &objects = auditObjects();
  QString phrase;
  QStringList extra;
  // A qualifier that is itself a known object becomes the object, and the leading segments are
  // neither looked up nor shown. Otherwise it joins the unused middle segments in brackets, so no
  // detail of the action is lost.
  if (const auto qualified = qualifier ? objects.constFind(*qualifier) : objects.constEnd(); qualified != objects.constEnd()) {
    phrase = qualified->in(bengali);
  } else {
    const std::optional<and_::ResolvedObject> resolved = and_::resolveObject(segments, bengali);
    if (!resolved) return fallback;
    phrase = resolved->phrase;
    extra = resolved->extra;
    if (qualifier) extra.append(*qualifier);
  }
  QStringList words;
  for (const QString &word : extra) {
    // A last segment such as "_created" leaves an empty qualifier; skipping it avoids empty
    // brackets.
    if (!word.isEmpty()) words.append(and_::humanizeToken(word, bengali));
  }
  const QString extraText = words.join(u' ');
  const QString object = extraText.isEmpty() ? phrase : phrase + QStringLiteral(" (") + extraText + u')';
  QString verbText = verb->in(bengali);
  // A verb text with a placeholder fixes where the object stands. Without one the word order
  // follows the language: object then verb in Bengali, verb then object in English.
  if (verbText.contains(QLatin1String("{object}"))) return and_::capitalize(verbText.replace(QLatin1String("{object}"), object));
  return and_::capitalize(bengali ? object + u' ' + verbText : verbText + u' ' + object);
}

AuditNarrative describeAuditEntry(const AuditRowLike &row, bool bengali, const QString &actorLabel,
                                  const std::optional<QString> &brand) {
  AuditNarrative narrative;
  narrative.title = auditActionTitle(row.action, bengali, brand);
  // The title's capital is lowered because it now stands mid-sentence. Trimming removes the
  // leading blank an empty actor label would leave.
  narrative.sentence = trimText(actorLabel + u' ' + and_::lowerFirst(narrative.title));
  const QHash<QString, AuditOverride> &overrides = auditActionOverrides();
  // Notes come only from overrides, so an action described through the verb and object tables has
  // none.
  if (const auto found = overrides.constFind(row.action); found != overrides.constEnd() && found->note) {
    narrative.note = interpolatePlatformBrand(found->note->in(bengali), brand);
  }
  narrative.target = and_::describeTarget(row, bengali);
  narrative.changes = describeAuditChanges(row.diff, bengali);
  return narrative;
}

}  // namespace tavro
