/*
 * Pure functions over text and small records: they turn what was typed, stored or found in the
 * catalogue into labels, verdicts, a device type or a seller record, and keep no state apart from
 * patterns and a list built at first use. The IMEI checks build on one another, from stripping
 * white space to the shape to the check digit. The two catalogue functions read the same name and
 * category but match them differently: the filter uses case-insensitive patterns, while the device
 * type lowers its text first for patterns that are case-sensitive.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_rules.h"

#include "tavrolinde_mobile/src/util/imei.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>

#include <initializer_list>
#include <tuple>

namespace tavro::trade_in {

namespace {

// Walks the table in order and returns the first row whose key matches. Without a match the key
// itself is the label, so a value stored under an unfamiliar key still shows as something readable
// and not as a blank.
QString pickLabel(const QString &key, bool bn, std::initializer_list<std::tuple<const char *, const char *, const char *>> table) {
  for (const auto &[k, en, bnText] : table) {
    if (key == QLatin1String(k)) return bn ? QString::fromUtf8(bnText) : QString::fromUtf8(en);
  }
  return key;
}

// Built once each; case-insensitive without Unicode properties, so \b and \w are ASCII.
const QRegularExpression &rejectRe() {
  // The group opens at a word boundary but none closes it, so a listed word also matches as the
  // start of a longer one: "airpod" finds "AirPods", while "case" does not match inside
  // "showcase".
  static const QRegularExpression re(
      QStringLiteral("\\b(watch|band|tablet|tab|ipad|buds|airpod|earbud|earphone|headphone|headset|microphone|soundbar|"
                     "speaker|monitor|keyboard|mouse|trackpad|router|modem|dslr|mirrorless|camcorder|webcam|gopro|cctv|"
                     "television|tv|projector|console|gamepad|joystick|controller|drone|gimbal|stabilizer|printer|scanner|"
                     "powerbank|power bank|ups|guard|bumper|protector|tempered|screen ?guard|case|cover|pouch|holster|"
                     "skin|sticker|lens)\\w*"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

const QRegularExpression &accessoryCategoryRe() {
  // No word boundaries here, so a fragment matches anywhere: "accessor" covers both "accessory"
  // and "accessories". That breadth suits a category; it is not run on device names, where a word
  // like "camera" can belong to a real phone.
  static const QRegularExpression re(
      QStringLiteral("accessor|case|cover|glass|protector|screen guard|gimbal|stabilizer|microphone|camera|lens|tripod|"
                     "light|charger|cable|adapter|power bank|powerbank|strap|stand|mount|holder|bag|sleeve|skin"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

const QRegularExpression &deviceNameRe() {
  // Closed by a boundary on both sides, so "pixel" matches "Pixel 8" but not "Pixelbook".
  static const QRegularExpression re(
      QStringLiteral("\\b(smart ?phone|feature phone|iphone|galaxy|pixel|redmi|poco|realme|oppo|vivo|oneplus|nokia|"
                     "infinix|tecno|nothing phone|laptop|notebook|ultrabook|chromebook|macbook|thinkpad|ideapad|zenbook|"
                     "vivobook|imac|all-?in-?one|mac ?mini|mac ?studio|mini ?pc|desktop pc|gaming pc)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

const QRegularExpression &laptopWordsRe() {
  // Case-sensitive, as is the phone pattern below: the text must be in lower case before it gets
  // here.
  static const QRegularExpression re(QStringLiteral("\\b(laptop|notebook|macbook|ultrabook|chromebook)\\b"));
  return re;
}

const QRegularExpression &phoneWordsRe() {
  static const QRegularExpression re(QStringLiteral("\\b(phone|smartphone|iphone|mobile|handset)\\b"));
  return re;
}

const QStringList &acceptedCategories() {
  // Compared as whole strings in lower case, so "laptop" is accepted while "laptop parts" is not
  // and has to qualify by its name.
  static const QStringList categories{"smartphone", "feature phone", "laptop",     "gaming laptop",
                                      "macbook",    "2-in-1 & convertible", "all-in-one", "brand pc"};
  return categories;
}

}  // namespace

QString formFactorKey(FormFactor value) {
  return value == FormFactor::laptop ? QStringLiteral("_FormFactor.laptop") : QStringLiteral("_FormFactor.phone");
}

// The table's keys mirror kConditionGrades; a grade added there needs a row here, or the form
// shows its raw key. The payout and accessory tables below follow their lists in the same way.
QString conditionLabel(const QString &key, bool bn) {
  return pickLabel(key, bn,
                   {{"brand_new", "Brand new", "একদম নতুন"},
                    {"like_new", "Like new", "প্রায় নতুন"},
                    {"grade_a", "Grade A", "গ্রেড এ"},
                    {"grade_b", "Grade B", "গ্রেড বি"},
                    {"grade_c", "Grade C", "গ্রেড সি"}});
}

QString payoutLabel(const QString &key, bool bn) {
  return pickLabel(key, bn,
                   {{"cash", "Cash", "নগদ"},
                    {"bkash", "bKash", "bKash"},
                    {"nagad", "Nagad", "Nagad"},
                    {"bank_transfer", "Bank transfer", "ব্যাংক ট্রান্সফার"}});
}

QString accessoryLabel(const QString &key, bool bn) {
  return pickLabel(key, bn,
                   {{"box", "Box", "বক্স"},
                    {"charger", "Charger", "চার্জার"},
                    {"cable", "Cable", "কেবল"},
                    {"earphones", "Earphones", "ইয়ারফোন"},
                    {"sim_tray", "SIM tray", "সিম ট্রে"},
                    {"warranty_card", "Warranty card", "ওয়ারেন্টি কার্ড"},
                    {"invoice", "Original invoice", "আসল ইনভয়েস"}});
}

QString withoutWhitespace(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (!c.isSpace()) out.append(c);
  }
  return out;
}

bool looksLikeImei(QStringView text) {
  const QString raw = withoutWhitespace(text);
  return raw.size() >= 14 && raw.size() <= 16 && isAllAsciiDigits(raw);
}

bool isValidImei(QStringView text) {
  const QString raw = withoutWhitespace(text);
  if (!looksLikeImei(raw)) return false;
  // A length of 14 or 16 passes on its shape alone; the check digit is tested just for 15, the
  // length that carries one.
  return raw.size() != 15 || isLikelyValidImei(raw);
}

std::optional<qint64> paisaOrNull(QStringView text) { return readTakaAmountPaisa(text); }

// Rejection comes before acceptance, because brand words appear on other products too. "Galaxy
// Watch 6" contains "galaxy", which deviceNameRe() would accept, but "watch" has already turned it
// away. A missing or blank category skips the category checks and leaves the decision to the name.
bool isTradeInDevice(const FederatedCatalogDevice &device) {
  if (device.isAccessory) return false;
  if (rejectRe().match(device.name).hasMatch()) return false;
  const QString category = trimText(device.categoryName.value_or(QString())).toLower();
  if (!category.isEmpty()) {
    if (rejectRe().match(category).hasMatch()) return false;
    if (accessoryCategoryRe().match(category).hasMatch()) return false;
  }
  if (acceptedCategories().contains(category)) return true;
  return deviceNameRe().match(device.name).hasMatch();
}

std::optional<FormFactor> inferFormFactor(const FederatedCatalogDevice &device) {
  if (device.catalogSource == QLatin1String("laptop")) return FormFactor::laptop;
  // The space keeps the last word of the category and the first of the name apart; without it the
  // word boundaries in the patterns would fail.
  const QString text = (device.categoryName.value_or(QString()) + QLatin1Char(' ') + device.name).toLower();
  // Laptop words are tried before phone words, so "mobile workstation laptop" is a laptop. A name
  // like "Galaxy S24" without a category holds neither kind of word and gives none.
  if (laptopWordsRe().match(text).hasMatch()) return FormFactor::laptop;
  if (phoneWordsRe().match(text).hasMatch()) return FormFactor::phone;
  return std::nullopt;
}

std::optional<Json> buildQuickSellerKyc(const QString &name, const QString &phone, const QString &email, const QString &address) {
  const QString n = trimText(name);
  const QString p = trimText(phone);
  const QString e = trimText(email);
  const QString a = trimText(address);
  // One of the two is enough for a record; an e-mail or address without a name or phone yields
  // none. Blank fields are left out of the record, not written as empty strings.
  if (n.isEmpty() && p.isEmpty()) return std::nullopt;
  Json record = Json::object();
  if (!n.isEmpty()) record["seller_name"] = jsonText(n);
  if (!p.isEmpty()) record["seller_phone"] = jsonText(p);
  if (!e.isEmpty()) record["seller_email"] = jsonText(e);
  if (!a.isEmpty()) record["seller_address"] = jsonText(a);
  record["consent_given"] = false;
  return record;
}

QString relativeSavedAt(qint64 savedAtMs, qint64 nowMs, bool bn) {
  const qint64 age = nowMs - savedAtMs;
  const qint64 minutes = age / 60000;
  // Testing the age itself also catches a negative one, from a clock set back since the save. At
  // 3,599,000 ms the minutes are 59 and the text says minutes; at 3,600,000 they are 60 and it
  // becomes 1 hour. Days are not used: three days read as 72 hours.
  if (age < 60000) return bn ? QStringLiteral("এইমাত্র") : QStringLiteral("just now");
  // ASCII digits in both languages, as the rest of the banner's figures.
  if (minutes > 59) return QString::number(age / 3600000) + (bn ? QStringLiteral(" ঘণ্টা আগে") : QStringLiteral(" hr ago"));
  return QString::number(minutes) + (bn ? QStringLiteral(" মিনিট আগে") : QStringLiteral(" min ago"));
}

}  // namespace tavro::trade_in
