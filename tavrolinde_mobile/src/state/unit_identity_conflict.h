// A serialized-unit intake the server refused because its IMEI or serial number (a motor dealer's chassis
// number or VIN) already belongs to a unit in stock: the clashing unit as the rejection's details name it,
// and the two sentences the diagnostics page shows about it.
#pragma once

#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavro {

enum class UnitIdentityField { imei, serial };

struct UnitIdentityConflict {
  UnitIdentityField field = UnitIdentityField::imei;
  QString value;
  QString unitId;
  std::optional<QString> productName;
  std::optional<QString> productId;
  QString status = QStringLiteral("in_stock");
  std::optional<QDateTime> receivedAt;  // UTC

  // From a rejection's details: the "conflict" object with "field" "imei" or "serial" and non-empty
  // "value" and "unit_id" (trimmed); none otherwise.
  static std::optional<UnitIdentityConflict> fromDetails(const std::optional<Json> &details);
  Json toJson() const;

  bool operator==(const UnitIdentityConflict &) const = default;
};

struct UnitConflictCopy {
  QString headline;
  QString detail;
  bool operator==(const UnitConflictCopy &) const = default;
};

UnitConflictCopy formatUnitIdentityConflict(const UnitIdentityConflict &conflict, BusinessVertical vertical,
                                            bool bengali);
// "15 Nov" (Dhaka's calendar day), or none without a time.
std::optional<QString> formatUnitConflictDate(const std::optional<QDateTime> &time, bool bengali);

}  // namespace tavro
