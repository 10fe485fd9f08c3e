/*
 * Turns the server's branch JSON into a Branch and answers date questions about its licences.
 * Branch::fromJson passes each time field through branchTimeMs and each flag through branchFlag,
 * so the mixed wire forms end up as epoch milliseconds and plain booleans. The expiry accessors
 * and isAnyLicenseExpiringWithin then work from those stored milliseconds alone. An unreadable
 * field is not reported: it becomes none or a default.
 */
#include "tavrolinde_mobile/src/net/branch.h"

#include <QTimeZone>

namespace tavro {

namespace branch_detail {

constexpr qint64 kLargestSecondsValue = 99'999'999'999LL;

std::optional<QDateTime> utcFromMs(const std::optional<qint64> &ms) {
  if (!ms) return std::nullopt;
  return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
}

}  // namespace branch_detail

QString branchLicenseGradeWireName(BranchLicenseGrade grade) {
  switch (grade) {
    case BranchLicenseGrade::b:
      return QStringLiteral("B");
    case BranchLicenseGrade::c:
      return QStringLiteral("C");
    case BranchLicenseGrade::a:
      break;
  }
  return QStringLiteral("A");
}

BranchLicenseGrade branchLicenseGradeFromWire(const std::optional<QString> &text) {
  if (text == QStringLiteral("A")) return BranchLicenseGrade::a;
  if (text == QStringLiteral("B")) return BranchLicenseGrade::b;
  return BranchLicenseGrade::c;
}

std::optional<qint64> branchTimeMs(const Json *value) {
  if (!value) return std::nullopt;
  if (value->is_number()) {
    const std::optional<qint64> number = readWholeNumber(*value);
    // Zero has to go before the scaling, or an unset licence date would read as 1970 and count as
    // long expired.
    if (!number || *number == 0) return std::nullopt;
    // Size alone tells the unit: 1,700,000,000 is under the limit and becomes 1,700,000,000,000,
    // while 1,700,000,000,000 is over it and stays as it is.
    return *number <= branch_detail::kLargestSecondsValue ? *number * 1000 : *number;
  }
  if (const std::optional<QString> text = readString(*value)) {
    const QDateTime parsed = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    if (parsed.isValid()) return parsed.toMSecsSinceEpoch();
  }
  return std::nullopt;
}

std::optional<bool> branchFlag(const Json *value) {
  // Null is kept apart from false so that the caller's default can apply: in Branch::fromJson a
  // null "is_active" gives true, but the text "yes" gives false.
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return readWholeNumber(*value).value_or(0) != 0;
  if (const std::optional<QString> text = readString(*value)) return *text == u"true" || *text == u"1";
  return false;
}

bool Branch::isAnyLicenseExpiringWithin(const QDateTime &now, int days) const {
  // The Dhaka date is the UTC instant moved by six hours, taken as a date: no zone data needed.
  const auto dhakaDate = [](qint64 ms) {
    // The shift must come before date(). With now at 1 March 19:00 UTC, today is 2 March, so an
    // expiry at 1 April 10:00 UTC is 30 days off and inside the default; UTC dates would make it
    // 31.
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).addSecs(6 * 3600).date();
  };
  const QDate today = dhakaDate(now.toMSecsSinceEpoch());
  for (const std::optional<qint64> &expiry : {dgdaLicenseExpiryMs, tradeLicenseExpiryMs, ncdPermitExpiryMs}) {
    // A past expiry gives a negative count and so passes for any `days` from zero up. A branch
    // with no expiry set gives false.
    if (expiry && today.daysTo(dhakaDate(*expiry)) <= days) return true;
  }
  return false;
}

std::optional<QDateTime> Branch::dgdaLicenseExpiry() const { return branch_detail::utcFromMs(dgdaLicenseExpiryMs); }
std::optional<QDateTime> Branch::tradeLicenseExpiry() const { return branch_detail::utcFromMs(tradeLicenseExpiryMs); }
std::optional<QDateTime> Branch::ncdPermitExpiry() const { return branch_detail::utcFromMs(ncdPermitExpiryMs); }

Branch Branch::fromJson(const Json &object) {
  Branch branch;
  branch.id = readString(object, "id").value_or(QString());
  branch.name = readString(object, "name").value_or(QString());
  branch.address = readString(object, "address").value_or(QString());
  branch.phone = readString(object, "phone");
  branch.licenseGrade = branchLicenseGradeFromWire(readString(object, "license_grade"));
  branch.branchKind = readString(object, "branch_kind").value_or(QStringLiteral("retail"));
  branch.dgdaDrugLicenseNo = readString(object, "dgda_drug_license_no");
  branch.tradeLicenseNo = readString(object, "trade_license_no");
  branch.ncdPermitNo = readString(object, "ncd_permit_no");
  branch.dgdaLicenseExpiryMs = branchTimeMs(findField(object, "dgda_license_expiry"));
  branch.tradeLicenseExpiryMs = branchTimeMs(findField(object, "trade_license_expiry"));
  branch.ncdPermitExpiryMs = branchTimeMs(findField(object, "ncd_permit_expiry"));
  branch.isDefault = branchFlag(findField(object, "is_default")).value_or(false);
  branch.isActive = branchFlag(findField(object, "is_active")).value_or(true);
  branch.createdAtMs = branchTimeMs(findField(object, "created_at")).value_or(0);
  branch.deletedAtMs = branchTimeMs(findField(object, "deleted_at"));
  return branch;
}

}  // namespace tavro
