// The dealer's open follow-ups: new leads, pending bookings and requested test drives, as the server counts
// them. The More hub and the sidebar show them as badges; a refresh that fails keeps the last counts.
#pragma once

#include "tavrolinde_shared/src/state/provider.h"
#include "tavrolinde_shared/src/state/ref.h"
#include "tavrolinde_shared/src/state/state_notifier.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <qcoro/qcorotask.h>

namespace tavro {

struct VehicleAlertsCounts {
  qint64 newLeads = 0;
  bool newLeadsIsFloor = false;
  qint64 pendingBookings = 0;
  bool pendingBookingsIsFloor = false;
  qint64 requestedTestDrives = 0;
  bool requestedTestDrivesIsFloor = false;

  // From the answer (its "data" object when it has one); a missing or mistyped field reads 0 or false.
  static VehicleAlertsCounts fromJson(const Json &answer);
  bool operator==(const VehicleAlertsCounts &) const = default;
};

class VehicleAlertsNotifier final : public StateNotifier<VehicleAlertsCounts> {
 public:
  explicit VehicleAlertsNotifier(Ref ref) : StateNotifier(VehicleAlertsCounts{}), ref_(std::move(ref)) {}

  // Loads "/api/vehicles/alerts"; a call while one runs does nothing.
  QCoro::Task<void> refresh();
  bool refreshing() const { return refreshing_; }

 private:
  Ref ref_;
  bool refreshing_ = false;
};

extern const StateNotifierProvider<VehicleAlertsNotifier> vehicleAlertsProvider;

}  // namespace tavro
