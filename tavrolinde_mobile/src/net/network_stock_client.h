// How much of each product every branch of the business holds and has on its way between branches. Only
// the first 50 products matching a search are ever asked for.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

struct BranchStock {
  QString branchId;
  qint64 stockQty = 0;
  qint64 inTransitQty = 0;

  // Throws WireFieldTypeError for a field of another kind.
  static BranchStock fromJson(const Json &object);
  bool operator==(const BranchStock &) const = default;
};

struct NetworkStockItem {
  QString productId;
  QString brandName;
  QString genericName;
  QString manufacturer;
  QList<BranchStock> branches;
  qint64 totalStockQty = 0;
  qint64 totalInTransitQty = 0;

  // Throws WireFieldTypeError for a field of another kind.
  static NetworkStockItem fromJson(const Json &object);
  bool operator==(const NetworkStockItem &) const = default;
};

struct NetworkStockPage {
  QList<NetworkStockItem> items;
  bool operator==(const NetworkStockPage &) const = default;
};

class NetworkStockClient {
 public:
  explicit NetworkStockClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // A blank search lists the network's first products. Failures are the API client's own errors; an answer
  // with a field of an unexpected kind is a server error.
  QCoro::Task<Result<NetworkStockPage, AuthApiError>> search(QString query);

 private:
  std::shared_ptr<ApiClient> api_;
};

extern const Provider<std::shared_ptr<NetworkStockClient>> networkStockClientProvider;

}  // namespace tavro
