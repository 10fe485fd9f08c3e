// Two small online read models: the reorder suggestions for a branch and a sales window, and the recent
// distribution orders of a warehouse branch, with the new distribution draft that list shows.
#pragma once

#include "tavrolinde_mobile/src/db/distribution_batches.h"
#include "tavrolinde_mobile/src/net/distribution_client.h"
#include "tavrolinde_mobile/src/net/reorder_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace tavro {

struct ReorderQuery {
  std::optional<QString> branchId;
  int days = 30;
  bool operator==(const ReorderQuery &) const = default;
};

inline std::size_t qHash(const ReorderQuery &query, std::size_t seed = 0) noexcept {
  return qHashMulti(seed, query.branchId.value_or(QString()), query.branchId.has_value(), query.days);
}

// A reorder failure thrown out of the provider, its error kept for readers.
class ReorderFailure : public std::runtime_error {
 public:
  explicit ReorderFailure(ReorderError error)
      : std::runtime_error(error.message().toStdString()), error_(std::move(error)) {}
  const ReorderError &error() const { return error_; }

 private:
  ReorderError error_;
};

struct DistributionSnapshot {
  QList<DistributionOrder> orders;
  bool needsConnection = false;  // no workspace: "Distribution needs an internet connection"
  bool operator==(const DistributionSnapshot &) const = default;
};

// Fails with a ReorderFailure: "No active workspace" without a workspace, else the client's error.
extern const FutureProviderFamily<ReorderSuggestions, ReorderQuery> reorderSuggestionsProvider;
// Without a workspace an empty, flagged list; a failed read fails it with an ApiErrorException.
extern const FutureProvider<DistributionSnapshot> distributionListProvider;

// The device's batches a new distribution may send as of the clock's UTC day; none while the database is not
// open yet.
std::optional<QList<DistributionBatchRow>> distributableBatches(ProviderContainer &container);

// Whether a distribution draft can be made now: a workspace is signed in (it is made on the server only).
bool canCreateDistributionDraft(ProviderContainer &container);
// Makes a draft moving `lines` out of the warehouse branch `fromBranchId`, then reads the distribution list
// again. Unauthorised without a workspace, nothing sent.
QCoro::Task<Result<DistributionCreateResult, AuthApiError>> createDistributionDraft(ProviderContainer &container, QString fromBranchId,
                                                                                    QList<DistributionLineInput> lines,
                                                                                    std::optional<QString> notes);

// Whether a draft can be finalized or cancelled now: a workspace is active.
bool canSettleDistributionDraft(ProviderContainer &container);
// Finalizes a draft (the stock moves on the server, and on the device once the server has taken it) or
// cancels it, under the PIN of the manager acting, hashed with their id; then, once the server has taken
// it, reads the distribution list again. Unauthorised without a workspace, nothing sent.
QCoro::Task<Result<void, AuthApiError>> settleDistributionDraft(ProviderContainer &container, DistributionOrder order, bool finalize,
                                                                QString managerUserId, QString managerPin);

}  // namespace tavro
