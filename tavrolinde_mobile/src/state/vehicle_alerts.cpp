/*
 * Fetches the follow-up counts and publishes them as the notifier's state. refresh() raises the
 * in-flight flag, asks the server and replaces the whole state only after a good answer, so the
 * other ways out leave the last counts standing.
 */
#include "tavrolinde_mobile/src/state/vehicle_alerts.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

namespace vehicle_alerts_detail {

// Clears the in-flight flag however the load ends.
class FlagReset {
 public:
  explicit FlagReset(bool &flag) : flag_(flag) { flag_ = true; }
  ~FlagReset() { flag_ = false; }
  FlagReset(const FlagReset &) = delete;
  FlagReset &operator=(const FlagReset &) = delete;

 private:
  bool &flag_;
};

}  // namespace vehicle_alerts_detail

VehicleAlertsCounts VehicleAlertsCounts::fromJson(const Json &answer) {
  const Json *data = asObject(answer);
  if (data) {
    // Both {"data": {"new_leads": 3}} and a bare {"new_leads": 3} give 3. A "data" that is not an
    // object is passed over and the outer object is read instead.
    if (const Json *inner = findField(*data, "data"); inner && asObject(*inner)) data = inner;
  }
  VehicleAlertsCounts counts;
  if (!data) return counts;
  counts.newLeads = readWholeNumber(*data, "new_leads").value_or(0);
  counts.newLeadsIsFloor = readBool(*data, "new_leads_is_floor").value_or(false);
  counts.pendingBookings = readWholeNumber(*data, "pending_bookings").value_or(0);
  counts.pendingBookingsIsFloor = readBool(*data, "pending_bookings_is_floor").value_or(false);
  counts.requestedTestDrives = readWholeNumber(*data, "requested_test_drives").value_or(0);
  counts.requestedTestDrivesIsFloor = readBool(*data, "requested_test_drives_is_floor").value_or(false);
  return counts;
}

QCoro::Task<void> VehicleAlertsNotifier::refresh() {
  // Nothing suspends between this test and the guard that sets the flag, so a second call on the
  // same thread cannot slip in between.
  if (refreshing_) co_return;
  // Locals are destroyed in reverse order, so the guard declared next writes to refreshing_ while
  // this handle is still held. Keep the two in this order.
  const auto alive = keepAlive();
  const vehicle_alerts_detail::FlagReset reset(refreshing_);
  const std::shared_ptr<ApiClient> client = ref_.read(apiClientProvider);
  if (!client) co_return;
  const ApiResult result = co_await client->getJson(QStringLiteral("/api/vehicles/alerts"));
  if (!mounted() || !result.isOk()) co_return;
  setState(VehicleAlertsCounts::fromJson(result.value()));
}

const StateNotifierProvider<VehicleAlertsNotifier> vehicleAlertsProvider{
    QStringLiteral("vehicleAlertsProvider"), [](Ref &ref) { return std::make_shared<VehicleAlertsNotifier>(ref); }};

}  // namespace tavro
