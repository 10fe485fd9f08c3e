// The custom sales report, made on the server ("/api/reports/sales-export"): the client names a span of
// days, a branch (or all), the file format, a grouping and, for a detailed report, the columns; the server
// answers with the finished CSV and/or PDF, Base64-encoded, and a summary of the figures.
//
// The days are checked before anything is sent. Every failure is an AuthApiError: the client's own checks
// as validation errors with code "invalid_range", an answer that lacks what the format needs or holds
// undecodable files as server errors (status 500) with the messages below, a summary field of the wrong
// JSON type as the server fault "unexpected_answer"; never a partial bundle.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class SalesReportFormat { pdf, csv, both };
// "pdf", "csv", "both".
QString salesReportFormatWire(SalesReportFormat format);

enum class SalesReportGroupBy { none, day, branch, cashier, paymentMethod, customer };
// "none", "day", "branch", "cashier", "payment_method", "customer".
QString salesReportGroupByWire(SalesReportGroupBy groupBy);
// Any other text, or none, is `none`.
SalesReportGroupBy parseSalesReportGroupBy(const std::optional<QString> &wire);

// The columns a detailed report may ask for, and those it gets when it asks for none of them.
const QStringList &salesReportAllowedColumns();
const QStringList &salesReportDefaultColumns();

struct SalesReportSummary {
  qint64 salesCount = 0;
  qint64 voidedCount = 0;
  qint64 refundedCount = 0;
  qint64 subtotalPaisa = 0;
  qint64 discountPaisa = 0;
  qint64 vatPaisa = 0;
  qint64 netTotalPaisa = 0;
  qint64 grossTotalPaisa = 0;
  QString from;
  QString to;
  QString generatedAt;  // as the server formats it
  bool operator==(const SalesReportSummary &) const = default;
};

struct SalesReportBundle {
  std::optional<QByteArray> csv;
  std::optional<QByteArray> pdf;
  SalesReportSummary summary;
  bool operator==(const SalesReportBundle &) const = default;
};

// What a report is asked for.
struct SalesReportRequest {
  std::optional<QString> branchId;  // none: all branches
  QStringList columns;              // a detailed report's; ignored when grouped
  SalesReportFormat format = SalesReportFormat::csv;
  QString fromDay;  // "YYYY-MM-DD"
  QString toDay;
  SalesReportGroupBy groupBy = SalesReportGroupBy::none;
  bool watermark = false;
  QString watermarkText;  // sent trimmed, and only when not blank
  bool operator==(const SalesReportRequest &) const = default;
};

class SalesReportExportClient {
 public:
  explicit SalesReportExportClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // "Dates must be YYYY-MM-DD" or "From date must not be after To date" unsent; otherwise the POST, with
  // the default retry of the API client.
  QCoro::Task<Result<SalesReportBundle, AuthApiError>> generateReport(SalesReportRequest request);

 private:
  std::shared_ptr<ApiClient> api_;
};

// The request's JSON body: "from", "to", "branch_id", "format", "group_by", then "columns" (detailed
// reports) and "watermark" (when asked for).
Json salesReportBody(const SalesReportRequest &request);
// The bundle of an answer for the format asked for.
Result<SalesReportBundle, AuthApiError> decodeSalesReportBundle(const ApiResult &answer, SalesReportFormat format);

// Lasts for the run; none without a workspace client, replaced when the workspace changes.
extern const Provider<std::shared_ptr<SalesReportExportClient>> salesReportExportClientProvider;

}  // namespace tavro
