/*
 * Loads purchasing data for the providers defined at the end, each load starting with watchClient
 * so that it reruns on a bump or a new client. List loads turn errors into a flagged snapshot,
 * detail loads throw because they have no empty value to give, and the key figures leave out
 * whichever source failed. The loads take Ref by value, which keeps it in the coroutine while a
 * request is pending.
 */
#include "tavrolinde_mobile/src/state/purchasing_state.h"

namespace tavro {

namespace purchasing_state_detail {

// Every read watches the refresh counter first, then the client (a change of workspace replaces it).
std::shared_ptr<PurchasingClient> watchClient(Ref &ref) {
  // Both watches happen before the caller tests for null, so a load that found no client still
  // reruns once there is one.
  ref.watch(purchasingCacheBumpProvider);
  return ref.watch(purchasingClientProvider);
}

template <class T>
PurchasingListSnapshot<T> snapshotOf(const PurchasingResult<PurchasingPage<T>> &page) {
  // The braces fill items, failed and isMock in that order. An error gives no items with failed
  // set; a good page keeps its own isMock flag, so sample rows arrive with failed false and isMock
  // true.
  if (page.isErr()) return PurchasingListSnapshot<T>{{}, true, false};
  return PurchasingListSnapshot<T>{page.value().items, false, page.value().isMock};
}

QCoro::Task<PurchasingListSnapshot<SupplierDto>> loadSuppliers(Ref ref, SuppliersQuery query) {
  const std::shared_ptr<PurchasingClient> client = watchClient(ref);
  // The default snapshot is empty with both flags false, which sets a missing workspace apart from
  // a failed read.
  if (!client) co_return PurchasingListSnapshot<SupplierDto>{};
  std::optional<QString> search;
  // An empty q is passed as no search term rather than as an empty one.
  if (!query.q.isEmpty()) search = query.q;
  co_return snapshotOf(co_await client->listSuppliers(std::move(search)));
}

QCoro::Task<PurchasingListSnapshot<PurchaseOrderSummaryDto>> loadPurchaseOrders(Ref ref, PurchaseOrdersQuery query) {
  const std::shared_ptr<PurchasingClient> client = watchClient(ref);
  if (!client) co_return PurchasingListSnapshot<PurchaseOrderSummaryDto>{};
  co_return snapshotOf(co_await client->listPurchaseOrders(query.limit));
}

// T is named by the caller and must match the result type of the client call that read makes. The
// id and read are held by value, and the local shared_ptr keeps the client behind the reference
// alive until the answer is in.
template <class T, class Read>
QCoro::Task<T> loadDetail(Ref ref, QString id, Read read) {
  const std::shared_ptr<PurchasingClient> client = watchClient(ref);
  if (!client) {
    // The two exception types let a reader tell a missing workspace from a request that went out
    // and failed.
    throw PurchasingFailure<PurchasingActionError>(
        PurchasingActionError(PurchasingActionErrorKind::noWorkspace, QStringLiteral("No active workspace")));
  }
  const PurchasingResult<T> answer = co_await read(*client, std::move(id));
  if (answer.isErr()) throw PurchasingFailure<PurchasingError>(answer.error());
  co_return answer.value();
}

QCoro::Task<PurchasingKpis> loadKpis(Ref ref) {
  const std::shared_ptr<PurchasingClient> client = watchClient(ref);
  // Zeros here mean there is nothing to count, whereas an absent figure below means its source
  // gave no usable answer.
  if (!client) co_return PurchasingKpis{0, false, 0, false, 0};
  // The three start now and run together; each is awaited in turn.
  QCoro::Task<PurchasingResult<PurchasingPage<PurchaseOrderSummaryDto>>> orders = client->listPurchaseOrders(200, true);
  QCoro::Task<PurchasingResult<PurchasingPage<GoodsReceiptSummaryDto>>> receipts =
      client->listGoodsReceipts(200, QStringLiteral("draft"));
  QCoro::Task<PurchasingResult<std::optional<qint64>>> payables = client->supplierPayablesTotalMinor();
  const PurchasingResult<PurchasingPage<PurchaseOrderSummaryDto>> orderPage = co_await std::move(orders);
  const PurchasingResult<PurchasingPage<GoodsReceiptSummaryDto>> receiptPage = co_await std::move(receipts);
  const PurchasingResult<std::optional<qint64>> owed = co_await std::move(payables);
  // The figures start absent and are filled one by one, so a failed receipts read still leaves
  // orders and payables usable.
  PurchasingKpis kpis;
  if (orderPage.isOk() && !orderPage.value().isMock) {
    qint64 receivable = 0;
    // Counts the receivable orders in the fetched page only: statuses sent, draft and
    // partially_received give 2. When hasMore is set, further orders were not looked at and the
    // count is a lower bound.
    for (const PurchaseOrderSummaryDto &order : orderPage.value().items) receivable += isPoReceivable(order.status) ? 1 : 0;
    kpis.openOrders = receivable;
    kpis.openOrdersCapped = orderPage.value().hasMore;
  }
  if (receiptPage.isOk() && !receiptPage.value().isMock) {
    // The rows were requested as drafts, so the page size is the count and no status is tested
    // here.
    kpis.pendingReceipts = receiptPage.value().items.size();
    kpis.pendingReceiptsCapped = receiptPage.value().hasMore;
  }
  // The value is itself optional, so payables can stay absent even after a successful answer.
  if (owed.isOk()) kpis.payables = owed.value();
  co_return kpis;
}

}  // namespace purchasing_state_detail

namespace psd = purchasing_state_detail;

QString PurchasingActionError::typeName() const {
  switch (kind_) {
    case PurchasingActionErrorKind::invalidInput: return QStringLiteral("PurchasingActionInvalidInput");
    case PurchasingActionErrorKind::missingPin: return QStringLiteral("PurchasingActionMissingPin");
    case PurchasingActionErrorKind::missingActor: return QStringLiteral("PurchasingActionMissingActor");
    case PurchasingActionErrorKind::noWorkspace: return QStringLiteral("PurchasingActionNoWorkspace");
    // Leaves the switch for the final return, which also gives the function a result on every
    // path. A new kind needs its own case or it is reported as a failed write.
    case PurchasingActionErrorKind::writeFailed: break;
  }
  return QStringLiteral("PurchasingActionWriteFailed");
}

// The comparison is exact and case-sensitive, so "Sent" or an unknown status counts as not
// receivable.
bool isPoReceivable(const QString &status) {
  return status == QLatin1String("sent") || status == QLatin1String("partially_received");
}

const FutureProviderFamily<PurchasingListSnapshot<SupplierDto>, SuppliersQuery> suppliersListProvider{
    QStringLiteral("suppliersListProvider"), psd::loadSuppliers, Lifetime::autoDispose};

const FutureProviderFamily<PurchasingListSnapshot<PurchaseOrderSummaryDto>, PurchaseOrdersQuery>
    purchaseOrdersListProvider{QStringLiteral("purchaseOrdersListProvider"), psd::loadPurchaseOrders,
                               Lifetime::autoDispose};

// The lambda only names the client call; loadDetail does the null check and the error handling for
// this and the other detail providers.
const FutureProviderFamily<SupplierDto, QString> supplierDetailProvider{
    QStringLiteral("supplierDetailProvider"),
    [](Ref ref, QString id) {
      return psd::loadDetail<SupplierDto>(std::move(ref), std::move(id), [](PurchasingClient &c, QString i) {
        return c.getSupplier(std::move(i));
      });
    },
    Lifetime::autoDispose};

const FutureProviderFamily<PurchaseOrderDetailDto, QString> purchaseOrderDetailProvider{
    QStringLiteral("purchaseOrderDetailProvider"),
    [](Ref ref, QString id) {
      return psd::loadDetail<PurchaseOrderDetailDto>(std::move(ref), std::move(id), [](PurchasingClient &c, QString i) {
        return c.getPurchaseOrder(std::move(i));
      });
    },
    Lifetime::autoDispose};

const FutureProviderFamily<GoodsReceiptDetailDto, QString> goodsReceiptDetailProvider{
    QStringLiteral("goodsReceiptDetailProvider"),
    [](Ref ref, QString id) {
      return psd::loadDetail<GoodsReceiptDetailDto>(std::move(ref), std::move(id), [](PurchasingClient &c, QString i) {
        return c.getGoodsReceipt(std::move(i));
      });
    },
    Lifetime::autoDispose};

const FutureProviderFamily<SupplierInvoiceDetailDto, QString> supplierInvoiceDetailProvider{
    QStringLiteral("supplierInvoiceDetailProvider"),
    [](Ref ref, QString id) {
      return psd::loadDetail<SupplierInvoiceDetailDto>(std::move(ref), std::move(id),
                                                       [](PurchasingClient &c, QString i) {
                                                         return c.getSupplierInvoice(std::move(i));
                                                       });
    },
    Lifetime::autoDispose};

const FutureProvider<PurchasingKpis> purchasingKpisProvider{QStringLiteral("purchasingKpisProvider"), psd::loadKpis,
                                                            Lifetime::autoDispose};

}  // namespace tavro
