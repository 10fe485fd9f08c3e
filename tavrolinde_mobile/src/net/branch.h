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
// "A", "B" or "C" exactly; anything else, and none, gives a.
BranchLicenseGrade branchLicenseGradeFromWire(const std::optional<QString> &text);

struct Branch {
  QString id;       // wire "id"; empty when absent
  QString name;     // wire "name"; empty when absent
  QString address;  // wire "address"; empty when absent
  std::optional<QString> phone;
  BranchLicenseGrade licenseGrade = BranchLicenseGrade::a;  // wire "license_grade"
  QString branchKind = QStringLiteral("retail");            // wire "branch_kind"
  std::optional<QString> dgdaDrugLicenseNo;
  std::optional<QString> tradeLicenseNo;
  std::optional<QString> ncdPermitNo;
  // Expiry dates as epoch milliseconds.
  std::optional<qint64> dgdaLicenseExpiryMs;
  std::optional<qint64> tradeLicenseExpiryMs;
  std::optional<qint64> ncdPermitExpiryMs;
  bool isDefault = false;  // wire "is_default"
  bool isActive = true;    // wire "is_active"; a branch the server does not mark inactive is active
  qint64 createdAtMs = 0;  // wire "created_at"; 0 when absent
  std::optional<qint64> deletedAtMs;  // wire "deleted_at"

  std::optional<QDateTime> dgdaLicenseExpiry() const;
  std::optional<QDateTime> tradeLicenseExpiry() const;
  std::optional<QDateTime> ncdPermitExpiry() const;

  bool operator==(const Branch &) const = default;

  // Never fails: missing or mistyped fields keep their defaults. A time is a number (up to 99,999,999,999
  // it counts seconds, above that milliseconds; 0 is no time) or an ISO-8601 text.
  static Branch fromJson(const Json &object);
};

// A wire time as epoch milliseconds, by the rule of Branch::fromJson; none for anything else.
std::optional<qint64> branchTimeMs(const Json *value);

}  // namespace tavro
