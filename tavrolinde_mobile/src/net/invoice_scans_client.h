// The online client of invoice scanning: a photographed sheet of a supplier's invoice is uploaded, the
// server reads its lines (started with extract, then fetched with get until it is final), recent scans are
// listed, and a reviewed scan is confirmed into a draft goods receipt. There is no offline path.
//
// Upload and extract go over the API client's raw exchange with time limits of their own (30/30 s and
// 15/15 s to send/receive, the connect limit stays) and are never tried again; this client reads their
// envelope itself. Get, list and confirm use the JSON operations and their retry. Every outcome is a
// Result: an answer of the wrong shape becomes InvoiceScanUnknownError with one crash-log entry, never an
// exception. Crash-log entries are made only for unexpected failures (server errors other than the coded
// refusals, time-outs, transport failures, unreadable answers).
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/pos/invoice_scan_dto.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

template <class T>
using InvoiceScanCallResult = Result<T, InvoiceScanError>;

class InvoiceScansClient {
 public:
  explicit InvoiceScansClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The new scan's id.
  QCoro::Task<InvoiceScanCallResult<QString>> upload(QByteArray bytes, QString contentType, QString fileName,
                                                     std::optional<QString> supplierId = std::nullopt);
  // Starts the reading and answers the scan as it stands (often still "pending").
  QCoro::Task<InvoiceScanCallResult<InvoiceScanDetailDto>> extract(QString scanId);
  QCoro::Task<InvoiceScanCallResult<InvoiceScanDetailDto>> get(QString scanId);
  // The first page (50) of recent scans, in the server's order.
  QCoro::Task<InvoiceScanCallResult<QList<InvoiceScanSummaryDto>>> list();
  QCoro::Task<InvoiceScanCallResult<InvoiceConfirmResult>> confirm(QString scanId, InvoiceConfirmBody body);

 private:
  std::shared_ptr<ApiClient> api_;
};

// The envelope of a raw answer's body: its refusal mapped by code, else its "data" object (or the whole
// object when it has none).
Result<Json, InvoiceScanError> unwrapInvoiceScanBody(const std::optional<Json> &body);
// A wire code to the family; the HTTP status plays no part.
InvoiceScanError invoiceScanCodeToError(const QString &code, const QString &message, std::optional<Json> details);
// An error of the API client to the family, recording unexpected ones in the crash log under
// "invoice_scan.<operation>". The class is tested exactly: a cancel is not taken for a network failure.
InvoiceScanError mapInvoiceScanApiError(const AuthApiError &error, const QString &operation);

// None without a workspace client; rebuilt whenever the workspace's client changes.
extern const Provider<std::shared_ptr<InvoiceScansClient>> invoiceScansClientProvider;

}  // namespace tavro
