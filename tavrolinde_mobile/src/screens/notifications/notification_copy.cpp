/*
 * Builds the wording of a notification from its kind and JSON payload: a chain of exact
 * comparisons picks the kind, and small readers fetch the values as optionals. A reader gives none
 * for a field that is missing or of the wrong type, and the formatters turn none into 0 or an
 * empty text, so an incomplete payload still yields a sentence. Sentences are composed separately
 * per language where the word order differs. The age text and the tap route are independent
 * functions of their arguments, and nothing here keeps state between calls.
 */
#include "tavrolinde_mobile/src/screens/notifications/notification_copy.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/icu_format.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <climits>

namespace tavro {

namespace notification_copy_detail {

// A number's integer part, or a text that is a whole number in full ("12"; "1.5" is none).
std::optional<qint64> num(const Json &payload, const char *key) {
  const Json *value = findField(payload, key);
  // A JSON null counts as a missing field, so callers have one case to handle instead of two.
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_number()) return readWholeNumber(*value);
  // Trimmed before parsing, so " 12 " reads as 12; a text that does not parse comes back as none.
  if (const std::optional<QString> text = readString(*value)) return parseDecimalInteger(trimText(*text));
  return std::nullopt;
}

// A text that is not blank, trimmed.
std::optional<QString> str(const Json &payload, const char *key) {
  const std::optional<QString> text = readString(payload, key);
  if (!text) return std::nullopt;
  QString trimmed = trimText(*text);
  // A text of spaces alone counts as missing, which lets the caller's fallback apply: a
  // cashier_name of "  " gives the shift_closed body that names nobody.
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// For places where an empty name can simply be left in the sentence. Use str() where absence calls
// for other wording.
QString strOr(const Json &payload, const char *key) { return str(payload, key).value_or(QString()); }

// The text entries of "hostnames", in order.
QStringList hostnames(const Json &payload) {
  QStringList names;
  if (const Json *list = asArray(payload, "hostnames")) {
    for (const Json &entry : *list) {
      // Entries that are not text are passed over; the rest are kept as sent, without the trimming
      // that str() does.
      if (const std::optional<QString> name = readString(entry)) names.append(*name);
    }
  }
  return names;
}

QString count(std::optional<qint64> value, bool bn) {
  // The Bengali pattern groups the last three digits and then pairs, the English one groups by
  // threes: 1234567 becomes 12,34,567 or 1,234,567 in its grouping.
  return IcuFormat::number(value.value_or(0), bn ? QStringLiteral("#,##,##0") : QStringLiteral("#,##0"),
                           bn ? QStringLiteral("bn_BD") : QStringLiteral("en_US"), RoundingMode::halfAwayFromZero);
}

// The amount is in minor units. Payload fields ending in _minor and in _paisa both come through
// here unconverted, so they have to be in the same unit.
QString money(std::optional<qint64> minor, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(minor.value_or(0)).format(options);
}

// Milliseconds since the epoch as Dhaka wall-clock time, "d MMM, h:mm a"; empty for none, 0 or less.
QString when(std::optional<qint64> ms, bool bn) {
  // Zero and negative times count as not given; test_drive_new relies on the empty result to say
  // so.
  if (!ms || *ms <= 0) return QString();
  // Dhaka is six hours ahead of UTC. The shift is made here and the result is then formatted as
  // UTC, so the formatter adds nothing more; naming the Dhaka zone there as well would count the
  // hours twice. For example 43,200,000 ms is 12:00 UTC on 1 January 1970 and shows as 1 January,
  // 6:00 PM.
  const QDateTime wall = QDateTime::fromMSecsSinceEpoch(*ms, QTimeZone::utc()).addSecs(6 * 3600);
  return IcuFormat::dateTime(wall, QStringLiteral("d MMM, h:mm a"), bn ? QStringLiteral("bn_BD") : QStringLiteral("en_US"),
                             QStringLiteral("UTC"));
}

// Words for the difference between the counted and the expected drawer: the sign chooses the word
// and the amount is shown without it, so -5000 reads as "short" followed by the amount for 5000.
QString drift(qint64 minor, bool bn) {
  // Negating the smallest qint64 overflows, which is undefined in C++, so that one value is shown
  // as the largest qint64, one unit off.
  if (minor < 0) return (bn ? QStringLiteral("কম ") : QStringLiteral("short ")) + money(minor == LLONG_MIN ? LLONG_MAX : -minor, bn);
  if (minor == 0) return bn ? QStringLiteral("মিলেছে") : QStringLiteral("balanced");
  return (bn ? QStringLiteral("বেশি ") : QStringLiteral("over ")) + money(minor, bn);
}

// The first matching branch returns. Values are formatted once in the chosen language and then
// placed in either sentence. pick is an ordinary call, so the texts for both languages are built
// each time and neither may depend on its language being the chosen one.
NotificationCopy copy(const QString &kind, const Json &p, bool bn) {
  const auto is = [&](const char *name) { return kind == QLatin1String(name); };
  const auto pick = [bn](const QString &en, const QString &bnText) { return bn ? bnText : en; };
  if (is("stock_digest")) {
    // With counts of 3 and 2 the English body is "3 low on stock · 2 near expiry".
    const QString low = count(num(p, "low_stock_count"), bn);
    const QString near = count(num(p, "near_expiry_count"), bn);
    return {pick(QStringLiteral("Stock digest"), QStringLiteral("স্টকের সারসংক্ষেপ")),
            pick(low + QStringLiteral(" low on stock · ") + near + QStringLiteral(" near expiry"),
                 low + QStringLiteral("টির স্টক কম · ") + near + QStringLiteral("টির মেয়াদ ঘনিয়ে এসেছে"))};
  }
  if (is("expiry_warning")) {
    const QString items = count(num(p, "item_count"), bn);
    const QString days = count(num(p, "window_days"), bn);
    return {pick(QStringLiteral("Expiry warning"), QStringLiteral("মেয়াদের সতর্কতা")),
            pick(items + QStringLiteral(" batches entered the ") + days + QStringLiteral("-day window"),
                 items + QStringLiteral("টি ব্যাচ ") + days + QStringLiteral(" দিনের সীমায় ঢুকেছে"))};
  }
  if (is("shift_closed")) {
    const QString drawer = drift(num(p, "drift_minor").value_or(0), bn);
    const std::optional<QString> cashier = str(p, "cashier_name");
    QString body;
    // Without a cashier the sentence opens with the drawer, hence the capital in "Drawer"; with
    // one, the name leads in Bengali and follows "Closed by" in English.
    if (!cashier) {
      body = pick(QStringLiteral("Drawer "), QStringLiteral("ড্রয়ার ")) + drawer;
    } else {
      body = bn ? *cashier + QStringLiteral(" বন্ধ করেছেন · ড্রয়ার ") + drawer
                : QStringLiteral("Closed by ") + *cashier + QStringLiteral(" · drawer ") + drawer;
    }
    return {pick(QStringLiteral("Shift closed"), QStringLiteral("শিফট বন্ধ হয়েছে")), body};
  }
  if (is("sms_credits_low")) {
    const QString balance = count(num(p, "balance"), bn);
    const QString threshold = count(num(p, "threshold"), bn);
    return {pick(QStringLiteral("SMS credits low"), QStringLiteral("এসএমএস ক্রেডিট কম")),
            pick(balance + QStringLiteral(" credits left — alerts start at ") + threshold,
                 balance + QStringLiteral(" ক্রেডিট বাকি — সতর্কতা শুরু হয় ") + threshold + QStringLiteral("-এ"))};
  }
  if (is("order_placed")) {
    // Order number, total and item count come in the same order in both languages, so this part is
    // shared and only the words after the count differ.
    const QString head = strOr(p, "order_no") + QStringLiteral(" · ") + money(num(p, "total_minor"), bn) + QStringLiteral(" · ") +
                         count(num(p, "item_count"), bn);
    return {pick(QStringLiteral("New order"), QStringLiteral("নতুন অর্ডার")),
            head + pick(QStringLiteral(" items · "), QStringLiteral("টি আইটেম · ")) + strOr(p, "payment_method")};
  }
  if (is("payment_received")) {
    const QString amount = money(num(p, "amount_minor"), bn);
    const QString provider = strOr(p, "provider");
    return {pick(QStringLiteral("Payment received"), QStringLiteral("পেমেন্ট পাওয়া গেছে")),
            pick(amount + QStringLiteral(" via ") + provider, amount + QStringLiteral(" এসেছে ") + provider + QStringLiteral(" দিয়ে"))};
  }
  if (is("rx_uploaded")) {
    return {pick(QStringLiteral("Prescription uploaded"), QStringLiteral("প্রেসক্রিপশন আপলোড হয়েছে")),
            pick(QStringLiteral("A prescription is waiting for review"), QStringLiteral("একটি প্রেসক্রিপশন পর্যালোচনার অপেক্ষায়"))};
  }
  if (is("void_refund")) {
    // An absent action compares unequal to the text, so whatever is not exactly "refund" is worded
    // as a void.
    const bool refund = readString(p, "action") == QLatin1String("refund");
    // The amount is always present. The sale number and the actor are added only when they have
    // text, so the join leaves no separator with nothing beside it.
    QStringList parts{money(num(p, "amount_minor"), bn)};
    if (const std::optional<QString> sale = str(p, "sale_no")) parts.append(*sale);
    if (const std::optional<QString> actor = str(p, "actor_name")) parts.append(*actor);
    return {refund ? pick(QStringLiteral("Sale refunded"), QStringLiteral("বিক্রি ফেরত হয়েছে"))
                   : pick(QStringLiteral("Sale voided"), QStringLiteral("বিক্রি বাতিল হয়েছে")),
            parts.join(QStringLiteral(" · "))};
  }
  if (is("device_offline")) {
    // The label is preferred, then the id; a payload with neither leaves the device's place in the
    // sentence empty.
    const QString device = str(p, "device_label").value_or(strOr(p, "device_id"));
    const QString hours = count(num(p, "hours_offline"), bn);
    return {pick(QStringLiteral("Device offline"), QStringLiteral("ডিভাইস অফলাইন")),
            pick(device + QStringLiteral(" has not synced for ") + hours + QStringLiteral(" hours"),
                 device + QStringLiteral(" ") + hours + QStringLiteral(" ঘণ্টা ধরে সিঙ্ক হয়নি"))};
  }
  if (is("vehicle_lead_new")) {
    const std::optional<qint64> offer = num(p, "offer_paisa");
    // A missing offer and one below 1 get the neutral wording, so the text does not claim that a
    // buyer offered zero. An offer_paisa of 1 or more is quoted.
    const QString body = !offer || *offer < 1
                             ? pick(QStringLiteral("A buyer got in touch"), QStringLiteral("একজন ক্রেতা যোগাযোগ করেছেন"))
                             : pick(QStringLiteral("A buyer offered ") + money(offer, bn),
                                    QStringLiteral("একজন ক্রেতা ") + money(offer, bn) + QStringLiteral(" প্রস্তাব করেছেন"));
    return {pick(QStringLiteral("New buyer lead"), QStringLiteral("নতুন ক্রেতার আগ্রহ")), body};
  }
  if (is("vehicle_booking_new")) {
    // Both amounts are formatted before the sentence because English names the deposit first and
    // Bengali the agreed price.
    const QString deposit = money(num(p, "deposit_paisa"), bn);
    const QString agreed = money(num(p, "agreed_price_paisa"), bn);
    return {pick(QStringLiteral("New booking"), QStringLiteral("নতুন বুকিং")),
            pick(QStringLiteral("Deposit ") + deposit + QStringLiteral(" against ") + agreed,
                 agreed + QStringLiteral("-এর বিপরীতে জমা ") + deposit)};
  }
  if (is("test_drive_new")) {
    const QString time = when(num(p, "scheduled_at"), bn);
    const QString body = time.isEmpty() ? pick(QStringLiteral("No time given"), QStringLiteral("সময় দেওয়া হয়নি"))
                                        : pick(QStringLiteral("Requested for ") + time, time + QStringLiteral("-এর জন্য অনুরোধ"));
    return {pick(QStringLiteral("Test drive requested"), QStringLiteral("টেস্ট ড্রাইভের অনুরোধ")), body};
  }
  if (is("vehicle_lead_assigned")) {
    return {pick(QStringLiteral("A lead was assigned to you"), QStringLiteral("একটি লিড আপনাকে দেওয়া হয়েছে")),
            pick(QStringLiteral("Follow up with the buyer"), QStringLiteral("ক্রেতার সঙ্গে যোগাযোগ করুন"))};
  }
  if (is("vehicle_doc_expiring")) {
    const QString expired = count(num(p, "expired_count"), bn);
    // The 30 days in the text are fixed words that match this field's name; the payload carries
    // only the counts.
    const QString soon = count(num(p, "within_30_count"), bn);
    return {pick(QStringLiteral("Vehicle papers expiring"), QStringLiteral("গাড়ির কাগজের মেয়াদ ফুরোচ্ছে")),
            pick(expired + QStringLiteral(" expired · ") + soon + QStringLiteral(" within 30 days"),
                 expired + QStringLiteral("টির মেয়াদ শেষ · ") + soon + QStringLiteral("টি ৩০ দিনের মধ্যে"))};
  }
  if (is("domain_expiring")) {
    const QStringList hosts = hostnames(p);
    // Just the first host is named, however many the payload lists. The empty test has to come
    // first, since first() requires a non-empty list.
    const QString host = hosts.isEmpty() ? QString() : hosts.first();
    const qint64 days = num(p, "days_left").value_or(0);
    QString body;
    // Zero, a negative number and a missing days_left share the "today" wording; a days_left of 5
    // reads "is released in 5 days".
    if (days > 0) {
      body = pick(host + QStringLiteral(" is released in ") + count(days, bn) + QStringLiteral(" days"),
                  host + QStringLiteral(" ") + count(days, bn) + QStringLiteral(" দিনের মধ্যে ছেড়ে দেওয়া হবে"));
    } else {
      body = pick(host + QStringLiteral(" can be released today"), host + QStringLiteral(" আজই ছেড়ে দেওয়া হতে পারে"));
    }
    return {pick(QStringLiteral("Custom domain expiring"), QStringLiteral("কাস্টম ডোমেইনের মেয়াদ ফুরোচ্ছে")), body};
  }
  if (is("domain_displaced")) {
    const QString host = strOr(p, "hostname");
    return {pick(QStringLiteral("Custom domain taken"), QStringLiteral("কাস্টম ডোমেইন অন্যের দখলে")),
            pick(host + QStringLiteral(" was claimed by another business"), host + QStringLiteral(" অন্য একটি ব্যবসা নিয়ে নিয়েছে"))};
  }
  if (is("platform_announcement")) {
    // In Bengali the _bn field is tried first and then the plain one. Title and body fall back
    // separately, so a payload with only title_bn shows that title above the plain body.
    std::optional<QString> title = bn ? str(p, "title_bn") : std::nullopt;
    if (!title) title = str(p, "title");
    std::optional<QString> body = bn ? str(p, "body_bn") : std::nullopt;
    if (!body) body = str(p, "body");
    return {title.value_or(pick(QStringLiteral("Announcement"), QStringLiteral("ঘোষণা"))),
            body.value_or(pick(QStringLiteral("An announcement for your business"), QStringLiteral("আপনার ব্যবসার জন্য একটি ঘোষণা")))};
  }
  // Reached by a kind with no branch above, so a kind the server adds still shows a readable row.
  return {pick(QStringLiteral("Notification"), QStringLiteral("নোটিফিকেশন")),
          pick(QStringLiteral("Something happened at your shop"), QStringLiteral("আপনার দোকানে কিছু ঘটেছে"))};
}

}  // namespace notification_copy_detail

NotificationCopy notificationCopy(const QString &kind, const Json &payload, bool bengali) {
  return notification_copy_detail::copy(kind, payload, bengali);
}

QString notificationAge(qint64 createdAtSeconds, qint64 nowMs, bool bengali) {
  // The creation time is in seconds and the clock in milliseconds, so the first is scaled before
  // the subtraction.
  const qint64 elapsed = nowMs - createdAtSeconds * 1000;
  // This also catches the negative result of a creation time ahead of the clock, so the rounding
  // below works only on values of 60,000 and up.
  if (elapsed < 60'000) return bengali ? QStringLiteral("এইমাত্র") : QStringLiteral("just now");
  // Nearest whole unit, halves up: 90 seconds is 2 minutes.
  // The count in the digits of the words around it: Bengali digits beside Bengali words.
  const auto rounded = [elapsed, bengali](qint64 unit) { return toBengaliDigits(QString::number((elapsed + unit / 2) / unit), bengali); };
  // The unit is chosen from the exact elapsed time and rounding comes afterwards, so 59 and a half
  // minutes stays in minutes and reads "60m ago".
  if (elapsed < 3'600'000) return rounded(60'000) + (bengali ? QStringLiteral(" মিনিট আগে") : QStringLiteral("m ago"));
  // Days are tested before hours so that the last return needs no condition. For 36 hours,
  // 129,600,000 plus half a day is 172,800,000, which divides to "2d ago".
  if (elapsed >= 86'400'000) return rounded(86'400'000) + (bengali ? QStringLiteral(" দিন আগে") : QStringLiteral("d ago"));
  return rounded(3'600'000) + (bengali ? QStringLiteral(" ঘণ্টা আগে") : QStringLiteral("h ago"));
}

// Separate from the wording: a kind can have its own text in copy() and no page here, as
// shift_closed does. A tap on such a row marks it read and leaves the panel open.
std::optional<QString> notificationRoute(const QString &kind) {
  if (kind == QLatin1String("stock_digest") || kind == QLatin1String("expiry_warning")) return QStringLiteral("/home/inventory");
  if (kind == QLatin1String("order_placed") || kind == QLatin1String("payment_received")) return QStringLiteral("/home/orders");
  if (kind == QLatin1String("rx_uploaded")) return QStringLiteral("/home/rx");
  if (kind == QLatin1String("void_refund")) return QStringLiteral("/home/sales");
  return std::nullopt;
}

}  // namespace tavro
