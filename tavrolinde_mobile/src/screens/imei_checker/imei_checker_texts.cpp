/*
 * Turns services, orders, wallet entries and report values into the words, colours and amounts the
 * IMEI screens show, and reads typed or received text back into values. The functions keep no
 * state beyond constant patterns and tables built on first use, so they can be called in any
 * order. Wording in two languages is picked by the flag passed in, and money goes through one
 * shared formatter. Input that cannot be read gives an empty optional or a fallback text, not an
 * error. Provider markup is first recognised by its tags, then cut into lines and coloured runs.
 */
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_texts.h"

#include "tavrolinde_mobile/src/util/imei.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>
#include <QRegularExpression>

#include <QStringList>

#include <algorithm>
#include <limits>

namespace tavro::imei_checker_detail {

namespace {

// Lets \s and \d follow Unicode, so a no-break space counts as white space and Bengali digits
// count as digits in the patterns that use it.
constexpr auto kUnicode = QRegularExpression::UseUnicodePropertiesOption;
constexpr qint64 kAmountCap = 1'000'000'000'000;  // paisa; a typed amount above it is refused, never wrapped

// Shared by the name cleaner and the id reader, so the prefix cut from a name is the same one the
// id is read from. The number must open the text: "Check #12" has none.
const QRegularExpression &leadingNumberPattern() {
  static const QRegularExpression pattern(QStringLiteral("^\\s*#(\\d+)\\s*"), kUnicode);
  return pattern;
}

// Takes its text by value because remove() edits in place. Only the tags go, the words between
// them stay, and a "<" with no ">" after it is left as text.
QString stripTags(QString text) {
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  return text.remove(tag);
}

}  // namespace

QString imeiMoney(qint64 minor, bool bengali) {
  MoneyFormatOptions options;
  options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

// "#12 iPhone [fast] Check" loses "#12 ", then the note becomes a space, then the run of spaces
// shrinks to one: "iPhone Check". Notes turn into a space rather than nothing so that the words on
// either side do not join, which is why white space is collapsed after them. A name made only of a
// number and notes, such as "#12 [fast]", is shown whole instead of blank.
QString cleanServiceName(const QString &displayName) {
  static const QRegularExpression note(QStringLiteral("[\\[{][^\\]}]*[\\]}]"));
  static const QRegularExpression space(QStringLiteral("\\s+"), kUnicode);
  QString name = displayName;
  const QRegularExpressionMatch leading = leadingNumberPattern().match(name);
  if (leading.hasMatch()) name.remove(0, leading.capturedLength(0));
  name.replace(note, QStringLiteral(" "));
  name.replace(space, QStringLiteral(" "));
  name = trimText(name);
  return name.isEmpty() ? trimText(displayName) : name;
}

// The digits come back as written, without "#": "#12 iPhone" gives "12", and Bengali digits stay
// Bengali.
std::optional<QString> leadingServiceId(const QString &displayName) {
  const QRegularExpressionMatch leading = leadingNumberPattern().match(displayName);
  if (!leading.hasMatch()) return std::nullopt;
  return leading.captured(1);
}

QString checkoutLabel(const std::optional<ImeiCheckService> &service, std::optional<qint64> walletBalance, bool bn) {
  if (!service) return trEnBn(bn, QStringLiteral("Choose a check first"), QStringLiteral("একটি চেক বেছে নিন"));
  const qint64 price = service->tenantPriceMinor;
  // The part of the price the wallet can pay, from 0 up to the price. The inner max keeps the
  // upper bound from falling below the lower one, which std::clamp requires. With a price of
  // 15000, a balance of 20000 gives 15000 (all from the wallet), 5000 gives 5000 (a split of 50.00
  // and 100.00), and an unknown or negative balance gives 0.
  const qint64 cover = std::clamp<qint64>(walletBalance.value_or(0), 0, std::max<qint64>(price, 0));
  // A price below 1 is kept out here, since a cover of 0 would otherwise count as paying it in
  // full; it falls to the next label.
  if (price >= 1 && cover >= price) {
    return trEnBn(bn, QStringLiteral("Pay from wallet — "), QStringLiteral("ওয়ালেট থেকে পরিশোধ — ")) + imeiMoney(price, bn);
  }
  if (cover < 1) {
    return trEnBn(bn, QStringLiteral("Pay and check — "), QStringLiteral("পরিশোধ করে চেক করুন — ")) + imeiMoney(price, bn);
  }
  return trEnBn(bn, QStringLiteral("Wallet "), QStringLiteral("ওয়ালেট ")) + imeiMoney(cover, bn) +
         trEnBn(bn, QStringLiteral(" + pay "), QStringLiteral(" + পরিশোধ ")) + imeiMoney(price - cover, bn);
}

// Validity is asked first, so a number of the right shape that gets past it can only have failed
// the checksum. Anything else is told about the length, including a number still being typed.
std::optional<QString> imeiFieldError(const QString &digits, bool bn) {
  if (digits.isEmpty() || isLikelyValidImei(digits)) return std::nullopt;
  if (isImeiShaped(digits)) {
    return trEnBn(bn, QStringLiteral("IMEI checksum looks wrong"), QStringLiteral("আইএমইআই চেকসাম ভুল মনে হচ্ছে"));
  }
  return trEnBn(bn, QStringLiteral("IMEI must be exactly 15 digits"), QStringLiteral("আইএমইআই অবশ্যই ১৫ অঙ্কের হতে হবে"));
}

std::optional<QUrl> paymentPageUrl(const QString &text) {
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return std::nullopt;
  return url;
}

// "১,২৫০.৫" loses its comma, becomes "1250.5", splits into "1250" and "5", and gives 1250 * 100 +
// 50 = 125050. The preset is returned as it is, without the checks a typed amount goes through.
std::optional<qint64> topupAmountMinor(const QString &typed, qint64 preset) {
  QString text = trimText(typed);
  if (text.isEmpty()) return preset;
  // Commas go wherever they stand, both the Latin and the Arabic one. A field holding just a comma
  // was not blank above, so it ends up unreadable rather than as the preset.
  text.remove(QLatin1Char(',')).remove(QChar(0x060C));
  // Must run before the match, whose pattern accepts ASCII digits alone.
  for (QChar &c : text) {
    if (c.unicode() >= 0x09E6 && c.unicode() <= 0x09EF) c = QChar(u'0' + (c.unicode() - 0x09E6));
  }
  // Anchored at both ends, so stray text refuses the whole amount. A point needs a digit on each
  // side: "12." and ".5" are refused, as is a third decimal.
  static const QRegularExpression amount(QRegularExpression::anchoredPattern(QStringLiteral("([0-9]+)(?:\\.([0-9]{1,2}))?")));
  const QRegularExpressionMatch match = amount.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const QString whole = match.captured(1);
  // Padded on the right so that one decimal means tenths: "5" becomes "50", and a missing fraction
  // "00".
  const QString fraction = match.captured(2).leftJustified(2, QLatin1Char('0'));
  // Checked before the conversion: twelve digits times 100 stay below 10^14, well inside qint64,
  // so the sum cannot overflow before it is compared with the cap.
  if (whole.size() > 12) return std::nullopt;
  const qint64 minor = whole.toLongLong() * 100 + fraction.toLongLong();
  if (minor <= 0 || minor > kAmountCap) return std::nullopt;
  return minor;
}

// The order of the tests matters: a settled check shows its outcome whatever the payment status
// says, and the payment is looked at only while the check is unsettled. Any payment status not
// named here reads as awaiting payment.
StatusBadgeLook statusBadgeLook(const ImeiCheckOrderSummary &order, bool bn) {
  if (order.checkStatus == ImeiCheckStatus::success) {
    return {trEnBn(bn, QStringLiteral("Done"), QStringLiteral("সম্পন্ন")), ColorToken::success, ColorToken::successSubtle};
  }
  if (order.checkStatus == ImeiCheckStatus::failed) {
    return {trEnBn(bn, QStringLiteral("Failed"), QStringLiteral("ব্যর্থ")), ColorToken::dangerStrong, ColorToken::dangerSubtle};
  }
  if (order.paymentStatus == ImeiPaymentStatus::paid) {
    return {trEnBn(bn, QStringLiteral("Processing"), QStringLiteral("চলছে")), ColorToken::infoStrong, ColorToken::infoSubtle};
  }
  if (order.paymentStatus == ImeiPaymentStatus::failed || order.paymentStatus == ImeiPaymentStatus::expired) {
    return {trEnBn(bn, QStringLiteral("Incomplete"), QStringLiteral("অসম্পূর্ণ")), ColorToken::warning, ColorToken::warningSubtle};
  }
  return {trEnBn(bn, QStringLiteral("Awaiting pay"), QStringLiteral("পেমেন্ট বাকি")), ColorToken::fgMuted, ColorToken::surfaceSunken};
}

// Matches the exact lower-case reason. A new reason needs a case both here and in the icon lookup
// below, or it shows as an adjustment with the receipt icon.
QString walletReasonLabel(const QString &reason, bool bn) {
  if (reason == QLatin1String("topup")) return trEnBn(bn, QStringLiteral("Balance loaded"), QStringLiteral("ব্যালেন্স লোড"));
  if (reason == QLatin1String("charge")) return trEnBn(bn, QStringLiteral("Check payment"), QStringLiteral("চেকের পেমেন্ট"));
  if (reason == QLatin1String("release")) return trEnBn(bn, QStringLiteral("Hold released"), QStringLiteral("হোল্ড ফেরত"));
  if (reason == QLatin1String("refund")) return trEnBn(bn, QStringLiteral("Refund"), QStringLiteral("রিফান্ড"));
  return trEnBn(bn, QStringLiteral("Adjustment"), QStringLiteral("সমন্বয়"));
}

QString walletReasonIcon(const QString &reason) {
  if (reason == QLatin1String("topup")) return QStringLiteral("arrow-down-left");
  if (reason == QLatin1String("charge")) return QStringLiteral("arrow-up-right");
  if (reason == QLatin1String("release") || reason == QLatin1String("refund")) return QStringLiteral("arrow-counterclockwise");
  return QStringLiteral("receipt");
}

// The sign is written here and the formatter is given only the magnitude, so a loss does not get a
// second sign.
QString walletDeltaText(qint64 deltaMinor, bool bn) {
  if (deltaMinor >= 0) return QStringLiteral("+") + imeiMoney(deltaMinor, bn);
  // The magnitude of the most negative amount does not fit: it is far beyond any ledger line.
  const qint64 magnitude = deltaMinor == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -deltaMinor;
  return QString(QChar(0x2212)) + imeiMoney(magnitude, bn);
}

// Only the first letter changes: "sim_lock" becomes "Sim lock" and "IMEI_status" stays "IMEI
// status". Separators in a row leave several spaces inside the text.
QString humanizeKey(const QString &key) {
  QString text = key;
  text.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
  text = trimText(text);
  if (text.isEmpty()) return key;
  return text.left(1).toUpper() + text.mid(1);
}

// First the whole key is looked up as a phrase, then single words are corrected. "SIM__Lock"
// becomes the phrase "sim lock" and finds its translation; "icloud_lock_status" is no known
// phrase, so only its first word changes, giving "iCloud lock status". A key outside the table
// keeps its own words in either language.
QString reportKeyLabel(const QString &key, bool bn) {
  const QString plain = humanizeKey(key);
  const QStringList words = plain.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QString phrase = words.join(QLatin1Char(' '));
  struct Known {
    const char *key, *en, *bn;
  };
  // Keys must be lower case with single spaces and no "_" or "-", as the phrase is built, or they
  // never match. They must also stay ASCII, being compared as Latin-1, while the labels are read
  // as UTF-8.
  static const Known known[] = {
      {"imei", "IMEI", "আইএমইআই"},
      {"imei 2", "IMEI 2", "আইএমইআই ২"},
      {"imei2", "IMEI 2", "আইএমইআই ২"},
      {"serial", "Serial", "সিরিয়াল"},
      {"serial number", "Serial number", "সিরিয়াল নম্বর"},
      {"model", "Model", "মডেল"},
      {"brand", "Brand", "ব্র্যান্ড"},
      {"carrier", "Carrier", "ক্যারিয়ার"},
      {"network", "Network", "নেটওয়ার্ক"},
      {"locked", "Locked", "লক করা"},
      {"sim lock", "SIM lock", "সিম লক"},
      {"simlock", "SIM lock", "সিম লক"},
      {"icloud lock", "iCloud lock", "আইক্লাউড লক"},
      {"icloud", "iCloud", "আইক্লাউড"},
      {"find my iphone", "Find My iPhone", "ফাইন্ড মাই আইফোন"},
      {"fmi", "Find My iPhone", "ফাইন্ড মাই আইফোন"},
      {"blacklist", "Blacklist", "ব্ল্যাকলিস্ট"},
      {"blacklist status", "Blacklist status", "ব্ল্যাকলিস্ট স্ট্যাটাস"},
      {"warranty", "Warranty", "ওয়ারেন্টি"},
      {"warranty status", "Warranty status", "ওয়ারেন্টি স্ট্যাটাস"},
      {"status", "Status", "স্ট্যাটাস"},
      {"country", "Country", "দেশ"},
      {"sold by country", "Sold-by country", "বিক্রির দেশ"},
      {"purchase date", "Purchase date", "কেনার তারিখ"},
      {"estimated purchase", "Estimated purchase", "আনুমানিক কেনার তারিখ"},
      {"parts", "Parts", "যন্ত্রাংশ"},
      {"part", "Part", "যন্ত্রাংশ"},
      {"notes", "Notes", "নোট"},
  };
  for (const Known &k : known) {
    if (phrase == QLatin1String(k.key)) return trEnBn(bn, QString::fromUtf8(k.en), QString::fromUtf8(k.bn));
  }
  // Abbreviations keep their own letters wherever they stand in a key.
  static const QHash<QString, QString> written{{QStringLiteral("imei"), QStringLiteral("IMEI")}, {QStringLiteral("sim"), QStringLiteral("SIM")},
                                               {QStringLiteral("icloud"), QStringLiteral("iCloud")}, {QStringLiteral("gsma"), QStringLiteral("GSMA")},
                                               {QStringLiteral("meid"), QStringLiteral("MEID")}, {QStringLiteral("esn"), QStringLiteral("ESN")},
                                               {QStringLiteral("mdm"), QStringLiteral("MDM")}, {QStringLiteral("fmi"), QStringLiteral("FMI")},
                                               {QStringLiteral("id"), QStringLiteral("ID")}, {QStringLiteral("imsi"), QStringLiteral("IMSI")}};
  QStringList shown = plain.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  bool changed = false;
  for (QString &word : shown) {
    // Whole words only: "fmi_status" becomes "FMI status", while "imei2_status" keeps "Imei2".
    const auto found = written.constFind(word.toLower());
    if (found == written.constEnd()) continue;
    word = *found;
    changed = true;
  }
  return changed ? shown.join(QLatin1Char(' ')) : plain;
}

// An absent value and a JSON null both show the dash, while an empty string stays empty. Arrays
// and objects reach the last line and show as compact JSON.
QString scalarText(const std::optional<Json> &value) {
  if (!value || value->is_null()) return QStringLiteral("—");
  if (value->is_boolean()) return value->get<bool>() ? QStringLiteral("Yes") : QStringLiteral("No");
  if (value->is_string()) return QString::fromStdString(value->get<std::string>());
  if (value->is_number_integer()) return QString::number(value->get<qint64>());
  if (value->is_number_unsigned()) return QString::number(value->get<quint64>());
  if (value->is_number_float()) {
    const double number = value->get<double>();
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads "0.3" and 2.0 reads "2",
    // and still show a 15-digit whole number in full.
    return QString::number(number, 'g', 15);
  }
  return QString::fromStdString(value->dump());
}

// Other tags alone, such as "<b>", do not count. The character required after "<font" keeps longer
// tag names from matching.
bool looksLikeProviderHtml(const QString &text) {
  static const QRegularExpression markup(QStringLiteral("<br\\s*/?>|<font[\\s>]"),
                                         QRegularExpression::CaseInsensitiveOption | kUnicode);
  return markup.match(text).hasMatch();
}

// Case and outer spaces are ignored. Hex values, which the font pattern in providerLines lets
// through, match no name and get the foreground.
ColorToken fontColorToToken(const QString &name) {
  const QString key = trimText(name).toLower();
  static const QStringList success{QStringLiteral("green"), QStringLiteral("lime"), QStringLiteral("darkgreen"), QStringLiteral("forestgreen")};
  static const QStringList danger{QStringLiteral("red"), QStringLiteral("darkred"), QStringLiteral("crimson")};
  static const QStringList warning{QStringLiteral("orange"), QStringLiteral("yellow"), QStringLiteral("gold"), QStringLiteral("darkorange")};
  static const QStringList info{QStringLiteral("blue"), QStringLiteral("dodgerblue"), QStringLiteral("navy"), QStringLiteral("royalblue")};
  if (success.contains(key)) return ColorToken::success;
  if (danger.contains(key)) return ColorToken::danger;
  if (warning.contains(key)) return ColorToken::warning;
  if (info.contains(key)) return ColorToken::info;
  return ColorToken::fg;
}

// "Status: <font color=green>Clean</font><br>Model: X" gives two lines: "Status: " uncoloured with
// "Clean" in the success colour, then "Model: X" uncoloured. Breaks are split before fonts are
// matched, so a font element that spans a break is not recognised and its text stays uncoloured in
// both lines.
QList<ProviderLine> providerLines(const QString &text) {
  static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption | kUnicode);
  // Quotes around the colour are optional, but colour must be the only attribute. The lazy body
  // ends at the first closing tag, which keeps two coloured runs on one line apart.
  static const QRegularExpression fontTag(
      QStringLiteral("<font\\s+color\\s*=\\s*\"?'?([A-Za-z0-9#]+)\"?'?\\s*>(.*?)</font>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption | kUnicode);
  QList<ProviderLine> lines;
  for (const QString &piece : text.split(lineBreak)) {
    // Tested with the tags still in place, so a piece made only of tags is kept and can give a
    // line without runs.
    if (trimText(piece).isEmpty()) continue;
    ProviderLine line;
    // End of the last font element handled; the text from here to the next element, or to the end
    // of the piece, is an uncoloured run.
    qsizetype from = 0;
    for (auto it = fontTag.globalMatch(piece); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      const QString before = stripTags(piece.mid(from, match.capturedStart(0) - from));
      if (!before.isEmpty()) line.append({before, std::nullopt});
      line.append({stripTags(match.captured(2)), fontColorToToken(match.captured(1))});
      from = match.capturedEnd(0);
    }
    const QString rest = stripTags(piece.mid(from));
    if (!rest.isEmpty()) line.append({rest, std::nullopt});
    lines.append(line);
  }
  return lines;
}

}  // namespace tavro::imei_checker_detail
