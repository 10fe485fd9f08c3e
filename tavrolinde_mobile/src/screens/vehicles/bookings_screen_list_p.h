// The bookings the bookings screen shows, paged as every motors list is (vehicle_paged_list_p.h): a booking
// read back from the mirror keeps what was changed here and not yet sent, and a server's first page is led by
// the bookings created on this device that the server has not received.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_booking_rows.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_paged_list_p.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class VehicleBookingsList final : public VehiclePagedList {
  Q_OBJECT

 public:
  explicit VehicleBookingsList(ProviderContainer &container, QObject *parent = nullptr);

  const QList<VehicleBookingRow> &rows() const { return rows_; }
  // The title of a shown booking: its unit's product name, else the unit's VIN/chassis number, else the
  // unit id.
  QString titleOf(const VehicleBookingRow &booking) const;
  // None: every outcome.
  const std::optional<QString> &outcomeFilter() const { return outcome_; }
  bool isFirstLoad() const { return firstLoad_; }
  bool hasFailed() const { return failed_; }

  // A sale from this page completed the booking: it shows as completed at once, and leaves a list of
  // pending bookings, whatever the next load brings.
  void markCompleted(const QString &bookingId);

  // Empty text or none sets no filter; asks for the first page.
  void setOutcomeFilter(const std::optional<QString> &outcome);

  // Applies one fetched page as a load would (the titles looked up); for the benchmark of a page over a
  // large mirror.
  void applyPage(QList<VehicleBookingRow> rows, std::optional<QString> cursor, Source source, bool replace);

 private:
  QCoro::Task<void> loadOnce(bool firstPage) override;
  void resolveTitles(const QList<VehicleBookingRow> &rows);

  ProviderContainer &container_;
  QList<VehicleBookingRow> rows_;
  // Booking id → title, for the rows shown.
  QHash<QString, QString> titles_;
  std::optional<QString> outcome_;
  bool firstLoad_ = true;
  bool failed_ = false;
};

}  // namespace tavro
