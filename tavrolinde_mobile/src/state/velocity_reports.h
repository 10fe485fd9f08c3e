// The velocity and trends page's two reports, read through the reorder client: which products sold
// fastest or slowest over the last few days, and how a sales figure moved over a rolling window that ends
// at the moment of the request (not aligned to business days). Both fail with a ReorderFailure: "No active
// workspace" (ReorderMissingWorkspaceError) without a workspace, else the client's ReorderError unchanged.
#pragma once

#include "tavrolinde_mobile/src/net/reorder_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHashFunctions>
#include <QString>

#include <cstddef>

namespace tavro {

struct VelocityQuery {
  int days = 30;                          // the page offers 7, 14 and 30
  QString order = QStringLiteral("fast");  // "fast" or "slow"
  bool operator==(const VelocityQuery &) const = default;
};

inline std::size_t qHash(const VelocityQuery &query, std::size_t seed = 0) {
  return qHashMulti(seed, query.days, query.order);
}

struct TrendQuery {
  QString metric = QStringLiteral("revenue");  // passed through to the server
  QString granularity = QStringLiteral("day");
  int days = 30;  // the window's length, counted back from now
  bool operator==(const TrendQuery &) const = default;
};

inline std::size_t qHash(const TrendQuery &query, std::size_t seed = 0) {
  return qHashMulti(seed, query.metric, query.granularity, query.days);
}

// The first 20 rows of the key's days and order. Disposed when unwatched.
extern const FutureProviderFamily<VelocityReport, VelocityQuery> velocityReportProvider;
// From now − days × 86,400 to now, on the injected clock. The member keeps the now of its computation:
// watching the key again shows the same window; invalidating it moves the window on. Disposed when
// unwatched.
extern const FutureProviderFamily<TrendReport, TrendQuery> trendReportProvider;

}  // namespace tavro
