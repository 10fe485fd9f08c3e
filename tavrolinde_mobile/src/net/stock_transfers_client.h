// The branch-to-branch transfers the server holds for a branch: those it sends and those sent to it, each
// with its server number, its status and its lines. A transfer is made on its source branch's device; this
// is how the receiving branch's devices learn of it, and how the sending device learns its number. Failures
// are the API client's own errors.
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

// One line: a quantity of a batch, or one serialized unit.
struct ServerStockTransferLine {
  std::optional<QString> batchId;
  std::optional<QString> unitId;
  QString productId;
  qint64 qty = 0;

  static ServerStockTransferLine fromJson(const Json &object);
  bool operator==(const ServerStockTransferLine &) const = default;
};

struct ServerStockTransfer {
  QString localId;  // the id the making device gave it
  std::optional<QString> serverId;
  std::optional<QString> transferNo;
  QString fromBranchId;
  QString toBranchId;
  QString status;  // "draft", "sent", "received" or "cancelled"
  std::optional<QString> notes;
  std::optional<QString> createdBy;
  // ISO-8601 UTC texts (a number of seconds on the wire is turned into one); none when absent.
  std::optional<QString> createdAt;
  std::optional<QString> sentAt;
  std::optional<QString> receivedAt;
  QList<ServerStockTransferLine> lines;

  // Throws WireFieldTypeError for a field of another kind.
  static ServerStockTransfer fromJson(const Json &object);
  bool operator==(const ServerStockTransfer &) const = default;
};

class StockTransfersClient {
 public:
  explicit StockTransfersClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/stock-transfers": the transfers from or to `branchId`, every branch's without one.
  QCoro::Task<Result<QList<ServerStockTransfer>, AuthApiError>> list(std::optional<QString> branchId);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an active workspace's client.
extern const Provider<std::shared_ptr<StockTransfersClient>> stockTransfersClientProvider;

}  // namespace tavro
