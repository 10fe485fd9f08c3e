/*
 * Runs the invoice scan requests over the active workspace's client. The request functions read
 * the client at their start, answer none without one, and hold it in a local shared pointer so
 * that it lives until the awaited call ends. The list provider differs in that it throws its
 * errors. Following an upload is the one path of several steps: it hands a start call and a
 * repeatable fetch call to the polling helper.
 */
#include "tavrolinde_mobile/src/state/invoice_scans.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/services/app_services.h"

#include <memory>
#include <utility>

namespace tavro {

namespace {

QCoro::Task<QList<InvoiceScanSummaryDto>> loadInvoiceScans(Ref ref) {
  // Watched, not read, so the list is loaded again when the active client changes.
  const std::shared_ptr<InvoiceScansClient> client = ref.watch(invoiceScansClientProvider);
  if (!client) throw ErrorValue(InvoiceScanError::transient(QStringLiteral("offline")));
  const InvoiceScanCallResult<QList<InvoiceScanSummaryDto>> answer = co_await client->list();
  if (!answer.isOk()) throw ErrorValue(answer.error());
  co_return answer.value();
}

}  // namespace

// The coroutine takes the Ref by value, so it stays valid across the await after this lambda has
// returned.
const FutureProvider<QList<InvoiceScanSummaryDto>> invoiceScansListProvider{
    QStringLiteral("invoiceScansListProvider"), [](Ref ref) { return loadInvoiceScans(std::move(ref)); }, Lifetime::autoDispose};

// True only for this moment: the client may be gone when a request follows, so each request checks
// again.
bool canAskInvoiceScans(ProviderContainer &container) { return container.read(invoiceScansClientProvider) != nullptr; }

// The outer optional tells whether a request was made at all, the inner result how it went.
QCoro::Task<std::optional<InvoiceScanCallResult<QString>>> uploadInvoiceScan(ProviderContainer &container, QByteArray bytes,
                                                                            QString contentType, QString fileName,
                                                                            std::optional<QString> supplierId) {
  const std::shared_ptr<InvoiceScansClient> client = container.read(invoiceScansClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->upload(std::move(bytes), std::move(contentType), std::move(fileName), std::move(supplierId));
}

QCoro::Task<std::optional<InvoiceScanResult>> readUploadedInvoiceScan(ProviderContainer &container, QString scanId) {
  const std::shared_ptr<InvoiceScansClient> client = container.read(invoiceScansClientProvider);
  if (!client) co_return std::nullopt;
  // Neither object is owned here; both must outlive the whole reading, not just this call's start.
  TimerFactory *timers = container.read(timerFactoryProvider);
  Clock *clock = container.read(clockProvider);
  // Named, not temporaries: a temporary in a co_await expression is destroyed twice by this compiler.
  const InvoiceScanCall start = [client, scanId] { return client->extract(scanId); };
  // The id is copied into both closures because each needs its own, and this one passes it on
  // again with every poll.
  const InvoiceScanCall fetch = [client, scanId] { return client->get(scanId); };
  InvoiceScanResult reading = co_await extractAndAwait(start, fetch, *timers, *clock);
  co_return reading;
}

QCoro::Task<std::optional<InvoiceScanCallResult<InvoiceScanDetailDto>>> readInvoiceScan(ProviderContainer &container,
                                                                                       QString scanId) {
  const std::shared_ptr<InvoiceScansClient> client = container.read(invoiceScansClientProvider);
  if (!client) co_return std::nullopt;
  // Fetches once without polling, so a scan still being read is returned as it stands.
  co_return co_await client->get(std::move(scanId));
}

QCoro::Task<std::optional<InvoiceScanCallResult<InvoiceConfirmResult>>> confirmInvoiceScan(ProviderContainer &container,
                                                                                          QString scanId,
                                                                                          InvoiceConfirmBody body) {
  // The client is read afresh and not carried over from the reading, so the confirmation goes to
  // the workspace active now.
  const std::shared_ptr<InvoiceScansClient> client = container.read(invoiceScansClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->confirm(std::move(scanId), std::move(body));
}

}  // namespace tavro
