// What a spreadsheet import of vehicle units sends and what it answers: a row's cells, the import row made
// of them, each row's result, the import's counts, and its refusal.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace tavro {

// One spreadsheet row: cell text by column name; a missing column and a null cell (none) count alike.
using VehicleBulkImportCells = QMap<QString, std::optional<QString>>;

// The import row of one spreadsheet row:
// - "branch_id", "vehicle_class", "vin_chassis", "reg_status", "condition_grade" always (empty when missing);
// - "acquired_via" always: the cell, or "existing_stock" when it is empty;
// - "product_id", "make", "model", "trim", "registration_no", "engine_no", "color", "fuel_conversion",
//   "emi_override" when the cell is non-empty (a cell of spaces is sent as it is);
// - "year_mfg", "price_paisa", "year_reg", "mileage_km", "floor_price_paisa", "acquisition_cost_paisa" when the
//   trimmed cell is a decimal integer (whole paisa: no conversion from taka; "1,000" and "12.5" are left out);
// - "negotiable" when the trimmed cell is non-empty: true for "true", "1" and "yes" in any case, else false.
// Keys in that order; texts as the cell holds them, untrimmed.
Json coerceVehicleBulkImportRow(const VehicleBulkImportCells &row);

struct VehicleBulkImportRowResult {
  // The row's index as the server reports it; -1 when it names none.
  qint64 index = -1;
  bool ok = false;
  // The new unit's id when one was created.
  std::optional<QString> id;
  bool duplicate = false;
  std::optional<QString> error;
  std::optional<QString> message;

  bool operator==(const VehicleBulkImportRowResult &) const = default;
};

struct VehicleBulkImportSuccess {
  qint64 created = 0;
  qint64 duplicates = 0;
  qint64 failed = 0;
  QList<VehicleBulkImportRowResult> results;

  bool operator==(const VehicleBulkImportSuccess &) const = default;
};

enum class VehicleBulkImportErrorKind { validation, unauthorized, transient, unknown };

class VehicleBulkImportError {
 public:
  VehicleBulkImportError(VehicleBulkImportErrorKind kind, QString message, std::optional<QString> error = std::nullopt)
      : kind_(kind), message_(std::move(message)), error_(std::move(error)) {}

  VehicleBulkImportErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // The server's code (validation only).
  const std::optional<QString> &error() const { return error_; }
  // "VehicleBulkImportValidationError", "VehicleBulkImportUnauthorizedError", "VehicleBulkImportTransientError",
  // "VehicleBulkImportUnknownError".
  QString typeName() const;
  bool operator==(const VehicleBulkImportError &) const = default;

 private:
  VehicleBulkImportErrorKind kind_;
  QString message_;
  std::optional<QString> error_;
};

}  // namespace tavro
