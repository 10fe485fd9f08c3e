// Many vehicles taken into stock at once from a spreadsheet: each row of cells coerced into an import row,
// all rows sent in one request, and the server's result per row with its totals.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/pending_intents.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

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

class VehicleBulkImportClient {
 public:
  explicit VehicleBulkImportClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // 30 s and 200 ms a row, at most 120 s: the send and the receive time-out of the one request.
  static std::chrono::milliseconds timeoutFor(qsizetype rowCount);
  // {"rows": the rows}, as submit sends it.
  static QByteArray requestBody(const QList<Json> &rows);

  // One POST of "/api/vehicles/bulk-import" on the raw exchange, never repeated: only a 2xx answer is one;
  // a refusal maps by its status and JSON body. `cancel` lets the import screen give up waiting.
  QCoro::Task<Result<VehicleBulkImportSuccess, VehicleBulkImportError>> submit(
      QList<Json> rows, std::shared_ptr<HttpCancelToken> cancel = nullptr);

 private:
  std::shared_ptr<ApiClient> api_;
  // Writes sent from a form whose answer never came, by what they sent.
  std::shared_ptr<PendingIntents> intents_ = std::make_shared<PendingIntents>();
};

// None without the active workspace's API client; rebuilt with it.
extern const Provider<std::shared_ptr<VehicleBulkImportClient>> vehicleBulkImportClientProvider;

}  // namespace tavro
