// The national VAT filings the server generates: the monthly Mushak return ("/api/exports/mushak") and the
// quarterly NBR export ("/api/exports/nbr"). Each answer carries the CSV and the PDF as Base64 text with a
// summary of the period; the client checks the period's form first, decodes both files and checks the
// summary. Failures stay AuthApiError values, the client's own checks included; no partial bundle.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

struct ExportSummary {
  qint64 salesCount = 0;
  qint64 totalRevenuePaisa = 0;
  qint64 totalVatPaisa = 0;
  QString generatedAtIso;
  std::optional<QString> fiscalYear;
  std::optional<QString> branchId;
  std::optional<qint64> vatReconciliationPaisa;

  // None when a required member is missing or not a number (the text for "generated_at_iso").
  static std::optional<ExportSummary> fromJson(const Json &object);
  bool operator==(const ExportSummary &) const = default;
};

struct ExportBundle {
  QByteArray csv;
  QByteArray pdf;
  ExportSummary summary;
};

class MushakExportClient {
 public:
  explicit MushakExportClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // A month "YYYY-MM" (01 to 12), blanks around it allowed; otherwise validation "invalid_month" unsent.
  QCoro::Task<Result<ExportBundle, AuthApiError>> generateMushakExport(QString month);
  // A quarter "YYYY-Q1" to "YYYY-Q4"; otherwise validation "invalid_period" unsent.
  QCoro::Task<Result<ExportBundle, AuthApiError>> generateNbrExport(QString period);

 private:
  std::shared_ptr<ApiClient> api_;
};

// The bundle of an export's answer: "Export envelope missing fields", "Export summary malformed" or
// "Export bytes base64-decode failed" (server errors, status 500) when it cannot be made.
Result<ExportBundle, AuthApiError> decodeExportBundle(const ApiResult &answer);

extern const Provider<std::shared_ptr<MushakExportClient>> mushakExportClientProvider;

}  // namespace tavro
