// Many vehicles taken into stock at once from a spreadsheet: each row of cells coerced into an import row,
// all rows sent in one request, and the server's result per row with its totals.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/pending_intents.h"
#include "tavrolinde_mobile/src/net/vehicle_bulk_import_types.h"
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
