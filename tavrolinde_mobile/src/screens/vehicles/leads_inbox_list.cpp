#include "tavrolinde_mobile/src/screens/vehicles/leads_inbox_list_p.h"

#include "tavrolinde_mobile/src/state/vehicle_leads.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPointer>
#include <QSet>
#include <qcoro/qcorosignal.h>

#include <exception>
#include <memory>

namespace tavro {

namespace vehicle_leads_list_detail {

// The rows without those whose id came earlier (in `seen` or in the rows themselves).
QList<VehicleLeadRow> leadsWithoutRepeats(const QList<VehicleLeadRow> &rows, QSet<QString> seen = {}) {
  QList<VehicleLeadRow> kept;
  for (const VehicleLeadRow &row : rows) {
    if (seen.contains(row.id)) continue;
    seen.insert(row.id);
    kept.append(row);
  }
  return kept;
}

struct FetchedLeads {
  QList<VehicleLeadRow> rows;
  std::optional<QString> cursor;
  VehicleLeadsList::Source source = VehicleLeadsList::Source::none;
  bool replaces = false;
};

}  // namespace vehicle_leads_list_detail

using namespace vehicle_leads_list_detail;

VehicleLeadsList::VehicleLeadsList(ProviderContainer &container, QString status, std::optional<QString> assignee, QObject *parent)
    : QObject(parent), container_(container), status_(std::move(status)),
      assignee_(assignee && !assignee->isEmpty() ? std::move(assignee) : std::nullopt) {}

void VehicleLeadsList::requestFirstPage() {
  ++firstPageGeneration_;
  if (inFlight_) {
    firstPageQueued_ = true;
    return;
  }
  fireAndForget(runLoads(true), QStringLiteral("vehicles.leads-first-page"));
}

void VehicleLeadsList::requestNextPage() {
  if (inFlight_ || !hasMore_) return;
  fireAndForget(runLoads(false), QStringLiteral("vehicles.leads-next-page"));
}

QCoro::Task<void> VehicleLeadsList::reload() {
  requestFirstPage();
  // A load without a server to ask ends before requestFirstPage returns.
  if (inFlight_) co_await qCoro(this, &VehicleLeadsList::loadsEnded);
}

QCoro::Task<void> VehicleLeadsList::runLoads(bool firstPage) {
  const QPointer<VehicleLeadsList> self(this);
  co_await loadOnce(firstPage);
  while (self && firstPageQueued_) {
    firstPageQueued_ = false;
    co_await loadOnce(true);
  }
  if (self) emit loadsEnded();
}

QCoro::Task<void> VehicleLeadsList::loadOnce(bool firstPage) {
  const QPointer<VehicleLeadsList> self(this);
  inFlight_ = true;
  const quint64 generation = firstPageGeneration_;
  if (firstPage) firstLoad_ = rows_.isEmpty();
  emit changed();
  const QString status = status_;
  const std::optional<QString> assignee = assignee_;
  // A server cursor goes back to the server; after mirror pages the server is asked for its first page.
  const std::optional<QString> serverCursor = !firstPage && cursorSource_ == Source::server ? cursor_ : std::optional<QString>();
  const std::optional<QString> localCursor = !firstPage && cursorSource_ == Source::local ? cursor_ : std::optional<QString>();

  const std::optional<VehicleListPage<VehicleLeadRow>> read =
      co_await readVehicleLeadsPage(container_, status, assignee, serverCursor, localCursor, kPageSize);
  if (!self) co_return;
  std::optional<FetchedLeads> fetched;
  if (read) {
    const bool fromServer = read->source == VehiclePageSource::server;
    fetched = FetchedLeads{read->rows, read->cursor, fromServer ? Source::server : Source::local,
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
    unavailable_ = firstPage && rows_.isEmpty();
    emit changed();
    co_return;
  }
  applyPage(std::move(fetched->rows), std::move(fetched->cursor), fetched->source, fetched->replaces);
}

void VehicleLeadsList::applyPage(QList<VehicleLeadRow> rows, std::optional<QString> cursor, Source source, bool replace) {
  if (replace) {
    rows_ = leadsWithoutRepeats(rows);
  } else {
    QSet<QString> shown;
    for (const VehicleLeadRow &row : rows_) shown.insert(row.id);
    rows_ += leadsWithoutRepeats(rows, shown);
  }
  cursor_ = std::move(cursor);
  cursorSource_ = cursor_ ? source : Source::none;
  hasMore_ = cursor_.has_value();
  firstLoad_ = false;
  unavailable_ = false;
  emit changed();
}

}  // namespace tavro
