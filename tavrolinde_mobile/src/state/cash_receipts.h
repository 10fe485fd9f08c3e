// Cash receipts as the receipts screen and its sheet read and write them: money that came in without a sale.
// They live on the server only (no local table, no outbox row): every read and write goes through the
// cash-receipts client of the active workspace. Every successful write raises cashReceiptsRefreshProvider,
// which every open list follows.
#pragma once

#include "tavrolinde_mobile/src/net/cash_receipts_client.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <cstddef>
#include <memory>
#include <optional>

namespace tavro {

// The key of one list: epoch seconds, both ends inclusive, and a purpose or every purpose.
struct CashReceiptsFilter {
  qint64 from = 0;
  qint64 to = 0;
  std::optional<QString> purpose;

  bool operator==(const CashReceiptsFilter &) const = default;
};

inline std::size_t qHash(const CashReceiptsFilter &filter, std::size_t seed = 0) noexcept {
  return qHashMulti(seed, filter.from, filter.to, filter.purpose.has_value(), filter.purpose.value_or(QString()));
}

// The built-in purposes a business type offers when the server's list cannot be had, in order.
QStringList defaultCashReceiptPurposes(BusinessVertical vertical);

// A list that fails carries its CashReceiptsError in this exception, whose what() is the error's message.
class CashReceiptsLoadError : public std::runtime_error {
 public:
  explicit CashReceiptsLoadError(CashReceiptsError error)
      : std::runtime_error(error.message().toStdString()), error_(std::move(error)) {}
  const CashReceiptsError &error() const { return error_; }

 private:
  CashReceiptsError error_;
};

extern const StateProvider<int> cashReceiptsRefreshProvider;
extern const StateProvider<int> cashReceiptPurposesRefreshProvider;
// Empty without a client; fails with CashReceiptsLoadError. Disposed when unwatched.
extern const FutureProviderFamily<CashReceiptsPage, CashReceiptsFilter> cashReceiptsViewProvider;
// The server's purposes, or the business type's defaults without a client, on a failure or when the
// server lists no built-in purpose (its custom ones are then dropped as well). Never fails.
extern const FutureProvider<CashReceiptPurposes> cashReceiptPurposesProvider;

class CashReceiptsActionsController {
 public:
  explicit CashReceiptsActionsController(ProviderContainer &container) : container_(container) {}

  // Each answers nothing on success (and raises the refresh counter) or the error; nothing is sent without
  // a workspace ("No active workspace"). `key`: the intent's, the same for each press of one save or delete.
  QCoro::Task<std::optional<CashReceiptsError>> create(CashReceiptInput input, IntentKey key);
  QCoro::Task<std::optional<CashReceiptsError>> update(QString id, CashReceiptInput input, std::optional<QString> managerPinHash,
                                                       std::optional<QString> managerUserId, IntentKey key);
  // A receipt the server no longer has ("not_found") counts as deleted.
  QCoro::Task<std::optional<CashReceiptsError>> remove(QString id, QString managerPinHash, QString managerUserId, IntentKey key);

 private:
  std::shared_ptr<CashReceiptsClient> client() const;
  void bump();

  ProviderContainer &container_;
};

extern const Provider<std::shared_ptr<CashReceiptsActionsController>> cashReceiptsActionsControllerProvider;

// The label of a purpose id: a built-in label, a custom purpose's name, "Unspecified" for nothing or an
// unknown custom id, else the id in title case.
QString cashReceiptPurposeLabel(const QString &purpose, bool bengali, const QList<CashReceiptPurposes::Custom> &custom);
bool isTenantSuspended(const CashReceiptsError &error);

}  // namespace tavro
