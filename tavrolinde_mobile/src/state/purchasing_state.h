// The read side of purchasing: the supplier and purchase order lists of the pickers, one supplier, order,
// goods receipt or supplier invoice, and the three key figures of the purchasing home. Every read goes to
// the server through the workspace's purchasing client and watches purchasingCacheBumpProvider, so a
// purchasing write (which bumps it) reloads whatever is being watched.
#pragma once

#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tavro {

enum class PurchasingActionErrorKind { invalidInput, missingPin, missingActor, noWorkspace, writeFailed };

// The failures of the purchasing state and actions.
class PurchasingActionError {
 public:
  PurchasingActionError(PurchasingActionErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}
  PurchasingActionErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // "PurchasingActionInvalidInput", "PurchasingActionMissingPin", "PurchasingActionMissingActor",
  // "PurchasingActionNoWorkspace", "PurchasingActionWriteFailed".
  QString typeName() const;
  bool operator==(const PurchasingActionError &) const = default;

 private:
  PurchasingActionErrorKind kind_;
  QString message_;
};

// A failure of one of the families above thrown out of a provider, its error kept for readers.
template <class E>
class PurchasingFailure : public std::runtime_error {
 public:
  explicit PurchasingFailure(E error) : std::runtime_error(error.message().toStdString()), error_(std::move(error)) {}
  const E &error() const { return error_; }

 private:
  E error_;
};

// An order can still receive goods: "sent" or "partially_received".
bool isPoReceivable(const QString &status);

template <class T>
struct PurchasingListSnapshot {
  QList<T> items;
  // The read failed (no items), or the server could not be reached and the items are the client's sample
  // rows: a picker must not offer them as the shop's own.
  bool failed = false;
  bool isMock = false;
  bool operator==(const PurchasingListSnapshot &) const = default;
};

struct SuppliersQuery {
  QString q;
  QString status = QStringLiteral("active");
  int limit = 50;
  bool operator==(const SuppliersQuery &) const = default;
};

inline std::size_t qHash(const SuppliersQuery &query, std::size_t seed = 0) noexcept {
  return qHashMulti(seed, query.q, query.status, query.limit);
}

struct PurchaseOrdersQuery {
  int limit = 100;
  bool operator==(const PurchaseOrdersQuery &) const = default;
};

inline std::size_t qHash(const PurchaseOrdersQuery &query, std::size_t seed = 0) noexcept {
  return qHashMulti(seed, query.limit);
}

// An absent figure is not available: its source failed or gave sample rows.
struct PurchasingKpis {
  std::optional<qint64> openOrders;
  bool openOrdersCapped = false;
  std::optional<qint64> pendingReceipts;
  bool pendingReceiptsCapped = false;
  std::optional<qint64> payables;
  bool operator==(const PurchasingKpis &) const = default;
};

// The lists never fail: without a workspace they are empty; a refused read is empty and marked failed, and
// when the server could not be reached they hold the client's sample rows, marked isMock.
extern const FutureProviderFamily<PurchasingListSnapshot<SupplierDto>, SuppliersQuery> suppliersListProvider;
extern const FutureProviderFamily<PurchasingListSnapshot<PurchaseOrderSummaryDto>, PurchaseOrdersQuery>
    purchaseOrdersListProvider;

// Without a workspace they fail with PurchasingFailure<PurchasingActionError> ("No active workspace"), on a
// failed read with PurchasingFailure<PurchasingError>.
extern const FutureProviderFamily<SupplierDto, QString> supplierDetailProvider;
extern const FutureProviderFamily<PurchaseOrderDetailDto, QString> purchaseOrderDetailProvider;
extern const FutureProviderFamily<GoodsReceiptDetailDto, QString> goodsReceiptDetailProvider;
extern const FutureProviderFamily<SupplierInvoiceDetailDto, QString> supplierInvoiceDetailProvider;

// Without a workspace 0, 0 and 0; otherwise the three reads run together and each failed one is absent.
extern const FutureProvider<PurchasingKpis> purchasingKpisProvider;

}  // namespace tavro
