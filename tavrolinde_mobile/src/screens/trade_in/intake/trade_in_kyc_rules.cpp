/*
 * Turns stored codes into labels and answers questions about age, e-mail text and phone
 * verification from its arguments alone: nothing here keeps state or reads a clock. Callers pass
 * in today's date or the current second, so one check can use one moment throughout. Both age
 * functions go through sameDayYearsLater, and phoneStillVerified adds a number match to
 * phoneVerifiedFresh.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_kyc_rules.h"

#include "tavrolinde_mobile/src/net/signup_phone_otp_types.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro::trade_in {

// Each code in kIdTypes has its line here; a code added to that list without one would show raw in
// both languages.
QString idTypeLabel(const QString &value, bool bn) {
  if (value == QLatin1String("nid")) return bn ? QStringLiteral("এনআইডি") : QStringLiteral("NID");
  if (value == QLatin1String("passport")) return bn ? QStringLiteral("পাসপোর্ট") : QStringLiteral("Passport");
  if (value == QLatin1String("driving_license")) return bn ? QStringLiteral("ড্রাইভিং লাইসেন্স") : QStringLiteral("Driving licence");
  if (value == QLatin1String("birth_cert")) return bn ? QStringLiteral("জন্ম সনদ") : QStringLiteral("Birth certificate");
  return value;
}

QString nomineeRelationLabel(const QString &value, bool bn) {
  if (value == QLatin1String("spouse")) return bn ? QStringLiteral("স্বামী/স্ত্রী") : QStringLiteral("Spouse");
  if (value == QLatin1String("parent")) return bn ? QStringLiteral("পিতা/মাতা") : QStringLiteral("Parent");
  if (value == QLatin1String("child")) return bn ? QStringLiteral("সন্তান") : QStringLiteral("Child");
  if (value == QLatin1String("sibling")) return bn ? QStringLiteral("ভাই/বোন") : QStringLiteral("Sibling");
  if (value == QLatin1String("friend")) return bn ? QStringLiteral("বন্ধু") : QStringLiteral("Friend");
  if (value == QLatin1String("other")) return bn ? QStringLiteral("অন্যান্য") : QStringLiteral("Other");
  return value;
}

QString kycKindLabel(const QString &kind, bool bn) {
  if (kind == QLatin1String("seller_id_front")) return bn ? QStringLiteral("আইডি (সামনে)") : QStringLiteral("ID front");
  if (kind == QLatin1String("seller_id_back")) return bn ? QStringLiteral("আইডি (পিছনে)") : QStringLiteral("ID back");
  if (kind == QLatin1String("nominee_id_front")) return bn ? QStringLiteral("নমিনি আইডি (সামনে)") : QStringLiteral("Nominee ID front");
  if (kind == QLatin1String("nominee_id_back")) return bn ? QStringLiteral("নমিনি আইডি (পিছনে)") : QStringLiteral("Nominee ID back");
  if (kind == QLatin1String("seller_selfie")) return bn ? QStringLiteral("সেলফি") : QStringLiteral("Selfie");
  return kind;
}

QDate sameDayYearsLater(QDate date, int years) {
  if (!date.isValid()) return {};
  // Counting on from the 1st keeps the date valid where the target month is shorter: 2008-02-29
  // plus 18 years starts at 2026-02-01, and 28 days more give 2026-03-01.
  return QDate(date.year() + years, date.month(), 1).addDays(date.day() - 1);
}

bool isAdultOn(const std::optional<QDate> &dob, QDate today) {
  // An invalid QDate compares as earlier than a valid one, so without this check it would pass as
  // an adult.
  if (!dob || !dob->isValid()) return false;
  return sameDayYearsLater(*dob, 18) <= today;
}

QDate latestAdultBirthDate(QDate today) { return sameDayYearsLater(today, -18); }

QString dobText(QDate date) {
  return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.day(), 2, 10, QLatin1Char('0'));
}

bool emailLooksValid(const QString &email) {
  const QString text = trimText(email);
  if (text.isEmpty()) return true;
  const qsizetype at = text.indexOf(QLatin1Char('@'));
  // Judged on the trimmed text: " a@b " passes, with "@" at 1 in a length of 3, while "a@" fails
  // because 1 is not below 1.
  return at > 0 && at == text.lastIndexOf(QLatin1Char('@')) && at < text.size() - 1 && !text.contains(QLatin1Char(' '));
}

bool phoneVerifiedFresh(const std::optional<qint64> &verifiedAt, qint64 nowSeconds) {
  return verifiedAt && nowSeconds - *verifiedAt < kPhoneVerifiedFreshSeconds;
}

bool phoneStillVerified(const QString &fieldText, const std::optional<QString> &verifiedMsisdn,
                        const std::optional<qint64> &verifiedAt, qint64 nowSeconds) {
  if (!verifiedMsisdn) return false;
  const std::optional<QString> now = normalizeBdMsisdn(fieldText);
  // Only the field's text is normalised here, so the stored number must already be in that form; a
  // field that yields no number fails.
  return now && *now == *verifiedMsisdn && phoneVerifiedFresh(verifiedAt, nowSeconds);
}

QString captureExtension(const QString &contentType) {
  const qsizetype slash = contentType.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? contentType : contentType.mid(slash + 1);
}

}  // namespace tavro::trade_in
