// A branch of the workspace (a shop, a counter, a warehouse) as the branches client reads it from the
// server: its name and address, its licence grade, its licence numbers with their expiry dates, and whether
// it is the default branch and still active.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavro {

// The drug licence grade of a branch; wire "A", "B", "C".
enum class BranchLicenseGrade { a, b, c };

// "A", "B", "C".
QString branchLicenseGradeWireName(BranchLicenseGrade grade);
// "A", "B" or "C" exactly; anything else, and none, gives c. Grade A opens the controlled drugs at the
// counter, so a value the program cannot read must fall to the narrowest grade, never the widest.
BranchLicenseGrade branchLicenseGradeFromWire(const std::optional<QString> &text);

struct Branch {
  QString id;       // wire "id"; empty when absent
  QString name;     // wire "name"; empty when absent
  QString address;  // wire "address"; empty when absent
  std::optional<QString> phone;
  BranchLicenseGrade licenseGrade = BranchLicenseGrade::c;  // wire "license_grade"
  QString branchKind = QStringLiteral("retail");            // wire "branch_kind"
  std::optional<QString> dgdaDrugLicenseNo;
  std::optional<QString> tradeLicenseNo;
  std::optional<QString> ncdPermitNo;
  // Expiry dates as epoch milliseconds.
  std::optional<qint64> dgdaLicenseExpiryMs;
  std::optional<qint64> tradeLicenseExpiryMs;
  std::optional<qint64> ncdPermitExpiryMs;
  bool isDefault = false;  // wire "is_default"
  // wire "is_active"; a branch whose answer leaves the flag out (or null) is active: the pickers and the
  // branch binding would otherwise lose every branch of a server that does not send it.
  bool isActive = true;
  qint64 createdAtMs = 0;  // wire "created_at"; 0 when absent
  std::optional<qint64> deletedAtMs;  // wire "deleted_at"

  std::optional<QDateTime> dgdaLicenseExpiry() const;
  std::optional<QDateTime> tradeLicenseExpiry() const;
  std::optional<QDateTime> ncdPermitExpiry() const;

  // Whether the drug licence, the trade licence or the NCD permit (those set) has expired or expires
  // within `days` Dhaka calendar days of `now`: each expiry's Dhaka date against today's Dhaka date.
  bool isAnyLicenseExpiringWithin(const QDateTime &now, int days = 30) const;

  bool operator==(const Branch &) const = default;

  // Never fails: missing or mistyped fields keep their defaults. A time is a number (up to 99,999,999,999
  // it counts seconds, above that milliseconds; 0 is no time) or an ISO-8601 text. The two flags are read
  // leniently when present (branchFlag).
  static Branch fromJson(const Json &object);
};

// A wire time as epoch milliseconds, by the rule of Branch::fromJson; none for anything else.
std::optional<qint64> branchTimeMs(const Json *value);
// A present flag: a boolean as it is, a number by its integer part being non-zero, the texts "true" and
// "1"; anything else false. None when the key is missing or null.
std::optional<bool> branchFlag(const Json *value);

}  // namespace tavro
