// The bookings the bookings screen shows and how they are paged: pages of 30 from the server, each booking
// written through to the device's mirror and read back from it (so a booking changed here and not yet sent
// keeps its own values), or pages of the mirror itself when the server cannot be asked or fails.
//
// Paging rules, as for the stock list:
// - One page load at a time. A first-page request (a filter change, a refresh, the reload after a release)
//   that arrives while a load runs is kept, the latest only, and runs when that load ends; the running
//   load's page is then not shown. A next-page request during a load is dropped.
// - A cursor goes back only to the source that made it. When the next page must come from the other source,
//   the list starts again from that source's first page and replaces the rows.
// - A server's first page is led by the bookings created on this device that the server has not received.
// - No booking id shows twice.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_booking_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class VehicleBookingsList final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPageSize = 30;
  enum class Source { none, server, local };

  explicit VehicleBookingsList(ProviderContainer &container, QObject *parent = nullptr);

  const QList<VehicleBookingRow> &rows() const { return rows_; }
  // The title of a shown booking: its unit's product name, else the unit's VIN/chassis number, else the
  // unit id.
  QString titleOf(const VehicleBookingRow &booking) const;
  // None: every outcome.
  const std::optional<QString> &outcomeFilter() const { return outcome_; }
  bool isFirstLoad() const { return firstLoad_; }
  bool hasFailed() const { return failed_; }
  bool hasMore() const { return hasMore_; }
  bool isInFlight() const { return inFlight_; }
  Source cursorSource() const { return cursorSource_; }

  // Empty text or none sets no filter; asks for the first page.
  void setOutcomeFilter(const std::optional<QString> &outcome);
  void requestFirstPage();
  // Dropped while a load runs or on the last page.
  void requestNextPage();
  // Asks for the first page and completes once the loads it joins have ended.
  QCoro::Task<void> reload();

  // Applies one fetched page as a load would (the titles looked up); for the benchmark of a page over a
  // large mirror.
  void applyPage(QList<VehicleBookingRow> rows, std::optional<QString> cursor, Source source, bool replace);

 signals:
  void changed();
  void loadsEnded();

 private:
  QCoro::Task<void> runLoads(bool firstPage);
  QCoro::Task<void> loadOnce(bool firstPage);
  void resolveTitles(const QList<VehicleBookingRow> &rows);

  ProviderContainer &container_;
  QList<VehicleBookingRow> rows_;
  // Booking id → title, for the rows shown.
  QHash<QString, QString> titles_;
  std::optional<QString> outcome_;
  std::optional<QString> cursor_;
  Source cursorSource_ = Source::none;
  bool hasMore_ = false;
  bool firstLoad_ = true;
  bool inFlight_ = false;
  bool failed_ = false;
  quint64 firstPageGeneration_ = 0;
  bool firstPageQueued_ = false;
};

}  // namespace tavro
