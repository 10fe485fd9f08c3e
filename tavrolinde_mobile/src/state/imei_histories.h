// List and badge state of the phone-shop and motor-dealer verticals: the history of the shop's paid IMEI
// check orders, the history of its IMEI-check wallet (twins: one state shape and one paging rule, each over
// one call of the IMEI checker client), and the counts of open vehicle work shown on the dealer badges.
//
// A refresh supersedes a next-page load still running: that page belongs to the old first page and is
// dropped rather than appended to the fresh one. A refresh while a first load runs is ignored.
#pragma once

#include "tavrolinde_mobile/src/net/imei_checker_client.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

template <class Row>
struct ImeiHistoryState {
  QList<Row> items;
  bool started = false;  // a first load was attempted
  std::optional<QString> nextCursor;
  bool hasMore = true;
  bool isLoading = false;
  bool isLoadingMore = false;
  std::optional<QString> error;
  bool operator==(const ImeiHistoryState &) const = default;
};
using ImeiCheckerHistoryState = ImeiHistoryState<ImeiCheckOrderSummary>;
using ImeiWalletHistoryState = ImeiHistoryState<ImeiWalletEntry>;

template <class Row>
class ImeiHistoryController : public StateNotifier<ImeiHistoryState<Row>> {
 public:
  using Page = ImeiHistoryPage<Row>;
  using Fetch = std::function<QCoro::Task<Result<Page, ImeiCheckerError>>(ImeiCheckerClient &, std::optional<QString>)>;

  ImeiHistoryController(std::shared_ptr<ImeiCheckerClient> client, Fetch fetch)
      : StateNotifier<ImeiHistoryState<Row>>(ImeiHistoryState<Row>{}), client_(std::move(client)), fetch_(std::move(fetch)) {}

  QCoro::Task<void> refresh();
  QCoro::Task<void> loadMore();

 private:
  std::shared_ptr<ImeiCheckerClient> client_;
  Fetch fetch_;
  quint64 generation_ = 0;
};

using ImeiCheckerHistoryController = ImeiHistoryController<ImeiCheckOrderSummary>;
using ImeiWalletHistoryController = ImeiHistoryController<ImeiWalletEntry>;

// Each made per watching screen and per workspace's client.
extern const StateNotifierProvider<ImeiCheckerHistoryController> imeiCheckerHistoryProvider;
extern const StateNotifierProvider<ImeiWalletHistoryController> imeiWalletHistoryProvider;

// The badge counts as the server answered them; all zero and no floors at first.
using VehicleAlertsCounts = VehicleAlertCountsDto;

class VehicleAlertsNotifier : public StateNotifier<VehicleAlertsCounts> {
 public:
  explicit VehicleAlertsNotifier(std::shared_ptr<VehicleClient> client)
      : StateNotifier(VehicleAlertsCounts{}), client_(std::move(client)) {}
  // One fetch at a time; calls made meanwhile are ignored. Failures keep the old counts. Never fails.
  QCoro::Task<void> refresh();

 private:
  std::shared_ptr<VehicleClient> client_;
  bool inFlight_ = false;
};

// Kept while the app runs, so the counts survive screens coming and going; a new workspace starts at zero.
extern const StateNotifierProvider<VehicleAlertsNotifier> vehicleAlertsProvider;

// The count below 100 in digits, else "99+"; a floor count gets a "+" unless it already ends with one.
QString vehicleAlertsBadgeLabel(qint64 count, bool isFloor);

}  // namespace tavro
