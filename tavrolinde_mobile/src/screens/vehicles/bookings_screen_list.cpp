#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen_list_p.h"

#include "tavrolinde_mobile/src/state/vehicle_bookings.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPointer>
#include <QSet>
#include <qcoro/qcorosignal.h>


namespace tavro {

namespace vehicle_bookings_list_detail {

// The rows without those whose id came earlier (in `seen` or in the rows themselves).
QList<VehicleBookingRow> bookingsWithoutRepeats(const QList<VehicleBookingRow> &rows, QSet<QString> seen = {}) {
  QList<VehicleBookingRow> kept;
  for (const VehicleBookingRow &row : rows) {
    if (seen.contains(row.id)) continue;
    seen.insert(row.id);
    kept.append(row);
  }
  return kept;
}

struct FetchedBookings {
  QList<VehicleBookingRow> rows;
  std::optional<QString> cursor;
  VehicleBookingsList::Source source = VehicleBookingsList::Source::none;
  bool replaces = false;
};

}  // namespace vehicle_bookings_list_detail

using namespace vehicle_bookings_list_detail;

VehicleBookingsList::VehicleBookingsList(ProviderContainer &container, QObject *parent)
    : QObject(parent), container_(container) {}

QString VehicleBookingsList::titleOf(const VehicleBookingRow &booking) const {
  return titles_.value(booking.id, booking.vehicleUnitId);
}

void VehicleBookingsList::setOutcomeFilter(const std::optional<QString> &outcome) {
  outcome_ = outcome && !outcome->isEmpty() ? outcome : std::nullopt;
  emit changed();
  requestFirstPage();
}

void VehicleBookingsList::requestFirstPage() {
  ++firstPageGeneration_;
  if (inFlight_) {
    firstPageQueued_ = true;
    return;
  }
  fireAndForget(runLoads(true), QStringLiteral("vehicles.bookings-first-page"));
}

void VehicleBookingsList::requestNextPage() {
  if (inFlight_ || !hasMore_) return;
  fireAndForget(runLoads(false), QStringLiteral("vehicles.bookings-next-page"));
}

QCoro::Task<void> VehicleBookingsList::reload() {
  requestFirstPage();
  // A load without a server to ask ends before requestFirstPage returns.
  if (inFlight_) co_await qCoro(this, &VehicleBookingsList::loadsEnded);
}

QCoro::Task<void> VehicleBookingsList::runLoads(bool firstPage) {
  const QPointer<VehicleBookingsList> self(this);
  co_await loadOnce(firstPage);
  while (self && firstPageQueued_) {
    firstPageQueued_ = false;
    co_await loadOnce(true);
  }
  if (self) emit loadsEnded();
}

QCoro::Task<void> VehicleBookingsList::loadOnce(bool firstPage) {
  const QPointer<VehicleBookingsList> self(this);
  inFlight_ = true;
  const quint64 generation = firstPageGeneration_;
  if (firstPage) {
    firstLoad_ = rows_.isEmpty();
    failed_ = false;
  }
  emit changed();
  const std::optional<QString> outcome = outcome_;
  // A server cursor goes back to the server; after mirror pages the server is asked for its first page.
  const std::optional<QString> serverCursor =
      !firstPage && cursorSource_ == Source::server ? cursor_ : std::optional<QString>();
  const std::optional<QString> localCursor =
      !firstPage && cursorSource_ == Source::local ? cursor_ : std::optional<QString>();

  const std::optional<VehicleListPage<VehicleBookingRow>> read =
      co_await readVehicleBookingsPage(container_, outcome, serverCursor, localCursor);
  if (!self) co_return;
  std::optional<FetchedBookings> fetched;
  if (read) {
    const bool fromServer = read->source == VehiclePageSource::server;
    fetched = FetchedBookings{read->rows, read->cursor, fromServer ? Source::server : Source::local,
                              firstPage || !(fromServer ? serverCursor : localCursor)};
  }
  inFlight_ = false;
  firstLoad_ = false;
  if (generation != firstPageGeneration_) {
    // A newer first page was asked for meanwhile: this page is older than what it asked for.
    emit changed();
    co_return;
  }
  if (!fetched) {
    failed_ = firstPage && rows_.isEmpty();
    emit changed();
    co_return;
  }
  applyPage(std::move(fetched->rows), std::move(fetched->cursor), fetched->source, fetched->replaces);
}

void VehicleBookingsList::applyPage(QList<VehicleBookingRow> rows, std::optional<QString> cursor, Source source,
                                    bool replace) {
  if (replace) {
    rows_ = bookingsWithoutRepeats(rows);
    titles_.clear();
    resolveTitles(rows_);
  } else {
    QSet<QString> shown;
    for (const VehicleBookingRow &row : rows_) shown.insert(row.id);
    const QList<VehicleBookingRow> added = bookingsWithoutRepeats(rows, shown);
    rows_ += added;
    resolveTitles(added);
  }
  cursor_ = std::move(cursor);
  cursorSource_ = cursor_ ? source : Source::none;
  hasMore_ = cursor_.has_value();
  firstLoad_ = false;
  emit changed();
}

void VehicleBookingsList::resolveTitles(const QList<VehicleBookingRow> &rows) {
  // Without the catalogue a title falls back to the VIN or the unit id.
  for (const VehicleBookingRow &booking : rows) titles_.insert(booking.id, vehicleUnitTitle(container_, booking.vehicleUnitId));
}

}  // namespace tavro
