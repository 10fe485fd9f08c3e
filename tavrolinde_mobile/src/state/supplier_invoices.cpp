/*
 * Adds up what the outbox of this device holds against one supplier invoice, and sends the direct
 * invoice requests. The sums come from the local database alone and need no answer from the
 * server. The requests take the purchasing client from the container and give none without it. A
 * dispute the server accepted raises purchasingCacheBumpProvider, on which the supplier sections
 * and the statement reload.
 */
#include "tavrolinde_mobile/src/state/supplier_invoices.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

// With payments of 3000 pending and 2000 sent, unsentPaymentsMinor is 3000 and localPaymentsMinor
// 5000, so sentPayments() is true. If the invoice was recorded here too, for 10000, then 5000 is
// left on it.
SupplierInvoiceQueued supplierInvoiceQueued(ProviderContainer &container, const QString &invoiceId) {
  SupplierInvoiceQueued queued;
  try {
    const std::optional<QString> slug = activeWorkspaceSlug(container.read(activeWorkspaceProvider));
    if (!slug || invoiceId.isEmpty()) return queued;
    // The failed condition is pasted as SQL text right behind NOT, so it must be an expression
    // that NOT covers whole. The id is bound twice: payments name the invoice by invoice_id, the
    // invoice itself by its temporary id.
    const QList<SqlRow> rows = container.read(outboxWriterProvider)->database().connection().query(
        QStringLiteral("SELECT kind, status, json_extract(payload_json, '$.amount_minor') AS amount FROM outbox "
                       "WHERE workspace_id = ? AND NOT %1 AND ("
                       "(kind = 'payment.create' AND json_extract(payload_json, '$.invoice_id') = ?) OR "
                       "(kind = 'invoice.create' AND json_extract(payload_json, '$.client_temp_id') = ?))")
            .arg(outboxFailedSetCondition()),
        *slug, invoiceId, invoiceId);
    for (const SqlRow &row : rows) {
      // A payload without an amount counts as 0, so a local invoice lacking one still sets
      // localAmountMinor, to 0 and not to none.
      const qint64 amount = row[QStringLiteral("amount")].isNull() ? 0 : row[QStringLiteral("amount")].asInt();
      if (row[QStringLiteral("kind")].asText() == QLatin1String("invoice.create")) {
        queued.localAmountMinor = amount;
        continue;
      }
      queued.localPaymentsMinor += amount;
      if (row[QStringLiteral("status")].asText() != QLatin1String("sent")) queued.unsentPaymentsMinor += amount;
    }
  } catch (...) {
    // A fresh value, so that sums from rows read before the failure do not go out as if they were
    // complete.
    return SupplierInvoiceQueued{};
  }
  return queued;
}

bool canAskSupplierInvoices(ProviderContainer &container) { return container.read(purchasingClientProvider) != nullptr; }

QCoro::Task<std::optional<PurchasingResult<SupplierInvoiceDetailDto>>> readSupplierInvoice(ProviderContainer &container,
                                                                                          QString invoiceId) {
  const std::shared_ptr<PurchasingClient> client = container.read(purchasingClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->getSupplierInvoice(std::move(invoiceId));
}

QCoro::Task<std::optional<PurchasingResult<SupplierInvoiceDisputeResultDto>>> setSupplierInvoiceDispute(ProviderContainer &container,
                                                                                                       QString invoiceId,
                                                                                                       bool disputed, QString note) {
  const std::shared_ptr<PurchasingClient> client = container.read(purchasingClientProvider);
  if (!client) co_return std::nullopt;
  PurchasingResult<SupplierInvoiceDisputeResultDto> answer =
      co_await client->setSupplierInvoiceDisputed(std::move(invoiceId), disputed, std::move(note));
  // The container is used again after the answer, so it must outlive the task. A refused dispute
  // changed nothing and leaves the lists as they are.
  if (answer.isOk()) container.update(purchasingCacheBumpProvider, [](int value) { return value + 1; });
  co_return answer;
}

}  // namespace tavro
