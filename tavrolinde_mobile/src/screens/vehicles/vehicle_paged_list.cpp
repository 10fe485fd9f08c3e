/*
 * Runs page loads one after another for a derived list that supplies loadOnce. A request either
 * starts runLoads or, for a first page during a load, leaves a flag that runLoads picks up
 * afterwards. The generation number ties both together, telling a finished load whether its page
 * is outdated.
 */
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_paged_list_p.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPointer>
#include <qcoro/qcorosignal.h>

namespace tavro {

VehiclePagedList::VehiclePagedList(QString tag, QObject *parent) : QObject(parent), tag_(std::move(tag)) {}

void VehiclePagedList::requestFirstPage() {
  // Raised before the in-flight test, so that endLoad returns false for the load already running.
  ++firstPageGeneration_;
  if (inFlight_) {
    firstPageQueued_ = true;
    return;
  }
  fireAndForget(runLoads(true), tag_ + QStringLiteral("-first-page"));
}

void VehiclePagedList::requestNextPage() {
  if (inFlight_ || !hasMore_) return;
  fireAndForget(runLoads(false), tag_ + QStringLiteral("-next-page"));
}

QCoro::Task<void> VehiclePagedList::reload() {
  requestFirstPage();
  // A load without a server to ask ends before requestFirstPage returns.
  if (inFlight_) co_await qCoro(this, &VehiclePagedList::loadsEnded);
}

QCoro::Task<void> VehiclePagedList::runLoads(bool firstPage) {
  const QPointer<VehiclePagedList> self(this);
  co_await loadOnce(firstPage);
  while (self && firstPageQueued_) {
    // Cleared before the load starts, so a request arriving during it queues one more round.
    firstPageQueued_ = false;
    co_await loadOnce(true);
  }
  if (self) emit loadsEnded();
}

quint64 VehiclePagedList::beginLoad() {
  inFlight_ = true;
  return firstPageGeneration_;
}

bool VehiclePagedList::endLoad(quint64 generation) {
  inFlight_ = false;
  return generation == firstPageGeneration_;
}

VehiclePagedList::Cursors VehiclePagedList::cursorsFor(bool firstPage) const {
  Cursors cursors;
  if (!firstPage && cursorSource_ == Source::server) cursors.server = cursor_;
  if (!firstPage && cursorSource_ == Source::local) cursors.local = cursor_;
  return cursors;
}

void VehiclePagedList::keepCursor(std::optional<QString> cursor, Source source) {
  cursor_ = std::move(cursor);
  // Without a cursor there is no next page and no source to return to.
  cursorSource_ = cursor_ ? source : Source::none;
  hasMore_ = cursor_.has_value();
}

}  // namespace tavro
