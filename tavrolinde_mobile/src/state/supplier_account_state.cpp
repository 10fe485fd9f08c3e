/*
 * Loads the lists and the account statement of one supplier, and turns what went wrong into a
 * single error value. Receipts, invoices and payments share one template, returns have a loader of
 * their own because they come from another client with another error type, and the statement has a
 * third. Each loader watches purchasingCacheBumpProvider first, so a raised bump makes the entry
 * load again. Failures leave the loaders as exceptions, and supplierAccountErrorValue unwraps
 * them. The two share providers bind the link and send calls of a client to one document id.
 */
#include "tavrolinde_mobile/src/state/supplier_account_state.h"

#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/net/supplier_payment_voucher_client.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"

namespace tavro {

namespace supplier_account_state_detail {

// The first page of 10 of one supplier's documents from the purchasing client; a page of sample rows is
// kept but flagged, and recorded once in the crash log.
template <class T, class Read>
QCoro::Task<SupplierSectionRows<T>> loadPurchasingSection(Ref ref, QString supplierId, const char *section, Read read) {
  // Watched ahead of the checks, so an entry that ended in one of the throws below still depends
  // on the bump and is tried again after the next purchasing write.
  ref.watch(purchasingCacheBumpProvider);
  // Tested before the client, so an empty id is a missing supplier even when there is no workspace
  // either. Neither of these two throws is recorded in the crash log, since no request was made.
  if (supplierId.isEmpty()) throw SupplierSectionMissingSupplier();
  const std::shared_ptr<PurchasingClient> client = ref.watch(purchasingClientProvider);
  if (!client) throw SupplierSectionNoWorkspace();
  const QString name = QString::fromLatin1(section);
  const PurchasingResult<PurchasingPage<T>> page = co_await read(*client, supplierId);
  if (page.isErr()) {
    // The section name fills the key: "receipts" is recorded as "supplier.receipts_load_failed".
    // The log is written before the throw, which ends the coroutine.
    reportError(page.error().typeName() + QStringLiteral(": ") + page.error().message(), QString(),
                QStringLiteral("supplier.%1_load_failed").arg(name));
    throw PurchasingFailure<PurchasingError>(page.error());
  }
  if (page.value().isMock) {
    // A sample page is not a failure here: it is recorded under a key ending in "_load_degraded",
    // and the rows still go back with degraded set. A caller must look at that flag before it
    // lists them.
    reportError(QStringLiteral("StateError: supplier.%1: server unreachable, mock page served").arg(name), QString(),
                QStringLiteral("supplier.%1_load_degraded").arg(name));
  }
  co_return SupplierSectionRows<T>{page.value().items, page.value().isMock, page.value().hasMore};
}

// Follows the same steps as loadPurchasingSection but cannot use it: the client takes a query
// object and its errors are SupplierReturnsError, which leave in their own PurchasingFailure type.
QCoro::Task<SupplierSectionRows<SupplierReturnSummaryDto>> loadReturnsSection(Ref ref, QString supplierId) {
  ref.watch(purchasingCacheBumpProvider);
  if (supplierId.isEmpty()) throw SupplierSectionMissingSupplier();
  const std::shared_ptr<SupplierReturnsClient> client = ref.watch(supplierReturnsClientProvider);
  if (!client) throw SupplierSectionNoWorkspace();
  SupplierReturnsListQuery query;
  query.supplierId = supplierId;
  query.limit = 10;
  const SupplierReturnsResult<SupplierReturnsPageDto> page = co_await client->list(std::move(query));
  if (page.isErr()) {
    reportError(page.error().typeName() + QStringLiteral(": ") + page.error().message(), QString(),
                QStringLiteral("supplier.returns_load_failed"));
    throw PurchasingFailure<SupplierReturnsError>(page.error());
  }
  // This page has no sample flag to pass on, so degraded is always false. hasMore is derived from
  // the cursor: 10 returns with a next cursor give true, and a page without one gives false
  // however many rows it holds.
  co_return SupplierSectionRows<SupplierReturnSummaryDto>{page.value().items, false, page.value().nextCursor.has_value()};
}

// Unlike the sections, an empty id and an absent client end in the same SupplierStatementNoClient,
// which is not logged. Only an error answered by the client is logged and thrown as
// ApiErrorException.
QCoro::Task<SupplierStatementPage> loadStatement(Ref ref, QString supplierId) {
  ref.watch(purchasingCacheBumpProvider);
  const std::shared_ptr<SupplierStatementClient> client = ref.watch(supplierStatementClientProvider);
  if (supplierId.isEmpty() || !client) throw SupplierStatementNoClient();
  const Result<SupplierStatementPage, AuthApiError> page = co_await client->statement(std::move(supplierId));
  if (page.isErr()) {
    reportError(page.error().typeName() + QStringLiteral(": ") + page.error().message(), QString(),
                QStringLiteral("supplier.statement_load_failed"));
    throw ApiErrorException(page.error());
  }
  co_return page.value();
}

}  // namespace supplier_account_state_detail

namespace supsd = supplier_account_state_detail;

// Rethrows the stored exception so that the catch clauses can pick it by type. The pointer must
// hold an exception, because rethrowing a null one is undefined. The clauses for the section
// errors have to stay above the one for std::exception: both derive from std::runtime_error and
// would otherwise be reduced to their text.
ErrorValue supplierAccountErrorValue(const std::exception_ptr &failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const SupplierSectionNoWorkspace &error) {
    return ErrorValue(error);
  } catch (const SupplierSectionMissingSupplier &error) {
    return ErrorValue(error);
  } catch (const PurchasingFailure<PurchasingError> &error) {
    // The failure is only a wrapper for the throw; the error inside it is what gets worded, so its
    // kind is not lost.
    return ErrorValue(error.error());
  } catch (const PurchasingFailure<SupplierReturnsError> &error) {
    return ErrorValue(error.error());
  } catch (const ApiErrorException &error) {
    return ErrorValue(error.error());
  } catch (const std::exception &error) {
    return ErrorValue(QString::fromUtf8(error.what()));
  } catch (...) {
  }
  // Reached only for a thrown object that matches none of the clauses above, which leaves nothing
  // to word.
  return ErrorValue();
}

