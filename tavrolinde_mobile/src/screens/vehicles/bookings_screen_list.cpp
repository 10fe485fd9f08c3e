/*
 * Holds the bookings shown and the title of each, and loads them page by page. A load marks its
 * start with beginLoad, waits for the read, and hands the page to applyPage, which merges the
 * rows, looks up titles and keeps the cursor. Filter changes, completed sales and finished loads
 * each end in changed(), from which a view redraws.
 */
#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen_list_p.h"

#include "tavrolinde_mobile/src/state/vehicle_bookings.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPointer>

namespace tavro {

VehicleBookingsList::VehicleBookingsList(ProviderContainer &container, QObject *parent)
    : VehiclePagedList(QStringLiteral("vehicles.bookings"), parent), container_(container) {}

QString VehicleBookingsList::titleOf(const VehicleBookingRow &booking) const {
  return titles_.value(booking.id, booking.vehicleUnitId);
}

void VehicleBookingsList::markCompleted(const QString &bookingId) {
  const bool pendingOnly = outcome_ == std::optional<QString>(QStringLiteral("pending"));
  // Walks from the end because removeAt shifts the later rows down; going forward would skip the
  // row after a removed one.
  for (qsizetype i = rows_.size() - 1; i >= 0; --i) {
    if (rows_[i].id != bookingId) continue;
    if (pendingOnly) {
      rows_.removeAt(i);
    } else {
      rows_[i].outcome = QStringLiteral("completed");
    }
  }
  emit changed();
}

void VehicleBookingsList::setOutcomeFilter(const std::optional<QString> &outcome) {
  outcome_ = outcome && !outcome->isEmpty() ? outcome : std::nullopt;
  emit changed();
  requestFirstPage();
}

QCoro::Task<void> VehicleBookingsList::loadOnce(bool firstPage) {
  const QPointer<VehicleBookingsList> self(this);
  const quint64 generation = beginLoad();
  if (firstPage) {
    firstLoad_ = rows_.isEmpty();
    failed_ = false;
  }
  emit changed();
  // The filter is copied because setOutcomeFilter can change outcome_ while the read is waiting.
  const std::optional<QString> outcome = outcome_;
  const Cursors asked = cursorsFor(firstPage);
  const std::optional<VehicleListPage<VehicleBookingRow>> read =
      co_await readVehicleBookingsPage(container_, outcome, asked.server, asked.local);
  // The list can be destroyed during the wait, so no member may be touched before this test.
  if (!self) co_return;
  std::optional<Fetched<VehicleBookingRow>> page = fetched(read, firstPage, asked);
  const bool current = endLoad(generation);
  firstLoad_ = false;
  if (!current) {
    // A newer first page was asked for meanwhile: this page is older than what it asked for.
    emit changed();
    co_return;
  }
  if (!page) {
    // A failed first page counts as a failure only with nothing to show; with 20 rows already
    // listed, failed_ stays false.
    failed_ = firstPage && rows_.isEmpty();
    emit changed();
    co_return;
  }
  applyPage(std::move(page->rows), std::move(page->cursor), page->source, page->replaces);
}

void VehicleBookingsList::applyPage(QList<VehicleBookingRow> rows, std::optional<QString> cursor, Source source,
                                    bool replace) {
  const QList<VehicleBookingRow> added = mergePage(rows_, rows, replace);
  // Must come before resolveTitles, or the new page's titles would be wiped too.
  if (replace) titles_.clear();
  resolveTitles(added);
  keepCursor(std::move(cursor), source);
  firstLoad_ = false;
  emit changed();
}

void VehicleBookingsList::resolveTitles(const QList<VehicleBookingRow> &rows) {
  // Without the catalogue a title falls back to the VIN or the unit id.
  for (const VehicleBookingRow &booking : rows) titles_.insert(booking.id, vehicleUnitTitle(container_, booking.vehicleUnitId));
}

}  // namespace tavro
