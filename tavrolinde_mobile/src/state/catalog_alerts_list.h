// The catalogue-updates list of the inventory: the master catalogue's recalls, MRP corrections and
// publications for the shop's products, paged 30 at a time and filtered by the kind chips.
//
// A refresh or a change of the kind filter supersedes any load still running: the answers of an older load
// are dropped, so one kind's alerts never show under another kind's chip and a late page never lands on a
// list that was reloaded meanwhile.
#pragma once

#include "tavrolinde_mobile/src/net/stock_alerts_clients.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

enum class CatalogAlertsFilter { all, mrpCorrections, recalls };

// "CatalogAlertsFilter.all", "CatalogAlertsFilter.mrpCorrections", "CatalogAlertsFilter.recalls".
QString catalogAlertsFilterName(CatalogAlertsFilter filter);
// The wire kind the filter asks for; none for all.
std::optional<QString> catalogAlertsFilterKinds(CatalogAlertsFilter filter);

struct CatalogAlertsState {
  QList<CatalogAlert> items;
  bool hasLoaded = false;  // a first page has arrived
  qint64 page = 0;         // the last page loaded
  qint64 total = 0;
  bool hasMore = true;
  bool isLoading = false;
  bool isLoadingMore = false;
  std::optional<QString> error;
  bool operator==(const CatalogAlertsState &) const = default;
};

class CatalogAlertsController : public StateNotifier<CatalogAlertsState> {
 public:
  explicit CatalogAlertsController(Ref ref) : StateNotifier(CatalogAlertsState{}), ref_(std::move(ref)) {}

  // Page 1 of the current filter; supersedes any running load.
  QCoro::Task<void> refresh();
  // The next page; only while no load runs and more exist (a refresh first when nothing has arrived). A
  // failed page is asked for again by the next call.
  QCoro::Task<void> loadMore();

 private:
  QCoro::Task<Result<CatalogAlertsPage, QString>> fetchPage(qint64 page);

  Ref ref_;
  quint64 generation_ = 0;
};

// Kept alive; starts at all.
extern const StateProvider<CatalogAlertsFilter> catalogAlertsFilterProvider;
// Kept alive, so the list survives leaving the screen; a change of the filter reloads it.
extern const StateNotifierProvider<CatalogAlertsController> catalogAlertsControllerProvider;

}  // namespace tavro
