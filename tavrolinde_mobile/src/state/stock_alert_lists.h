// Two read-only lists of the inventory, each a provider family keyed by a small query: the stock of
// products across the business's branches, and the pending expiry alerts. Screens refresh by invalidating
// their member; equal queries share one member; both are disposed when nothing watches them.
#pragma once

#include "tavrolinde_mobile/src/net/network_stock_client.h"
#include "tavrolinde_mobile/src/net/stock_alerts_clients.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tavro {

struct NetworkStockQuery {
  std::optional<QString> q;
  int limit = 50;
  bool operator==(const NetworkStockQuery &) const = default;
};

inline std::size_t qHash(const NetworkStockQuery &query, std::size_t seed = 0) noexcept {
  return qHashMulti(seed, query.q.value_or(QString()), query.q.has_value(), query.limit);
}

struct NetworkStockSnapshot {
  QList<NetworkStockItem> items;
  bool isMock = false;  // no workspace: nothing was asked
  bool operator==(const NetworkStockSnapshot &) const = default;
};

struct ExpiryAlertsQuery {
  QString status = QStringLiteral("pending");
  std::optional<QString> branchId;
  bool operator==(const ExpiryAlertsQuery &) const = default;
};

inline std::size_t qHash(const ExpiryAlertsQuery &query, std::size_t seed = 0) noexcept {
  return qHashMulti(seed, query.status, query.branchId.value_or(QString()), query.branchId.has_value());
}

// An expiry alerts failure thrown out of the provider, its error kept for readers that care.
class ExpiryAlertsException : public std::runtime_error {
 public:
  explicit ExpiryAlertsException(ExpiryAlertsError error)
      : std::runtime_error(error.message().toStdString()), error_(std::move(error)) {}
  const ExpiryAlertsError &error() const { return error_; }

 private:
  ExpiryAlertsError error_;
};

// "No active workspace — sign in first".
ExpiryAlertsError expiryAlertsMissingWorkspaceError();

// Without a workspace an empty isMock snapshot; a failed read fails the provider with an ApiErrorException.
extern const FutureProviderFamily<NetworkStockSnapshot, NetworkStockQuery> networkStockListProvider;
// The first 50 pending alerts (the query is not sent); without a workspace, or on a failed read, the
// provider fails with an ExpiryAlertsException.
extern const FutureProviderFamily<ExpiryAlertsPage, ExpiryAlertsQuery> expiryAlertsProvider;

}  // namespace tavro
