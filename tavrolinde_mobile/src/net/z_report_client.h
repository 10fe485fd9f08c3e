// Reads the end-of-day summary of one branch's business date, as the server computes it (its parts are in
// z_report_types.h).
//
// Missing parts of the report take their defaults (a day without sales reads as zeros and empty lists); a
// part of the wrong JSON type makes the report malformed, which the client answers as a server error and
// never throws.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/z_report_types.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>

namespace tavro {

struct ZReportRequest {
  // "YYYY-MM-DD", the business day on the Dhaka calendar.
  QString date;
  ApiQuery toQuery() const { return {{QStringLiteral("date"), date}}; }
  bool operator==(const ZReportRequest &) const = default;
};

class ZReportClient {
 public:
  explicit ZReportClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/sales/z-report" with "date", through the API client's retry.
  QCoro::Task<Result<ZReportSummary, ZReportError>> generateZReport(ZReportRequest request);

 private:
  std::shared_ptr<ApiClient> api_;
};

// A client over the active workspace's API client; none without one.
extern const Provider<std::shared_ptr<ZReportClient>> zReportClientProvider;

}  // namespace tavro
