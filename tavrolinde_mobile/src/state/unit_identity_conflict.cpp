/*
 * Reads the clashing unit out of a rejection's JSON details and words it in English or Bengali.
 * fromDetails decides whether there is a usable conflict at all, toJson writes the same keys back,
 * and formatUnitIdentityConflict builds the headline and the advice, taking its date from
 * formatUnitConflictDate. Nothing is shared between calls, so each result depends on the arguments
 * alone.
 */
#include "tavrolinde_mobile/src/state/unit_identity_conflict.h"

#include <QTimeZone>

#include <cmath>

namespace tavro {

namespace unit_conflict_detail {

// Blank text counts as missing: "  " gives none and " A1 " gives "A1". Optional texts filled
// through here are thus never present but empty, and the formatter can test for presence alone.
std::optional<QString> trimmedOrNone(const Json &object, const char *key) {
  const std::optional<QString> text = readString(object, key);
  if (!text) return std::nullopt;
  const QString trimmed = text->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

}  // namespace unit_conflict_detail

std::optional<UnitIdentityConflict> UnitIdentityConflict::fromDetails(const std::optional<Json> &details) {
  using namespace unit_conflict_detail;
  if (!details || !details->is_object()) return std::nullopt;
  const Json *conflict = asObject(*details, "conflict");
  if (!conflict) return std::nullopt;
  const std::optional<QString> field = readString(*conflict, "field");
  UnitIdentityConflict result;
  // The comparison is exact, so "IMEI" in capitals is no known field and gives no conflict.
  if (field == std::optional<QString>(QStringLiteral("imei"))) {
    result.field = UnitIdentityField::imei;
  } else if (field == std::optional<QString>(QStringLiteral("serial"))) {
    result.field = UnitIdentityField::serial;
  } else {
    return std::nullopt;
  }
  const auto value = trimmedOrNone(*conflict, "value");
  const auto unitId = trimmedOrNone(*conflict, "unit_id");
  if (!value || !unitId) return std::nullopt;
  result.value = *value;
  result.unitId = *unitId;
  result.productName = trimmedOrNone(*conflict, "product_name");
  result.productId = trimmedOrNone(*conflict, "product_id");
  // A missing status counts as in stock, which the formatter words without a note.
  result.status = trimmedOrNone(*conflict, "status").value_or(QStringLiteral("in_stock"));
  // The time is optional: if it is absent, not a number or not finite, the conflict stands without
  // a date. Fractions of a second survive as milliseconds, so 1700000000.5 becomes 1700000000500.
  if (const Json *received = findField(*conflict, "received_at"); received && received->is_number()) {
    const double seconds = received->get<double>();
    if (std::isfinite(seconds)) {
      result.receivedAt = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
    }
  }
  return result;
}

// Gives the inner object only; fromDetails expects it under a "conflict" key. Optional fields that
// are none are left out, and read back as none.
Json UnitIdentityConflict::toJson() const {
  Json json = Json::object();
  json["field"] = field == UnitIdentityField::imei ? "imei" : "serial";
  json["value"] = utf8FromQString(value);
  json["unit_id"] = utf8FromQString(unitId);
  if (productName) json["product_name"] = utf8FromQString(*productName);
  if (productId) json["product_id"] = utf8FromQString(*productId);
  json["status"] = utf8FromQString(status);
  // Whole seconds only, so a time with milliseconds does not compare equal after a round trip.
  if (receivedAt) json["received_at"] = receivedAt->toSecsSinceEpoch();
  return json;
}

std::optional<QString> formatUnitConflictDate(const std::optional<QDateTime> &time, bool bengali) {
  if (!time || !time->isValid()) return std::nullopt;
  static const char *const kEnglish[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sept", "Oct", "Nov", "Dec"};
  static const char *const kBengali[] = {"জানু", "ফেব", "মার্চ", "এপ্রি", "মে", "জুন",
                                         "জুলা", "আগ", "সেপ্ট", "অক্টো", "নভে", "ডিসে"};
  // Dhaka is six hours ahead of UTC, so the time is shifted and its UTC date then read as the
  // local day: 14 November 20:30 UTC becomes 15 November 02:30 and shows as "15 Nov".
  const QDate day = time->toUTC().addSecs(6 * 3600).date();
  // QDate counts months from 1 and the name tables from 0: November is 11 and index 10.
  const int month = day.month() - 1;
  // The day is padded to two digits, as in "05 Nov", and keeps Latin digits in Bengali too.
  return QStringLiteral("%1 %2")
      .arg(day.day(), 2, 10, QLatin1Char('0'))
      .arg(QString::fromUtf8(bengali ? kBengali[month] : kEnglish[month]));
}

UnitConflictCopy formatUnitIdentityConflict(const UnitIdentityConflict &conflict, BusinessVertical vertical,
                                            bool bengali) {
  QString label;
  if (conflict.field == UnitIdentityField::imei) {
    label = bengali ? QStringLiteral("আইএমইআই") : QStringLiteral("IMEI");
  } else if (vertical == BusinessVertical::motors) {
    label = bengali ? QStringLiteral("চেসিস/ভিআইএন") : QStringLiteral("Chassis/VIN");
  } else {
    label = bengali ? QStringLiteral("সিরিয়াল") : QStringLiteral("Serial");
  }
  // The note also picks the verb: with one the unit is "recorded", without one it is "in stock".
  // Any status other than these two, an unknown one included, gets no note.
  std::optional<QString> note;
  if (conflict.status == QLatin1String("rma_out")) {
    note = bengali ? QStringLiteral("সার্ভিস সেন্টারে পাঠানো আছে") : QStringLiteral("out at the service centre");
  } else if (conflict.status == QLatin1String("returned")) {
    note = bengali ? QStringLiteral("ফেরত আসা ইউনিট হিসেবে আছে") : QStringLiteral("held as a customer return");
  }
  const std::optional<QString> date = formatUnitConflictDate(conflict.receivedAt, bengali);

  UnitConflictCopy copy;
  if (!bengali) {
    // With status "rma_out", product "X1" and a date, this reads "IMEI 123 is already recorded on
    // X1 and is out at the service centre, received 15 Nov."
    QString headline = label + QLatin1Char(' ') + conflict.value;
    headline += note ? QStringLiteral(" is already recorded") : QStringLiteral(" is already in stock");
    if (conflict.productName) headline += QStringLiteral(" on ") + *conflict.productName;
    if (note) headline += QStringLiteral(" and is ") + *note;
    if (date) headline += QStringLiteral(", received ") + *date;
    headline += QLatin1Char('.');
    copy.headline = headline;
    copy.detail = QStringLiteral("If this is a different device, check the ") + label.toLower() +
                  QStringLiteral(" on the box. If it is the same one, it is already received — nothing to do.");
  } else {
    // Built apart from the English because the clause order differs: the product comes before the
    // stock or record phrase.
    QString headline = label + QLatin1Char(' ') + conflict.value + QStringLiteral(" ইতিমধ্যে");
    if (conflict.productName) headline += QLatin1Char(' ') + *conflict.productName + QStringLiteral("-এ");
    headline += note ? QStringLiteral(" নথিভুক্ত এবং ") + *note : QStringLiteral(" স্টকে আছে");
    if (date) headline += QStringLiteral(", ") + *date + QStringLiteral(" তারিখে গৃহীত");
    headline += QStringLiteral("।");
    copy.headline = headline;
    copy.detail = QStringLiteral("এটি যদি অন্য একটি ডিভাইস হয়, বাক্সের গায়ের ") + label +
                  QStringLiteral(" নম্বরটি মিলিয়ে দেখুন। আর যদি এটি একই ডিভাইস হয়, তবে এটি আগেই গ্রহণ করা হয়েছে — নতুন কিছু করার নেই।");
  }
  return copy;
}

}  // namespace tavro
