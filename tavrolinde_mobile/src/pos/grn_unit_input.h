// One serialized unit received on a goods receipt line: made from a scanned code by the receiving screens
// and the invoice review, written into the "grn.create" line by the receipts repository.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

#include <optional>

namespace tavro {

struct GrnUnitInput {
  std::optional<QString> serialNo;
  std::optional<QString> imei;
  std::optional<QString> color;
  std::optional<QString> storage;
  std::optional<QString> conditionGrade;

  // 14 to 16 digits are an IMEI, anything else a serial number; blank colour and storage become none.
  static GrnUnitInput fromCode(const QString &code, const std::optional<QString> &color = std::nullopt,
                               const std::optional<QString> &conditionGrade = std::nullopt,
                               const std::optional<QString> &storage = std::nullopt);
  // serial_no, imei, color, storage when not empty, then condition_grade when set.
  Json toJson() const;
  bool operator==(const GrnUnitInput &) const = default;
};

}  // namespace tavro
