#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen_list.h"

#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_units_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_unsent_writes.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPointer>
#include <QSet>
#include <qcoro/qcorosignal.h>

#include <exception>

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
  const std::shared_ptr<VehicleClient> client = container_.read(vehicleClientProvider);
  const std::shared_ptr<VehicleBookingsRepository> mirror = container_.read(vehicleBookingsRepositoryProvider);
  // A server cursor goes back to the server; after mirror pages the server is asked for its first page.
  const std::optional<QString> serverCursor =
      !firstPage && cursorSource_ == Source::server ? cursor_ : std::optional<QString>();
  const std::optional<QString> localCursor =
      !firstPage && cursorSource_ == Source::local ? cursor_ : std::optional<QString>();

  std::optional<FetchedBookings> fetched;
  if (client && mirror) {
    try {
      const Result<VehiclePage<VehicleBookingDto>, VehicleApiError> answer = co_await client->listBookings(serverCursor, outcome);
      if (answer.isOk()) {
        // Written through whether or not the list is still shown.
        FetchedBookings page;
        if (!serverCursor) {
          if (const std::shared_ptr<AppDatabase> database = readyAppDatabase(container_.read(appDatabaseProvider))) {
            page.rows = unsentVehicleBookingCreates(*database, mirror->workspaceId(), outcome);
          }
        }
        for (const VehicleBookingDto &booking : answer.value().items) mirror->upsertFromList(booking);
        for (const VehicleBookingDto &booking : answer.value().items) {
          if (booking.id.isEmpty()) continue;
          if (std::optional<VehicleBookingRow> row = mirror->findById(booking.id)) page.rows.append(std::move(*row));
        }
        page.cursor = answer.value().nextCursor;
        page.source = Source::server;
        page.replaces = firstPage || !serverCursor;
        fetched = std::move(page);
      }
    } catch (const std::exception &) {
      // A failing mirror or API client: the mirror is read below, as for any failed call.
    }
  }
  if (!self) co_return;
  if (!fetched && mirror) {
    try {
      const VehicleBookingPage local = mirror->listBookings(localCursor, outcome);
      fetched = FetchedBookings{local.rows, local.nextCursor, Source::local, firstPage || !localCursor};
    } catch (const std::exception &) {
    }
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
  const std::shared_ptr<VehicleUnitsRepository> units = container_.read(vehicleUnitsRepositoryProvider);
  std::shared_ptr<ProductRepository> products;
  try {
    products = container_.read(productRepositoryProvider);
  } catch (const std::exception &) {
    // The catalogue is not open yet: titles fall back to the VIN or the unit id.
  }
  for (const VehicleBookingRow &booking : rows) {
    QString title = booking.vehicleUnitId;
    const std::optional<VehicleUnitRow> unit = units ? units->findById(booking.vehicleUnitId) : std::nullopt;
    if (unit) {
      std::optional<QString> name;
      if (products && unit->productId && !unit->productId->isEmpty()) {
        try {
          if (const std::optional<Product> product = products->findById(*unit->productId)) name = product->name;
        } catch (const std::exception &) {
        }
      }
      if (name && !name->isEmpty()) {
        title = *name;
      } else if (unit->vinChassis && !unit->vinChassis->isEmpty()) {
        title = *unit->vinChassis;
      }
    }
    titles_.insert(booking.id, title);
  }
}

}  // namespace tavro
