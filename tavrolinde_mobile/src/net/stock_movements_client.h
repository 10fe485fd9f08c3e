// The stock-movement ledger of the workspace, one page of 50 at a time: every receipt, sale, adjustment,
// write-off, transfer and count that changed a batch, with its reason fields. Failures are the API
// client's own errors.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

struct StockMovement {
  QString id;
  QString productId;
  QString brandName;
  QString genericName;
  std::optional<QString> batchNo;
  std::optional<QString> branchId;
  QString kind = QStringLiteral("adjust");  // "kind", else "type"
  qint64 qtyDelta = 0;                       // signed
  std::optional<QString> reason;
  qint64 createdAt = 0;  // seconds since 1970; 0 when unknown
  std::optional<qint64> unitCostMinor;
  std::optional<QString> reasonCode;
  std::optional<QString> reasonSub;
  std::optional<QString> reasonRef;
  std::optional<QString> reasonRefLabel;
  std::optional<QString> reasonRefKind;
  std::optional<QString> reasonNote;

  // Throws WireFieldTypeError for a field of another kind.
  static StockMovement fromJson(const Json &object);
  bool operator==(const StockMovement &) const = default;
};

struct StockMovementsPage {
  QList<StockMovement> items;
  bool hasMore = false;
  bool operator==(const StockMovementsPage &) const = default;
};

class StockMovementsClient {
 public:
  static constexpr int kPageSize = 50;
  explicit StockMovementsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // `page` counts from 1; empty filters are left out.
  QCoro::Task<Result<StockMovementsPage, AuthApiError>> list(int page, std::optional<QString> branchId = std::nullopt,
                                                             std::optional<QString> productId = std::nullopt,
                                                             std::optional<QString> type = std::nullopt);

 private:
  std::shared_ptr<ApiClient> api_;
};

extern const Provider<std::shared_ptr<StockMovementsClient>> stockMovementsClientProvider;

}  // namespace tavro
