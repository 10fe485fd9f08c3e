// Sends the rows of a product import (read and checked by the import screen) to the server in one request
// that creates every product or none, and reports the number created or, for a refused import, the errors
// of its rows and the products that already exist, so the screen can mark each bad row.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/pending_intents.h"
#include "tavrolinde_mobile/src/net/product_import_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace tavro {

class ProductImportClient {
 public:
  explicit ProductImportClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // 30 s and 50 ms a row, at most 120 s: the send and the receive time-out of the one request.
  static std::chrono::milliseconds timeoutFor(qsizetype rowCount);

  // One POST of "rows", never repeated: the import either happened or it did not.
  QCoro::Task<Result<ProductImportSuccess, ProductImportError>> submit(QList<Json> rows);

 private:
  std::shared_ptr<ApiClient> api_;
  // Writes sent from a form whose answer never came, by what they sent.
  std::shared_ptr<PendingIntents> intents_ = std::make_shared<PendingIntents>();
};

// None without the active workspace's API client.
extern const Provider<std::shared_ptr<ProductImportClient>> productImportClientProvider;

}  // namespace tavro