// The lambda is the part that differs between the three sections: it names the client call, while
// the template does the checks, the logging and the flags. Receipts pass their page size of 10
// here; invoices and payments leave theirs to the client.
const FutureProviderFamily<SupplierSectionRows<GoodsReceiptSummaryDto>, QString> supplierReceiptsProvider{
    QStringLiteral("supplierReceiptsProvider"),
    [](Ref ref, QString id) {
      return supsd::loadPurchasingSection<GoodsReceiptSummaryDto>(std::move(ref), std::move(id), "receipts", [](PurchasingClient &c, QString s) {
        return c.listGoodsReceipts(10, std::nullopt, std::move(s));
      });
    },
    Lifetime::keepAlive};

const FutureProviderFamily<SupplierSectionRows<SupplierInvoiceSummaryDto>, QString> supplierInvoicesProvider{
    QStringLiteral("supplierInvoicesProvider"),
    [](Ref ref, QString id) {
      return supsd::loadPurchasingSection<SupplierInvoiceSummaryDto>(std::move(ref), std::move(id), "invoices", [](PurchasingClient &c, QString s) {
        return c.listSupplierInvoices(std::move(s));
      });
    },
    Lifetime::keepAlive};

const FutureProviderFamily<SupplierSectionRows<SupplierPaymentDto>, QString> supplierPaymentsProvider{
    QStringLiteral("supplierPaymentsProvider"),
    [](Ref ref, QString id) {
      return supsd::loadPurchasingSection<SupplierPaymentDto>(std::move(ref), std::move(id), "payments", [](PurchasingClient &c, QString s) {
        return c.listSupplierPayments(std::move(s));
      });
    },
    Lifetime::keepAlive};

const FutureProviderFamily<SupplierSectionRows<SupplierReturnSummaryDto>, QString> supplierReturnsSectionProvider{
    QStringLiteral("supplierReturnsSectionProvider"), supsd::loadReturnsSection, Lifetime::keepAlive};

const FutureProviderFamily<SupplierStatementPage, QString> supplierStatementProvider{
    QStringLiteral("supplierStatementProvider"), supsd::loadStatement, Lifetime::keepAlive};

// Both calls hold the client and the id by value, since they run long after this body has
// returned. The watch ties the share to the client, so a share taken earlier keeps using the
// client it was built with.
const ProviderFamily<std::shared_ptr<SupplierDocShare>, QString> supplierStatementShareProvider{
    QStringLiteral("supplierStatementShareProvider"),
    [](Ref &ref, const QString &supplierId) -> std::shared_ptr<SupplierDocShare> {
      const std::shared_ptr<SupplierStatementClient> client = ref.watch(supplierStatementClientProvider);
      if (!client) return nullptr;
      auto share = std::make_shared<SupplierDocShare>();
      share->link = [client, supplierId] { return client->statementLink(supplierId); };
      share->send = [client, supplierId](QString channel) { return client->sendStatement(supplierId, std::move(channel)); };
      return share;
    },
    Lifetime::keepAlive};

// Built like the statement share, but keyed by the payment id, not the supplier id: a voucher
// belongs to one payment.
const ProviderFamily<std::shared_ptr<SupplierDocShare>, QString> supplierPaymentVoucherShareProvider{
    QStringLiteral("supplierPaymentVoucherShareProvider"),
    [](Ref &ref, const QString &paymentId) -> std::shared_ptr<SupplierDocShare> {
      const std::shared_ptr<SupplierPaymentVoucherClient> client = ref.watch(supplierPaymentVoucherClientProvider);
      if (!client) return nullptr;
      auto share = std::make_shared<SupplierDocShare>();
      share->link = [client, paymentId] { return client->voucherLink(paymentId); };
      share->send = [client, paymentId](QString channel) { return client->sendVoucher(paymentId, std::move(channel)); };
      return share;
    },
    Lifetime::keepAlive};

}  // namespace tavro
